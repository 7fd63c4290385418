#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The preview of the sheets with the keyboard and mouse of a real X server: a 16-page PDF given
# as the program's argument, a two-sided booklet of 4 pages per sheet built, and Ctrl+Shift+P
# opens the preview. Page Down, End and Home, a number typed into its sheet number field, the
# wheel over the pictures, its buttons, the number field's arrow and the switch of the back,
# each must show the sheet it names: the pictures are read back as screenshots and compared
# with those of the same sheet shown before. A close request closes the preview, the program
# going on; opened again, the program ends by its main window's close request.
#
# The preview and the whole screen are left in the working folder for people to look at:
# sheet_preview.png and sheet_preview_screen.png.
#
# Usage: sheet_preview.sh PROGRAM TEST_PDF_TOOL CLOSE_TOOL
# Exit code 77 (skipped) only when no X server can be started here.
set -uo pipefail

program=${1:?usage: sheet_preview.sh PROGRAM TEST_PDF_TOOL CLOSE_TOOL}
make_pdf=${2:?usage: sheet_preview.sh PROGRAM TEST_PDF_TOOL CLOSE_TOOL}
close_tool=${3:?usage: sheet_preview.sh PROGRAM TEST_PDF_TOOL CLOSE_TOOL}
support=$(cd "$(dirname "$0")/../support" && pwd)
shots=$PWD

work=$(mktemp -d)
program_pid=""
window=""
menu=0
focused=""
preview=""
failure_shot="$shots/sheet_preview_failure.png"

source "$support/x_session.sh"
source "$support/x_dialogs.sh"

start_x_session "$program"
for tool in import compare identify xprop; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)."
done
"$make_pdf" 16 "$work/book.pdf" || fail "$make_pdf could not write a 16-page PDF."

# --- The pictures of the preview, read back.

preview_size() {
  local size
  size=$(xwininfo -id "$preview" 2>/dev/null) || fail "the preview is gone."
  width=$(sed -n 's/^ *Width: *\([0-9]*\)$/\1/p' <<<"$size")
  height=$(sed -n 's/^ *Height: *\([0-9]*\)$/\1/p' <<<"$size")
}

# The band of the preview that its two pictures fill, below its lines of text and above its
# rows of controls, as NAME.png in the scratch folder.
grab_pictures() {  # grab_pictures NAME
  preview_size
  local top=80 band=$((height - 80 - 120))
  import -window "$preview" -crop "${width}x${band}+0+${top}" +repage "$work/$1.png" 2>/dev/null ||
    fail "import (ImageMagick) could not take a screenshot of the preview."
}

# The count of pixels that differ between pictures A and B.
differing() {  # differing A B
  compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1 | sed 's/ .*//'
}

# Waits up to 10 seconds for the pictures to stand still with more than paper and frame on them,
# and keeps them as NAME: the sheet is made and on show.
settle() {  # settle NAME WHAT
  grab_pictures "$1"
  for _ in $(seq 50); do
    sleep 0.2
    grab_pictures "$1.next"
    if [ "$(differing "$1" "$1.next")" = 0 ] &&
      [ "$(identify -format '%k' "$work/$1.png")" -gt 16 ]; then
      return 0
    fi
    mv "$work/$1.next.png" "$work/$1.png"
  done
  fail "the preview's pictures did not settle after $2."
}

expect_same() {  # expect_same NAME EARLIER WHAT
  settle "$1" "$3"
  local n
  n=$(differing "$1" "$2")
  [ "$n" = 0 ] || fail "after $3 the preview shows other pictures than $2 ($n pixels differ)."
  echo "ok: $3 shows $2"
}

expect_other() {  # expect_other NAME EARLIER WHAT
  settle "$1" "$3"
  local n
  n=$(differing "$1" "$2")
  [ "$n" != 0 ] || fail "after $3 the preview still shows $2."
  echo "ok: $3 shows other pictures than $2"
}

# A left click DX pixels right of the preview's left edge and DY pixels above its bottom: its
# rows of controls, of fixed height, at the bottom.
click_preview() {  # click_preview DX DY WHAT
  preview_size
  xdotool mousemove --window "$preview" "$1" $((height - $2)) click 1 || fail "xdotool could not click $3."
}

press() {  # press KEY WHAT
  xdotool key "$1" || fail "xdotool could not press $2."
}

# --- The booklet built and the preview opened with its key.

