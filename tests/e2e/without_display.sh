#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window started where there is no display: one line that says so, in the program's words,
# and status 1, instead of Qt's English lines and an abort. Both ways: no display named, and a
# display named that no server answers on.
set -uo pipefail
program=$1
failed=0

check() {  # check WHAT EXPECTED-TEXT ENV...
  local what=$1 expected=$2
  shift 2
  local err status
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" timeout 20 "$program" 2>&1 >/dev/null)
  status=$?
  local lines
  lines=$(printf '%s\n' "$err" | grep -c .)
  if [ "$status" -eq 1 ] && [ "$lines" -eq 1 ] && [[ $err == *"$expected"* ]]; then
    echo "ok: $what: status 1, «$err»"
  else
    echo "FAIL: $what: status $status, stderr:"
    printf '%s\n' "$err"
    failed=1
  fi
}

check 'no display named' 'listoran: нет дисплея'
# A display number that no X server on this machine uses.
check 'a display nobody answers on' 'listoran: не удалось подключиться к дисплею «:987»' DISPLAY=:987
exit $failed
