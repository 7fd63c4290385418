#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A page whose drawing never ends in practice, with the keyboard and mouse of a real X server: an
# 8-page PDF whose first page draws forms nested 14 deep, each the next 8 times, is given as the
# program's argument, a two-sided booklet of 4 pages per sheet is built, and Ctrl+Shift+P opens
# the preview on its first sheet, which has that page on its front. Esc closes the preview while
# the page is drawn, and «Выход» clicked in the menu bar must end the program within a second:
# the drawing, given up, goes on until Poppler next asks whether to stop, and nothing waits for it.
#
# Usage: endless_page.sh PROGRAM TEST_PDF_TOOL
# Exit code 77 (skipped) only when no X server can be started here.
set -uo pipefail

program=${1:?usage: endless_page.sh PROGRAM TEST_PDF_TOOL}
make_pdf=${2:?usage: endless_page.sh PROGRAM TEST_PDF_TOOL}
support=$(cd "$(dirname "$0")/../support" && pwd)

work=$(mktemp -d)
program_pid=""
window=""
menu=0
focused=""
failure_shot="$PWD/endless_page_failure.png"

source "$support/x_session.sh"
source "$support/x_dialogs.sh"

start_x_session "$program"
"$make_pdf" 8 "$work/endless.pdf" 1 || fail "$make_pdf could not write an 8-page PDF with an endless page."

# The program's processor time so far, in clock ticks.
cpu_ticks() {
  awk '{ print $14 + $15 }' "/proc/$program_pid/stat" 2>/dev/null
}

start_program "$program" "$work/endless.pdf"
expect_title 'endless.pdf — Листоран'
# Printing mode: "two-sided (booklet)" (RadioButton2 at 432,44); its round mark.
click $((432 + 8)) $((44 + 8)) 'two-sided printing'
# Pages per sheet: "4" (RadioButton4 at 122,54 in the scheme panel at 3,108); its round mark.
click $((3 + 122 + 8)) $((108 + 54 + 10)) '4 pages per sheet'
# Build the lists (Button2 at 518,142, 161x33).
click $((518 + 80)) $((142 + 16)) 'building the lists'

xdotool key ctrl+shift+p || fail "xdotool could not press Ctrl+Shift+P."
wait_for_focus '^Просмотр листов$' 'sheet preview'
preview=$focused
wait_until_taken "$preview" "the preview's first paint"
echo "ok: the preview is open on the sheet with the endless page"

xdotool key Escape || fail "xdotool could not press Esc in the preview."
wait_until_closed "$preview" 'the preview, Esc pressed,'
kill -0 "$program_pid" 2>/dev/null || fail "the program ended with its preview."
echo "ok: Esc closes the preview while its page is drawn"
# Not a condition of the test: whether the drawing given up still keeps a core busy here
# depends on when Poppler next asks.
before=$(cpu_ticks)
sleep 0.5
echo "note: the program used $(($(cpu_ticks) - before)) clock ticks in the half second after"

# «Выход», the first command of the menu bar, clicked; its end timed from the click.
start=$(date +%s%N)
xdotool mousemove --window "$window" 25 $((menu / 2)) click 1 || fail "xdotool could not click «Выход»."
while kill -0 "$program_pid" 2>/dev/null && [ $(($(date +%s%N) - start)) -lt 5000000000 ]; do
  sleep 0.01
done
took=$((($(date +%s%N) - start) / 1000000))
kill -0 "$program_pid" 2>/dev/null && fail "the program still runs 5 seconds after «Выход»."
wait "$program_pid"
status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "the program ended with exit code $status after «Выход»; expected 0."
[ "$took" -le 1000 ] || fail "the program ended $took ms after «Выход»; expected within 1000 ms."
echo "ok: «Выход» ended the program in $took ms with exit code 0"
echo "PASS: a preview closed on an endless page keeps nothing from ending"
