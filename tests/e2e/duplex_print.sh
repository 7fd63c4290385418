#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Both sides in one job, through the window with the mouse and keyboard of a real X server and a
# private print server whose printer has a duplexer. A booklet: the print dialog's margin
# cleared and «На обеих сторонах (дуплекс)» checked, with real clicks and keys; the printer must
# get one two-sided job of every sheet, each front followed by its back, over the short edge.
# Then sheets of one page a side: the Документ menu's binding set to the right, the dialog's to
# the top in its list; their job must turn over the short edge too, not the long one. Before
# all, Ctrl+P: no print dialog until the lists are built, then the one for the fronts.
#
# A screenshot of the print dialog is left in the working folder for people to look at
# (duplex_print_dialog.png).
#
# Usage: duplex_print.sh PROGRAM TEST_PDF_TOOL
# Exit code 77 (skipped) when not run as root, which the print server needs, or when no X server
# can be started here.
set -uo pipefail

program=${1:?usage: duplex_print.sh PROGRAM TEST_PDF_TOOL}
make_pdf=${2:?usage: duplex_print.sh PROGRAM TEST_PDF_TOOL}
support=$(cd "$(dirname "$0")/../support" && pwd)
shots=$PWD

# The duplex document of a booklet of 16 pages at 4 pages per sheet: each sheet's front, then
# its back, the pages of a side read from the left cell (the top one once the printer's filter
# has turned the wide sheet onto upright paper).
expected_sides=('16 1' '2 15' '14 3' '4 13' '12 5' '6 11' '10 7' '8 9')

work=$(mktemp -d)
program_pid=""
window=""
menu=0
clip=""
message=""
focused=""
failure_shot="$shots/duplex_print_failure.png"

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

start_program "$program" "$work/book.pdf"
expect_title 'book.pdf — Листоран'

# Printing mode: "two-sided (booklet)" (RadioButton2 at 432,44); its round mark.
click $((432 + 8)) $((44 + 8)) 'two-sided printing'
# Pages per sheet: "4" (RadioButton4 at 122,54 in the scheme panel at 3,108); its round mark.
click $((3 + 122 + 8)) $((108 + 54 + 10)) '4 pages per sheet'
# Ctrl+P prints the fronts, as «Печать лицевых сторон…» does: not before the lists are built.
xdotool key ctrl+p || fail "xdotool could not press Ctrl+P."
wait_until_taken "$window" 'Ctrl+P before the lists'
wait_until_taken "$window" 'Ctrl+P before the lists'
[ -z "$(xdotool search --onlyvisible --name '^Печать лицевых сторон$' 2>/dev/null)" ] ||
  fail "Ctrl+P opened the print dialog before the lists were built."
echo "ok: Ctrl+P does nothing before the lists are built"
# Build the lists (Button2 at 518,142, 161x33).
click $((518 + 80)) $((142 + 16)) 'building the lists'
xdotool key ctrl+p || fail "xdotool could not press Ctrl+P."
wait_for_focus '^Печать лицевых сторон$' 'print dialog opened by Ctrl+P'
dialog=$focused
click_print_cancel "$dialog" "«Отмена» in the print dialog opened by Ctrl+P"
wait_until_closed "$dialog" "the print dialog opened by Ctrl+P"
echo "ok: Ctrl+P opens the print dialog for the fronts, and «Отмена» closes it"

# --- Both sides of the booklet, through the print dialog.

document_command 4 'Печать лицевых сторон…'
wait_for_focus '^Печать лицевых сторон$' 'print dialog'
dialog=$focused
# The printer with the duplexer: the printer box has the keyboard, and its first letter picks it.
xdotool key d || fail "xdotool could not choose the duplex printer."
# Its papers and whether it prints both sides come from the print server.
wait_for_printers_and_papers "$dialog" 'the print dialog, the duplex printer chosen,'

