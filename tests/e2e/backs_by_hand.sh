#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Printing the backs by hand, through the window with the mouse and keyboard of a real X server
# and a private print server. With no document open, Документ → «Проверить принтер…»: the
# chooser's «Отмена», then its «Проверить»; the move's «Напечатать обороты»; the question
# answered «А», its arrow to the same edge as the "1"'s. The program is ended and started again
# with a booklet: its backs must come in the order that answer means, the fronts' own. Then, in
# the print dialog, «Забыть» and «Проверить принтер…», answered «Б», its arrow to the opposite
# edge, with the settings file unwritable by then: the message says the answer is not kept, and
# the backs that follow come in the back list's order, each turned by 180°. Every button is a
# real click.
#
# Screenshots are left in the working folder for people to look at: the move
# (backs_by_hand_move.png), the question (backs_by_hand_question.png), the print dialog of a
# tested printer (backs_by_hand_print_dialog.png), the move after a booklet's fronts
# (backs_by_hand_fronts_sent.png), the message of an answer that could not be kept
# (backs_by_hand_not_kept.png), and the whole screen at each (backs_by_hand_*_screen.png).
#
# Usage: backs_by_hand.sh PROGRAM TEST_PDF_TOOL
# Exit code 77 (skipped) when not run as root, which the print server needs, or when no X server
# can be started here.
set -uo pipefail

program=${1:?usage: backs_by_hand.sh PROGRAM TEST_PDF_TOOL}
make_pdf=${2:?usage: backs_by_hand.sh PROGRAM TEST_PDF_TOOL}
support=$(cd "$(dirname "$0")/../support" && pwd)
shots=$PWD

work=$(mktemp -d)
program_pid=""
window=""
menu=0
clip=""
message=""
focused=""
jobs=()
failure_shot="$shots/backs_by_hand_failure.png"

source "$support/x_session.sh"
source "$support/print_server.sh"
source "$support/x_dialogs.sh"
# The scheduler goes first: its folder is inside the scratch folder that cleanup removes.
trap 'stop_print_server; cleanup' EXIT

[ "$(id -u)" -eq 0 ] || skip "the private print server needs root (cupsd starts as root and runs its jobs as lp)."
for tool in cupsd lpstat import xprop; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)."
done

start_x_session "$program"

# lp, which runs the print server's backend, passes through the scratch folder to its jobs.
chmod 711 "$work"
mkdir "$work/print"
start_print_server "$work/print" || fail "the private print server did not start."
echo "print server: $CUPS_SERVER"

"$make_pdf" 16 "$work/book.pdf" || fail "$make_pdf could not write a 16-page PDF."

# Window W and the whole screen, as NAME.png and NAME_screen.png.
screenshot() {  # screenshot W NAME
  wait_until_taken "$1" "the first paint for $2"
  import -window "$1" "$shots/$2.png" && import -window root "$shots/$2_screen.png" ||
    fail "import (ImageMagick) could not take a screenshot for $2."
}

# The test's two jobs have gone once the move shows: «Напечатать обороты» clicked; then the
# question answered with its picture N, and the message of what was found closed with its OK.
# The first time, the move and the question are screenshot; the message is, as SHOT, if given.
answer_printer_test() {  # answer_printer_test N WHAT [SHOT]
  wait_for_focus '^Переложите стопку$' "move of the test sheets ($2)"
  local move=$focused
  [ -f "$shots/backs_by_hand_move.png" ] || screenshot "$move" backs_by_hand_move
  click_continue_button "$move" "«Напечатать обороты» ($2)"
  wait_until_closed "$move" "the move of the test sheets ($2)"
  wait_for_focus '^Проверка принтера$' "printer test question ($2)"
  local question=$focused
  [ -f "$shots/backs_by_hand_question.png" ] || screenshot "$question" backs_by_hand_question
  click_test_answer "$question" "$1" "answer $1 of the question ($2)"
  wait_until_closed "$question" "the question ($2)"
  wait_for_message "the printer test ($2)"
  [ -z "${3:-}" ] || screenshot "$message" "$3"
  click_last_button "$message" "OK in the message of what the test found ($2)"
  wait_until_closed "$message" "the message of what the test found ($2)"
}

# The sheet sides of job number N (from 1) among those that arrived.
job_sides() {  # job_sides N
  "$make_pdf" sides "$print_jobs/${jobs[$(($1 - 1))]}.pdf" 2>/dev/null ||
    fail "Poppler cannot read job $1."
}

expect_sides() {  # expect_sides N WHAT SIDE...
  local n=$1 what=$2
  shift 2
  local seen expected
  seen=$(job_sides "$n")
  expected=$(printf '%s\n' "$@")
  [ "$seen" = "$expected" ] ||
    fail "$what has the sheet sides"$'\n'"$seen"$'\n'"expected"$'\n'"$expected"
  echo "ok: $what has the sheet sides $(printf '%s|' "$@")"
}

# --- The test from the Документ menu, with no document open: «Открыть PDF…» and «Проверить
# принтер…» are its only commands then.

start_program "$program"
document_command 2 'Проверить принтер… (to cancel)'
wait_for_focus '^Проверка принтера$' 'printer chooser'
chooser=$focused
wait_for_printers "$chooser" 'the printer chooser'
click_last_button "$chooser" "«Отмена» in the printer chooser"
wait_until_closed "$chooser" "the printer chooser"
[ ! -s "$print_jobs/arrivals" ] || fail "a job went to the printer after «Отмена» in the chooser."
echo "ok: «Отмена» in the chooser sends nothing"

