#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A document's whole way through the window, with the mouse and keyboard of a real X server and
# a private print server: a 16-page PDF given as the program's argument fills the page fields,
# a two-sided booklet of 4 pages per sheet is built, its fronts and then its backs are printed
# from the "Документ" menu, and its sheets are saved into a folder typed into the folder dialog.
# What reached the printer and the saved files must be the imposed sheets in the lists' order.
#
# Two screenshots are left in the working folder for people to look at: the window with the
# document open (document_window.png) and the print dialog (document_print_dialog.png).
#
# Usage: document.sh PROGRAM TEST_PDF_TOOL
# Exit code 77 (skipped) when not run as root, which the print server needs, or when no X server
# can be started here.
set -uo pipefail

program=${1:?usage: document.sh PROGRAM TEST_PDF_TOOL}
make_pdf=${2:?usage: document.sh PROGRAM TEST_PDF_TOOL}
support=$(cd "$(dirname "$0")/../support" && pwd)
shots=$PWD

# The pages of each sheet side, left cell then right cell, in the order the sheets print.
expected_fronts=('16 1' '14 3' '12 5' '10 7')
expected_backs=('8 9' '6 11' '4 13' '2 15')
turned_backs=('9 8' '11 6' '13 4' '15 2')

work=$(mktemp -d)
program_pid=""
window=""
menu=0
clip=""
message=""
focused=""
failure_shot="$shots/document_failure.png"

source "$support/x_session.sh"
source "$support/print_server.sh"
source "$support/x_dialogs.sh"
# The scheduler goes first: its folder is inside the scratch folder that cleanup removes.
trap 'stop_print_server; cleanup' EXIT

[ "$(id -u)" -eq 0 ] || skip "the private print server needs root (cupsd starts as root and runs its jobs as lp)."
for tool in cupsd lpstat import; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)."
done
command -v xprop >/dev/null || fail "xprop is not installed (scripts/install-deps.sh installs it)."

start_x_session "$program"

# lp, which runs the print server's backend, passes through the scratch folder to its jobs.
chmod 711 "$work"
mkdir "$work/print"
start_print_server "$work/print" || fail "the private print server did not start."
echo "print server: $CUPS_SERVER"

"$make_pdf" 16 "$work/book.pdf" || fail "$make_pdf could not write a 16-page PDF."
mkdir "$work/sheets"

# --- What the printer got and what was saved.

# The sheet sides of a PDF, one line per page, each line the numbers it shows left to right.
sheet_sides() {  # sheet_sides PDF
  "$make_pdf" sides "$1" 2>/dev/null
}

expect_sheets() {  # expect_sheets PDF WHAT EXPECTED_SIDE...
  local pdf=$1 what=$2
  shift 2
  local seen expected
  seen=$(sheet_sides "$pdf") || fail "Poppler cannot read $what."
  expected=$(printf '%s\n' "$@")
  [ "$seen" = "$expected" ] ||
    fail "$what has the sheet sides"$'\n'"$seen"$'\n'"expected"$'\n'"$expected"
  echo "ok: $what has the sheet sides $(printf '%s|' "$@")"
}

# Waits up to 60 seconds for the print server to have COUNT jobs.
wait_for_jobs() {  # wait_for_jobs COUNT WHAT
  for _ in $(seq 600); do
    [ -f "$print_jobs/arrivals" ] && [ "$(wc -l <"$print_jobs/arrivals")" -ge "$1" ] && return 0
    sleep 0.1
  done
  fail "the print server has $(cat "$print_jobs/arrivals" 2>/dev/null | wc -l) jobs 60 seconds after $2; expected $1."
}

# One job as the print server's queue got it: its sheet sides, one copy printed one-sided, and
# the options that keep CUPS from picking, reordering, merging or scaling pages set to do none of
# it (the client's default printer is a saved set of options of the queue with number-up=2).
expect_job() {  # expect_job ID WHAT EXPECTED_SIDE...
  local id=$1 what=$2
  shift 2
  expect_sheets "$print_jobs/$id.pdf" "the $what job" "$@"
  local args options
  args=$(cat "$print_jobs/$id.args")
  options=" $(sed -n 's/^options=//p' <<<"$args") "
  local option
  for option in sides=one-sided number-up=1 page-set=all outputorder=normal print-scaling=none; do
    grep -qF " $option " <<<"$options" || fail "the $what job was sent without $option:"$'\n'"$args"
  done
  if grep -qE ' (number-up=[^1 ]|number-up=1[^ ]|page-ranges=|fit-to-page)' <<<"$options" ||
    ! grep -qx 'copies=1' <<<"$args"; then
    fail "the $what job was sent as:"$'\n'"$args"
  fi
}

# --- The document opened by the program's argument.

start_program "$program" "$work/book.pdf"
expect_title 'book.pdf — Листоран'
# First page at SpinEdit1 (246,17), last page at SpinEdit2 (247,52), 81x26 each.
expect_field 246 17 1 'first-page'
expect_field 247 52 16 'last-page'

# Printing mode: "two-sided (booklet)" (RadioButton2 at 432,44); its round mark.
click $((432 + 8)) $((44 + 8)) 'two-sided printing'
# Pages per sheet: "4" (RadioButton4 at 122,54 in the scheme panel at 3,108); its round mark.
click $((3 + 122 + 8)) $((108 + 54 + 10)) '4 pages per sheet'
# Build the lists (Button2 at 518,142, 161x33).
click $((518 + 80)) $((142 + 16)) 'building the lists'
import -window "$window" "$shots/document_window.png" ||
  fail "import (ImageMagick) could not take a screenshot of the window."

