#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The captions of the program's windows as the X server has them (_NET_WM_NAME), which is
# where Qt would add anything to a window's own title: the error report and the main window are
# titled "Листоран", the information window just "О программе". Esc, pressed on the real
# keyboard, leaves the information window open; its close box closes it, and both information
# windows give the main window back, its menus and commands taking clicks again.
#
# Usage: information_window.sh PROGRAM HELP_DIR CLOSE_TOOL
# Exit code 77 (skipped) only when no X server can be started here.
set -uo pipefail

program=${1:?usage: information_window.sh PROGRAM HELP_DIR}
help_dir=${2:?usage: information_window.sh PROGRAM HELP_DIR CLOSE_TOOL}
close_tool=${3:?usage: information_window.sh PROGRAM HELP_DIR CLOSE_TOOL}

work=$(mktemp -d)
program_pid=""
window=""
menu=0
failure_shot="$PWD/information_window_failure.png"

source "$(dirname "$0")/../support/x_session.sh"
source "$(dirname "$0")/../support/x_dialogs.sh"
start_x_session "$program"
command -v xprop >/dev/null || fail "xprop is not installed (scripts/install-deps.sh installs it)."

# The program looks for its help texts in the working directory: none there yet.
cd "$work" || fail "no working directory $work."
start_program "$program"

expect_caption() {  # expect_caption WINDOW EXPECTED WHAT
  local title
  title=$(window_title "$1")
  [ "$title" = "$2" ] || fail "the $3 is titled '$title'; expected '$2'."
  echo "ok: the $3 is titled '$title'"
}

# "Справка", the second menu of the menu bar, then its command number N (default 1, "О
# программе"; 2 is "Об авторе").
about_program() {  # about_program [N]
  xdotool mousemove --window "$window" 85 $((menu / 2)) click 1 || fail "xdotool could not open the menu."
  wait_for_menu >/dev/null || fail "the Справка menu did not open."
  local keys=()
  for _ in $(seq "${1:-1}"); do keys+=(Down); done
  xdotool key "${keys[@]}" Return || fail "xdotool could not choose the menu command."
}

# A visible window titled exactly TITLE other than the main window, waited for.
other_window() {  # other_window TITLE
  local w
  for _ in $(seq 50); do
    for w in $(xdotool search --onlyvisible --name "^$1" 2>/dev/null); do
      [ "$w" != "$window" ] && echo "$w" && return 0
    done
    sleep 0.1
  done
  return 1
}

expect_caption "$window" 'Листоран' 'main window'

# Without Help1.txt the command ends in the error report.
about_program
report=$(other_window 'Листоран') || fail "no error report appeared without Help1.txt."
expect_caption "$report" 'Листоран' 'error report'
xdotool key Return || fail "xdotool could not press Enter."
wait_until_closed "$report" 'the error report, Enter pressed,'

cp "$help_dir/Help1.txt" "$work/" || fail "cannot copy Help1.txt from $help_dir."
about_program
info=$(other_window 'О программе') || fail "no information window appeared."
expect_caption "$info" 'О программе' 'information window'

xdotool key Escape || fail "xdotool could not press Esc."
wait_until_taken "$info" 'Esc'
xwininfo -id "$info" 2>/dev/null | grep -q 'Map State: IsViewable' ||
  fail "Esc closed the information window."
echo "ok: Esc leaves the information window open"

# Closed by its close box, an information window gives the main window back: the Документ menu
# opens on a click and its «Открыть PDF…» brings up the file dialog.
expect_closes_and_gives_back() {  # expect_closes_and_gives_back WINDOW TITLE
  close_window "$close_tool" "$1" "the window «$2»"
  document_command 1 "Открыть PDF… after the window «$2» closed"
  wait_for_focus '^Открыть PDF$' "file dialog after the window «$2» closed"
  xdotool key Escape || fail "xdotool could not press Esc in the file dialog."
  wait_until_closed "$focused" "the file dialog after the window «$2» closed"
  echo "ok: the window «$2» closes by its close box and gives the main window back"
}

expect_closes_and_gives_back "$info" 'О программе'
cp "$help_dir/Help2.txt" "$work/" || fail "cannot copy Help2.txt from $help_dir."
about_program 2
info=$(other_window 'Об авторе') || fail "no window «Об авторе» appeared."
expect_closes_and_gives_back "$info" 'Об авторе'
echo "PASS: window captions, the information window's keys and its close box"
