#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The typical job, done the way a user does it: on a real X server, with mouse clicks and key
# presses, reading the result from the system clipboard as another program would paste it.
#
# A 16-page booklet, 4 pages on each sheet: build the lists, select all fronts and copy them,
# then all backs. Then the window's own exit button must end the program with exit code 0.
#
# Usage: typical_job.sh PROGRAM
# Exit code 77 (skipped) only when no X server can be started here.
set -uo pipefail

program=${1:?usage: typical_job.sh PROGRAM}
title='Листоран'

# Places in the client area (x, y of the control's top-left corner, then its size); the menu
# bar above the client area is measured from the real window.
client_width=688
client_height=574

expected_front='16,1,14,3,12,5,10,7'
expected_back='8,9,6,11,4,13,2,15'

work=$(mktemp -d)
program_pid=""
window=""
failure_shot="$PWD/typical_job_failure.png"

source "$(dirname "$0")/../support/x_session.sh"
start_x_session "$program"

# --- The program and its window.

"$program" >"$work/program.log" 2>&1 &
program_pid=$!
cleanup_pids+=("$program_pid")

for _ in $(seq 20); do
  window=$(timeout 1 xdotool search --sync --onlyvisible --name "$title" 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  if ! kill -0 "$program_pid" 2>/dev/null; then
    wait "$program_pid"
    status=$?
    program_pid=""
    fail "the program ended (exit code $status) before its window appeared."
  fi
done
[ -n "$window" ] || fail "no visible window titled '$title' within 20 seconds."
wait_until_taken "$window" 'its first paint'

geometry=$(xwininfo -id "$window") || fail "xwininfo cannot read window $window."
width=$(sed -n 's/^ *Width: *\([0-9]*\)$/\1/p' <<<"$geometry")
height=$(sed -n 's/^ *Height: *\([0-9]*\)$/\1/p' <<<"$geometry")
[ -n "$width" ] && [ -n "$height" ] || fail "no size in the xwininfo output:"$'\n'"$geometry"
menu=$((height - client_height))
if [ "$width" -ne "$client_width" ] || [ "$menu" -lt 15 ] || [ "$menu" -gt 40 ]; then
  fail "the window is ${width}x${height}; expected width $client_width and height $client_height" \
    "plus a menu bar of 15 to 40 pixels."
fi
echo "ok: the window is ${width}x${height}: a ${client_width}x${client_height} client area below a ${menu}-pixel menu bar"

# --- Real input (click, from x_session.sh). Coordinates are in the client area; the window adds
# the menu bar above it.

# Waits for the clipboard to hold EXPECTED, as a paste elsewhere would read it (trailing line
# breaks included), and fails with what it held instead.
expect_clipboard() {  # expect_clipboard EXPECTED WHAT
  local seen=""
  for _ in $(seq 20); do
    seen=$(timeout 2 xclip -o -selection clipboard 2>/dev/null; printf .)
    seen=${seen%.}
    [ "$seen" = "$1" ] && break
    sleep 0.1
  done
  echo "clipboard after copying $2: '$seen'"
  [ "$seen" = "$1" ] || fail "the $2 copy put '$seen' on the clipboard; expected '$1'."
  echo "ok: $2 pages on the clipboard"
}

# Pages per sheet: "4" (RadioButton4 at 122,54 in the scheme panel at 3,108); its round mark.
click $((3 + 122 + 8)) $((108 + 54 + 10)) '4 pages per sheet'
# Printing mode: "two-sided (booklet)" (RadioButton2 at 432,44, 220x17); its round mark.
click $((432 + 8)) $((44 + 8)) 'two-sided printing'
# Last page: 16 (SpinEdit2 at 247,52, 81x26; the text part is left of the arrows).
click $((247 + 30)) $((52 + 13)) 'the last-page field'
xdotool key ctrl+a || fail "xdotool could not press Ctrl+A."
xdotool type --delay 50 16 || fail "xdotool could not type in the last-page field."
wait_until_taken "$window" 'the last page typed'
echo "done: 4 pages per sheet, two-sided, pages 1 to 16"

# Build the lists (Button2 at 518,142, 161x33).
click $((518 + 80)) $((142 + 16)) 'building the lists'

# Front panel at 2,224: select all (Button3 at 213,70) and copy (Button5 at 213,103), 120x25.
click $((2 + 213 + 60)) $((224 + 70 + 12)) 'selecting all fronts'
click $((2 + 213 + 60)) $((224 + 103 + 12)) 'copying the fronts'
expect_clipboard "$expected_front" 'front'

# Back panel at 346,224: select all (Button4 at 213,70) and copy (Button6 at 213,105).
click $((346 + 213 + 60)) $((224 + 70 + 12)) 'selecting all backs'
click $((346 + 213 + 60)) $((224 + 105 + 12)) 'copying the backs'
expect_clipboard "$expected_back" 'back'

# --- The exit button (Button1 at 581,182, 97x33) ends the program, with exit code 0.

click $((581 + 48)) $((182 + 16)) 'the exit button'
expect_clean_exit 'the exit button'
echo "PASS: the typical job"
