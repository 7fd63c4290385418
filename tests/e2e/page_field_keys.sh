#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The last-page field with the keys and the clipboard of a real X server, where they differ from
# what the window tests send: the Delete key, whose key event carries the text U+007F, and a
# number copied from a terminal with its line end. What the field shows is what the job uses:
# each edit ends with a build whose front lines are copied out.
#
# Usage: page_field_keys.sh PROGRAM
# Exit code 77 (skipped) only when no X server can be started here.
set -uo pipefail

program=${1:?usage: page_field_keys.sh PROGRAM}

work=$(mktemp -d)
program_pid=""
window=""
menu=0
clip=""
failure_shot="$PWD/page_field_keys_failure.png"

source "$(dirname "$0")/../support/x_session.sh"
start_x_session "$program"
start_program "$program"

# Last page: SpinEdit2 at 247,52, 81x26; the text part is left of the arrows.
last_page() { click $((247 + 30)) $((52 + 13)) 'the last-page field'; }

# The last-page field's text, copied out of it with Ctrl+A, Ctrl+C.
expect_field() {  # expect_field EXPECTED WHAT
  last_page
  xdotool key ctrl+a ctrl+c || fail "xdotool could not copy the field's text."
  wait_until_taken "$window" "the copy of the field's text"
  read_clipboard
  [ "$clip" = "$1" ] || fail "after $2 the last-page field holds '$clip'; expected '$1'."
  echo "ok: after $2 the last-page field holds '$clip'"
}

# Builds the lists (Button2 at 518,142), selects all fronts (Button3 at 2+213,224+70) and copies
# them (Button5 at 2+213,224+103): the pages the job uses, one-sided with 2 per sheet.
expect_job() {  # expect_job EXPECTED WHAT
  click $((518 + 80)) $((142 + 16)) 'building the lists'
  click $((2 + 213 + 60)) $((224 + 70 + 12)) 'selecting all fronts'
  click $((2 + 213 + 60)) $((224 + 103 + 12)) 'copying the fronts'
  read_clipboard
  [ "$clip" = "$1" ] || fail "after $2 the job has the pages '$clip'; expected '$1'."
  echo "ok: after $2 the job has the pages $clip"
}

# Delete removes the character after the caret, and the page count follows.
last_page
xdotool key ctrl+a || fail "xdotool could not press Ctrl+A."
xdotool type --delay 50 16 || fail "xdotool could not type in the last-page field."
xdotool key Home Delete || fail "xdotool could not press Delete."
wait_until_taken "$window" 'Home, Delete'
expect_field 6 'Home, Delete in "16"'
expect_job '1,2,3,4,5,6' 'the Delete key'

# A paste of "16" and its line end takes the 16 alone.
printf '16\n' | xclip -selection clipboard -i || fail "xclip could not put '16' on the clipboard."
last_page
xdotool key ctrl+a ctrl+v || fail "xdotool could not paste."
wait_until_taken "$window" 'the paste'
expect_field 16 'pasting "16" and a line end'
expect_job '1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16' 'the paste'
echo "PASS: the page field's Delete key and a pasted line end"
