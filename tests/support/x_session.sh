# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the end-to-end tests: a private X server without a window manager, the
# environment for the program on it, the ways a test ends, and the program's start, clicks in
# its main window and what the test reads back (clipboard, window titles).
#
# The test sets `work` (a scratch folder) and may set `failure_shot` (a PNG path) before
# sourcing; processes whose ids it adds to `cleanup_pids` are stopped when it exits. The tests
# wait for what the program does, never for a guessed time: `wait_until_taken` waits for the
# program to have taken the input sent to it, with the tool named by LISTORAN_WINDOW_SYNC (see
# tests/e2e/window_sync_tool.cpp).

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
  # The program's settings (the printers it has tested) start empty and stay in the scratch folder.
  export XDG_CONFIG_HOME="$work/config"
  mkdir -p "$XDG_CONFIG_HOME"
  echo "X server: Xvfb on $DISPLAY"
}

# Starts PROGRAM with its ARGUMENTS, its output going to $work/program.log, and waits for its
# main window, titled "Листоран" or, once a document is open, "<file name> — Листоран": sets
# program_pid, window and menu (the height of the menu bar above the client area).
start_program() {  # start_program PROGRAM [ARGUMENT...]
  "$@" >"$work/program.log" 2>&1 &
  program_pid=$!
  cleanup_pids+=("$program_pid")
  window=""
  for _ in $(seq 20); do
    window=$(timeout 1 xdotool search --sync --onlyvisible --name '^(.+ — )?Листоран$' 2>/dev/null |
      head -n 1)
    [ -n "$window" ] && break
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended before its window appeared."
  done
  [ -n "$window" ] || fail "no visible window titled 'Листоран' within 20 seconds."
  wait_until_taken "$window" 'its first paint'
  local height
  height=$(xwininfo -id "$window" | sed -n 's/^ *Height: *\([0-9]*\)$/\1/p')
  [ -n "$height" ] || fail "xwininfo cannot read the size of window $window."
  menu=$((height - 574))
}

# Waits up to 5 seconds for the program to end after WHAT, and fails unless it ended with
# exit code 0.
expect_clean_exit() {  # expect_clean_exit WHAT
  for _ in $(seq 50); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$program_pid" 2>/dev/null && fail "the program still runs 5 seconds after $1."
  wait "$program_pid"
  local status=$?
  program_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with exit code $status after $1; expected 0."
  echo "ok: $1 ended the program with exit code 0"
}

# A left click at point X,Y of the main window's client area.
click() {  # click X Y WHAT
  kill -0 "$program_pid" 2>/dev/null || fail "the program ended before: $3."
  xdotool mousemove --window "$window" "$1" "$(($2 + menu))" click 1 || fail "xdotool could not click: $3."
  wait_until_taken "$window" "$3"
}

# Waits up to 30 seconds for the program to have handled everything sent to it so far (clicks,
# keys, window messages) and painted what they changed: window W answers a ping only then. The
# program ending meanwhile is no failure here; a test that still needs it finds out.
wait_until_taken() {  # wait_until_taken W WHAT
  [ -x "${LISTORAN_WINDOW_SYNC:-}" ] ||
    fail "LISTORAN_WINDOW_SYNC names no window sync tool ('${LISTORAN_WINDOW_SYNC:-}')."
  "$LISTORAN_WINDOW_SYNC" "$1" 30 2>"$work/sync.log"
  case $? in
    0) return 0 ;;
    # The window closed, or was gone before the ping: the program took the input that closed it.
    2 | 4) xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0 ;;
  esac
  fail "the program did not take $2 within 30 seconds: $(cat "$work/sync.log")"
}

# Sets clip to the clipboard as a paste elsewhere reads it, trailing line breaks included.
read_clipboard() {
  clip=$(timeout 2 xclip -o -selection clipboard 2>/dev/null; printf .)
  clip=${clip%.}
}

# The window's title as the window system has it (_NET_WM_NAME), without the quotes.
window_title() {  # window_title WINDOW
  xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'
}
