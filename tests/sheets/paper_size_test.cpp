// SPDX-License-Identifier: GPL-3.0-or-later
// Paper sizes: names and typed sizes, the refusals, and the paper of the locale.

#include "sheets/paper_size.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "sheets/sheet_error.h"
#include "tests/support/numbered_pdf.h"
#include "tests/support/temp_dir.h"

namespace listoran::sheets::test {

using namespace listoran::test;
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::StartsWith;

// Compares each side within a billionth of a point, since a size given in millimetres goes through
// a division that doubles cannot hold exactly: 210 mm is 210 × 72 / 25.4 = 595.2755905511812 pt.
void expectSize(const PaperSize& got, const PaperSize& want) {
    EXPECT_NEAR(got.width, want.width, 1e-9);
    EXPECT_NEAR(got.height, want.height, 1e-9);
}

// An inch is 72 pt, so 8.5 × 11 in gives 612 × 792. The same row with a comma must give the same
// size, and a side may leave out the digits before or after its point: .5 and 2. in inches are 36
// and 144 pt.
TEST(PaperSize, NamesAndTypedSizesGivePoints) {
    const struct {
        const char* text;
        PaperSize size;
    } cases[] = {
        {"a4", {595.2755905511812, 841.8897637795276}},
        {"A4", {595.2755905511812, 841.8897637795276}},
        {"a3", {841.8897637795276, 1190.551181102362}},
        {"a5", {419.5275590551181, 595.2755905511812}},
        {"letter", {612, 792}},
        {"Legal", {612, 1008}},
        {"210x297mm", {595.2755905511812, 841.8897637795276}},
        {"8.5x11in", {612, 792}},
        {"8,5x11in", {612, 792}},
        {"595x842pt", {595, 842}},
        {"842X595PT", {842, 595}},  // as typed: the sheet's grid decides the orientation
        {".5x2.in", {36, 144}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expectSize(parsePaperSize(c.text), c.size);
    }
}

TEST(PaperSize, RefusesWhatIsNoPaperSizeWithStatus2) {
    // Ends at the opening quote, so a row that expects only this text checks the kind of refusal
    // and not the rest of the message. The rows that add to it also pin the quoted text: nothing
    // between the quotes for empty input, and a question mark in place of a line feed.
    const std::string unknown = "неизвестный размер бумаги «";
    // Both limits are tried: 1 mm is about 2.83 pt, under 3, while 201 in is 14472 pt, over 14400.
    // One side out of range is enough, as 297 mm and 210 × 72 = 15120 pt are paired with these.
    const std::string outOfRange = "вне допустимого: каждая сторона — от 3 до 14400 pt";
    const struct {
        const char* text;
        std::string message;
    } cases[] = {
        {"", unknown + "»"},
        {"b5", unknown + "b5»: укажите a4, a3, a5, letter, legal или ширину и высоту"},
        {"210x297", unknown},
        {"210x297cm", unknown},
        {"x297mm", unknown},
        {"210xmm", unknown},
        {"210x297x1mm", unknown},
        {"-210x297mm", unknown},
        {"1.2.3x4mm", unknown},
        {"1e3x2mm", unknown},
        {"210 x 297mm", unknown},
        {" a4", unknown},
        {"a4\n", unknown + "a4?»"},
        {"0x297mm", outOfRange},
        {"1x297mm", outOfRange},  // 2.8 pt
        {"210x201in", outOfRange},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parsePaperSize(c.text);
            // Reached only when nothing was thrown. It does not end the test, so the remaining
            // rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const SheetError& e) {
            EXPECT_EQ(e.failure(), Failure::BadPaper);
            EXPECT_THAT(e.what(), HasSubstr(c.message));
        }
    }
}

// The environment variables that choose LC_PAPER, set for one test and put back after it.
class LocalePaper : public testing::Test {
protected:
    // Runs once before the tests of this fixture, which share the one built locale through the
    // static members.
    static void SetUpTestSuite() {
        s_folder = new TempDir;
        // The one locale here whose paper is not A4, as the C locale's is.
        const fs::path target = s_folder->path() / "en_US.UTF-8";
        const std::string command =
            "localedef -i en_US -f UTF-8 '" + target.string() + "' >/dev/null 2>&1";
        // localedef warns through its status about things that do not matter here: whether
        // the locale was made is seen in the folder.
        [[maybe_unused]] const int status = std::system(command.c_str());
        // A text left here makes SetUp skip each test instead of failing it on a system that
        // cannot build the locale.
        if (!fs::exists(target)) s_missing = "localedef could not build " + target.string();
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }

    void SetUp() override {
        if (!s_missing.empty()) GTEST_SKIP() << s_missing << " (is localedef installed?)";
        // Clears the surrounding settings first, so that a test starts with none of them, then
        // points the C library at the folder with the built locale.
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // Copied into a string at once, because the pointer from getenv may not outlive the
            // changes to the environment that follow.
            if (value != nullptr) m_saved[name] = value;
            ::unsetenv(name);
        }
        ::setenv("LOCPATH", s_folder->path().c_str(), 1);
    }
    void TearDown() override {
        for (const char* name : kVariables) {
            auto it = m_saved.find(name);
            // No entry means the variable was not set, which differs from set but empty, so it is
            // removed again.
            if (it == m_saved.end()) {
                ::unsetenv(name);
            } else {
                ::setenv(name, it->second.c_str(), 1);
            }
        }
    }

    // Must name every variable that SetUp or a test changes, or the change would leak into later
    // tests.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_PAPER", "LANG", "LOCPATH"};
    static inline TempDir* s_folder = nullptr;
    static inline std::string s_missing;

private:
    std::map<std::string, std::string> m_saved;
};

// LC_ALL outranks LC_PAPER, which outranks LANG; a null pointer in a row stands for a variable
// that is not set.
TEST_F(LocalePaper, FollowsTheLocaleThatChoosesThePaper) {
    const struct {
        const char* lcAll;
        const char* lcPaper;
        const char* lang;
        PaperSize size;
    } cases[] = {
        {"en_US.UTF-8", nullptr, nullptr, kPaperLetter},
        {nullptr, nullptr, "en_US.UTF-8", kPaperLetter},
        {"C.UTF-8", nullptr, nullptr, kPaperA4},
        {nullptr, nullptr, nullptr, kPaperA4},
        {nullptr, "en_US.UTF-8", "C.UTF-8", kPaperLetter},
        {nullptr, "C.UTF-8", "en_US.UTF-8", kPaperA4},
        {"C.UTF-8", "en_US.UTF-8", nullptr, kPaperA4},
        {"xx_XX.UTF-8", nullptr, nullptr, kPaperA4},  // a locale that is not there
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("LC_ALL=") + (c.lcAll ? c.lcAll : "") + " LC_PAPER=" +
                     (c.lcPaper ? c.lcPaper : "") + " LANG=" + (c.lang ? c.lang : ""));
        // Every row sets or removes all three variables. Otherwise LC_ALL=C.UTF-8 from the third
        // row would still hold in the fifth and give A4 where LC_PAPER should give Letter.
        for (const auto& [name, value] :
             {std::pair{"LC_ALL", c.lcAll}, {"LC_PAPER", c.lcPaper}, {"LANG", c.lang}}) {
            if (value != nullptr) {
                ::setenv(name, value, 1);
            } else {
                ::unsetenv(name);
            }
        }
        expectSize(localePaperSize(), c.size);
    }
    // The window asks while it runs: the program's own locale stays as it was.
    EXPECT_STREQ(std::setlocale(LC_PAPER, nullptr), "C");
}

}  // namespace
}  // namespace listoran::sheets::test
