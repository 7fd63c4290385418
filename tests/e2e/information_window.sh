#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The captions of the program's windows as the X server has them (_NET_WM_NAME), which is
# where Qt would add anything to a window's own title: the error report and the main window are
# titled "Листоран", the information window just "О программе". And Esc, pressed on the real
# keyboard, leaves the information window open.
#
# Usage: information_window.sh PROGRAM HELP_DIR
# Exit code 77 (skipped) only when no X server can be started here.
set -uo pipefail

program=${1:?usage: information_window.sh PROGRAM HELP_DIR}
help_dir=${2:?usage: information_window.sh PROGRAM HELP_DIR}

work=$(mktemp -d)
program_pid=""
window=""
menu=0
failure_shot="$PWD/information_window_failure.png"

source "$(dirname "$0")/../support/x_session.sh"
start_x_session "$program"
command -v xprop >/dev/null || fail "xprop is not installed (scripts/install-deps.sh installs it)."

# The program looks for its help texts in the working directory: none there yet.
cd "$work" || fail "no working directory $work."
start_program "$program"

expect_title() {  # expect_title WINDOW EXPECTED WHAT
  local title
  title=$(window_title "$1")
  [ "$title" = "$2" ] || fail "the $3 is titled '$title'; expected '$2'."
  echo "ok: the $3 is titled '$title'"
}

# "Справка", the second menu of the menu bar, then its first command, "О программе".
about_program() {
  xdotool mousemove --window "$window" 85 $((menu / 2)) click 1 || fail "xdotool could not open the menu."
  sleep 0.5
  xdotool key Down Return || fail "xdotool could not choose the menu command."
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

expect_title "$window" 'Листоран' 'main window'

# Without Help1.txt the command ends in the error report.
about_program
report=$(other_window 'Листоран') || fail "no error report appeared without Help1.txt."
expect_title "$report" 'Листоран' 'error report'
xdotool key Return || fail "xdotool could not press Enter."
sleep 0.5

cp "$help_dir/Help1.txt" "$work/" || fail "cannot copy Help1.txt from $help_dir."
about_program
info=$(other_window 'О программе') || fail "no information window appeared."
expect_title "$info" 'О программе' 'information window'

xdotool key Escape || fail "xdotool could not press Esc."
sleep 0.5
xwininfo -id "$info" 2>/dev/null | grep -q 'Map State: IsViewable' ||
  fail "Esc closed the information window."
echo "ok: Esc leaves the information window open"
echo "PASS: window captions and the information window's keys"
