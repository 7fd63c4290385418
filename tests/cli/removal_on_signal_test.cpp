// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's removal of half-written files when a signal ends it.

#include "cli/removal_on_signal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "sheets/pending_file.h"
#include "tests/support/temp_dir.h"

namespace listoran::cli {
namespace {

namespace fs = std::filesystem;
using sheets::PendingFile;
using Storage = PendingFile::Storage;
using listoran::test::TempDir;

const std::pair<const char*, Storage> kStorages[] = {{"unnamed", Storage::Unnamed},
                                                     {"named", Storage::Named}};

// Ctrl+C, Ctrl+\, a termination or a closed terminal while the file is written: the program ends by
// the signal, as it would have anyway, and leaves no file behind.
TEST(PendingFileDeathTest, LeavesNoFileWhenASignalEndsTheProgram) {
    for (const auto& [name, storage] : kStorages) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            SCOPED_TRACE(std::string(name) + ", " + strsignal(signal));
            const TempDir dir;
            const fs::path target = dir.path() / "out.pdf";
            EXPECT_EXIT(
                {
                    // As a program started with the signal's usual effect.
                    ::signal(signal, SIG_DFL);
                    removeTemporaryFilesOnSignal();
                    PendingFile file(target, false, storage);
                    std::fputs("partial", file.stream());
                    std::fflush(file.stream());
                    ::raise(signal);
                },
                testing::KilledBySignal(signal), "");
            EXPECT_THAT(test::namesIn(dir.path()), testing::IsEmpty());
        }
    }
}

}  // namespace
}  // namespace listoran::cli
