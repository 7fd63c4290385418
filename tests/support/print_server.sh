# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests that print: a private CUPS scheduler (cupsd from cups-daemon) with its own
# configuration, spool and logs in one folder, listening only on a Unix socket in that folder,
# and queues whose jobs land as files in a folder (see folder-backend): raw ones, which pass a
# document on as it came, and one with a printer's PPD (test-printer.ppd), for which the
# scheduler runs the pdftopdf filter of cups-filters first, as for a real printer.
#
# Every run gets a folder of its own, so two builds can test at the same time. The scheduler
# needs root to start (it drops to lp for the backends), so the caller checks that first.
#
# Queues:
#   test       the default one; its jobs land in $print_jobs
#   stopped    stopped, so it holds every job it takes
#   rejecting  not accepting jobs
#   pdf        the PPD printer, with every default that would spoil imposed sheets: Letter paper,
#              both sides (in its PPD), 2 pages per side, odd pages only, last page first, fit to
#              the page; its jobs land in $print_jobs too
#   duplex     a PPD printer with a duplexer (duplex-printer.ppd), one-sided by default, whose
#              papers have unprintable edges of different widths; its jobs land in $print_jobs
#   label      a PPD printer whose default paper is a custom size, 100 x 150 mm
#              (label-printer.ppd); its jobs land in $print_jobs
#   roll       a queue that passes jobs on unread, whose default paper is a custom size named as
#              IPP names it, 80 x 120 mm; its jobs land in $print_jobs
# and test/saved, a set of options saved for the test queue, is the client's default printer
# (as `lpoptions -d test/saved` makes it).
# With --without-printers the scheduler has no queue at all.

print_server_pid=""
print_server_dir=""

