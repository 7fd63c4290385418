// SPDX-License-Identifier: GPL-3.0-or-later
// BuildLayout for a 1000-page job in each of the six modes, timed next to a floor: the same
// 1000 page numbers written with std::to_chars, each followed by a comma, into one buffer
// that is allocated once. The floor is what any layout costs at least (the digits have to be
// written somewhere); after the runs the program prints BuildLayout / floor for each mode.
// Target: every mode within 3x the floor.
//
// Flags: see bench_runner.h.

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_runner.h"
#include "engine/window/layout_list.h"

namespace {

constexpr std::int32_t kFirstPage = 1;
constexpr std::int32_t kLastPage = 1000;
constexpr double kTargetRatio = 3.0;
const std::string kFloorName = "floor/to_chars";

struct Mode {
    bool twoSided;
    std::int32_t perSheet;
};

constexpr std::array<Mode, 6> kModes{{
    {false, 2}, {false, 4}, {false, 8}, {true, 2}, {true, 4}, {true, 8}}};

std::string benchmarkName(const Mode& m) {
    return std::string("BuildLayout/") + (m.twoSided ? "two-sided/" : "one-sided/") +
           std::to_string(m.perSheet) + "-per-sheet";
}

void BM_BuildLayout(benchmark::State& state, Mode mode) {
    // The window keeps its two lists and rebuilds them on every press of the build button.
    listoran::LayoutList front;
    listoran::LayoutList back;
    std::int32_t n1 = kFirstPage;
    std::int32_t n2 = kLastPage;
    for (auto _ : state) {
        benchmark::DoNotOptimize(n1);
        benchmark::DoNotOptimize(n2);
        listoran::BuildLayout(n1, n2, mode.perSheet, mode.twoSided, front, back);
        benchmark::DoNotOptimize(front.count());
        benchmark::DoNotOptimize(back.count());
    }
    // Timing a wrong layout would mean nothing: 1000 pages fill whole sides in every mode.
    const std::int32_t pagesPerLine = mode.twoSided ? mode.perSheet / 2 : mode.perSheet;
    if (front.count() + back.count() != (kLastPage - kFirstPage + 1) / pagesPerLine) {
        state.SkipWithError("unexpected line count");
    }
}

void BM_Floor(benchmark::State& state) {
    // "1000," is the longest entry: five characters for each page.
    std::vector<char> buffer(static_cast<std::size_t>(kLastPage - kFirstPage + 1) * 5);
    char* const end = buffer.data() + buffer.size();
    std::int32_t n1 = kFirstPage;
    std::int32_t n2 = kLastPage;
    for (auto _ : state) {
        benchmark::DoNotOptimize(n1);
        benchmark::DoNotOptimize(n2);
        char* p = buffer.data();
        for (std::int32_t page = n1; page <= n2; ++page) {
            p = std::to_chars(p, end, page).ptr;
            *p++ = ',';
        }
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
}

void printRatios(const listoran::bench::MedianReporter& reporter) {
    const std::optional<double> floor = reporter.seconds(kFloorName);
    if (!floor) {
        std::printf("\nNo ratios: the floor did not run.\n");
        return;
    }
    bool allMet = true;
    std::printf("\nBuildLayout, pages %d..%d, against the floor (%.2f us):\n",
                kFirstPage, kLastPage, *floor * 1e6);
    for (const Mode& mode : kModes) {
        const std::string name = benchmarkName(mode);
        const std::optional<double> t = reporter.seconds(name);
        if (!t) continue;
        const double ratio = *t / *floor;
        const bool met = ratio <= kTargetRatio;
        allMet = allMet && met;
        std::printf("  %-36s %8.2f us %6.2fx%s\n", name.c_str(), *t * 1e6, ratio,
                    met ? "" : "  over the target");
    }
    std::printf("Target, within %.0fx the floor in every mode: %s\n", kTargetRatio,
                allMet ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    for (const Mode& mode : kModes) {
        benchmark::RegisterBenchmark(benchmarkName(mode).c_str(), BM_BuildLayout, mode)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark(kFloorName.c_str(), BM_Floor)
        ->Unit(benchmark::kMicrosecond);

    listoran::bench::MedianReporter reporter;
    if (!listoran::bench::runBenchmarks(argc, argv, reporter)) return 1;
    // A missed target is a finding for the report, not a failed run.
    printRatios(reporter);
    return 0;
}
