// SPDX-License-Identifier: GPL-3.0-or-later
// One keystroke in the last-page field: its text changes, and the change runs the results
// reset, the last-page rule and the page and sheet counts, as in the window. The text
// alternates between "999" and "1000" so that every write is a change.
// Target: under 2 us per keystroke.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>

#include "bench/bench_runner.h"
#include "engine/window/clipboard.h"
#include "engine/window/main_window_logic.h"

namespace {

constexpr double kTargetSeconds = 2e-6;
const std::string kName = "LastPageKeystroke";

// Nothing is copied here; the window only needs somewhere to copy to.
class NullClipboard : public listoran::Clipboard {
public:
    void setText(const std::string&) override {}
};

void BM_LastPageKeystroke(benchmark::State& state) {
    NullClipboard clipboard;
    listoran::MainWindowLogic window(clipboard);
    window.FormCreate();
    // The window hands over the field's whole text after each key.
    const std::array<std::u16string, 2> texts{u"999", u"1000"};
    std::size_t next = 0;
    for (auto _ : state) {
        window.SpinEdit2.setText(texts[next]);
        next ^= 1;
        benchmark::DoNotOptimize(window.Label12.data());
    }
    // The last text written must have reached the page count, the first page being 1.
    const std::u16string& last = texts[next ^ 1];
    if (window.Label4 != std::string(last.begin(), last.end())) {
        state.SkipWithError("page count not updated");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark(kName.c_str(), BM_LastPageKeystroke)
        ->Unit(benchmark::kNanosecond);

    listoran::bench::MedianReporter reporter;
    if (!listoran::bench::runBenchmarks(argc, argv, reporter)) return 1;
    if (const std::optional<double> t = reporter.seconds(kName)) {
        std::printf("\nLast-page keystroke: %.0f ns; target under %.0f us: %s\n", *t * 1e9,
                    kTargetSeconds * 1e6, *t < kTargetSeconds ? "met" : "MISSED");
    }
    return 0;
}
