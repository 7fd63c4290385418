#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test in a home of its own: HOME and the XDG folders in a fresh, empty scratch folder
# that is removed afterwards, and none of the print system's settings of the caller's
# environment. So the user's default printer (~/.cups/lpoptions, $PRINTER, $LPDEST), their own
# print server ($CUPS_SERVER), the program's saved settings (~/.config) and caches play no part
# in a test, and no test leaves anything in the user's home. Every ctest test starts through it
# (see tests/CMakeLists.txt).
#
# Usage: own_home.sh COMMAND [ARGUMENTS...]
# Exit code: the command's.
set -uo pipefail

home=$(mktemp -d "${TMPDIR:-/tmp}/listoran-home.XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
mkdir -p "$home"/{.config,.cache,.local/share,.local/state,runtime} || exit 1
chmod 700 "$home/runtime"
export HOME=$home
export XDG_CONFIG_HOME=$home/.config XDG_CACHE_HOME=$home/.cache
export XDG_DATA_HOME=$home/.local/share XDG_STATE_HOME=$home/.local/state
export XDG_RUNTIME_DIR=$home/runtime
# The client library reads the default printer from these before any file, and its server and
# configuration folder from the CUPS_ ones.
unset PRINTER LPDEST
while read -r name; do unset "$name"; done < <(compgen -e | grep '^CUPS_')

# Not exec: the trap removes the folder once the command is done.
"$@"