# --- Fronts, then backs, through the print dialog.

document_command 4 'Печать лицевых сторон…'
wait_for_focus '^Печать лицевых сторон$' 'print dialog for the fronts'
dialog=$focused
wait_for_printers_and_papers "$dialog" 'the print dialog for the fronts'
import -window "$dialog" "$shots/document_print_dialog.png" ||
  fail "import (ImageMagick) could not take a screenshot of the print dialog."
# «Копий»: two sets. Tab goes from the printer past the paper (the turning of the backs is off
# for fronts) to the copies field; Up makes it 2; Return prints.
xdotool key Tab Tab Up || fail "xdotool could not set two copies in the print dialog."
xdotool key Return || fail "xdotool could not press Return in the print dialog."
wait_until_closed "$dialog" "the print dialog for the fronts"
# The move of the stack for the backs, its «OK» the default button.
wait_for_focus '^Переложите стопку$' 'move of the stack after printing the fronts'
move=$focused
wait_for_jobs 1 'printing the fronts'
xdotool key Return || fail "xdotool could not press Return in the move after the fronts."
wait_until_closed "$move" "the move after the fronts"

document_command 5 'Печать оборотных сторон…'
wait_for_focus '^Печать оборотных сторон$' 'print dialog for the backs'
dialog=$focused
wait_until_taken "$dialog" "the print dialog's first paint"
# The backs turned by 180°, and «Печать», both clicked.
click_turn_backs_box "$dialog" "«Поворачивать оборотные стороны на 180°» in the print dialog"
click_print_button "$dialog" "«Печать» in the print dialog for the backs"
wait_until_closed "$dialog" "the print dialog for the backs"
wait_for_message 'printing the backs'
wait_for_jobs 2 'printing the backs'
close_message 'printing the backs'

mapfile -t jobs <"$print_jobs/arrivals"
[ "${#jobs[@]}" -eq 2 ] || fail "the print server got the jobs ${jobs[*]}; expected two."
# Two sets in each job; the backs took the fronts' count of copies.
expect_job "${jobs[0]}" 'front' "${expected_fronts[@]}" "${expected_fronts[@]}"
# Turned, each back reads from right to left.
expect_job "${jobs[1]}" 'back' "${turned_backs[@]}" "${turned_backs[@]}"

# --- The sheets saved into a folder typed into the folder dialog.

save_sheets_into "$work/sheets" 'the sheets'
wait_for_message 'saving the sheets'
expect_sheets "$work/sheets/book-sheets-front.pdf" 'the saved fronts' "${expected_fronts[@]}"
expect_sheets "$work/sheets/book-sheets-back.pdf" 'the saved backs' "${expected_backs[@]}"
# The message's OK, clicked.
click_last_button "$message" "OK in the message that the sheets were saved"
wait_until_closed "$message" "the message that the sheets were saved"

# --- One-sided sheets saved over them: the fronts are replaced, and the backs of the booklet,
# which do not go with the new fronts, are offered for removal.

click $((432 + 8)) $((16 + 8)) 'one-sided printing'
click $((518 + 80)) $((142 + 16)) 'building the one-sided lists'
save_sheets_into "$work/sheets" 'the one-sided sheets'
# «Заменить?»: «Да», clicked; «Нет» has the keyboard.
wait_for_message 'the question whether to replace the fronts'
wait_until_taken "$message" "the question's first paint"
click_button_before_last "$message" "«Да» in the question whether to replace the fronts"
wait_until_closed "$message" "the question whether to replace the fronts"
# The earlier backs: «Да», the default, removes them.
wait_for_message 'the question whether to remove the earlier backs'
close_message 'the question whether to remove the earlier backs'
wait_for_message 'saving the one-sided sheets'
close_message 'saving the one-sided sheets'
[ -f "$work/sheets/book-sheets-back.pdf" ] && fail "the booklet's backs were left beside the one-sided fronts."
[ "$(sheet_sides "$work/sheets/book-sheets-front.pdf" | wc -l)" -eq 4 ] ||
  fail "the saved one-sided fronts are not the 4 sheets of 16 pages at 4 per sheet."
echo "ok: one-sided fronts replaced the booklet's, and its backs were removed"

# --- A last page far past the document's end: saving blank sheets is asked first; «Нет», the
# default, saves nothing into the empty folder.

mkdir -p "$work/blank"

click $((247 + 30)) $((52 + 13)) 'the last-page field'
xdotool key ctrl+a || fail "xdotool could not select the last-page field."
xdotool type --delay 20 '40' || fail "xdotool could not type the last page."
click $((518 + 80)) $((142 + 16)) 'building the lists up to page 40'
save_sheets_into "$work/blank" 'the sheets up to page 40'
wait_for_message 'the question whether to save blank sheets'
wait_until_taken "$message" "the question's first paint"
click_last_button "$message" "«Нет» in the question whether to save blank sheets"
wait_until_closed "$message" "the question whether to save blank sheets"

# --- "Выход", the first command of the menu bar, ends the program; the print server stops. A
# save going on regardless of «Нет» would keep the window from taking «Выход» until it is done:
# once the program has ended, the folder shows whether anything was saved.

click 25 $((-menu / 2)) '«Выход»'
expect_clean_exit '«Выход»'
[ -z "$(ls -A "$work/blank")" ] || fail "sheets were saved without a page of the document: $(ls "$work/blank")"
echo "ok: sheets without a page of the document were not saved without asking"
scheduler=$print_server_pid
stop_print_server
kill -0 "$scheduler" 2>/dev/null && fail "the print server still runs after being stopped."
echo "PASS: a document opened, printed fronts then backs, and saved"