# The margin cleared: a click in the field, Ctrl+A and 0 typed over the printer's own.
click_margin_box "$dialog" "«Поля» in the print dialog"
xdotool key ctrl+a || fail "xdotool could not select the margin."
xdotool type --delay 20 0 || fail "xdotool could not type the margin."
click_duplex_box "$dialog" "«На обеих сторонах (дуплекс)» in the print dialog"
wait_until_taken "$dialog" "the click on «На обеих сторонах (дуплекс)»"
import -window "$dialog" "$shots/duplex_print_dialog.png" ||
  fail "import (ImageMagick) could not take a screenshot of the print dialog."
click_print_button "$dialog" "«Печать» in the print dialog"
wait_until_closed "$dialog" "the print dialog"
wait_for_message 'printing both sides'
close_message 'printing both sides'

# --- What the printer got: one job, both sides, the sheets in duplex order.

arrived_jobs 1 'printing both sides'
job=${jobs[0]}
seen=$("$make_pdf" sides "$print_jobs/$job.pdf" 2>/dev/null) || fail "Poppler cannot read the job."
expected=$(printf '%s\n' "${expected_sides[@]}")
[ "$seen" = "$expected" ] ||
  fail "the job has the sheet sides"$'\n'"$seen"$'\n'"expected"$'\n'"$expected"
echo "ok: one job of the sheet sides $(printf '%s|' "${expected_sides[@]}")"
args=$(cat "$print_jobs/$job.args")
options=$(job_options "$job")
# Sheets of two pages a side fold across their long side: they turn over the short edge.
for option in sides=two-sided-short-edge number-up=1 page-set=all outputorder=normal; do
  grep -qF " $option " <<<"$options" || fail "the job was sent without $option:"$'\n'"$args"
done
grep -qx 'copies=1' <<<"$args" || fail "the job was sent as:"$'\n'"$args"
echo "ok: the job was sent two-sided over the short edge"

# --- Sheets of one page a side bound at the top: the Документ menu's edge, «Справа», is what
# the dialog starts from; «Сверху» clicked in its list makes the sheets turn over their short
# edge, where bound at the left or right they turn over the long one. The dialog keeps both
# sides and the margin chosen the time before.

click $((3 + 19 + 8)) $((108 + 54 + 10)) '2 pages per sheet'
click $((518 + 80)) $((142 + 16)) 'building the lists of 2 pages per sheet'
binding_command 2 '«Переплёт» → «Справа»'
document_command 4 'Печать лицевых сторон… (2 pages per sheet)'
wait_for_focus '^Печать лицевых сторон$' 'print dialog for 2 pages per sheet'
dialog=$focused
wait_for_duplex_printer "$dialog" 'the print dialog for 2 pages per sheet'
click_binding_box "$dialog" "«Переплёт» in the print dialog"
click_list_item 3 3 "«Сверху» in the list of bindings"
click_print_button "$dialog" "«Печать» in the print dialog for 2 pages per sheet"
wait_until_closed "$dialog" "the print dialog for 2 pages per sheet"
wait_for_message 'printing both sides of 2 pages per sheet'
close_message 'printing both sides of 2 pages per sheet'
arrived_jobs 2 'printing both sides of 2 pages per sheet'
[ "$("$make_pdf" sides "$print_jobs/${jobs[1]}.pdf" 2>/dev/null | wc -l)" -eq 16 ] ||
  fail "the job of 2 pages per sheet does not have the 16 sides of 16 pages."
grep -qF ' sides=two-sided-short-edge ' <<<"$(job_options "${jobs[1]}")" ||
  fail "the job of 2 pages per sheet bound at the top was sent as:"$'\n'"$(cat "$print_jobs/${jobs[1]}.args")"
echo "ok: the sheets bound at the top were sent over the short edge"

# --- "Выход" ends the program.

click 25 $((-menu / 2)) '«Выход»'
expect_clean_exit '«Выход»'
echo "PASS: both sides printed as one job through the print dialog"