start_program "$program" "$work/book.pdf"
expect_title 'book.pdf — Листоран'
# Printing mode: "two-sided (booklet)" (RadioButton2 at 432,44); its round mark.
click $((432 + 8)) $((44 + 8)) 'two-sided printing'
# Pages per sheet: "4" (RadioButton4 at 122,54 in the scheme panel at 3,108); its round mark.
click $((3 + 122 + 8)) $((108 + 54 + 10)) '4 pages per sheet'
# Build the lists (Button2 at 518,142, 161x33).
click $((518 + 80)) $((142 + 16)) 'building the lists'

press ctrl+shift+p 'Ctrl+Shift+P'
wait_for_focus '^Просмотр листов$' 'sheet preview'
preview=$focused
title=$(window_title "$preview")
[ "$title" = 'Просмотр листов' ] || fail "the preview is titled '$title'; expected 'Просмотр листов'."
echo "ok: Ctrl+Shift+P opens the preview, titled '$title'"

settle sheet1 'opening the preview'
wait_until_taken "$preview" "the preview's paint"
import -window "$preview" "$shots/sheet_preview.png" && import -window root "$shots/sheet_preview_screen.png" ||
  fail "import (ImageMagick) could not take a screenshot of the preview."
[ "$(identify -format '%k' "$shots/sheet_preview.png")" -gt 16 ] || fail "the preview's screenshot is blank."

# --- Moving with the keys, whatever has the focus.

press Next 'Page Down'
expect_other sheet2 sheet1 'Page Down'
press End 'End'
expect_other sheet4 sheet2 'End'
press Home 'Home'
expect_same sheet1.again sheet1 'Home'

# The bottom row: «◀ Предыдущий» (130 wide) from 10, «Следующий ▶» from 146, the sheet number
# field (150 wide) from 282, its arrows at its right end; 34 high, ending 10 above the bottom.
# The switch's box above it, in a row 26 high.
row=27
click_preview $((282 + 40)) "$row" 'the sheet number field'
press ctrl+a 'Ctrl+A in the sheet number field'
xdotool type --delay 50 '4' || fail "xdotool could not type into the sheet number field."
expect_same sheet4.typed sheet4 'typing 4 into the sheet number field'
press Home 'Home in the sheet number field'
expect_same sheet1.home sheet1 'Home in the sheet number field'
click_preview $((282 + 150 - 8)) $((row + 7)) "the number field's up arrow"
expect_same sheet2.arrow sheet2 "the number field's up arrow"
click_preview $((10 + 65)) "$row" '«◀ Предыдущий»'
expect_same sheet1.previous sheet1 '«◀ Предыдущий»'
click_preview $((146 + 65)) "$row" '«Следующий ▶»'
expect_same sheet2.next sheet2 '«Следующий ▶»'

# The wheel over the pictures: a notch down, the next sheet; up, the previous one.
preview_size
xdotool mousemove --window "$preview" $((width / 4)) $((height / 2)) click 5 ||
  fail "xdotool could not turn the wheel."
expect_other sheet3 sheet2 'the wheel down'
xdotool click 4 || fail "xdotool could not turn the wheel."
expect_same sheet2.wheel sheet2 'the wheel up'

# The switch: the back as it lies behind the front, then as printed again.
switch_row=$((10 + 34 + 6 + 13))
click_preview $((10 + 8)) "$switch_row" '«Оборот как лежит за лицевой стороной»'
expect_other sheet2.lies sheet2 'the switch to the back as it lies'
click_preview $((10 + 8)) "$switch_row" '«Оборот как лежит за лицевой стороной» again'
expect_same sheet2.printed sheet2 'the switch back to the back as printed'

# --- A close request closes the preview; the program goes on, and opens it again.

close_window "$close_tool" "$preview" 'the sheet preview'
kill -0 "$program_pid" 2>/dev/null || fail "the program ended with its preview."
echo "ok: the preview closes by its close box, the program going on"
# A click on the main window's empty corner gives it the keyboard.
click 5 5 'the main window'
press ctrl+shift+p 'Ctrl+Shift+P again'
wait_for_focus '^Просмотр листов$' 'sheet preview opened again'
preview=$focused
settle sheet.reopened 'opening the preview again'

# --- The main window's close request ends the program, the preview open.

close_window "$close_tool" "$window" 'the main window'
expect_clean_exit "the main window's close request with the preview open"
echo "PASS: the preview opened by its key, moved through by keys, wheel and clicks, and closed"
