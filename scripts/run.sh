#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program. Without a display it runs on a virtual X server instead, saves a
# screenshot and closes the program, so a headless machine still shows it working.
set -euo pipefail
build_dir=${1:-build/dev}
program="$build_dir/app/listoran"
if [ ! -x "$program" ]; then
  echo "The window is not built yet: $program is missing." >&2
  exit 1
fi
program=$(realpath "$program")
# The help commands read Help1.txt and Help2.txt from the working directory.
help_dir=$(realpath "$(dirname "$0")/../resources/help")
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  cd "$help_dir"
  exec "$program"
fi

echo "No display: running Листоран on a virtual X server (Xvfb) to take a screenshot."
for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "Cannot show the window without a display: $tool is not installed." >&2
    exit 1
  fi
done

screenshot="$(dirname "$build_dir")/listoran.png"
xvfb_pid=""
program_pid=""
cleanup() {
  if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
    kill "$program_pid" 2>/dev/null || true
    wait "$program_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

source "$(dirname "$0")/xvfb.sh"
start_xvfb || true
if [ -z "$display" ]; then
  echo "No virtual X server could be started (displays :90 to :189 tried)." >&2
  exit 1
fi
export DISPLAY="$display"
export QT_QPA_PLATFORM=xcb

(cd "$help_dir" && exec "$program") &
program_pid=$!

# The window is there once it is mapped; the program ending first is a failure of its own.
window=""
for _ in $(seq 20); do
  window=$(timeout 1 xdotool search --sync --onlyvisible --name 'Листоран' 2>/dev/null | head -n 1) || true
  [ -n "$window" ] && break
  if ! kill -0 "$program_pid" 2>/dev/null; then
    status=0
    wait "$program_pid" || status=$?
    program_pid=""
    echo "The program ended (exit code $status) before its window appeared." >&2
    exit 1
  fi
done
if [ -z "$window" ]; then
  echo "The program's window did not appear within 20 seconds." >&2
  exit 1
fi

sleep 1  # let it paint
import -window root "$screenshot"
echo "Screenshot: $screenshot"

# Close it as a user would, with its "Выход" button (below the menu bar, 629,198 in the
# client area of 688 x 574); stop it only if that did not work.
window_height=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
menu_bar=$(( ${window_height:-594} - 574 ))
xdotool mousemove --window "$window" 629 $(( 198 + menu_bar )) click 1 2>/dev/null || true
for _ in $(seq 20); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$program_pid" 2>/dev/null; then
  kill "$program_pid" 2>/dev/null || true
fi
wait "$program_pid" 2>/dev/null || true
program_pid=""
exit 0
