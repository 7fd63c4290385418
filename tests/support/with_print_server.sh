#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with a private print server up (see print_server.sh), then stops the server and
# removes its folder, whatever way the command ended. The command sees CUPS_SERVER pointing to
# the server, LISTORAN_PRINT_JOBS naming the folder the test queue's jobs land in, and
# LISTORAN_PRINT_QUEUES listing the server's queues (empty with --without-printers), and
# LISTORAN_PRINT_SERVER_PID the scheduler's process, for tests that stop it (SIGSTOP) to see a
# hung server; the server is resumed before it is stopped for good. XDG_CONFIG_HOME is a folder
# of the run's own, so the printers tested in it are the run's alone.
#
# Usage: with_print_server.sh [--without-printers] COMMAND [ARGUMENTS...]
# Exit code: the command's; 77 (skipped) when not run as root, the one thing the server needs.
set -uo pipefail

layout=()
if [ "${1:-}" = --without-printers ]; then
  layout=(--without-printers)
  shift
fi
[ $# -ge 1 ] || { echo "usage: with_print_server.sh [--without-printers] COMMAND [ARGUMENTS...]" >&2; exit 2; }

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: the private print server needs root (cupsd starts as root and runs its jobs as lp)."
  exit 77
fi
for tool in cupsd lpstat; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: $tool is not installed (scripts/install-deps.sh installs it)." >&2; exit 1; }
done

source "$(dirname "$0")/print_server.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/listoran-print.XXXXXX")
command_pid=""
cleanup() {
  if [ -n "$command_pid" ] && kill -0 "$command_pid" 2>/dev/null; then
    kill "$command_pid" 2>/dev/null
    wait "$command_pid" 2>/dev/null
  fi
  [ -n "$print_server_pid" ] && kill -CONT "$print_server_pid" 2>/dev/null
  stop_print_server
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_print_server "$work" "${layout[@]}" || { echo "FAIL: the private print server did not start." >&2; exit 1; }
export LISTORAN_PRINT_JOBS=$print_jobs LISTORAN_PRINT_QUEUES=$print_queues
export LISTORAN_PRINT_SERVER_PID=$print_server_pid
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
# In the background, so that a signal to this script stops the server at once.
"$@" &
command_pid=$!
wait "$command_pid"
