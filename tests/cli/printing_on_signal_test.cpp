// SPDX-License-Identifier: GPL-3.0-or-later
// A print job that a signal interrupts: the send is told to stop, so that it cancels its job, and
// only then does the signal end the program.

#include "cli/printing_on_signal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "sheets/sheet_error.h"
#include "tests/support/temp_dir.h"

namespace listoran::cli {
namespace {

namespace fs = std::filesystem;

// What a send does once the signal came: `done` marks that it got as far as undoing its job.
using Send = std::function<std::optional<int>(int signal, const sheets::Progress& progress,
                                              const fs::path& done)>;

void mark(const fs::path& done) { std::ofstream(done) << "cancelled"; }

// Sends through cancelledBySignal, in a program started with the signal's usual effect, without
// a core file.
void sendInterrupted(const Send& send, int signal, const fs::path& done) {
    ::signal(signal, SIG_DFL);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    sheets::PrintService printing;
    printing.printPdf = [&](const std::string&, const sheets::PrintJob&, std::span<const char>,
                            const sheets::Progress& progress) {
        return send(signal, progress, done);
    };
    try {
        cancelledBySignal(printing).printPdf("office", {}, {}, {});
    } catch (const sheets::SheetError&) {
    }
    std::_Exit(4);  // not ended by the signal
}

TEST(PrintingOnSignalDeathTest, TheSendEndsFirstThenTheSignalEndsTheProgram) {
    struct Case {
        const char* name;
        Send send;
        bool cancels;  // the send gets to cancel its job
    };
    const Case cases[] = {
        {"stops when told, cancelling its job",
         [](int signal, const sheets::Progress& progress, const fs::path& done) {
             ::raise(signal);
             if (progress(1, 2)) std::_Exit(3);  // told to go on
             mark(done);
             return std::optional<int>();
         },
         true},
        {"fails once told to stop",
         [](int signal, const sheets::Progress& progress,
            const fs::path& done) -> std::optional<int> {
             ::raise(signal);
             if (progress(1, 2)) std::_Exit(3);
             mark(done);
             throw sheets::SheetError(sheets::Failure::SendFailed, "оборвано");
         },
         true},
        {"a second signal ends it at once",
         [](int signal, const sheets::Progress&, const fs::path& done) {
             ::raise(signal);
             ::raise(signal);
             mark(done);
             return std::optional<int>(7);
         },
         false},
    };
    for (const Case& c : cases) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            SCOPED_TRACE(std::string(c.name) + ", " + strsignal(signal));
            const test::TempDir dir;
            const fs::path done = dir.path() / "done";
            EXPECT_EXIT(sendInterrupted(c.send, signal, done), testing::KilledBySignal(signal), "");
            EXPECT_EQ(fs::exists(done), c.cancels);
        }
    }
}

}  // namespace
}  // namespace listoran::cli
