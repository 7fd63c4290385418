// SPDX-License-Identifier: GPL-3.0-or-later
// The built listoran-layout, run with whole command lines: what it prints where, and how it
// ends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/program_runner.h"

namespace listoran::cli::test {

using namespace listoran::test;
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// One row of the table below: a command line and everything the program must answer to it. The
// strings are plain pointers, so whatever they point to has to outlive the table.
struct CommandCase {
    std::vector<std::string> args;
    const char* out;       // all of standard output
    // Only a prefix, so a row can leave out the tail of a long message; standard output, in
    // contrast, is compared whole.
    const char* errStart;  // the start of standard error; "" for none at all
    // In the rows below, 0 means the job was printed, 2 a bad command line, and 3 a well-formed
    // two-sided job whose page count is refused.
    int status;
};

TEST(Program, PrintsEachJobAndRefusesEachBadCommandLine) {
    // Kept in a named string declared before the table, because two rows hold its c_str().
    const std::string refusal9 =
        "listoran-layout: При двусторонней печати количество страниц в документе (9) должно "
        "быть кратно количеству страниц на одной стороне листа (2)";
    // In the first row the back list runs in the opposite sheet order to the front list: the front
    // starts with 16,1 and the pages behind it, 2,15, come last. Six pages are accepted with -n 4
    // -2, leaving two front sides and one back, since 6 is a multiple of the 2 pages on a side; 9
    // is not, and is refused with the same plain text even under --json.
    const CommandCase cases[] = {
        // Jobs.
        {{"-n", "4", "-2", "1", "16"},
         "front: 16,1,14,3,12,5,10,7\nback: 8,9,6,11,4,13,2,15\n",
         "",
         0},
        {{"-n", "2", "1", "5"}, "front: 1,2,3,4,5\n", "", 0},
        {{"--json", "-n", "4", "-2", "1", "6"},
         "{\"front\":[\"6,1,\",\"4,3,\"],\"back\":[\"2,5,\"]}\n",
         "",
         0},
        {{"--json", "1", "5"}, "{\"front\":[\"1,2,\",\"3,4,\",\"5\"],\"back\":[]}\n", "", 0},
        {{"-n", "4", "-2", "--side", "back", "1", "16"}, "8,9,6,11,4,13,2,15\n", "", 0},
        {{"-s", "front", "-n", "4", "1", "10"}, "1,2,3,4,5,6,7,8,9,10\n", "", 0},
        {{"--version"}, "listoran-layout " LISTORAN_VERSION "\n", "", 0},
        // A two-sided job that would lose pages.
        {{"-n", "4", "-2", "1", "9"}, "", refusal9.c_str(), 3},
        {{"--json", "-n", "4", "-2", "1", "9"}, "", refusal9.c_str(), 3},
        // Bad command lines.
        {{"1", "x"}, "", "listoran-layout: последняя страница должна быть целым числом", 2},
        {{"+1", "5"}, "", "listoran-layout: первая страница должна быть целым числом", 2},
        {{"-25", "10"},
         "",
         "listoran-layout: первая страница должна быть целым числом от 1 до 100000, а не «-25»",
         2},
        {{" 1", "5"}, "", "listoran-layout: первая страница должна быть целым числом", 2},
        {{"0", "5"}, "", "listoran-layout: первая страница должна быть целым числом", 2},
        {{"1", "100001"}, "", "listoran-layout: последняя страница должна быть целым числом", 2},
        {{"9", "5"}, "", "listoran-layout: первая страница (9) больше последней (5)", 2},
        {{}, "", "listoran-layout: не указаны первая и последняя страницы", 2},
        {{"5"}, "", "listoran-layout: не указана последняя страница", 2},
        {{"1", "2", "3"}, "", "listoran-layout: лишний аргумент «3»", 2},
        {{"--pages", "1", "2"}, "", "listoran-layout: неизвестный параметр «--pages»", 2},
        {{"-n", "3", "1", "2"}, "", "listoran-layout: на листе может быть 2, 4 или 8 страниц", 2},
        {{"--side", "back", "1", "4"},
         "",
         "listoran-layout: у односторонней печати нет оборотной стороны",
         2},
        {{"-2", "--side", "left", "1", "4"},
         "",
         "listoran-layout: сторона листа — front или back, а не «left»",
         2},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const RunResult r = runProgram(c.args);
        EXPECT_EQ(r.out, c.out);
        // Silence needs its own check, as every string starts with "".
        if (*c.errStart == '\0') {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_THAT(r.err, StartsWith(c.errStart));
            // One line.
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        }
        EXPECT_EQ(r.status, c.status);
    }
}

// The help is in Russian, and its examples are what the program really prints.
TEST(Program, HelpShowsTheRealOutputOfItsExamples) {
    const RunResult help = runProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_THAT(help.out, StartsWith("Использование:\n  listoran-layout [ПАРАМЕТРЫ]"));

    // The JSON output is a single line, so putting the help's two-space indent before it is enough
    // to find it there, line end included.
    const RunResult json = runProgram({"--json", "-n", "4", "-2", "1", "8"});
    EXPECT_THAT(help.out, HasSubstr("  " + json.out));

    // This output has two lines, each indented in the help, so the help and the real output are
    // each compared with the same spelled-out lists.
    const RunResult typical = runProgram({"-n", "4", "-2", "1", "16"});
    EXPECT_THAT(help.out, HasSubstr("$ listoran-layout -n 4 -2 1 16\n  front: 16,1,14,3,12,5,10,7\n"
                                    "  back: 8,9,6,11,4,13,2,15\n"));
    EXPECT_EQ(typical.out, "front: 16,1,14,3,12,5,10,7\nback: 8,9,6,11,4,13,2,15\n");
}

// 100000 is the highest page number accepted; the table above has 100001 refused. Without -n each
// side carries one page here, so the odd pages go up on the front and the even ones come down on
// the back.
TEST(Program, LargestJobListsBothEndsOfTheDocument) {
    const RunResult r = runProgram({"-2", "1", "100000"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto backAt = r.out.find("\nback: ");
    // Without this stop, npos + 1 would wrap to 0 and the split below would give an empty front.
    ASSERT_NE(backAt, std::string::npos);
    // The newline stays with the front part, so both parts end in one and the back part begins
    // right at its label.
    const std::string front = r.out.substr(0, backAt + 1);
    const std::string back = r.out.substr(backAt + 1);
    EXPECT_THAT(front, StartsWith("front: 1,3,5,"));
    EXPECT_THAT(front, testing::EndsWith(",99997,99999\n"));
    EXPECT_THAT(back, StartsWith("back: 100000,99998,"));
    EXPECT_THAT(back, testing::EndsWith(",4,2\n"));
}

// The command line is one that succeeds in the table above, so the failure comes from the closed
// output alone, and its status 1 differs from those for bad arguments and refused jobs.
TEST(Program, FailsWhenItsOutputCannotBeWritten) {
    RunSettings closed;
    closed.closeStdout = true;
    const RunResult r = runProgram({"-n", "4", "-2", "1", "16"}, closed);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "listoran-layout: не удалось вывести результат\n");
}

}  // namespace
}  // namespace listoran::cli::test
