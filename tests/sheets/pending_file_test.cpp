// SPDX-License-Identifier: GPL-3.0-or-later
// A new file that gets its name only when complete, in both ways of writing it: a file without a
// name, and the named temporary file used where the file system has no files without names.

#include "sheets/pending_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sheets/sheet_error.h"
#include "tests/support/temp_dir.h"

namespace listoran::sheets {
namespace {

namespace fs = std::filesystem;
using Storage = PendingFile::Storage;
using listoran::test::TempDir;

const std::pair<const char*, Storage> kStorages[] = {{"unnamed", Storage::Unnamed},
                                                     {"named", Storage::Named}};

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

void write(PendingFile& file, const std::string& text) {
    ASSERT_EQ(std::fputs(text.c_str(), file.stream()), 1);
}

TEST(PendingFile, NamesTheFileOnlyWhenItIsComplete) {
    for (const auto& [name, storage] : kStorages) {
        SCOPED_TRACE(name);
        const TempDir dir;
        const fs::path target = dir.path() / "out.pdf";
        {
            PendingFile file(target, false, storage);
            EXPECT_EQ(file.storage(), storage);
            write(file, "new");
            file.finishWriting();
            EXPECT_FALSE(fs::exists(target));
            if (storage == Storage::Unnamed) {
                EXPECT_THAT(test::namesIn(dir.path()), testing::IsEmpty());
            }
            file.commit();
        }
        EXPECT_THAT(test::namesIn(dir.path()), testing::ElementsAre("out.pdf"));
        EXPECT_EQ(readText(target), "new");

        // Never committed: nothing is left.
        const TempDir other;
        {
            PendingFile file(other.path() / "out.pdf", false, storage);
            write(file, "new");
            file.finishWriting();
        }
        EXPECT_THAT(test::namesIn(other.path()), testing::IsEmpty());
    }
}

// Without leave to replace, a file that took the name after the program looked is kept, and
// the new one is dropped.
TEST(PendingFile, ReplacesAnExistingFileOnlyWhenAsked) {
    for (const auto& [name, storage] : kStorages) {
        for (bool replace : {false, true}) {
            SCOPED_TRACE(std::string(name) + (replace ? ", replacing" : ""));
            const TempDir dir;
            const fs::path target = dir.path() / "out.pdf";
            {
                PendingFile file(target, replace, storage);
                write(file, "new");
                writeText(target, "old");
                if (replace) {
                    file.commit();
                } else {
                    try {
                        file.commit();
                        ADD_FAILURE() << "the old file was replaced";
                    } catch (const SheetError& e) {
                        EXPECT_EQ(e.failure(), Failure::TargetExists);
                        EXPECT_EQ(e.what(), existingFileMessage(target));
                    }
                }
            }
            EXPECT_EQ(readText(target), replace ? "new" : "old");
            EXPECT_THAT(test::namesIn(dir.path()), testing::ElementsAre("out.pdf"));
        }
    }
}

// A document the user kept to themselves stays so when the program writes it anew.
TEST(PendingFile, AReplacingFileKeepsThePermissionsOfTheOldOne) {
    for (const auto& [name, storage] : kStorages) {
        for (const fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                                     fs::perms::owner_all | fs::perms::group_read}) {
            SCOPED_TRACE(name);
            const TempDir dir;
            const fs::path target = dir.path() / "out.pdf";
            writeText(target, "old");
            fs::permissions(target, mode);
            {
                PendingFile file(target, true, storage);
                write(file, "new");
                file.commit();
            }
            EXPECT_EQ(readText(target), "new");
            EXPECT_EQ(fs::status(target).permissions(), mode);
        }
    }
}

// A name of the longest length a folder entry may have: the program adds nothing to it, not
// even for a moment.
TEST(PendingFile, TakesANameOfTheLongestLength) {
    const std::string longest(255, 'n');
    for (const auto& [name, storage] : kStorages) {
        for (bool replace : {false, true}) {
            SCOPED_TRACE(std::string(name) + (replace ? ", replacing" : ""));
            const TempDir dir;
            const fs::path target = dir.path() / longest;
            if (replace) writeText(target, "old");
            {
                PendingFile file(target, replace, storage);
                write(file, "new");
                file.commit();
            }
            EXPECT_EQ(readText(target), "new");
            EXPECT_THAT(test::namesIn(dir.path()), testing::ElementsAre(longest));
        }
    }
}

// A name one longer than the file system takes is refused in the program's own words, not the
// system's English ones.
TEST(PendingFile, ANameTooLongIsSaidInTheProgramsWords) {
    const TempDir dir;
    const fs::path target = dir.path() / std::string(256, 'n');
    try {
        PendingFile file(target, false);
        write(file, "new");
        file.commit();
        FAIL() << "a name of 256 bytes was taken";
    } catch (const SheetError& e) {
        EXPECT_EQ(e.failure(), Failure::CannotWrite);
        EXPECT_THAT(e.what(), testing::HasSubstr("слишком длинное имя"));
    }
    EXPECT_THAT(test::namesIn(dir.path()), testing::IsEmpty());
}

// A job that fails after one of its files got its name takes that file back, unless it took
// the place of an older one, which is gone.
TEST(PendingFile, WithdrawsOnlyAFileThatTookANewName) {
    for (const auto& [name, storage] : kStorages) {
        for (bool hadOld : {false, true}) {
            SCOPED_TRACE(std::string(name) + (hadOld ? ", over an old file" : ""));
            const TempDir dir;
            const fs::path target = dir.path() / "out.pdf";
            if (hadOld) writeText(target, "old");
            PendingFile file(target, true, storage);
            write(file, "new");
            file.commit();
            file.withdraw();
            if (hadOld) {
                EXPECT_EQ(readText(target), "new");
            } else {
                EXPECT_THAT(test::namesIn(dir.path()), testing::IsEmpty());
            }
        }
    }
}

}  // namespace
}  // namespace listoran::sheets
