// SPDX-License-Identifier: GPL-3.0-or-later
// listoran-layout --pdf: the pages of a document copied into one document per side, checked
// page by page, and every refusal checked to leave the folder exactly as it was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "layout.h"
#include "pdf_fixture.h"
#include "program_runner.h"

namespace listoran::cli::test {
namespace {

namespace fs = std::filesystem;
using testing::StartsWith;

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file and folder under dir, with the contents of the files.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).string();
        entries[name] = e.is_directory() ? "(folder)" : readText(e.path());
    }
    return entries;
}

std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& [name, contents] : snapshot(dir)) out.push_back(name);
    return out;
}

// The pages of a list's lines in list order: what the document of that side must hold.
std::vector<int> listOrder(const Layout& layout, Side side) {
    std::vector<int> pages;
    for (int i = 0; i < layout.lineCount(side); ++i) {
        for (const Cell& cell : layout.line(side, i)) pages.push_back(cell.value());
    }
    return pages;
}

RunResult runIn(const fs::path& dir, const std::vector<std::string>& args, long sizeLimit = -1) {
    RunSettings settings;
    settings.workingDir = dir;
    settings.fileSizeLimit = sizeLimit;
    return runProgram(args, settings);
}

struct JobCase {
    int documentPages;
    std::vector<std::string> options;  // after --pdf doc.pdf
    Job job;                           // the same job, with its pages
    std::vector<int> front;
    std::vector<int> back;  // empty: one-sided, no back document
};

