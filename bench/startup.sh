#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the program against the floor (bench/floor: the least a Qt Widgets program with
# a window like this one's does), on a private Xvfb without a window manager.
#
# The two programs run in turn, RUNS times each (default 20), after one untimed run of each.
# For every run listoran-startup-probe times exec until the window is mapped and painted (see
# bench/startup_probe.cpp), /usr/bin/time reports the peak memory (maximum resident set size),
# and the window is closed with a click on its exit button, as a user would close it.
# Prints the medians, minimum and maximum of both, and the program / floor ratios.
#
# Usage: bench/startup.sh [RUNS]      (make bench-startup; builds the bench preset first)
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${1:-${RUNS:-20}}
target_ratio=1.15
client_height=574  # the exit button is at 629,198 of the client area, below the menu bar

for tool in Xvfb xdotool /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done

cmake --preset bench >/dev/null
cmake --build --preset bench --target listoran listoran-floor listoran-startup-probe
build=$PWD/build/bench
program=$build/app/listoran
floor=$build/bench/floor/listoran-floor
probe=$build/bench/listoran-startup-probe

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

source scripts/xvfb.sh
start_xvfb "$work/xvfb.log" || true
[ -n "$display" ] || { echo "No Xvfb could be started." >&2; exit 1; }
export DISPLAY="$display" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"
unset WAYLAND_DISPLAY
mkdir -m 700 "$XDG_RUNTIME_DIR"

# run NAME TITLE EXECUTABLE: one timed start; appends "painted_ms peak_kB" to $work/NAME.
run() {
  local name=$1 title=$2 executable=$3 out="$work/probe.out" mem="$work/time.out" window height status
  xdotool mousemove 0 0  # the pointer away from where the window appears
  rm -f "$out" "$mem"
  (cd resources/help &&
    exec "$probe" --timeout-s 20 "$title" -- /usr/bin/time -v -o "$mem" "$executable") >"$out" &
  local probe_pid=$!
  for _ in $(seq 400); do
    [ -s "$out" ] && break
    kill -0 "$probe_pid" 2>/dev/null || break
    sleep 0.05
  done
  window=$(sed -n 's/^window=\(0x[0-9a-f]*\) .*/\1/p' "$out")
  if [ -n "$window" ]; then
    height=$(xdotool getwindowgeometry "$((window))" | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')
    xdotool mousemove --window "$((window))" 629 $((198 + height - client_height)) click 1
  fi
  status=0
  wait "$probe_pid" || status=$?
  if [ -z "$window" ] || [ "$status" -ne 0 ]; then
    echo "$name: the run failed (exit code $status)." >&2
    exit 1
  fi
  printf '%s %s\n' "$(sed -n 's/.* painted_ms=\([0-9.]*\).*/\1/p' "$out")" \
    "$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$mem")" >>"$work/$name"
}

# Builds or a fuzzer running at the same time slow both programs, not always alike.
load() { cut -d' ' -f1 /proc/loadavg; }
load_before=$(load)
run warmup 'Листоран' "$program"
run warmup floor "$floor"
for i in $(seq "$runs"); do
  run program 'Листоран' "$program"
  run floor floor "$floor"
  if [ -t 1 ]; then printf '\r%d of %d runs each' "$i" "$runs"; fi
done
if [ -t 1 ]; then echo; fi
load_after=$(load)

# stats NAME COLUMN: median min max of one column.
stats() {
  cut -d' ' -f"$2" "$work/$1" | sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    print m, v[1], v[NR] }'
}
read -r pt_med pt_min pt_max < <(stats program 1)
read -r ft_med ft_min ft_max < <(stats floor 1)
read -r pm_med pm_min pm_max < <(stats program 2)
read -r fm_med fm_min fm_max < <(stats floor 2)

awk -v runs="$runs" -v target="$target_ratio" \
  -v pt="$pt_med $pt_min $pt_max" -v ft="$ft_med $ft_min $ft_max" \
  -v pm="$pm_med $pm_min $pm_max" -v fm="$fm_med $fm_min $fm_max" 'BEGIN {
  split(pt, a); split(ft, b); split(pm, c); split(fm, d)
  printf "\nStart-up, exec until the window is mapped and painted (%d runs each, ms):\n", runs
  printf "  %-10s median %7.1f   min %7.1f   max %7.1f\n", "program", a[1], a[2], a[3]
  printf "  %-10s median %7.1f   min %7.1f   max %7.1f\n", "floor", b[1], b[2], b[3]
  printf "Peak memory, maximum resident set size (MB):\n"
  printf "  %-10s median %7.1f   min %7.1f   max %7.1f\n", "program", c[1] / 1024, c[2] / 1024, c[3] / 1024
  printf "  %-10s median %7.1f   min %7.1f   max %7.1f\n", "floor", d[1] / 1024, d[2] / 1024, d[3] / 1024
  rt = a[1] / b[1]; rm = c[1] / d[1]
  printf "Program / floor, medians: start-up %.2f, peak memory %.2f; target at most %.2f: %s\n",
    rt, rm, target, (rt <= target && rm <= target) ? "met" : "MISSED"
}'
# The runs themselves keep about one core busy.
echo "Load average (1 min) before and after the runs: $load_before, $load_after ($(nproc) cores)"
if awk -v a="$load_before" -v b="$load_after" 'BEGIN { exit !(a > 0.5 || b > 1.5) }'; then
  echo "The machine was busy with other work: these figures were taken under load."
fi
