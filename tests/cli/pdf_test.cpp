// SPDX-License-Identifier: GPL-3.0-or-later
// listoran-layout --pdf: the pages of a document copied into one document per side, checked
// page by page, and every refusal checked to leave the folder exactly as it was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <sstream>
#include <thread>

#include "engine/core/layout.h"
#include "tests/support/numbered_pdf.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/program_runner.h"

namespace listoran::cli::test {

using namespace listoran::test;
namespace {

namespace fs = std::filesystem;
using testing::StartsWith;

// The stream is a temporary, so it is closed when the statement ends and the text is complete on
// disk before a program is started on it. An existing file of that name is truncated first. Binary
// mode keeps the bytes as given, which the cut-off PDF case needs.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Gives the whole file as bytes. A file that cannot be opened gives an empty string, the same as
// an empty file.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file and folder under dir, with the contents of the regular files.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    // The map is ordered by name, so two snapshots compare equal whatever order the directory is
    // walked in.
    std::map<std::string, std::string> entries;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).string();
        // Links are tested first because is_regular_file() and is_directory() look through them to
        // the target. Recording the link's own target lets the refusal test notice a link that was
        // replaced by a real file.
        if (e.is_symlink()) {
            entries[name] = "(link to " + fs::read_symlink(e.path()).string() + ")";
        } else if (e.is_regular_file()) {
            entries[name] = readText(e.path());
        } else {
            // A FIFO, a socket or a device is recorded by kind and not opened: reading a FIFO
            // without a writer would hang the test itself.
            entries[name] = e.is_directory() ? "(folder)" : "(special file)";
        }
    }
    return entries;
}

// Names come out sorted by byte, subfolders included, and the expected lists in the tests rely on
// that. Since '-' (0x2D) sorts before '.' (0x2E), "doc-back.pdf" and "doc-front.pdf" stand before
// "doc.pdf".
std::vector<std::string> names(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& [name, contents] : snapshot(dir)) out.push_back(name);
    return out;
}

// The pages of a list's lines in list order: what the document of that side must hold.
std::vector<int> listOrder(const Layout& layout, Side side) {
    // Flattens the side's lines, line by line and cell by cell. An empty side has no lines and
    // gives an empty vector.
    std::vector<int> pages;
    for (int i = 0; i < layout.lineCount(side); ++i) {
        for (const Cell& cell : layout.line(side, i)) pages.push_back(cell.value());
    }
    return pages;
}

// The base settings of a run in dir. runIn adds the file size limit to them, the interruption test
// hands them to RunningProgram, and the permission test adds a launcher.
RunSettings in(const fs::path& dir) {
    RunSettings settings;
    settings.workingDir = dir;
    // A program that waits for ever fails the test instead of stopping it.
    settings.timeLimit = 60;
    return settings;
}

// Runs the program to its end in dir, so relative names in args, and in the messages that repeat
// them, are relative to that folder. A limit other than the default is passed by the test of
// failing writes alone.
RunResult runIn(const fs::path& dir, const std::vector<std::string>& args, long sizeLimit = -1) {
    RunSettings settings = in(dir);
    settings.fileSizeLimit = sizeLimit;
    return runProgram(args, settings);
}