document_command 2 'Проверить принтер…'
wait_for_focus '^Проверка принтера$' 'printer chooser'
chooser=$focused
# Pressed at once: the test starts when the printers are listed.
click_button_before_last "$chooser" "«Проверить» in the printer chooser"
wait_until_closed "$chooser" "the printer chooser"
answer_printer_test 1 'from the menu'
arrived_jobs 2 'the printer test'
for n in 1 2; do
  [ "$(job_sides "$n" | wc -l)" -eq 2 ] || fail "test job $n does not have the two test sheets' sides."
  grep -qF ' sides=one-sided ' <<<"$(job_options "${jobs[$((n - 1))]}")" ||
    fail "test job $n was sent as:"$'\n'"$(cat "$print_jobs/${jobs[$((n - 1))]}.args")"
done
echo "ok: the two test jobs went one-sided, two sheets each"

click 25 $((-menu / 2)) '«Выход»'
expect_clean_exit '«Выход»'

# --- Started again with a booklet: the backs in the fronts' order, as the answer said.

start_program "$program" "$work/book.pdf"
expect_title 'book.pdf — Листоран'
# Two-sided (RadioButton2 at 432,44), 4 pages per sheet (RadioButton4 at 122,54 in the scheme
# panel at 3,108), then «Сформировать» (Button2 at 518,142).
click $((432 + 8)) $((44 + 8)) 'two-sided printing'
click $((3 + 122 + 8)) $((108 + 54 + 10)) '4 pages per sheet'
click $((518 + 80)) $((142 + 16)) 'building the lists'

document_command 4 'Печать лицевых сторон…'
wait_for_focus '^Печать лицевых сторон$' 'print dialog'
dialog=$focused
wait_for_printers_and_papers "$dialog" 'the print dialog'
screenshot "$dialog" backs_by_hand_print_dialog
click_print_button "$dialog" "«Печать» in the print dialog"
wait_until_closed "$dialog" "the print dialog"
wait_for_focus '^Переложите стопку$' 'move after the fronts'
move=$focused
screenshot "$move" backs_by_hand_fronts_sent
click_last_button "$move" "OK in the move after the fronts"
wait_until_closed "$move" "the move after the fronts"

document_command 5 'Печать оборотных сторон…'
wait_for_focus '^Печать оборотных сторон$' 'print dialog for the backs'
dialog=$focused
wait_for_printers_and_papers "$dialog" 'the print dialog for the backs'
click_print_button "$dialog" "«Печать» in the print dialog for the backs"
wait_until_closed "$dialog" "the print dialog for the backs"
wait_for_message 'printing the backs'
close_message 'printing the backs'
arrived_jobs 4 'the booklet'
expect_sides 3 'the fronts' '16 1' '14 3' '12 5' '10 7'
expect_sides 4 'the backs after a restart' '2 15' '4 13' '6 11' '8 9'

# --- «Забыть», then «Проверить принтер…» in the print dialog: «Б» to the opposite edge.

document_command 4 'Печать лицевых сторон… (to test again)'
wait_for_focus '^Печать лицевых сторон$' 'print dialog to test again'
dialog=$focused
wait_for_printers_and_papers "$dialog" 'the print dialog to test again'
click_forget_printer_button "$dialog" "«Забыть» in the print dialog"
wait_until_taken "$dialog" "«Забыть» in the print dialog"
# From here a folder stands where the settings file was: the answer cannot be kept. The message
# says so (its OK a real click), and the answer holds for the rest of the run: the backs below.
settings_file="$XDG_CONFIG_HOME/listoran/listoran.conf"
[ -f "$settings_file" ] || fail "the first test's answer was not kept in $settings_file."
rm "$settings_file" && mkdir "$settings_file" || fail "cannot put a folder in place of $settings_file."
click_test_printer_button "$dialog" "«Проверить принтер…» in the print dialog"
answer_printer_test 4 'from the print dialog' backs_by_hand_not_kept
[ -d "$settings_file" ] || fail "the folder in place of $settings_file went."
# The print dialog has the keyboard again, its line saying what was found.
click_print_button "$dialog" "«Печать» in the print dialog after the test"
wait_until_closed "$dialog" "the print dialog after the test"
wait_for_focus '^Переложите стопку$' 'move after the second fronts'
move=$focused
click_last_button "$move" "OK in the move after the second fronts"
wait_until_closed "$move" "the move after the second fronts"

document_command 5 'Печать оборотных сторон… (after the second test)'
wait_for_focus '^Печать оборотных сторон$' 'print dialog for the second backs'
dialog=$focused
wait_for_printers_and_papers "$dialog" 'the print dialog for the second backs'
click_print_button "$dialog" "«Печать» in the print dialog for the second backs"
wait_until_closed "$dialog" "the print dialog for the second backs"
wait_for_message 'printing the second backs'
close_message 'printing the second backs'
arrived_jobs 8 'the second booklet'
expect_sides 7 'the second fronts' '16 1' '14 3' '12 5' '10 7'
# The back list's order, each side turned: its right page on the left.
expect_sides 8 'the backs after «Б», to the opposite edge' '9 8' '11 6' '13 4' '15 2'

click 25 $((-menu / 2)) '«Выход»'
expect_clean_exit '«Выход»'
echo "PASS: the printer tested from the menu and from the print dialog, its backs in its order"