# start_print_server FOLDER [--without-printers]
# FOLDER must exist and be empty. Sets print_server_pid, print_server_dir, print_jobs (the folder
# the test queue's jobs land in) and print_queues (the queues' names, space-separated), and
# exports CUPS_SERVER (the socket) and CUPS_SERVERROOT (an empty client configuration, so the
# machine's own lpoptions and client.conf play no part).
# Returns 1, with the scheduler's log on standard error, when it does not come up.
start_print_server() {
  local dir=$1 with_printers=yes
  [ "${2:-}" = --without-printers ] && with_printers=no
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

  print_server_dir=$dir
  print_jobs=$dir/jobs
  print_queues=""
  # The scheduler checks that the files it runs and reads belong to root and that no one else
  # can write them; lp, which runs the backend, must reach the spool and the jobs folder.
  chmod 755 "$dir"
  mkdir -p "$dir"/{conf/ppd,bin/backend,bin/daemon,bin/filter,spool/tmp,cache,state,log,ssl,client}
  chmod 755 "$dir"/{conf,conf/ppd,bin,bin/backend,bin/daemon,bin/filter}
  cp /usr/lib/cups/daemon/* "$dir/bin/daemon/"
  install -m 755 "$here/folder-backend" "$dir/bin/backend/folder"
  # The one filter that a PDF printer's jobs go through; the scheduler leaves out the
  # conversions whose filters are missing.
  install -m 755 /usr/lib/cups/filter/pdftopdf "$dir/bin/filter/pdftopdf" ||
    { echo "pdftopdf is not installed (cups-filters; scripts/install-deps.sh installs it)." >&2; return 1; }
  mkdir -p "$print_jobs"
  chown lp:lp "$print_jobs"

  cat >"$dir/conf/cups-files.conf" <<CONF
ServerRoot $dir/conf
ServerBin $dir/bin
DataDir /usr/share/cups
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerKeychain $dir/ssl
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
Printcap $dir/state/printcap
User lp
Group lp
SystemGroup root
FileDevice No
CONF

  cat >"$dir/conf/cupsd.conf" <<CONF
LogLevel warn
Listen $dir/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
ErrorPolicy abort-job
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  SubscriptionPrivateAccess all
  SubscriptionPrivateValues none
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
CONF

  : >"$dir/conf/printers.conf"
  if [ "$with_printers" = yes ]; then
    print_queues="test stopped rejecting pdf duplex label roll"
    cat >"$dir/conf/printers.conf" <<CONF
<DefaultPrinter test>
Info Test queue
DeviceURI folder:$print_jobs
State Idle
Accepting Yes
Shared No
</DefaultPrinter>
<Printer stopped>
Info Stopped queue
DeviceURI folder:$print_jobs
State Stopped
StateMessage Paused for the tests
Accepting Yes
Shared No
</Printer>
<Printer rejecting>
Info Queue that rejects jobs
DeviceURI folder:$print_jobs
State Idle
Accepting No
Shared No
</Printer>
<Printer pdf>
Info PDF printer with spoiling defaults
DeviceURI folder:$print_jobs
State Idle
Accepting Yes
Shared No
Option number-up 2
Option page-set odd
Option outputorder reverse
Option fit-to-page true
Option print-scaling fit
</Printer>
<Printer duplex>
Info Printer with a duplexer
DeviceURI folder:$print_jobs
State Idle
Accepting Yes
Shared No
</Printer>
<Printer label>
Info Label printer with a custom default paper
DeviceURI folder:$print_jobs
State Idle
Accepting Yes
Shared No
</Printer>
<Printer roll>
Info Queue with a custom default paper
DeviceURI folder:$print_jobs
State Idle
Accepting Yes
Shared No
Option media custom_80x120mm_80x120mm
</Printer>
CONF
    install -m 644 "$here/test-printer.ppd" "$dir/conf/ppd/pdf.ppd"
    install -m 644 "$here/duplex-printer.ppd" "$dir/conf/ppd/duplex.ppd"
    install -m 644 "$here/label-printer.ppd" "$dir/conf/ppd/label.ppd"
    printf 'Dest test/saved number-up=2\nDefault test/saved\n' >"$dir/client/lpoptions"
  fi
  chmod 644 "$dir"/conf/*.conf

  export CUPS_SERVER=$dir/cups.sock
  export CUPS_SERVERROOT=$dir/client

  # A copy of the scheduler runs: an AppArmor profile bound to its installed path would keep it
  # out of this folder.
  install -m 755 "$(command -v cupsd)" "$dir/bin/cupsd"
  "$dir/bin/cupsd" -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
    >"$dir/log/cupsd.out" 2>&1 </dev/null &
  print_server_pid=$!

  local _
  for _ in $(seq 100); do
    if ! kill -0 "$print_server_pid" 2>/dev/null; then
      wait "$print_server_pid" 2>/dev/null
      print_server_pid=""
      _print_server_log >&2
      return 1
    fi
    if [ -S "$CUPS_SERVER" ] && LC_ALL=C lpstat -r 2>/dev/null | grep -q 'is running'; then
      return 0
    fi
    sleep 0.1
  done
  _print_server_log >&2
  stop_print_server
  return 1
}

# The jobs that the scheduler still holds or works on, one line each (`lpstat -o`), but for those
# of the stopped queue, which holds every job. Empty once every job sent has been written out or
# ended otherwise.
pending_jobs() {
  LC_ALL=C timeout 10 lpstat -o 2>&1 | grep -v '^stopped-'
}

# For the end-to-end tests (fail comes from x_session.sh), once the program has sent its jobs:
# sets jobs to the ids of the jobs the test queues have written out, once there are COUNT of them
# and the scheduler holds no other, and fails when there are not COUNT within 60 seconds.
arrived_jobs() {  # arrived_jobs COUNT WHAT
  local pending=""
  for _ in $(seq 600); do
    pending=$(pending_jobs)
    [ -z "$pending" ] && [ -f "$print_jobs/arrivals" ] &&
      [ "$(wc -l <"$print_jobs/arrivals")" -ge "$1" ] && break
    sleep 0.1
  done
  mapfile -t jobs <"$print_jobs/arrivals" 2>/dev/null
  [ "${#jobs[@]}" -eq "$1" ] && [ -z "$pending" ] ||
    fail "the print server got the jobs '${jobs[*]}' after $2; expected $1.${pending:+ Not done:
$pending}"
}

# For the end-to-end tests, once the program has ended: waits up to 60 seconds for the scheduler
# to be done with every job it was sent, and fails if any reached the printer.
expect_no_job() {  # expect_no_job WHAT
  local pending=""
  for _ in $(seq 600); do
    pending=$(pending_jobs)
    [ -z "$pending" ] && break
    sleep 0.1
  done
  [ -z "$pending" ] || fail "the print server is not done with the jobs of $1 a minute later:
$pending"
  [ -s "$print_jobs/arrivals" ] && fail "$1 reached the printer: job $(cat "$print_jobs/arrivals")."
  return 0
}

# The options the backend got for job ID, each between blanks.
job_options() {  # job_options ID
  echo " $(sed -n 's/^options=//p' "$print_jobs/$1.args") "
}

# Stops the scheduler and waits for it (it stops its backends first); safe to call twice.
stop_print_server() {
  [ -n "$print_server_pid" ] || return 0
  kill -TERM "$print_server_pid" 2>/dev/null
  local _
  for _ in $(seq 50); do
    kill -0 "$print_server_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$print_server_pid" 2>/dev/null
  wait "$print_server_pid" 2>/dev/null
  print_server_pid=""
}

_print_server_log() {
  echo "--- the private print server did not start; its output and log:"
  cat "$print_server_dir/log/cupsd.out" "$print_server_dir/log/error_log" 2>/dev/null
}
