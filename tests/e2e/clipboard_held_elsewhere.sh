#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A copy while another program holds the clipboard, on a real X server: the program takes the
# clipboard over, the other program is told it lost it, and a paste elsewhere then gets exactly
# the copy text. Then the other program takes the clipboard back, and the next copy takes it
# over again.
#
# The job is the 16-page booklet, 4 pages on each sheet: all fronts copied, then all backs.
#
# Usage: clipboard_held_elsewhere.sh PROGRAM
# Exit code 77 (skipped) only when no X server can be started here.
set -uo pipefail

program=${1:?usage: clipboard_held_elsewhere.sh PROGRAM}
title='Листоран'
client_width=688
client_height=574
expected_front='16,1,14,3,12,5,10,7'
expected_back='8,9,6,11,4,13,2,15'

work=$(mktemp -d)
program_pid=""
holder_pid=""
window=""
clip=""

source "$(dirname "$0")/../support/x_session.sh"
start_x_session "$program"

# Sets clip to the clipboard as a paste elsewhere reads it, trailing line breaks included.
read_clipboard() {
  clip=$(timeout 2 xclip -o -selection clipboard 2>/dev/null; printf .)
  clip=${clip%.}
}

# Another program takes the clipboard with TEXT and holds it until someone else takes it over:
# xclip in the foreground serves paste requests and ends when it loses the clipboard.
hold_clipboard() {  # hold_clipboard TEXT
  printf '%s' "$1" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
  holder_pid=$!
  cleanup_pids+=("$holder_pid")
  for _ in $(seq 50); do
    read_clipboard
    [ "$clip" = "$1" ] && break
    sleep 0.1
  done
  [ "$clip" = "$1" ] || fail "xclip could not take the clipboard (it holds '$clip')."
  echo "ok: another program holds the clipboard with '$1'"
}

# The copy took the clipboard over: the holder was told and ended, and the clipboard holds
# exactly EXPECTED.
expect_taken_over() {  # expect_taken_over EXPECTED WHAT
  for _ in $(seq 50); do
    kill -0 "$holder_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$holder_pid" 2>/dev/null; then
    read_clipboard
    fail "copying $2: the other program still holds the clipboard ('$clip')."
  fi
  wait "$holder_pid" 2>/dev/null
  holder_pid=""
  read_clipboard
  [ "$clip" = "$1" ] || fail "copying $2 put '$clip' on the clipboard; expected '$1'."
  echo "ok: copying $2 took the clipboard over: '$clip'"
}

# The program's windows with its title: the main window only, no error report.
expect_one_window() {  # expect_one_window WHAT
  local windows
  windows=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | wc -l)
  [ "$windows" -eq 1 ] || fail "after $1, $windows windows titled '$title' are open (an error report?)."
}

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
cleanup_pids+=("$program_pid")
for _ in $(seq 20); do
  window=$(timeout 1 xdotool search --sync --onlyvisible --name "$title" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its window appeared."
done
[ -n "$window" ] || fail "no visible window titled '$title' within 20 seconds."
wait_until_taken "$window" 'its first paint'

geometry=$(xwininfo -id "$window") || fail "xwininfo cannot read window $window."
height=$(sed -n 's/^ *Height: *\([0-9]*\)$/\1/p' <<<"$geometry")
width=$(sed -n 's/^ *Width: *\([0-9]*\)$/\1/p' <<<"$geometry")
[ "$width" = "$client_width" ] || fail "the window is $width pixels wide; expected $client_width."
menu=$((height - client_height))

# The places of the controls, as in the typical job: 4 pages per sheet, two-sided, last page 16.
click $((3 + 122 + 8)) $((108 + 54 + 10)) '4 pages per sheet'
click $((432 + 8)) $((44 + 8)) 'two-sided printing'
click $((247 + 30)) $((52 + 13)) 'the last-page field'
xdotool key ctrl+a || fail "xdotool could not press Ctrl+A."
xdotool type --delay 50 16 || fail "xdotool could not type in the last-page field."
wait_until_taken "$window" 'the last page typed'
click $((518 + 80)) $((142 + 16)) 'building the lists'

# The fronts: selected, then copied while another program holds the clipboard.
hold_clipboard 'held by another program'
click $((2 + 213 + 60)) $((224 + 70 + 12)) 'selecting all fronts'
click $((2 + 213 + 60)) $((224 + 103 + 12)) 'copying the fronts'
expect_taken_over "$expected_front" 'the fronts'
expect_one_window 'copying the fronts'

# The other program takes the clipboard back from the program; the backs' copy takes it over.
hold_clipboard $'taken back\n'
click $((346 + 213 + 60)) $((224 + 70 + 12)) 'selecting all backs'
click $((346 + 213 + 60)) $((224 + 105 + 12)) 'copying the backs'
expect_taken_over "$expected_back" 'the backs'
expect_one_window 'copying the backs'

# The program still serves its copy after the holder is gone: a second paste reads it again.
read_clipboard
[ "$clip" = "$expected_back" ] || fail "a second paste read '$clip'."
echo "PASS: a copy takes the clipboard over from another program"
