#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window with a print server that hangs (its private scheduler stopped by SIGSTOP), driven
# with real clicks on a real X server: the print dialog opens at once and its «Отмена» closes it;
# a print dialog left to wait is closed by the error report; a print that hangs in sending is
# cancelled by a click on the progress dialog's «Отмена» and never reaches the printer; one left
# to wait is refused with the error report. LISTORAN_CUPS_TIMEOUT makes the program give up on
# the server after 3 seconds instead of 10.
#
# Usage: hung_print_server.sh PROGRAM TEST_PDF_TOOL
# Exit code 77 (skipped) when not run as root, which the print server needs, or when no X server
# can be started here.
set -uo pipefail

program=${1:?usage: hung_print_server.sh PROGRAM TEST_PDF_TOOL}
make_pdf=${2:?usage: hung_print_server.sh PROGRAM TEST_PDF_TOOL}
support=$(cd "$(dirname "$0")/../support" && pwd)

work=$(mktemp -d)
program_pid=""
window=""
menu=0
failure_shot="$PWD/hung_print_server_failure.png"
patience=3

source "$support/x_session.sh"
source "$support/print_server.sh"
source "$support/x_dialogs.sh"
# The scheduler is resumed before it is stopped: a stopped process takes no SIGTERM.
trap 'resume_scheduler; stop_print_server; cleanup' EXIT

[ "$(id -u)" -eq 0 ] || skip "the private print server needs root (cupsd starts as root and runs its jobs as lp)."
for tool in cupsd lpstat xprop import; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)."
done

start_x_session "$program"
chmod 711 "$work"
mkdir "$work/print"
start_print_server "$work/print" || fail "the private print server did not start."
"$make_pdf" 16 "$work/book.pdf" || fail "$make_pdf could not write a 16-page PDF."

stop_scheduler() { kill -STOP "$print_server_pid" || fail "could not stop the print server."; }
resume_scheduler() { [ -z "$print_server_pid" ] || kill -CONT "$print_server_pid" 2>/dev/null; }

# Opens the print dialog for the fronts; sets dialog. It must come up at once, whatever the
# server does.
open_print_dialog() {  # open_print_dialog WHAT
  local start=$SECONDS
  document_command 4 "Печать лицевых сторон… ($1)"
  dialog=$(wait_for_window '^Печать лицевых сторон$' 10) || fail "no print dialog came up for $1."
  [ $((SECONDS - start)) -le 3 ] || fail "the print dialog took $((SECONDS - start)) s to come up for $1."
}

# Waits for the error report, a message box, to come within the program's time for the server
# and a little, and closes it with a click on its OK.
expect_error_report() {  # expect_error_report WHAT
  local start=$SECONDS
  message=$(wait_for_window --fixed-size '^Листоран$' $((patience + 5))) ||
    fail "no error report came within $((patience + 5)) s of $1."
  wait_until_taken "$message" "the error report's first paint after $1"
  click_last_button "$message" "OK in the error report after $1"
  wait_until_closed "$message" "the error report after $1"
  echo "ok: $1 was refused with the error report after $((SECONDS - start)) s"
}

export LISTORAN_CUPS_TIMEOUT=$patience
start_program "$program" "$work/book.pdf"
expect_title 'book.pdf — Листоран'
# One-sided, 2 per sheet: build the lists (Button2 at 518,142, 161x33).
click $((518 + 80)) $((142 + 16)) 'building the lists'

# --- The print dialog with the server hung from the start: it opens, and «Отмена» closes it
# while it still waits for the printers.
stop_scheduler
open_print_dialog 'a hung server'
wait_until_taken "$dialog" "the print dialog's first paint"
click_print_cancel "$dialog" "«Отмена» in the print dialog"
start=$SECONDS
wait_until_closed "$dialog" "the print dialog after «Отмена»"
[ $((SECONDS - start)) -le 1 ] || fail "the print dialog took $((SECONDS - start)) s to close after «Отмена»."
echo "ok: the print dialog opened with the server hung and closed on «Отмена» at once"

# Left to wait, the dialog gives up on the printers and the error report says why.
open_print_dialog 'a hung server, left to wait'
expect_error_report 'listing the printers'
wait_until_closed "$dialog" "the print dialog whose printers could not be listed"

# --- Sending to a server that hangs after the dialog listed its printers and papers: the
# progress dialog's «Отмена» stops it, and nothing reaches the printer.
resume_scheduler
open_print_dialog 'cancelling a hung send'
wait_for_printers_and_papers "$dialog" 'the print dialog for cancelling a hung send'
stop_scheduler
click_print_button "$dialog" "«Печать» in the print dialog"
wait_until_closed "$dialog" "the print dialog after «Печать»"
progress=$(wait_for_window '^Листоран$' 10) || fail "no progress dialog came up for the hung send."
wait_until_taken "$progress" "the progress dialog's first paint"
click_last_button "$progress" "«Отмена» in the progress dialog"
start=$SECONDS
wait_until_closed "$progress" "the progress dialog after «Отмена»"
[ $((SECONDS - start)) -le 1 ] || fail "the progress dialog took $((SECONDS - start)) s to close after «Отмена»."
resume_scheduler
# The send ends once it hears from the server again, and the window takes clicks then. Whether
# anything of it reaches the printer is known once the program has ended (see below).
wait_until_window_takes_clicks "the hung send was cancelled and the server resumed"
echo "ok: a click on the progress dialog's «Отмена» closed the progress dialog at once"

# Left to wait, the send gives up and the error report says why.
open_print_dialog 'a hung send, left to wait'
wait_for_printers_and_papers "$dialog" 'the print dialog for a hung send, left to wait'
stop_scheduler
click_print_button "$dialog" "«Печать» in the print dialog"
wait_until_closed "$dialog" "the print dialog after «Печать»"
expect_error_report 'sending to a hung server'
resume_scheduler

# --- The window still takes its commands: "Выход" ends the program. Its sends have all ended
# with it, so the cancelled print and the refused one are known now: the scheduler, running
# again, must have printed neither.
click 25 $((-menu / 2)) '«Выход»'
expect_clean_exit '«Выход»'
expect_no_job 'the cancelled print or the refused one'
echo "ok: neither the cancelled print nor the refused one reached the printer"
echo "PASS: a hung print server kept neither the window nor its dialogs waiting"