TEST(PdfJob, WritesTheSourcePagesOfEachSideInListOrder) {
    const JobCase cases[] = {
        {16,
         {"-n", "4", "-2"},
         {1, 16, 4, true},
         {16, 1, 14, 3, 12, 5, 10, 7},
         {8, 9, 6, 11, 4, 13, 2, 15}},
        {8, {"-n", "4", "-2", "1", "6"}, {1, 6, 4, true}, {6, 1, 4, 3}, {2, 5}},
        {8, {"3", "7"}, {3, 7, 2, false}, {3, 4, 5, 6, 7}, {}},
        {5, {"-n", "4"}, {1, 5, 4, false}, {1, 2, 3, 4, 5}, {}},
        {20, {"-n", "8", "-2", "5", "20"}, {5, 20, 8, true}, {}, {}},
    };
    for (const JobCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        const TempDir dir;
        makePdf(dir.path() / "doc.pdf", c.documentPages);
        std::vector<std::string> args{"--pdf", "doc.pdf"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const RunResult r = runIn(dir.path(), args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");

        // The lists' pages in their order; and the pages written out by hand where given.
        const Layout layout = layoutOf(c.job);
        const std::vector<int> front = sourcePages(dir.path() / "doc-front.pdf");
        EXPECT_EQ(front, listOrder(layout, Side::Front));
        if (!c.front.empty()) {
            EXPECT_EQ(front, c.front);
        }
        if (c.job.twoSided) {
            EXPECT_EQ(r.out, "doc-front.pdf\ndoc-back.pdf\n");
            EXPECT_THAT(names(dir.path()),
                        testing::ElementsAre("doc-back.pdf", "doc-front.pdf", "doc.pdf"));
            const std::vector<int> back = sourcePages(dir.path() / "doc-back.pdf");
            EXPECT_EQ(back, listOrder(layout, Side::Back));
            if (!c.back.empty()) {
                EXPECT_EQ(back, c.back);
            }
        } else {
            EXPECT_EQ(r.out, "doc-front.pdf\n");
            EXPECT_THAT(names(dir.path()), testing::ElementsAre("doc-front.pdf", "doc.pdf"));
        }
    }
}

TEST(PdfJob, WritesBesideTheInputOrIntoTheOutputFolder) {
    const TempDir dir;
    fs::create_directories(dir.path() / "in");
    fs::create_directories(dir.path() / "out");
    makePdf(dir.path() / "in" / "book.pdf", 4);

    const RunResult beside = runIn(dir.path(), {"--pdf", "in/book.pdf", "-n", "4", "-2"});
    EXPECT_EQ(beside.status, 0) << beside.err;
    EXPECT_EQ(beside.out, "in/book-front.pdf\nin/book-back.pdf\n");
    EXPECT_EQ(sourcePages(dir.path() / "in" / "book-front.pdf"), (std::vector<int>{4, 1}));
    EXPECT_EQ(sourcePages(dir.path() / "in" / "book-back.pdf"), (std::vector<int>{2, 3}));

    const RunResult away = runIn(dir.path(), {"--pdf", "in/book.pdf", "--out-dir", "out"});
    EXPECT_EQ(away.status, 0) << away.err;
    EXPECT_EQ(away.out, "out/book-front.pdf\n");
    EXPECT_EQ(sourcePages(dir.path() / "out" / "book-front.pdf"), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_THAT(names(dir.path() / "out"), testing::ElementsAre("book-front.pdf"));
}

TEST(PdfJob, ForceReplacesExistingOutputs) {
    const TempDir dir;
    makePdf(dir.path() / "doc.pdf", 4);
    writeText(dir.path() / "doc-front.pdf", "old");
    const RunResult r = runIn(dir.path(), {"--pdf", "doc.pdf", "--force", "-n", "4", "-2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sourcePages(dir.path() / "doc-front.pdf"), (std::vector<int>{4, 1}));
    EXPECT_EQ(sourcePages(dir.path() / "doc-back.pdf"), (std::vector<int>{2, 3}));
}

struct RefusalCase {
    const char* name;
    std::function<void(const fs::path&)> setup;  // beside an 8-page doc.pdf
    std::vector<std::string> args;
    const char* errStart;
    int status;
};

TEST(PdfJob, RefusesAndLeavesTheFolderAsItWas) {
    const RefusalCase cases[] = {
        {"a missing file",
         {},
         {"--pdf", "missing.pdf"},
         "listoran-layout: нет файла «missing.pdf»",
         2},
        {"a missing file with a line break in its name, named on one line",
         {},
         {"--pdf", "new\nline.pdf"},
         "listoran-layout: нет файла «new?line.pdf»",
         2},
        {"a folder",
         [](const fs::path& d) { fs::create_directory(d / "folder.pdf"); },
         {"--pdf", "folder.pdf"},
         "listoran-layout: «folder.pdf» — папка, а не PDF-файл",
         2},
        {"a text file",
         [](const fs::path& d) { writeText(d / "notes.pdf", "Just notes.\n"); },
         {"--pdf", "notes.pdf"},
         "listoran-layout: «notes.pdf» не читается как PDF",
         2},
        {"an empty file",
         [](const fs::path& d) { writeText(d / "empty.pdf", ""); },
         {"--pdf", "empty.pdf"},
         "listoran-layout: «empty.pdf» не читается как PDF",
         2},
        {"a cut-off PDF",
         [](const fs::path& d) { writeText(d / "cut.pdf", readText(d / "doc.pdf").substr(0, 60)); },
         {"--pdf", "cut.pdf"},
         "listoran-layout: «cut.pdf» не читается как PDF",
         2},
        {"a PDF that opens without a password but is encrypted",
         [](const fs::path& d) { makePdf(d / "locked.pdf", 4, Protection::OwnerPassword); },
         {"--pdf", "locked.pdf"},
         "listoran-layout: документ «locked.pdf» зашифрован",
         2},
        {"a PDF that needs a password",
         [](const fs::path& d) { makePdf(d / "locked.pdf", 4, Protection::UserPassword); },
         {"--pdf", "locked.pdf"},
         "listoran-layout: документ «locked.pdf» зашифрован",
         2},
        {"a document without pages",
         [](const fs::path& d) { makePdf(d / "blank.pdf", 0); },
         {"--pdf", "blank.pdf"},
         "listoran-layout: в документе «blank.pdf» нет страниц",
         2},
        {"a last page past the end",
         {},
         {"--pdf", "doc.pdf", "1", "9"},
         "listoran-layout: страницы 9 нет в документе «doc.pdf»: в нём 8 страниц",
         2},
        {"a range past the end",
         {},
         {"--pdf", "doc.pdf", "9", "12"},
         "listoran-layout: страницы 12 нет в документе «doc.pdf»: в нём 8 страниц",
         2},
        {"an existing front document",
         [](const fs::path& d) { writeText(d / "doc-front.pdf", "old"); },
         {"--pdf", "doc.pdf", "-2"},
         "listoran-layout: файл «doc-front.pdf» уже есть; чтобы заменить его, укажите --force",
         2},
        {"an existing back document",
         [](const fs::path& d) { writeText(d / "doc-back.pdf", "old"); },
         {"--pdf", "doc.pdf", "-2"},
         "listoran-layout: файл «doc-back.pdf» уже есть",
         2},
        {"a folder where the output goes, even with --force",
         [](const fs::path& d) { fs::create_directory(d / "doc-back.pdf"); },
         {"--pdf", "doc.pdf", "-2", "--force"},
         "listoran-layout: на месте «doc-back.pdf» — папка, её нельзя заменить файлом",
         2},
        {"a missing output folder",
         {},
         {"--pdf", "doc.pdf", "--out-dir", "nowhere"},
         "listoran-layout: нет папки «nowhere»",
         2},
        {"a file as the output folder",
         {},
         {"--pdf", "doc.pdf", "--out-dir", "doc.pdf"},
         "listoran-layout: «doc.pdf» — не папка",
         2},
        {"a two-sided job that loses pages",
         {},
         {"--pdf", "doc.pdf", "-n", "4", "-2", "1", "7"},
         "listoran-layout: При двусторонней печати количество страниц в документе (7) должно "
         "быть кратно количеству страниц на одной стороне листа (2)",
         3},
        {"a whole document that loses pages",
         [](const fs::path& d) { makePdf(d / "six.pdf", 6); },
         {"--pdf", "six.pdf", "-n", "8", "-2"},
         "listoran-layout: При двусторонней печати количество страниц в документе (6) должно "
         "быть кратно количеству страниц на одной стороне листа (4)",
         3},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        makePdf(dir.path() / "doc.pdf", 8);
        if (c.setup) c.setup(dir.path());
        const auto before = snapshot(dir.path());
        const RunResult r = runIn(dir.path(), c.args);
        EXPECT_EQ(r.out, "");
        EXPECT_THAT(r.err, StartsWith(c.errStart));
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

// A write that fails halfway (here: at the file size limit) leaves no new file, not even the
// complete document of the other side, and leaves an existing file of the output's name as it
// was.
TEST(PdfJob, LeavesNoNewFileWhenWritingFails) {
    struct Case {
        const char* name;
        int pages;
        int evenPagePadding;
        long sizeLimit;
        std::vector<std::string> args;
        const char* err;
    };
    const Case cases[] = {
        {"the front fails",
         64,
         0,
         2048,
         {"--pdf", "doc.pdf", "-2", "--force"},
         "listoran-layout: не удалось записать «doc-front.pdf»: файл слишком большой\n"},
        // Fronts: the small odd pages; backs: the large even ones.
        {"the back fails after the front was written",
         8,
         8000,
         16000,
         {"--pdf", "doc.pdf", "-2"},
         "listoran-layout: не удалось записать «doc-back.pdf»: файл слишком большой\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        makePdf(dir.path() / "doc.pdf", c.pages, Protection::None, c.evenPagePadding);
        if (c.args.back() == "--force") writeText(dir.path() / "doc-front.pdf", "old");
        const auto before = snapshot(dir.path());
        const RunResult r = runIn(dir.path(), c.args, c.sizeLimit);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

}  // namespace
}  // namespace listoran::cli::test
