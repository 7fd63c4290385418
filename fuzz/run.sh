#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the engine fuzzer for a number of seconds, starting from the seed corpus.
#
# Usage: run.sh FUZZER SECONDS
# The seeds are copied into a working corpus beside the fuzzer (build/fuzz/corpus), which keeps
# what earlier runs found; the repository's corpus is only read. A failing input is saved in
# build/fuzz/artifacts and the exit code is not 0.
set -euo pipefail

fuzzer=${1:?usage: run.sh FUZZER SECONDS}
seconds=${2:?usage: run.sh FUZZER SECONDS}
here=$(cd "$(dirname "$0")" && pwd)
work=$(cd "$(dirname "$fuzzer")/.." && pwd)

mkdir -p "$work/corpus" "$work/artifacts"
for seed in "$here"/corpus/*; do
  [ -e "$work/corpus/$(basename "$seed")" ] || cp "$seed" "$work/corpus/"
done

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
echo "Fuzzing for $seconds s: $fuzzer"
log="$work/last-run.log"
status=0
"$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$work/artifacts/" "$work/corpus" 2>&1 | tee "$log" | grep -v -E '^#[0-9]+' ||
  status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ]; then
  echo "The engine fuzzer failed (exit code $status); the failing input is in $work/artifacts." >&2
  exit "$status"
fi
# The last status line: how far the search got.
last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
echo "engine fuzzer: no failure in ${seconds} s; last status: ${last//$'\t'/ }"
