#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How much of the engine the fuzzer's corpus reaches: every input run once through a fuzzer
# built with source-based coverage, then llvm-cov's report for the engine's sources.
#
# Usage: coverage.sh COVERAGE_FUZZER CORPUS_DIR...
# The corpus is usually build/fuzz/corpus, which `make fuzz` grows; the repository's seeds when
# that is missing. The report and the merged profile are left beside the fuzzer.
set -euo pipefail

fuzzer=${1:?usage: coverage.sh COVERAGE_FUZZER CORPUS_DIR...}
shift
[ $# -gt 0 ] || { echo "usage: coverage.sh COVERAGE_FUZZER CORPUS_DIR..." >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
out=$(cd "$(dirname "$fuzzer")" && pwd)

# The tools of the compiler's own LLVM version read its profiles.
version=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
tool() {
  if command -v "$1-$version" >/dev/null; then echo "$1-$version"; else echo "$1"; fi
}
profdata=$(tool llvm-profdata)
cov=$(tool llvm-cov)

rm -f "$out"/coverage-*.profraw
inputs=$(find "$@" -type f | wc -l)
echo "Running $inputs inputs from $* once each"
# -runs=0: read and run the corpus, then stop.
LLVM_PROFILE_FILE="$out/coverage-%p.profraw" "$fuzzer" -runs=0 "$@" >"$out/coverage-run.log" 2>&1
"$profdata" merge -sparse "$out"/coverage-*.profraw -o "$out/coverage.profdata"
rm -f "$out"/coverage-*.profraw

engine_sources=("$here"/../engine/*/*.cpp "$here"/../engine/*/*.h)
"$cov" report "$fuzzer" -instr-profile="$out/coverage.profdata" "${engine_sources[@]}" |
  tee "$out/coverage-report.txt"
total=$(grep '^TOTAL' "$out/coverage-report.txt" | awk '{print $(NF-3)}')
echo "engine line coverage by the corpus: $total"
