// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Running the benchmarks of one executable: the console report, plus each benchmark's time
// kept for the verdict that the executable prints after the runs.
//
// Other programs on the machine (builds, test runs) only ever make a run slower, so by
// default each benchmark runs five times and the verdict uses the median. Google Benchmark's
// own flags given on the command line override these defaults, e.g.
// --benchmark_repetitions=1 or --benchmark_filter=two-sided.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace listoran::bench {

class MedianReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved report stays plain text.
    MedianReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate &&
                                run.aggregate_name == "median" &&
                                run.aggregate_unit == benchmark::kTime;
            if (!single && !median) continue;
            m_seconds[run.run_name.function_name] =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }

    // Wall-clock seconds per iteration; nothing for a benchmark that did not run (filtered
    // out, or it reported an error).
    std::optional<double> seconds(const std::string& name) const {
        auto it = m_seconds.find(name);
        if (it == m_seconds.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, double> m_seconds;
};

// Runs the registered benchmarks with the defaults above; false for an unknown flag.
inline bool runBenchmarks(int argc, char** argv, MedianReporter& reporter) {
    std::string repetitions = "--benchmark_repetitions=5";
    std::string minTime = "--benchmark_min_time=0.2";
    std::string aggregatesOnly = "--benchmark_display_aggregates_only=true";
    // The defaults go first, so that the same flag on the command line wins.
    std::vector<char*> args{argv[0], repetitions.data(), minTime.data(), aggregatesOnly.data()};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

}  // namespace listoran::bench
