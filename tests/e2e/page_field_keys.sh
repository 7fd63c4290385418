#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The last-page field with the keys and the clipboard of a real X server, where they differ from
# what the window tests send: the Delete key, whose key event carries the text U+007F, a number
# copied from a terminal with its line end, and keys held with Alt, Super (Meta) or Ctrl, to
# which the X server gives the letter's text. What the field shows is what the job uses: each
# edit ends with a build whose front lines are copied out. Then the menus from the keyboard: F10
# and Alt with each menu's letter open it, a lone Alt enters the menu bar at «Выход», and Return
# there ends the program.
#
# Two screenshots are left in the working folder for people to look at: the menu bar after a
# lone Alt (menu_keys_alt.png) and the drop-down that F10 opens (menu_keys_f10.png).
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
focused=""
message=""
shots=$PWD
failure_shot="$shots/page_field_keys_failure.png"

source "$(dirname "$0")/../support/x_session.sh"
source "$(dirname "$0")/../support/x_dialogs.sh"
start_x_session "$program"
# A Russian user's keyboard: the US layout and the Russian one, so that xdotool finds Д, З and Ж
# on keys of their own rather than on a spare key it maps for the press, which the program may
# read back after the mapping is undone.
command -v setxkbmap >/dev/null || fail "setxkbmap is not installed (scripts/install-deps.sh installs it)."
setxkbmap -layout us,ru || fail "setxkbmap could not set the US and Russian layouts."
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
# Keys held with Alt, Super or Ctrl carry their letter's text; none of them types it.
last_page
xdotool key ctrl+a || fail "xdotool could not press Ctrl+A."
xdotool type --delay 50 32 || fail "xdotool could not type in the last-page field."
for key in alt+Cyrillic_ze ctrl+Cyrillic_zhe alt+d super+d ctrl+alt+d; do
  xdotool key "$key" || fail "xdotool could not press $key."
  wait_until_taken "$window" "$key"
done
expect_field 32 'Alt+З, Ctrl+Ж, Alt+D, Super+D and Ctrl+Alt+D after "32"'

# --- The menus from the keyboard. A drop-down is told by where it opens and how tall it is:
# the one that a click on «Документ» opens is the one to compare with.

# Sets popup to the drop-down that just opened for WHAT, and drop to its left edge, from the main
# window's, and height.
opened_menu() {  # opened_menu WHAT
  popup=$(wait_for_menu) || fail "no drop-down opened for $1."
  local size left
  size=$(xwininfo -id "$popup" 2>/dev/null) || fail "the drop-down for $1 is gone."
  left=$(sed -n 's/^ *Absolute upper-left X: *\(-\?[0-9]*\)$/\1/p' <<<"$size")
  drop="$((left - window_left)) $(sed -n 's/^ *Height: *\([0-9]*\)$/\1/p' <<<"$size")"
}
close_menu() {  # close_menu WHAT
  xdotool key Escape || fail "xdotool could not press Esc in $1."
  wait_until_closed "$popup" "$1, Esc pressed,"
}
window_left=$(xwininfo -id "$window" | sed -n 's/^ *Absolute upper-left X: *\(-\?[0-9]*\)$/\1/p')

xdotool mousemove --window "$window" 155 $((menu / 2)) click 1 ||
  fail "xdotool could not open the Документ menu."
opened_menu 'a click on «Документ»'
document_drop=$drop
close_menu 'the Документ menu'

# Alt+Д from the page field opens «Документ» and types nothing there.
last_page
xdotool key alt+Cyrillic_de || fail "xdotool could not press Alt+Д."
opened_menu 'Alt+Д'
[ "$drop" = "$document_drop" ] ||
  fail "Alt+Д opened a drop-down at '$drop' (left edge, height); «Документ»'s is at '$document_drop'."
close_menu 'the Документ menu opened by Alt+Д'
echo "ok: Alt+Д in the page field opens «Документ»"
expect_field 32 'Alt+Д after "32"'

xdotool key alt+Cyrillic_es || fail "xdotool could not press Alt+С."
opened_menu 'Alt+С'
[ "$drop" != "$document_drop" ] || fail "Alt+С opened «Документ», not «Справка»."
close_menu 'the Справка menu opened by Alt+С'
echo "ok: Alt+С opens «Справка» ($drop)"

xdotool key F10 || fail "xdotool could not press F10."
opened_menu 'F10'
[ "$drop" = "$document_drop" ] ||
  fail "F10 opened a drop-down at '$drop' (left edge, height); «Документ»'s is at '$document_drop'."
import -window root "$shots/menu_keys_f10.png" || fail "import could not take a screenshot."
close_menu 'the Документ menu opened by F10'
echo "ok: F10 opens «Документ»"
expect_job "$(seq -s, 32)" 'the keys with Alt, Super and Ctrl and the menus'

# A lone Alt enters the menu bar at «Выход» and runs nothing; Return then runs «Выход».
xdotool key alt || fail "xdotool could not press Alt."
wait_until_taken "$window" 'a lone Alt'
kill -0 "$program_pid" 2>/dev/null || fail "a lone Alt ended the program."
import -window root "$shots/menu_keys_alt.png" || fail "import could not take a screenshot."
xdotool key Return || fail "xdotool could not press Return."
expect_clean_exit 'Alt, then Return on «Выход»,'
echo "PASS: the page field's keys, a pasted line end, and the menus from the keyboard"
