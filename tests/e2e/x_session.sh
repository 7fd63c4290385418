# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end tests: a private X server without a window manager, the
# environment for the program on it, and the ways a test ends.
#
# The test sets `work` (a scratch folder) and may set `failure_shot` (a PNG path) before
# sourcing; processes whose ids it adds to `cleanup_pids` are stopped when it exits.

xvfb_pid=""
cleanup_pids=()

cleanup() {
  for pid in "${cleanup_pids[@]}" "$xvfb_pid"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
      kill "$pid" 2>/dev/null
      wait "$pid" 2>/dev/null
    fi
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${failure_shot:-}" ] && [ -n "$xvfb_pid" ] && command -v import >/dev/null; then
    if import -window root "$failure_shot" 2>/dev/null; then
      echo "Screenshot of the screen at the failure: $failure_shot" >&2
    fi
  fi
  if [ -s "$work/program.log" ]; then
    echo "--- the program's output:" >&2
    cat "$work/program.log" >&2
  fi
  exit 1
}

skip() {
  echo "SKIPPED: $*"
  exit 77
}

# Starts the X server (first free display from :90 on) and points the program's environment at
# it; skips the test only when no X server can be started.
start_x_session() {  # start_x_session PROGRAM
  command -v Xvfb >/dev/null || skip "no X server can be started: Xvfb is not installed."
  local tool
  for tool in xdotool xwininfo xclip; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)."
  done
  [ -x "$1" ] || fail "the program $1 is missing."

  source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/xvfb.sh"
  start_xvfb "$work/xvfb.log" || true
  if [ -z "$display" ]; then
    cat "$work/xvfb.log" 2>/dev/null
    skip "no X server can be started (Xvfb on displays :90 to :189)."
  fi
  export DISPLAY="$display"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  echo "X server: Xvfb on $DISPLAY"
}
