# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that need a private X server (make run without a display, the
# end-to-end tests). Defines start_xvfb.

# Starts Xvfb on the first display number from :90 on that no other X server holds, and sets
# xvfb_pid and display (":N"). A server that cannot take its number (a race with another one
# starting) exits at once, and the next number is tried. Returns 1 when none could be started.
# Its output goes to the file named by $1 (default: nowhere).
start_xvfb() {
  local log=${1:-/dev/null} n
  display=""
  xvfb_pid=""
  for n in $(seq 90 189); do
    if [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; then continue; fi
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$log" 2>&1 &
    xvfb_pid=$!
    if _xvfb_ready "$n"; then
      display=":$n"
      return 0
    fi
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  return 1
}

_xvfb_ready() {
  local n=$1
  for _ in $(seq 50); do
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    # The lock file names the server that holds the number: it must be this one.
    if [ "$(tr -d ' ' 2>/dev/null <"/tmp/.X$n-lock")" = "$xvfb_pid" ] &&
      DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}