// A Unix domain socket bound to the path; the name stays when the socket is closed.
void bindSocket(const fs::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // sun_path is a fixed array, and the strict comparison keeps one byte for the terminating
    // zero, which the zeroed address already holds. ASSERT_LT returns from the function on
    // failure, which is possible here because the function returns void.
    ASSERT_LT(name.size(), sizeof address.sun_path);
    name.copy(address.sun_path, name.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // bind is what makes the entry in the folder; no listen or connection is needed for the
    // program to meet a socket under that name.
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

// One successful run, described twice: as options for the program and as the Job that layoutOf is
// given. The test passes if the documents written agree with the layout of that Job.
struct JobCase {
    int documentPages;
    std::vector<std::string> options;  // after --pdf doc.pdf
    // Holds what the options may leave out. Without page numbers the job covers the whole
    // document, so 5 pages with -n 4 are {1, 5, 4, false}; without -n a sheet takes 2 pages, so "3
    // 7" is {3, 7, 2, false}.
    Job job;                           // the same job, with its pages
    // Pages worked out by hand. An empty list, here or in back, drops just this comparison; the
    // one with the layout is still made, as in the 20-page case.
    std::vector<int> front;
    std::vector<int> back;  // empty: one-sided, no back document
};

TEST(PdfJob, WritesTheSourcePagesOfEachSideInListOrder) {
    // In the first case each side of a sheet takes 4 / 2 = 2 pages. The first sheet has 16 and 1
    // on its front and 2 and 15 on its back. The front list starts with that sheet, while the back
    // list ends with it. In the second case 6 pages fill three sides, so the second sheet has 4
    // and 3 on its front and nothing on its back, and the back document holds just 2 and 5.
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
        // A new folder for each case: outputs left by the case before would make the program
        // refuse to write without --force, and would upset the exact folder listings below.
        const TempDir dir;
        makePdf(dir.path() / "doc.pdf", c.documentPages);
        std::vector<std::string> args{"--pdf", "doc.pdf"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const RunResult r = runIn(dir.path(), args);
        // Stops here on failure, because the checks that follow open the documents that the run
        // should have written.
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");

        // The lists' pages in their order; and the pages written out by hand where given.
        const Layout layout = layoutOf(c.job);
        // Two independent checks. The layout covers each case, but an error in layoutOf itself
        // could pass unnoticed there; the pages written by hand do not depend on it.
        const std::vector<int> front = sourcePages(dir.path() / "doc-front.pdf");
        EXPECT_EQ(front, listOrder(layout, Side::Front));
        if (!c.front.empty()) {
            EXPECT_EQ(front, c.front);
        }
        if (c.job.twoSided) {
            EXPECT_EQ(r.out, "doc-front.pdf\ndoc-back.pdf\n");
            // The listing is exact, so a temporary file left behind fails the test as surely as a
            // missing document.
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

// Pages printed from --pdf carry what the page shows and nothing that runs or is carried
// along: no page or field actions (JavaScript, Launch, URI), no link's action, no attached
// file, as the sheets carry none. The page itself, its link rectangle included, stays.
TEST(PdfJob, WritesPagesWithoutActionsOrAttachedFiles) {
    // The input is made in two steps: makePdf writes a plain document, then qpdf adds actions and
    // an attached file to its first page and saves it under another name. The program is run on
    // that second file, and the objects of its output are searched for what should be gone.
    const TempDir dir;
    const fs::path input = dir.path() / "doc.pdf";
    makePdf(input, 2);
    {
        QPDF pdf;
        pdf.processFile(input.c_str());
        // Builds an action as an object of its own. action("Launch", "F", "(evil.sh)") gives <<
        // /Type /Action /S /Launch /F (evil.sh) >>. As the script is a separate object, the search
        // below would find its /JS key even if it were copied without a page pointing to it.
        const auto action = [&pdf](const char* type, const char* key, const char* value) {
            return pdf.makeIndirectObject(QPDFObjectHandle::parse(
                std::string("<< /Type /Action /S /") + type + " /" + key + " " + value + " >>"));
        };
        QPDFObjectHandle page = QPDFPageDocumentHelper(pdf).getAllPages().at(0).getObjectHandle();
        // The empty dictionary is put in place first and filled through getKey, which gives a
        // handle to the same dictionary, not a copy. This way the text passed to parse holds no
        // references to other objects.
        page.replaceKey("/AA", QPDFObjectHandle::parse("<< >>"));
        page.getKey("/AA").replaceKey("/O", action("JavaScript", "JS", "(app.alert 1)"));
        QPDFObjectHandle file = pdf.newStream("attached");
        file.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/EmbeddedFile"));
        QPDFObjectHandle annots = QPDFObjectHandle::newArray();
        // Appends the annotation and returns the handle to the array's last item, so a key set on
        // the result, such as /A, changes the annotation that the page will list.
        const auto annotation = [&](const std::string& text) {
            annots.appendItem(pdf.makeIndirectObject(QPDFObjectHandle::parse(text)));
            return annots.getArrayItem(annots.getArrayNItems() - 1);
        };
        annotation("<< /Type /Annot /Subtype /Link /Rect [10 10 50 50] >>")
            .replaceKey("/A", action("URI", "URI", "(http://example.org/)"));
        annotation("<< /Type /Annot /Subtype /Link /Rect [60 10 90 50] >>")
            .replaceKey("/A", action("Launch", "F", "(evil.sh)"));
        QPDFObjectHandle attachment = annotation(
            "<< /Type /Annot /Subtype /FileAttachment /Rect [10 60 50 90] /FS << /Type /Filespec "
            "/F (a.txt) >> >>");
        attachment.getKey("/FS").replaceKey("/EF", QPDFObjectHandle::parse("<< >>"));
        attachment.getKey("/FS").getKey("/EF").replaceKey("/F", file);
        // This /AA stays empty on purpose of the check: the search looks for the key itself, so
        // even an empty dictionary of actions has to be gone from the output.
        annotation("<< /Type /Annot /Subtype /Widget /Rect [10 100 50 120] /FT /Btn /T (b) >>")
            .replaceKey("/AA", QPDFObjectHandle::parse("<< >>"));
        page.replaceKey("/Annots", annots);
        // QPDFWriter keeps the name it is given until it writes.
        const std::string output = (dir.path() / "with-actions.pdf").string();
        QPDFWriter writer(pdf, output.c_str());
        writer.write();
    }
    // Both pages are printed one-sided, so the whole document goes into the front document and one
    // output file is enough to search.
    const RunResult r = runIn(dir.path(), {"--pdf", "with-actions.pdf", "-n", "2", "1", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    QPDF written;
    written.processFile((dir.path() / "with-actions-front.pdf").c_str());
    int links = 0;
    // Goes through the objects of the file, not through the pages, so an attached file or a script
    // that no page refers to any more is still found. A stream is judged by its dictionary;
    // numbers, arrays and other objects are skipped.
    for (QPDFObjectHandle object : written.getAllObjects()) {
        QPDFObjectHandle dict = object.isStream() ? object.getDict() : object;
        if (!dict.isDictionary()) continue;
        EXPECT_FALSE(dict.hasKey("/A")) << object.unparse();
        EXPECT_FALSE(dict.hasKey("/AA")) << object.unparse();
        EXPECT_FALSE(dict.hasKey("/JS")) << object.unparse();
        EXPECT_FALSE(dict.hasKey("/EF")) << object.unparse();
        // getKey gives null for a key that is not there, and that unparses as "null", so a
        // dictionary without /Type or /Subtype passes these comparisons.
        EXPECT_NE(dict.getKey("/Type").unparse(), "/EmbeddedFile") << object.unparse();
        EXPECT_NE(dict.getKey("/Subtype").unparse(), "/FileAttachment") << object.unparse();
        if (dict.getKey("/Subtype").unparse() == "/Link") ++links;
    }
    // The two links were the ones with /URI and /Launch actions. Finding both shows that the
    // checks above passed because the actions were taken off, not because the annotations were
    // dropped with them.
    EXPECT_EQ(links, 2);
    EXPECT_EQ(sourcePages(dir.path() / "with-actions-front.pdf"), (std::vector<int>{1, 2}));
}

TEST(PdfJob, WritesBesideTheInputOrIntoTheOutputFolder) {
    const TempDir dir;
    fs::create_directories(dir.path() / "in");
    fs::create_directories(dir.path() / "out");
    makePdf(dir.path() / "in" / "book.pdf", 4);

    // Four pages at 4 to a sheet make a single sheet: 4 and 1 on the front, 2 and 3 on the back.
    // The paths printed keep the folder as it was given on the command line.
    const RunResult beside = runIn(dir.path(), {"--pdf", "in/book.pdf", "-n", "4", "-2"});
    EXPECT_EQ(beside.status, 0) << beside.err;
    EXPECT_EQ(beside.out, "in/book-front.pdf\nin/book-back.pdf\n");
    EXPECT_EQ(sourcePages(dir.path() / "in" / "book-front.pdf"), (std::vector<int>{4, 1}));
    EXPECT_EQ(sourcePages(dir.path() / "in" / "book-back.pdf"), (std::vector<int>{2, 3}));

    // in/book-front.pdf is there from the first run, and --force is not given. The run still
    // succeeds, so it is the name in the output folder that has to be free, not the one beside the
    // input.
    const RunResult away = runIn(dir.path(), {"--pdf", "in/book.pdf", "--out-dir", "out"});
    EXPECT_EQ(away.status, 0) << away.err;
    EXPECT_EQ(away.out, "out/book-front.pdf\n");
    EXPECT_EQ(sourcePages(dir.path() / "out" / "book-front.pdf"), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_THAT(names(dir.path() / "out"), testing::ElementsAre("book-front.pdf"));
}

TEST(PdfJob, ForceReplacesExistingOutputs) {
    const TempDir dir;
    makePdf(dir.path() / "doc.pdf", 4);
    // Only the front exists beforehand, so one run covers both replacing a file and creating a new
    // one under --force. The old text is no PDF, so reading its pages afterwards proves that it
    // was replaced.
    writeText(dir.path() / "doc-front.pdf", "old");
    const RunResult r = runIn(dir.path(), {"--pdf", "doc.pdf", "--force", "-n", "4", "-2"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(sourcePages(dir.path() / "doc-front.pdf"), (std::vector<int>{4, 1}));
    EXPECT_EQ(sourcePages(dir.path() / "doc-back.pdf"), (std::vector<int>{2, 3}));
}

// A run that has to end with one line of error, nothing on standard output and an unchanged
// folder.
struct RefusalCase {
    const char* name;
    // Called after doc.pdf is written and before the first snapshot, so what it adds counts as
    // part of the folder to be preserved. An empty function means that doc.pdf alone is enough.
    std::function<void(const fs::path&)> setup;  // beside an 8-page doc.pdf
    std::vector<std::string> args;
    // Compared as a beginning, so a case may leave the rest of the message open. A text here that
    // ends with a line break fixes the whole message, since the test allows no second line.
    const char* errStart;
    // 2 when the input, the pages asked for or the output place are refused, 3 when the two-sided
    // layout would lose pages: pages 1 to 7 at 2 to a side leave one over (7 = 3 * 2 + 1), and 6
    // pages at 4 to a side leave two.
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
        // A FIFO would block the program's first read, or its opening; a device may never end.
        {"a FIFO",
         [](const fs::path& d) { ::mkfifo((d / "pipe.pdf").c_str(), 0644); },
         {"--pdf", "pipe.pdf"},
         "listoran-layout: «pipe.pdf» — канал, а не PDF-файл",
         2},
        {"a link to a FIFO",
         [](const fs::path& d) {
             ::mkfifo((d / "pipe").c_str(), 0644);
             // A relative target is resolved from the folder of the link, so it finds the FIFO
             // beside it in whichever temporary folder the case runs.
             fs::create_symlink("pipe", d / "link.pdf");
         },
         {"--pdf", "link.pdf"},
         "listoran-layout: «link.pdf» — канал, а не PDF-файл",
         2},
        {"a device",
         {},
         {"--pdf", "/dev/zero"},
         "listoran-layout: «/dev/zero» — устройство, а не PDF-файл",
         2},
        {"a socket",
         [](const fs::path& d) { bindSocket(d / "socket.pdf"); },
         {"--pdf", "socket.pdf"},
         "listoran-layout: «socket.pdf» — сокет, а не PDF-файл",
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
        {"a PDF that opens without a password but may not be printed",
         [](const fs::path& d) { makePdf(d / "locked.pdf", 4, Protection::PrintingForbidden); },
         {"--pdf", "locked.pdf"},
         "listoran-layout: печать документа «locked.pdf» запрещена его автором",
         2},
        {"a PDF that may not be printed, imposed",
         [](const fs::path& d) { makePdf(d / "locked.pdf", 4, Protection::PrintingForbidden); },
         {"--impose", "locked.pdf"},
         "listoran-layout: печать документа «locked.pdf» запрещена его автором",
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
        // The user's document is never written over by what is made from it.
        {"a document that is a link to its own output name, with --force",
         [](const fs::path& d) {
             // The document itself moves to the output's name and doc.pdf becomes a link to it.
             // Comparing the two names would show no clash; the program has to notice that both
             // lead to one file.
             fs::rename(d / "doc.pdf", d / "doc-front.pdf");
             fs::create_symlink("doc-front.pdf", d / "doc.pdf");
         },
         {"--pdf", "doc.pdf", "-2", "--force"},
         "listoran-layout: «doc-front.pdf» — это сам документ «doc.pdf», его нельзя заменить\n",
         2},
        {"a document whose sheets' name is a second link to it, with --force",
         [](const fs::path& d) { fs::create_hard_link(d / "doc.pdf", d / "doc-sheets-back.pdf"); },
         {"--impose", "doc.pdf", "-n", "4", "-2", "--force"},
         "listoran-layout: «doc-sheets-back.pdf» — это сам документ «doc.pdf», его нельзя "
         "заменить\n",
         2},
        {"a document in another folder that the output name links to, with --force",
         [](const fs::path& d) {
             // Here the link is on the output side. Its target starts from out, so "../doc.pdf" is
             // the document in the folder above.
             fs::create_directory(d / "out");
             fs::create_symlink("../doc.pdf", d / "out" / "doc-front.pdf");
         },
         {"--pdf", "doc.pdf", "--out-dir", "out", "--force"},
         "listoran-layout: «out/doc-front.pdf» — это сам документ «doc.pdf», его нельзя "
         "заменить\n",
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
    // Each case gets its own folder with a fresh 8-page doc.pdf, since several setups rename it,
    // link to it or occupy the names of its outputs.
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        makePdf(dir.path() / "doc.pdf", 8);
        if (c.setup) c.setup(dir.path());
        // Taken after the setup and right before the run, so a difference found later can come
        // from the program alone.
        const auto before = snapshot(dir.path());
        const RunResult r = runIn(dir.path(), c.args);
        EXPECT_EQ(r.out, "");
        EXPECT_THAT(r.err, StartsWith(c.errStart));
        // The first line break has to be the last character, which makes the message exactly one
        // line. With an empty err both sides would wrap to the same largest value and agree; the
        // StartsWith check above rules that case out.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.status, c.status);
        // The snapshots hold contents as well as names, so this also catches an input that was
        // altered or an old output that was rewritten or emptied.
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

// What viewers open, both jobs take: a document with only an owner password, and a damaged one
// that qpdf mends, of which a note tells, naming the page it lost. The page comes out blank.
TEST(PdfJob, TakesDocumentsThatViewersOpen) {
    // One document that both jobs have to accept, and the note that both have to print for it, the
    // same text for --pdf and --impose.
    struct Case {
        const char* name;
        Protection protection;
        std::vector<int> lost;  // damaged: the pages whose contents are cut out
        std::string note;
        // Differs from the pages of the back document when one is lost: page 2 keeps its place on
        // the sheet but shows no word, so {"2", "3"} becomes {"3"}.
        std::vector<std::string> sheetBack;  // the words on the back sheet
    };
    const Case cases[] = {
        {"an owner password only", Protection::OwnerPassword, {}, "", {"2", "3"}},
        {"a damaged document",
         Protection::None,
         {2},
         "listoran-layout: документ «book.pdf» повреждён и прочитан с исправлениями; страницу 2 "
         "прочитать не удалось, на листах она будет пустой\n",
         {"3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        makePdf(dir.path() / "book.pdf", 4, c.protection);
        // Damage is done to the finished file, after makePdf has written it with the case's
        // protection.
        if (!c.lost.empty()) damagePdf(dir.path() / "book.pdf", c.lost);

        const RunResult pages = runIn(dir.path(), {"--pdf", "book.pdf", "-n", "4", "-2"});
        EXPECT_EQ(pages.status, 0);
        EXPECT_EQ(pages.err, c.note);
        EXPECT_EQ(pages.out, "book-front.pdf\nbook-back.pdf\n");
        EXPECT_EQ(sourcePages(dir.path() / "book-front.pdf"), (std::vector<int>{4, 1}));
        // Holds for the damaged document too: the lost page is still copied and counted, so the
        // pages after it do not move up.
        EXPECT_EQ(sourcePages(dir.path() / "book-back.pdf"), (std::vector<int>{2, 3}));

        // Runs in the same folder without --force. The sheets go to names with "-sheets" in them,
        // so they do not meet the documents of the first run.
        const RunResult sheets = runIn(dir.path(), {"--impose", "book.pdf", "-n", "4", "-2"});
        EXPECT_EQ(sheets.status, 0);
        EXPECT_EQ(sheets.err, c.note);
        // Reads the words of a one-page document from left to right. The lambda returns a value,
        // so it cannot use ASSERT; the count is an EXPECT, and at(0) throws on a document without
        // pages instead of reading past the end.
        const auto words = [&](const char* name) {
            std::vector<TextPage> read = readTextPages(dir.path() / name);
            EXPECT_EQ(read.size(), 1u);
            std::vector<PlacedWord> placed = read.at(0).words;
            // Sorting by the left edge makes the result follow positions on the sheet, so {"4",
            // "1"} means that 4 stands to the left of 1, whatever order the words were read in.
            std::sort(placed.begin(), placed.end(),
                      [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
            std::vector<std::string> texts;
            for (const PlacedWord& w : placed) texts.push_back(w.text);
            return texts;
        };
        EXPECT_THAT(words("book-sheets-front.pdf"), testing::ElementsAre("4", "1"));
        EXPECT_EQ(words("book-sheets-back.pdf"), c.sheetBack);
    }
}

// Documents that would have crashed the program or lost a page without a word: a page tree
// thousands of levels deep is refused, a page without a usable media box is a Letter page,
// with a note, and both jobs say so alike.
TEST(PdfJob, RefusesADeepPageTreeAndTellsOfAPageWithoutASize) {
    // Each document is given to both actions, with one expected status and message for the two.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> make;
        int status;
        const char* err;
    } cases[] = {
        {"a page tree 30000 levels deep",
         [](const fs::path& path) { makeDeepPageTree(path, 30000); }, 2,
         "listoran-layout: документ «book.pdf» не читается: его дерево страниц глубже 1000 "
         "уровней\n"},
        {"a page without a media box",
         [](const fs::path& path) {
             // Starts from a sound document of 4 pages and takes the size from page 3 alone, so
             // the note has exactly one page to name.
             makePdf(path, 4);
             dropMediaBoxes(path, {3});
         },
         0,
         "listoran-layout: у страницы 3 документа «book.pdf» нет верного размера (MediaBox): она "
         "взята размером Letter, 612 × 792 пт, как в программах просмотра\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* action : {"--pdf", "--impose"}) {
            SCOPED_TRACE(action);
            // The folder is new for each action as well as for each document, so the second action
            // does not see the outputs of the first.
            const TempDir dir;
            c.make(dir.path() / "book.pdf");
            const RunResult r = runIn(dir.path(), {action, "book.pdf", "-n", "2"});
            EXPECT_EQ(r.status, c.status);
            EXPECT_EQ(r.err, c.err);
            // After a refusal there is no document to open, so the checks end with the empty
            // standard output.
            if (c.status != 0) {
                EXPECT_EQ(r.out, "");
                continue;
            }
            // The action is made a std::string because comparing two const char pointers with ==
            // would compare addresses, not text.
            const fs::path written =
                dir.path() /
                (std::string(action) == "--pdf" ? "book-front.pdf" : "book-sheets-front.pdf");
            // Page 3 stands where it belongs.
            EXPECT_THAT(shownPages(written), testing::Contains(testing::HasSubstr("3")));
        }
    }
}

// A write that fails halfway (here: at the file size limit) leaves no new file, not even the
// complete document of the other side, and leaves an existing file of the output's name as it
// was.
TEST(PdfJob, LeavesNoNewFileWhenWritingFails) {
    // A run with a limit on file size, chosen so that one particular document exceeds it.
    struct Case {
        const char* name;
        int pages;
        int evenPagePadding;
        long sizeLimit;
        std::vector<std::string> args;
        const char* err;
    };
    // Without -n a sheet takes one page on each side, so odd pages are fronts and even pages
    // backs. In the second case the four padded pages, 4 * 8000 = 32000, go past the limit of
    // 16000 while the four small ones fit, so the failure comes when the front is already
    // complete.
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
        // --force as the last argument also decides whether an old front exists. Without the
        // option such a file would have the job refused before it wrote anything.
        if (c.args.back() == "--force") writeText(dir.path() / "doc-front.pdf", "old");
        const auto before = snapshot(dir.path());
        const RunResult r = runIn(dir.path(), c.args, c.sizeLimit);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        // A failed write has status 1, apart from the 2 of a refused input or output place.
        EXPECT_EQ(r.status, 1);
        // In the first case this means that doc-front.pdf still reads "old": the replacement may
        // not touch it before the new document is complete.
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

// A side without pages gets no document, not one with no pages; the job succeeds, says so, and
// leaves a file of that side's name alone.
TEST(PdfJob, WritesNoDocumentForASideWithoutPages) {
    struct Case {
        int pages;
        std::vector<std::string> options;
        std::vector<int> front;
    };
    // Each document fits on the front of one sheet: 1 page at 1 to a side, 2 pages at 2, 4 pages
    // at 4. Nothing is left for the back.
    const Case cases[] = {
        {1, {"-2"}, {1}},
        {2, {"-2", "-n", "4"}, {2, 1}},
        {4, {"-2", "-n", "8"}, {3, 4, 1, 2}},
    };
    const char* note =
        "listoran-layout: оборотные стороны листов пусты: файл «one-back.pdf» не записан\n";
    for (const Case& c : cases) {
        // With the old file and no --force, an existing back would normally have the job refused.
        // Here no back is to be written, so its name is no obstacle.
        for (bool oldBack : {false, true}) {
            SCOPED_TRACE(testing::PrintToString(c.options) + (oldBack ? ", an old back" : ""));
            const TempDir dir;
            makePdf(dir.path() / "one.pdf", c.pages);
            if (oldBack) writeText(dir.path() / "one-back.pdf", "old");
            std::vector<std::string> args{"--pdf", "one.pdf"};
            args.insert(args.end(), c.options.begin(), c.options.end());
            const RunResult r = runIn(dir.path(), args);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.out, "one-front.pdf\n");
            // The note is the same whether or not a file of that name exists, as in both cases the
            // program writes none.
            EXPECT_EQ(r.err, note);
            EXPECT_EQ(sourcePages(dir.path() / "one-front.pdf"), c.front);
            if (oldBack) {
                EXPECT_EQ(readText(dir.path() / "one-back.pdf"), "old");
            } else {
                EXPECT_THAT(names(dir.path()), testing::ElementsAre("one-front.pdf", "one.pdf"));
            }
        }
    }
}

// The documents are the result of a --pdf job: written, they make it a success even when the
// list of their paths cannot be printed. The page ranges of a layout job are its result, and
// not printing them is its failure.
TEST(PdfJob, SucceedsWhenOnlyTheListOfDocumentsCannotBePrinted) {
    // One way for standard output to fail. Each row below turns on one of the three settings and
    // leaves the others at false or an empty name.
    struct Output {
        const char* name;
        bool closeStdout;
        const char* stdoutFile;
        bool readerGone;
    };
    // /dev/full opens normally and fails each write with "no space left", so the error shows up
    // when output is written, not when it is opened. With a pipe that has no reader a write raises
    // SIGPIPE, which ends a process by default; a status of 0 needs the program to survive it.
    const Output outputs[] = {{"a full disk", false, "/dev/full", false},
                              {"closed", true, "", false},
                              {"a pipe whose reader has gone", false, "", true}};
    // Hides the layout's Job inside this test: here it is a command line and the files that it
    // writes.
    struct Job {
        std::vector<std::string> args;
        // In the byte order in which names() returns them, the back before the front. "doc.pdf" is
        // appended last below because it sorts after both.
        std::vector<std::string> written;
    };
    const Job jobs[] = {
        {{"--pdf", "doc.pdf", "-n", "4", "-2"}, {"doc-back.pdf", "doc-front.pdf"}},
        {{"--impose", "doc.pdf", "-n", "4", "-2"}, {"doc-sheets-back.pdf", "doc-sheets-front.pdf"}},
    };
    for (const Output& o : outputs) {
        RunSettings settings;
        settings.closeStdout = o.closeStdout;
        settings.stdoutFile = o.stdoutFile;
        settings.stdoutReaderGone = o.readerGone;
        for (const Job& job : jobs) {
            SCOPED_TRACE(std::string(o.name) + ", " + job.args[0]);
            const TempDir dir;
            makePdf(dir.path() / "doc.pdf", 4);
            // The settings of the output are kept for both jobs, and the folder alone is changed
            // for each.
            settings.workingDir = dir.path();

            const RunResult r = runProgram(job.args, settings);
            EXPECT_EQ(r.status, 0);
            EXPECT_EQ(r.err,
                      "listoran-layout: документы записаны, но список их путей не удалось "
                      "вывести\n");
            std::vector<std::string> expected = job.written;
            expected.push_back("doc.pdf");
            EXPECT_EQ(names(dir.path()), expected);
        }
        SCOPED_TRACE(o.name);
        // The folder of the last job is deleted at the end of its loop round, so the settings
        // would name a folder that is gone. A layout job works from its arguments and needs no
        // file.
        settings.workingDir.clear();
        const RunResult layout = runProgram({"-n", "4", "-2", "1", "16"}, settings);
        EXPECT_EQ(layout.status, 1);
        EXPECT_EQ(layout.err, "listoran-layout: не удалось вывести результат\n");
    }
}

// Output names as long as a folder entry may be (255 bytes), from an input name that leaves
// room for "-front.pdf" and no more: nothing the program adds for itself makes them too long.
TEST(PdfJob, WritesOutputNamesOfTheLongestLength) {
    // The limit counts bytes, not letters. The Cyrillic letter takes 2 bytes in UTF-8, so 122 of
    // them and a "b" make 2 * 122 + 1 = 245, the same as 245 times 'a'; with the 10 bytes of
    // "-front.pdf" that is 255.
    std::string cyrillic;
    for (int k = 0; k < 122; ++k) cyrillic += "я";
    const std::string stems[] = {std::string(245, 'a'), cyrillic + "b"};
    for (const std::string& stem : stems) {
        for (bool force : {false, true}) {
            // Two bytes are either "aa" or one whole Cyrillic letter, so the trace does not cut a
            // letter in half.
            SCOPED_TRACE(stem.substr(0, 2) + (force ? ", replacing" : ""));
            ASSERT_EQ((stem + "-front.pdf").size(), 255u);
            const TempDir dir;
            makePdf(dir.path() / (stem + ".pdf"), 4);
            std::vector<std::string> args{"--pdf", stem + ".pdf", "-n", "4", "-2"};
            if (force) {
                writeText(dir.path() / (stem + "-front.pdf"), "old");
                args.push_back("--force");
            }
            const RunResult r = runIn(dir.path(), args);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, stem + "-front.pdf\n" + stem + "-back.pdf\n");
            EXPECT_EQ(sourcePages(dir.path() / (stem + "-front.pdf")), (std::vector<int>{4, 1}));
            EXPECT_EQ(sourcePages(dir.path() / (stem + "-back.pdf")), (std::vector<int>{2, 3}));
            // The input and the two outputs, and no helper file left behind.
            EXPECT_EQ(names(dir.path()).size(), 3u);
        }
    }
}

// The names of the program's open files in dir, as /proc shows them; one without a name shows
// as "<dir>/#<number> (deleted)".
std::vector<std::string> openFilesIn(int pid, const fs::path& dir) {
    // If the process has ended, its /proc folder cannot be opened; the error code takes that up
    // and the result is empty.
    std::vector<std::string> open;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        std::error_code linkError;
        const std::string target = fs::read_symlink(fd.path(), linkError).string();
        // A descriptor may be closed between being listed and being read, and is then skipped.
        // rfind with position 0 tests for a prefix, and the slash added to the folder keeps
        // "/tmp/a" from matching "/tmp/ab/file".
        if (!linkError && target.rfind(dir.string() + "/", 0) == 0) open.push_back(target);
    }
    return open;
}

// Ctrl+C or a termination while a document is written leaves the folder as it was: no
// temporary file, and an old file to be replaced intact.
TEST(PdfJob, LeavesTheFolderAsItWasWhenInterrupted) {
    // Made once and copied into the folder of each of the four runs: two signals, each with and
    // without an old file to replace.
    const TempDir source;
    // Tens of megabytes, to be written long enough to be caught at it.
    makePdf(source.path() / "doc.pdf", 200, Protection::None, 100000);
    for (int signal : {SIGINT, SIGTERM}) {
        for (bool force : {false, true}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + (force ? ", replacing" : ""));
            const TempDir tempDir;
            // /proc shows paths with links resolved. If the temporary folder were reached through
            // a link, its unresolved path would not be a prefix of the names found there.
            const fs::path dir = fs::canonical(tempDir.path());
            fs::copy_file(source.path() / "doc.pdf", dir / "doc.pdf");
            if (force) writeText(dir / "doc-front.pdf", "old");
            const std::vector<std::string> before = names(dir);
            // The program has its input open in the same folder too, so that name must not be
            // taken for an output.
            const std::string input = (dir / "doc.pdf").string();

            std::vector<std::string> args{"--pdf", "doc.pdf", "-2"};
            if (force) args.push_back("--force");
            RunningProgram program(args, in(dir));
            // Polls the open files until one in the folder is not the input. A file without a name
            // counts as well, since /proc still gives it a path in the folder. The deadline ends
            // the wait if no output is ever opened.
            bool writing = false;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!writing && std::chrono::steady_clock::now() < deadline) {
                for (const std::string& name : openFilesIn(program.pid(), dir)) {
                    writing = writing || name != input;
                }
                if (!writing) std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            // A signal sent before writing began would leave the folder unchanged in any case and
            // prove nothing, so the test stops here instead.
            ASSERT_TRUE(writing) << "the program was never seen writing a document";
            ::kill(program.pid(), signal);
            const RunResult r = program.wait();
            // The usual shell convention: 128 + 2 = 130 for SIGINT and 128 + 15 = 143 for SIGTERM.
            // A program that finished its work before the signal would return 0 and fail here.
            EXPECT_EQ(r.status, 128 + signal) << r.err;
            // Compares names only, which shows that no temporary or new file is left, and reads
            // the old file separately below.
            EXPECT_EQ(names(dir), before);
            if (force) {
                EXPECT_EQ(readText(dir / "doc-front.pdf"), "old");
            }
        }
    }
}

// Names are printed with their control characters masked, in the list of documents and in
// messages: a line break or a C1 control in a name cannot break a line or reach the terminal.
TEST(PdfJob, MasksControlCharactersInTheNamesItPrints) {
    struct Case {
        const char* name;
        std::string input;
        bool exists;
        const char* out;
        const char* err;
        int status;
    };
    // One "?" stands for one control character, not for one byte: NEL is two bytes in UTF-8 and
    // prints as a single mark, as the lone byte 0x9b does. Of the escape sequence the ESC alone is
    // masked and "[31m" stays as plain text. The literal is split after \x9b because a hex escape
    // would otherwise take in the digits that follow.
    const Case cases[] = {
        {"a line break", "a\nb.pdf", true, "a?b-front.pdf\n", "", 0},
        {"a carriage return", "a\rb.pdf", true, "a?b-front.pdf\n", "", 0},
        {"NEL, a C1 control", "c\u0085d.pdf", true, "c?d-front.pdf\n", "", 0},
        {"CSI as a raw byte",
         "e\x9b"
         "31mf.pdf",
         true, "e?31mf-front.pdf\n", "", 0},
        {"an escape sequence", "g\x1b[31mh.pdf", true, "g?[31mh-front.pdf\n", "", 0},
        {"Cyrillic stays", "книга.pdf", true, "книга-front.pdf\n", "", 0},
        {"a missing file", "x\ny\u009b.pdf", false, "", "listoran-layout: нет файла «x?y?.pdf»\n",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dir;
        // For the missing file nothing is made, so its name appears in the error message and not
        // in the list of documents.
        if (c.exists) makePdf(dir.path() / c.input, 2);
        const RunResult r = runIn(dir.path(), {"--pdf", c.input});
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        if (c.exists) {
            // Takes off the 4 characters of ".pdf". The output is opened under the unmasked name,
            // which shows that masking affects what is printed and not the name on disk.
            const std::string stem = c.input.substr(0, c.input.size() - 4);
            EXPECT_EQ(sourcePages(dir.path() / (stem + "-front.pdf")), (std::vector<int>{1, 2}));
        }
    }
}

// What the user may not open is reported as not permitted, not as missing. Run as an ordinary
// user: the superuser passes every permission check.
TEST(PdfJob, ReportsWhatItMayNotOpenAsNotPermitted) {
    // Changing to another user needs the superuser, while the checks need a user without
    // privileges. So the test runs as the first and starts the program as the second.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "runs the program as the user nobody, which only the superuser can do";
    }
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "needs setpriv to change the user";
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* err;
        int status;
    };
    const Case cases[] = {
        {"an input in a folder that may not be searched",
         {"--pdf", "locked/doc.pdf"},
         "listoran-layout: не удалось открыть «locked/doc.pdf»: нет прав доступа\n",
         2},
        {"an input that may not be read",
         {"--pdf", "secret.pdf"},
         "listoran-layout: не удалось открыть «secret.pdf»: нет прав доступа\n",
         2},
        {"an output folder in a folder that may not be searched",
         {"--pdf", "doc.pdf", "--out-dir", "locked/out"},
         "listoran-layout: не удалось открыть папку «locked/out»: нет прав доступа\n",
         2},
        {"an output folder that may not be written",
         {"--pdf", "doc.pdf", "--out-dir", "readonly"},
         "listoran-layout: не удалось записать «readonly/doc-front.pdf»: нет прав доступа\n",
         1},
    };
    // One folder serves all the cases, as each of them has to leave it unchanged.
    const TempDir dir;
    // The other user has to be able to enter the folder; otherwise each case would fail at this
    // folder and not at the entry it is about.
    fs::permissions(dir.path(), fs::perms(0755));
    makePdf(dir.path() / "doc.pdf", 4);
    fs::create_directories(dir.path() / "locked" / "out");
    fs::copy_file(dir.path() / "doc.pdf", dir.path() / "locked" / "doc.pdf");
    fs::copy_file(dir.path() / "doc.pdf", dir.path() / "secret.pdf");
    fs::create_directory(dir.path() / "readonly");
    // The modes are set outright, so they do not depend on the umask or on what the copies took
    // over. For a user who is neither owner nor in the group, 0644 allows reading, 0600 nothing,
    // and 0755 on a folder entering and listing but not creating files.
    fs::permissions(dir.path() / "doc.pdf", fs::perms(0644));
    fs::permissions(dir.path() / "secret.pdf", fs::perms(0600));
    fs::permissions(dir.path() / "readonly", fs::perms(0755));
    // Its entries may be listed, not reached.
    fs::permissions(dir.path() / "locked", fs::perms(0744));
    // The snapshots are taken by the test as the superuser, who can read the locked entries too.
    const auto before = snapshot(dir.path());

    RunSettings asNobody = in(dir.path());
    // setpriv changes the user and group and then runs the program in its place. The supplementary
    // groups are cleared because one kept from the superuser could grant access that the cases
    // expect to be denied.
    asNobody.launcher = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = runProgram(c.args, asNobody);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(snapshot(dir.path()), before);
    }
}

// Memory that runs short is said as that, with a status of its own, not as a damaged file or a
// document without pages, whichever way the document is written; nothing is written. A build
// with AddressSanitizer ends the program itself when an allocation fails, so the limit is tried
// on other builds only.
TEST(PdfJob, SaysThatMemoryRanShortNotThatTheFileIsDamaged) {
#if defined(__SANITIZE_ADDRESS__)
    // The skip returns from the test, so in such a build nothing below it is run.
    GTEST_SKIP() << "AddressSanitizer ends the program on a failed allocation";
#endif
    const TempDir dir;
    makeMemoryHeavyPdf(dir.path() / "heavy.pdf", 1'000'000);
    const std::vector<std::string> jobs[] = {{"--pdf", "heavy.pdf"},
                                             {"--impose", "heavy.pdf", "-n", "4", "-2"}};
    for (const std::vector<std::string>& args : jobs) {
        SCOPED_TRACE(args.front());
        RunSettings limited;
        limited.workingDir = dir.path();
        // 100 shifted left by 20 bits is 100 * 1048576 = 104857600. The document has to need more
        // than this to be read.
        limited.memoryLimit = 100L << 20;
        const RunResult r = runProgram(args, limited);
        // 5 is kept apart from the 1 of a failed write, the 2 of a refused input and the 3 of a
        // layout that loses pages.
        EXPECT_EQ(r.status, 5);
        EXPECT_EQ(r.err, "listoran-layout: не хватило памяти, чтобы прочитать «heavy.pdf»\n");
        // Counts the entries of the folder; the one allowed is heavy.pdf. This also keeps the
        // second job independent of the first, since both use this folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
    // With the memory it needs, the same document is written: it is sound.
    RunSettings unlimited;
    unlimited.workingDir = dir.path();
    // Comes last because it does write a document, which would break the count of one entry above.
    EXPECT_EQ(runProgram(jobs[0], unlimited).status, 0);
}

}  // namespace
}  // namespace listoran::cli::test
