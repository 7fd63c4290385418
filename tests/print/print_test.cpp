// SPDX-License-Identifier: GPL-3.0-or-later
// Printing through CUPS against the private print server of tests/support/print_server.sh:
// documents reach the queue whole and in order, with the options that keep the sheets as they are,
// and every refusal, failure and cancel leaves no job behind.

#include <cups/cups.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <numeric>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "sheets/cups_printing.h"
#include "sheets/sheet_error.h"
#include "tests/support/held_print_server.h"
#include "tests/support/numbered_pdf.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/print_queue.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace listoran::test {

std::ostream& operator<<(std::ostream& out, const TextPage& page) {
    out << page.width << 'x' << page.height << ':';
    for (const PlacedWord& word : page.words) {
        out << ' ' << word.text << '@' << word.xMin << ',' << word.yMin << '-' << word.xMax << ','
            << word.yMax;
    }
    return out;
}

}  // namespace listoran::test

namespace listoran::sheets {

using namespace listoran::test;

void PrintTo(const Printer& printer, std::ostream* out) {
    *out << printer.name << (printer.isDefault ? " (default)" : "");
}

void PrintTo(Failure failure, std::ostream* out) {
    *out << "failure " << static_cast<int>(failure);
}

namespace test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::Not;
using testing::UnorderedElementsAre;

constexpr const char* kServerNeeded =
    "needs the private print server: run through tests/support/with_print_server.sh";

std::vector<int> oneTo(int n) {
    std::vector<int> pages(n);
    std::iota(pages.begin(), pages.end(), 1);
    return pages;
}

// A job of any pages, printed as the queue prints them.
PrintJob titled(const std::string& title) {
    PrintJob job;
    job.title = title;
    return job;
}

// A document made by makePdf: its file and its bytes.
struct Document {
    fs::path file;
    std::string bytes;
};

Document makeDocument(const fs::path& folder, const std::string& name, int pages,
                      int evenPagePadding = 0) {
    Document document{folder / name, {}};
    makePdf(document.file, pages, Protection::None, evenPagePadding);
    document.bytes = readFile(document.file);
    return document;
}

// The two ways a document is handed over: as bytes in memory and as an open file.
struct Sender {
    const char* name;
    std::function<std::optional<int>(const std::string& printer, const std::string& title,
                                     const Document& document, const Progress& progress)>
        send;
};

const Sender kSenders[] = {
    {"bytes",
     [](const std::string& printer, const std::string& title, const Document& document,
        const Progress& progress) {
         return printPdf(printer, titled(title), std::span(document.bytes), progress);
     }},
    {"file descriptor",
     [](const std::string& printer, const std::string& title, const Document& document,
        const Progress& progress) {
         const int fd = ::open(document.file.c_str(), O_RDONLY | O_CLOEXEC);
         EXPECT_GE(fd, 0) << document.file;
         std::optional<int> job;
         try {
             job = printPdf(printer, titled(title), fd, progress);
         } catch (...) {
             ::close(fd);
             throw;
         }
         ::close(fd);
         return job;
     }},
};

// Runs `call`, which must raise SheetError; its failure and message, or a test failure.
template <typename Call>
std::pair<Failure, std::string> printError(Call call) {
    try {
        call();
    } catch (const SheetError& error) {
        return {error.failure(), error.what()};
    }
    ADD_FAILURE() << "no SheetError raised";
    return {Failure::SendFailed, ""};
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* current = std::getenv(name)) m_saved = current;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (m_saved) {
            ::setenv(m_name, m_saved->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_saved;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class PrintThroughCups : public testing::Test {
protected:
    void SetUp() override {
        const auto queues = serverQueues();
        if (!queues) GTEST_SKIP() << kServerNeeded;
        if (std::find(queues->begin(), queues->end(), "test") == queues->end()) {
            GTEST_SKIP() << "the print server has no test queue";
        }
        ASSERT_TRUE(waitUntilNoActiveJobs()) << "an earlier test left an unfinished job";
    }

    TempDir m_scratch;
};

TEST_F(PrintThroughCups, ListsTheServersPrintersWithItsDefault) {
    std::vector<std::pair<std::string, bool>> listed;
    for (const Printer& printer : listPrinters())
        listed.emplace_back(printer.name, printer.isDefault);
    EXPECT_THAT(listed, UnorderedElementsAre(std::pair{"test", true}, std::pair{"stopped", false},
                                             std::pair{"rejecting", false}, std::pair{"pdf", false},
                                             std::pair{"duplex", false}, std::pair{"label", false},
                                             std::pair{"roll", false}));
}

// Each queue carries the server's printer-uuid, which stays with the printer when its queue is
// renamed: a printer's remembered settings are kept under it.
TEST_F(PrintThroughCups, EachPrinterHasItsOwnUuid) {
    std::set<std::string> uuids;
    for (const Printer& printer : listPrinters()) {
        SCOPED_TRACE(printer.name);
        EXPECT_THAT(printer.uuid, testing::StartsWith("urn:uuid:"));
        EXPECT_GT(printer.uuid.size(), std::string_view("urn:uuid:").size());
        uuids.insert(printer.uuid);
    }
    EXPECT_EQ(uuids.size(), listPrinters().size()) << "two printers share a uuid";
}

// A printer with a PPD lists its papers and its default one; one that is not there is said to be
// missing.
TEST_F(PrintThroughCups, ListsAPrintersPapersWithItsDefault) {
    const PrinterPapers papers = printerPapers("pdf");
    std::vector<std::pair<int, int>> sizes;
    for (const PrinterPaper& paper : papers.papers) {
        sizes.emplace_back(std::lround(paper.size.width), std::lround(paper.size.height));
    }
    EXPECT_THAT(sizes, UnorderedElementsAre(std::pair(612, 792), std::pair(595, 842),
                                            std::pair(842, 1191)));

    const auto [failure, message] = printError([] { printerPapers("missing"); });
    EXPECT_EQ(failure, Failure::UnknownPrinter);
    EXPECT_THAT(message, HasSubstr("принтер «missing» не найден"));
}

// A printer's default paper is its own, a custom size too: one that its PPD makes up, which the
// server calls "unknown", and one that the server names as IPP does. A queue that names none
// has none.
TEST_F(PrintThroughCups, APrintersDefaultPaperIsItsOwnCustomSizesIncluded) {
    const std::pair<const char*, std::optional<PaperSize>> cases[] = {
        {"pdf", kPaperLetter},
        {"duplex", kPaperA4},
        {"label", PaperSize{100 * kPointsPerMm, 150 * kPointsPerMm}},
        {"roll", PaperSize{80 * kPointsPerMm, 120 * kPointsPerMm}},
        {"test", std::nullopt},
    };
    for (const auto& [printer, expected] : cases) {
        SCOPED_TRACE(printer);
        const std::optional<PaperSize> paper = printerPapers(printer).defaultPaper;
        ASSERT_EQ(paper.has_value(), expected.has_value());
        if (paper) {
            EXPECT_TRUE(samePaper(*paper, *expected)) << paper->width << " × " << paper->height;
        }
    }
}

// What a printer says of its sheets' two sides and of the edges of each paper it cannot print
// on: the widest of the four, whichever edge it is.
TEST_F(PrintThroughCups, APrintersPapersSayTheirWidestUnprintableEdgeAndWhetherItPrintsBothSides) {
    struct Case {
        const char* printer;
        bool twoSided;
        std::vector<std::pair<PaperSize, double>> margins;  // in points
    };
    const std::vector<Case> cases{
        // Edges of 4, 5, 3 and 2 mm on A4; 1/6, 1/4, 1/12 and 1/8 inch on Letter.
        {"duplex", true, {{kPaperA4, 5 * kPointsPerMm}, {kPaperLetter, 18}}},
        {"pdf", true, {{kPaperA4, 18}, {kPaperLetter, 18}}},
        // A queue that passes jobs on unread knows no duplexer and no edges.
        {"test", false, {}},
    };
    // Whether a printer says which sides it prints at all: a driver's printer does, one side
    // or both; a queue without one does not.
    for (const auto& [printer, reported] :
         {std::pair{"duplex", true}, {"label", true}, {"roll", false}, {"test", false}}) {
        SCOPED_TRACE(printer);
        const PrinterPapers papers = printerPapers(printer);
        EXPECT_EQ(papers.sidesReported, reported);
        if (reported) {
            EXPECT_EQ(papers.twoSided, std::string_view(printer) == "duplex");
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        const PrinterPapers papers = printerPapers(c.printer);
        EXPECT_EQ(papers.twoSided, c.twoSided);
        for (const auto& [size, margin] : c.margins) {
            const auto paper =
                std::find_if(papers.papers.begin(), papers.papers.end(),
                             [&](const PrinterPaper& p) { return samePaper(p.size, size); });
            ASSERT_NE(paper, papers.papers.end()) << size.width << " × " << size.height;
            EXPECT_NEAR(paper->unprintableMargin, margin, 0.05) << paper->name;
        }
        if (c.margins.empty()) {
            for (const PrinterPaper& paper : papers.papers) {
                EXPECT_EQ(paper.unprintableMargin, 0) << paper.name;
            }
        }
    }
}

TEST_F(PrintThroughCups, DocumentsArriveWholeAndInTheOrderSent) {
    // The second document is several pieces long, so that its sending shows progress.
    const Document small = makeDocument(m_scratch.path(), "small.pdf", 3);
    const Document large = makeDocument(m_scratch.path(), "large.pdf", 4, 100'000);
    ASSERT_GT(large.bytes.size(), 3 * 64 * 1024u);

    for (const Sender& sender : kSenders) {
        SCOPED_TRACE(sender.name);
        std::vector<std::pair<std::int64_t, std::int64_t>> reports;
        const Progress record = [&reports](std::int64_t sent, std::int64_t total) {
            reports.emplace_back(sent, total);
            return true;
        };
        const std::optional<int> first = sender.send("test", "Брошюра — лицевые", small, {});
        const std::optional<int> second = sender.send("test", "Брошюра — оборотные", large, record);
        ASSERT_TRUE(first && second);

        const auto firstFile = waitForArrival(*first);
        const auto secondFile = waitForArrival(*second);
        ASSERT_TRUE(firstFile && secondFile) << "the jobs did not come out of the queue";
        const std::vector<int> order = arrivals();
        ASSERT_GE(order.size(), 2u);
        EXPECT_EQ(order[order.size() - 2], *first);
        EXPECT_EQ(order.back(), *second);
        EXPECT_TRUE(readFile(*firstFile) == small.bytes);
        EXPECT_TRUE(readFile(*secondFile) == large.bytes);
        EXPECT_EQ(sourcePages(*firstFile), oneTo(3));
        EXPECT_EQ(sourcePages(*secondFile), oneTo(4));

        ASSERT_GT(reports.size(), 1u);
        EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
        const auto size = static_cast<std::int64_t>(large.bytes.size());
        EXPECT_EQ(reports.back(), std::make_pair(size, size));

        const auto arguments = jobArguments(*second);
        EXPECT_EQ(arguments.at("title"), "Брошюра — оборотные");
        EXPECT_EQ(arguments.at("copies"), "1");
        EXPECT_THAT(arguments.at("options"),
                    AllOf(HasSubstr("sides=one-sided"), HasSubstr("number-up=1"),
                          Not(HasSubstr("page-ranges"))));
    }
}

TEST_F(PrintThroughCups, RefusalsNameThePrinterAndCreateNoJob) {
    struct Case {
        const char* printer;
        Failure failure;
        const char* message;
    };
    const Case cases[] = {
        {"missing", Failure::UnknownPrinter, "принтер «missing» не найден"},
        {"", Failure::UnknownPrinter, "принтер не указан"},
        {"stopped", Failure::PrinterRefuses, "принтер «stopped» остановлен"},
        {"rejecting", Failure::PrinterRefuses, "принтер «rejecting» не принимает задания"},
    };
    const Document document = makeDocument(m_scratch.path(), "document.pdf", 2);
    const std::size_t jobsBefore = allJobStates().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        const auto [failure, message] =
            printError([&] { printPdf(c.printer, titled("Брошюра"), std::span(document.bytes)); });
        EXPECT_EQ(failure, c.failure);
        EXPECT_THAT(message, HasSubstr(c.message));
    }
    EXPECT_EQ(allJobStates().size(), jobsBefore);
    EXPECT_THAT(activeJobs(), testing::IsEmpty());
}

// listoran-layout --impose --print: the sheets of one list go out as one job and no file is
// written; a printer that refuses ends the program with its own status.
TEST_F(PrintThroughCups, TheProgramSendsTheImposedSidesOfOneList) {
    const Document document = makeDocument(m_scratch.path(), "doc.pdf", 8);
    const std::string input = document.file.string();
    const RunResult r =
        runProgram({"--impose", input, "-2", "-n4", "--print", "test", "--side", "back"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(r.err, m, std::regex("задание ([0-9]+) отправлено на принтер «test»")))
        << r.err;
    const int id = std::stoi(m[1]);
    const auto arrived = waitForArrival(id);
    ASSERT_TRUE(arrived) << "the job did not come out of the queue";
    QPDF sheets;
    sheets.processFile(arrived->c_str());
    EXPECT_EQ(QPDFPageDocumentHelper(sheets).getAllPages().size(), 2u) << "the two backs";
    EXPECT_EQ(jobArguments(id).at("title"), "doc-sheets-back");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_scratch.path()), fs::directory_iterator()), 1);

    const RunResult refused =
        runProgram({"--impose", input, "-2", "-n4", "--print", "stopped", "--side", "front"});
    EXPECT_EQ(refused.status, 4);
    EXPECT_THAT(refused.err, testing::StartsWith("listoran-layout: принтер «stopped» остановлен"));
}

// --print --side back for a printer that takes the stack back as it gave it: the backs arrive
// first sheet first, the blank back of the last sheet without one last, turned and in sets
// when asked; the back list's order is the default.
TEST_F(PrintThroughCups, TheBacksArriveInTheOrderAsked) {
    const fs::path book = m_scratch.path() / "book.pdf";
    makeNumberedPdf(book, std::vector<PageShape>(6, {595, 842, 0}));
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> pages;  // each side's page numbers, left to right
        int rotation;                    // of every page number
    };
    const Case cases[] = {
        {{}, {"", "2 5"}, 0},
        {{"--backs-order", "reverse"}, {"", "2 5"}, 0},
        {{"--backs-order", "same"}, {"2 5", ""}, 0},
        {{"--backs-order", "same", "--turn-backs"}, {"5 2", ""}, 2},
        {{"--backs-order", "same", "--copies", "2"}, {"2 5", "", "2 5", ""}, 0},
        {{"--turn-backs", "--copies", "2"}, {"", "5 2", "", "5 2"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> args{"--impose", book.string(), "-2",     "-n4", "--no-pad",
                                      "--print",  "test",        "--side", "back"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = runProgram(args);
        ASSERT_EQ(r.status, 0) << r.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.err, m, std::regex("задание ([0-9]+) отправлено")))
            << r.err;
        const auto arrived = waitForArrival(std::stoi(m[1]));
        ASSERT_TRUE(arrived) << "the job did not come out of the queue";
        EXPECT_EQ(shownPages(*arrived), c.pages);
        for (const TextPage& side : readTextPages(*arrived)) {
            for (const PlacedWord& word : side.words) EXPECT_EQ(word.rotation, c.rotation);
        }
    }
}

// The private print server's scheduler stopped by SIGSTOP for the life of the object: to its
// clients, a server that hangs.
class StoppedScheduler {
public:
    explicit StoppedScheduler(pid_t pid) : m_pid(pid) { EXPECT_EQ(::kill(m_pid, SIGSTOP), 0); }
    ~StoppedScheduler() { ::kill(m_pid, SIGCONT); }
    StoppedScheduler(const StoppedScheduler&) = delete;
    StoppedScheduler& operator=(const StoppedScheduler&) = delete;

private:
    pid_t m_pid;
};

// listoran-layout --print with the scheduler stopped: whether it was asking for the printer's
// paper or sending, it gives up within its time with the print system's status and says why.
TEST_F(PrintThroughCups, AHungServerEndsTheProgramWithinItsTime) {
    const char* scheduler = std::getenv("LISTORAN_PRINT_SERVER_PID");
    if (scheduler == nullptr) GTEST_SKIP() << "the print server's process is not known";
    const Document document = makeDocument(m_scratch.path(), "doc.pdf", 4);
    const ScopedVariable patience("LISTORAN_CUPS_TIMEOUT", "2");
    const std::vector<std::string> cases[] = {
        {"--print", "test"},                   // asks for the printer's paper first
        {"--print", "test", "--paper", "a4"},  // goes straight to sending
    };
    const StoppedScheduler stopped(std::stoi(scheduler));
    for (const std::vector<std::string>& printing : cases) {
        SCOPED_TRACE(printing.size() == 2 ? "the printer's paper" : "a paper given");
        std::vector<std::string> args{"--impose", document.file.string(), "-2", "--side", "front"};
        args.insert(args.end(), printing.begin(), printing.end());
        const auto start = std::chrono::steady_clock::now();
        const RunResult r = runProgram(args);
        EXPECT_EQ(r.status, 4) << r.err;
        EXPECT_THAT(r.err, AllOf(testing::StartsWith("listoran-layout: служба печати CUPS"),
                                 HasSubstr("не ответила за 2 с")));
        EXPECT_LT(secondsSince(start), 4.5);
    }
}

// The options the queue's backend got for a job: each name with its value, a flag with none.
std::map<std::string, std::string> backendOptions(int id) {
    std::map<std::string, std::string> options;
    std::istringstream in(jobArguments(id).at("options"));
    for (std::string option; in >> option;) {
        const auto equals = option.find('=');
        options[option.substr(0, equals)] =
            equals == std::string::npos ? "" : option.substr(equals + 1);
    }
    return options;
}

// The sheets as a printer gets them from the filters: a landscape sheet may come turned by a
// quarter onto upright paper, as any landscape page does. Each page is turned back to the way
// the same page of `written` stands.
std::vector<TextPage> turnedLike(std::vector<TextPage> pages,
                                 const std::vector<TextPage>& written) {
    for (std::size_t k = 0; k < pages.size() && k < written.size(); ++k) {
        TextPage& page = pages[k];
        if ((page.width > page.height) == (written[k].width > written[k].height)) continue;
        for (PlacedWord& word : page.words) {
            word = {word.text, word.yMin, page.width - word.xMax, word.yMax,
                    page.width - word.xMin};
        }
        std::swap(page.width, page.height);
    }
    return pages;
}

// Whether two documents show the same sheets: the same paper, and each page's words the same
// at the same place and size, to a quarter of a point.
testing::AssertionResult sameSheets(const std::vector<TextPage>& seen,
                                    const std::vector<TextPage>& expected) {
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.25; };
    bool same = seen.size() == expected.size();
    for (std::size_t k = 0; same && k < seen.size(); ++k) {
        const TextPage& a = seen[k];
        const TextPage& b = expected[k];
        same =
            near(a.width, b.width) && near(a.height, b.height) && a.words.size() == b.words.size();
        for (std::size_t w = 0; same && w < a.words.size(); ++w) {
            const PlacedWord& x = a.words[w];
            const PlacedWord& y = b.words[w];
            same = x.text == y.text && near(x.xMin, y.xMin) && near(x.yMin, y.yMin) &&
                   near(x.xMax, y.xMax) && near(x.yMax, y.yMax);
        }
    }
    if (same) return testing::AssertionSuccess();
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "the pages\n";
    for (const TextPage& page : seen) failure << "  " << page << '\n';
    failure << "are not the sheets\n";
    for (const TextPage& page : expected) failure << "  " << page << '\n';
    return failure;
}

std::vector<TextPage> repeated(const std::vector<TextPage>& pages, int times) {
    std::vector<TextPage> all;
    for (int k = 0; k < times; ++k) all.insert(all.end(), pages.begin(), pages.end());
    return all;
}

// The printing of a 16-page booklet, 4 pages per sheet, through the queue with a printer's PPD
// whose defaults would spoil the sheets (tests/support/print_server.sh): what arrives at its
// backend after the filters must be the sheets as listoran-layout writes them.
class PrintedSheets : public PrintThroughCups {
protected:
    void SetUp() override {
        PrintThroughCups::SetUp();
        if (IsSkipped()) return;
        const auto queues = serverQueues();
        if (std::find(queues->begin(), queues->end(), "pdf") == queues->end()) {
            GTEST_SKIP() << "the print server has no PDF printer";
        }
        m_book = m_scratch.path() / "book.pdf";
        makeNumberedPdf(m_book, std::vector<PageShape>(16, {595, 842, 0}));
    }

    // The pages of the document that --impose writes with these arguments.
    std::vector<TextPage> written(const std::string& file, std::vector<std::string> args) {
        const fs::path folder = m_scratch.path() / ("written-" + std::to_string(++m_writes));
        fs::create_directory(folder);
        // Printed, the sheets keep clear of the printer's widest unprintable edge, 1/4 inch.
        args.insert(args.begin(), {"--impose", m_book.string(), "--out-dir", folder.string(),
                                   "--margin", "18pt"});
        const RunResult r = runProgram(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return readTextPages(folder / file);
    }

    // Prints with these arguments; the job's id once its document has come out of the queue,
    // or 0 (a failure is recorded).
    int printed(std::vector<std::string> args) {
        args.insert(args.begin(), {"--impose", m_book.string()});
        const RunResult r = runProgram(args);
        EXPECT_EQ(r.status, 0) << r.err;
        std::smatch m;
        if (!std::regex_search(r.err, m, std::regex("задание ([0-9]+) отправлено на принтер"))) {
            ADD_FAILURE() << "no job sent: " << r.err;
            return 0;
        }
        const int id = std::stoi(m[1]);
        if (!waitForArrival(id)) {
            ADD_FAILURE() << "the job did not come out of the queue";
            return 0;
        }
        return id;
    }

    // What came out of the queue, turned like the pages it is to be.
    std::vector<TextPage> arrived(int id, const std::vector<TextPage>& expected) {
        return turnedLike(readTextPages(*jobsFolder() / (std::to_string(id) + ".pdf")), expected);
    }

    fs::path m_book;
    int m_writes = 0;
};

// Fronts, backs and the duplex document each arrive as their sheets: every one of them, in
// order, unscaled, on their own paper, one sheet side to a page, one copy; the duplex document
// two-sided. The queue's defaults (Letter, two-sided, 2 up, odd pages, last first, fit to the
// page) reach none of them.
TEST_F(PrintedSheets, EachJobArrivesAsItsSheetsWhateverTheQueuesDefaults) {
    struct Case {
        const char* name;
        std::vector<std::string> args;       // the set's, written or printed
        std::vector<std::string> printArgs;  // the set's, printed only
        const char* file;
        const char* sides;
    };
    const Case cases[] = {
        {"fronts", {}, {"--side", "front"}, "book-sheets-front.pdf", "one-sided"},
        {"backs", {}, {"--side", "back"}, "book-sheets-back.pdf", "one-sided"},
        {"duplex", {"--duplex"}, {}, "book-sheets-duplex.pdf", "two-sided-short-edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args{"-2", "-n4", "--paper", "a4"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const std::vector<TextPage> sheets = written(c.file, args);
        ASSERT_FALSE(sheets.empty());

        args.insert(args.end(), {"--print", "pdf"});
        args.insert(args.end(), c.printArgs.begin(), c.printArgs.end());
        const int id = printed(args);
        ASSERT_NE(id, 0);
        EXPECT_TRUE(sameSheets(arrived(id, sheets), sheets));

        const auto arguments = jobArguments(id);
        EXPECT_EQ(arguments.at("title"), fs::path(c.file).stem().string());
        EXPECT_EQ(arguments.at("copies"), "1");
        const auto options = backendOptions(id);
        for (const auto& [name, value] : {std::pair{"media", "iso_a4_210x297mm"},
                                          {"sides", c.sides},
                                          {"number-up", "1"},
                                          {"print-scaling", "none"},
                                          {"page-set", "all"},
                                          {"outputorder", "normal"}}) {
            EXPECT_THAT(options, Contains(std::pair<const std::string, std::string>(name, value)))
                << jobArguments(id).at("options");
        }
        EXPECT_THAT(options, AllOf(Contains(testing::Key("nofit-to-page")),
                                   Not(Contains(testing::Key("fit-to-page"))),
                                   Not(Contains(testing::Key("page-ranges")))));
    }
}

// Without --paper the sheets are made for the paper the printer holds by default, a custom size
// too, and the job asks for that paper.
TEST_F(PrintedSheets, WithoutAPaperTheSheetsAreMadeForThePrintersDefault) {
    const std::vector<TextPage> letter =
        written("book-sheets-front.pdf", {"-2", "-n4", "--paper", "letter"});
    const int id = printed({"-2", "-n4", "--print", "pdf", "--side", "front"});
    ASSERT_NE(id, 0);
    EXPECT_TRUE(sameSheets(arrived(id, letter), letter));
    EXPECT_EQ(backendOptions(id).at("media"), "na_letter_8.5x11in");

    const std::pair<const char*, PaperSize> custom[] = {
        {"label", {100 * kPointsPerMm, 150 * kPointsPerMm}},
        {"roll", {80 * kPointsPerMm, 120 * kPointsPerMm}},
    };
    const auto isPaper = [](double width, double height, const PaperSize& paper) {
        return samePaper({width, height}, paper) || samePaper({height, width}, paper);
    };
    for (const auto& [printer, paper] : custom) {
        SCOPED_TRACE(printer);
        const int job = printed({"-2", "-n4", "--print", printer, "--side", "front"});
        ASSERT_NE(job, 0);
        const std::vector<TextPage> sheets =
            readTextPages(*jobsFolder() / (std::to_string(job) + ".pdf"));
        EXPECT_EQ(sheets.size(), 4u);
        for (const TextPage& sheet : sheets) {
            EXPECT_TRUE(isPaper(sheet.width, sheet.height, paper))
                << sheet.width << " × " << sheet.height;
        }
        const std::string media = backendOptions(job).at("media");
        const pwg_media_t* asked = pwgMediaForPWG(media.c_str());
        ASSERT_NE(asked, nullptr) << media;
        EXPECT_TRUE(isPaper(asked->width / 100.0 * kPointsPerMm,
                            asked->length / 100.0 * kPointsPerMm, paper))
            << media;
    }
}

// The duplex document turns over the edge its sheets turn on, and over the other one when the
// backs are turned.
TEST_F(PrintedSheets, TheDuplexDocumentIsPrintedOverTheEdgeItsSheetsTurnOn) {
    struct Case {
        const char* perSheet;
        bool turnBacks;
        const char* sides;
        const char* binding = "left";
    };
    const Case cases[] = {
        {"2", false, "two-sided-long-edge"},
        {"2", true, "two-sided-short-edge"},
        {"4", false, "two-sided-short-edge"},
        {"4", true, "two-sided-long-edge"},
        {"8", false, "two-sided-short-edge"},
        {"8", true, "two-sided-long-edge"},
        // A booklet bound at the top turns its one-page sheets over their top edge.
        {"2", false, "two-sided-short-edge", "top"},
        {"2", true, "two-sided-long-edge", "top"},
        {"4", false, "two-sided-short-edge", "top"},
        {"4", false, "two-sided-short-edge", "right"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.perSheet) +
                     (c.turnBacks ? " per sheet, turned, " : " per sheet, ") + c.binding);
        std::vector<std::string> args{"-2",      "-n",  c.perSheet,  "--duplex",
                                      "--print", "pdf", "--binding", c.binding};
        if (c.turnBacks) args.push_back("--turn-backs");
        const int id = printed(args);
        ASSERT_NE(id, 0);
        EXPECT_EQ(backendOptions(id).at("sides"), c.sides);
    }
}

// --duplex goes by what the printer reports, as the window's «На обеих сторонах» does: a printer
// that reports one side alone gets no job, and the way round it is said; a queue that passes
// jobs on unread reports nothing of its sides, and gets the job with a warning; a printer with a
// duplexer gets it without a word.
TEST_F(PrintedSheets, ADuplexJobGoesByTheSidesThePrinterReports) {
    const std::string oneSided =
        "listoran-layout: принтер «label» не печатает на обеих сторонах листа (дуплекс): уберите "
        "--duplex и напечатайте лицевые стороны с --side front, а оборотные вторым заданием с "
        "--side back\n";
    const std::string warning = "не сообщает, печатает ли он на обеих сторонах листа";
    const struct {
        const char* printer;
        int status;
        bool warned;
    } cases[] = {
        {"duplex", 0, false},
        {"label", 2, false},
        {"roll", 0, true},
        {"test", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printer);
        const size_t jobsBefore = allJobStates().size();
        const RunResult r = runProgram(
            {"--impose", m_book.string(), "-2", "-n4", "--duplex", "--print", c.printer});
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status != 0) {
            EXPECT_EQ(r.err, oneSided);
            EXPECT_EQ(allJobStates().size(), jobsBefore) << "a job was sent";
            continue;
        }
        EXPECT_EQ(r.err.find(warning) != std::string::npos, c.warned) << r.err;
        if (c.warned) {
            EXPECT_THAT(r.err, HasSubstr(std::string("listoran-layout: принтер «") + c.printer +
                                         "» " + warning));
        }
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.err, m, std::regex("задание ([0-9]+) отправлено")))
            << r.err;
        ASSERT_TRUE(waitForArrival(std::stoi(m[1]))) << "the job did not come out of the queue";
        EXPECT_THAT(backendOptions(std::stoi(m[1])).at("sides"), testing::StartsWith("two-sided"));
    }
}

// --copies: one job of one copy, its document the sets one after another; the backs' sets come
// reversed over the whole stack, which for sets alike is each set's backs again.
TEST_F(PrintedSheets, CopiesArriveAsSetsInOneJob) {
    const std::vector<std::string> a4{"-2", "-n4", "--paper", "a4"};
    const std::vector<TextPage> fronts = written("book-sheets-front.pdf", a4);
    const std::vector<TextPage> backs = written("book-sheets-back.pdf", a4);
    std::vector<std::string> duplexArgs = a4;
    duplexArgs.push_back("--duplex");
    const std::vector<TextPage> duplex = written("book-sheets-duplex.pdf", duplexArgs);
    const std::pair<std::vector<std::string>, const std::vector<TextPage>*> cases[] = {
        {{"--side", "front"}, &fronts},
        {{"--side", "back"}, &backs},
        {{"--duplex"}, &duplex},
    };
    for (const auto& [side, expected] : cases) {
        SCOPED_TRACE(side.back());
        std::vector<std::string> args{"-2",      "-n4", "--paper",  "a4",
                                      "--print", "pdf", "--copies", "3"};
        args.insert(args.end(), side.begin(), side.end());
        const size_t jobsBefore = allJobStates().size();
        const int id = printed(args);
        ASSERT_NE(id, 0);
        EXPECT_EQ(allJobStates().size(), jobsBefore + 1);
        const std::vector<TextPage> sets = repeated(*expected, 3);
        EXPECT_TRUE(sameSheets(arrived(id, sets), sets));
        EXPECT_EQ(jobArguments(id).at("copies"), "1");
    }
}

TEST_F(PrintThroughCups, AJobNotSentWholeIsCancelled) {
    const Document large = makeDocument(m_scratch.path(), "large.pdf", 4, 100'000);
    const Document next = makeDocument(m_scratch.path(), "next.pdf", 1);
    struct Case {
        const char* name;
        std::function<void()> breakOff;
    };
    const Case cases[] = {
        {"cancelled after the first piece",
         [&] {
             const Progress cancel = [](std::int64_t, std::int64_t) { return false; };
             EXPECT_EQ(printPdf("test", titled("Брошюра"), std::span(large.bytes), cancel),
                       std::nullopt);
         }},
        {"the document cannot be read",
         [&] {
             // A folder opens but cannot be read: the job is created before reading fails.
             const int fd = ::open(m_scratch.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
             ASSERT_GE(fd, 0);
             const auto [failure, message] =
                 printError([&] { printPdf("test", titled("Брошюра"), fd); });
             ::close(fd);
             EXPECT_EQ(failure, Failure::SendFailed);
             EXPECT_THAT(message, HasSubstr("не удалось прочитать документ для печати: это папка"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = allJobStates();
        const int lastBefore = before.empty() ? 0 : before.rbegin()->first;
        c.breakOff();

        const auto after = allJobStates();
        ASSERT_FALSE(after.empty());
        const auto [broken, state] = *after.rbegin();
        EXPECT_GT(broken, lastBefore) << "no job was created";
        EXPECT_EQ(state, IPP_JSTATE_CANCELED);
        EXPECT_THAT(activeJobs(), testing::IsEmpty());

        // The queue goes on with the next job, and the broken one never comes out.
        const std::optional<int> following =
            printPdf("test", titled("Следующий"), std::span(next.bytes));
        ASSERT_TRUE(following);
        ASSERT_TRUE(waitForArrival(*following));
        EXPECT_THAT(arrivals(), Not(Contains(broken)));
    }
}

// A job that the administrator cancels on the server while it is sent fails neither its document
// nor its end: it is said to be cancelled there all the same, not sent.
TEST_F(PrintThroughCups, AJobCancelledOnTheServerAsItIsSentIsSaidToBe) {
    const Document large = makeDocument(m_scratch.path(), "large.pdf", 4, 200'000);
    for (const Sender& sender : kSenders) {
        SCOPED_TRACE(sender.name);
        bool cancelled = false;
        const Progress cancelAfterAPiece = [&](std::int64_t sent, std::int64_t) {
            if (sent > 0 && !cancelled) {
                cancelled = true;
                EXPECT_EQ(std::system("cancel -a test"), 0);
            }
            return true;
        };
        const auto [failure, message] =
            printError([&] { sender.send("test", "Брошюра", large, cancelAfterAPiece); });
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(failure, Failure::ServerCancelled);
        EXPECT_EQ(message, "задание отменено на сервере печати");
        EXPECT_THAT(activeJobs(), testing::IsEmpty());
    }
}

// listoran-layout --print, started against the stand-in server `held`.
std::unique_ptr<RunningProgram> printingThrough(const HeldPrintServer& held,
                                                const fs::path& document) {
    const ScopedVariable server("CUPS_SERVER", held.path().string());
    return std::make_unique<RunningProgram>(std::vector<std::string>{
        "--impose", document.string(), "--paper", "a4", "--print", "test"});
}

// Cancels what a failed test left in the queue, which would hold up the tests after it.
struct QueueCleared {
    ~QueueCleared() {
        if (!activeJobs().empty()) {
            EXPECT_EQ(std::system("cancel -a test"), 0);
        }
    }
};

// listoran-layout --print whose job the administrator cancels on the server halfway through
// its document: the print system's status, and why.
TEST_F(PrintThroughCups, TheProgramSaysThatTheServerCancelledItsJob) {
    const QueueCleared cleared;
    const Document document = makeDocument(m_scratch.path(), "doc.pdf", 4, 200'000);
    HeldPrintServer held(m_scratch.path(), std::getenv("CUPS_SERVER"));
    const auto program = printingThrough(held, document.file);
    ASSERT_TRUE(held.waitUntilHeld()) << "no document was sent";
    EXPECT_EQ(std::system("cancel -a test"), 0);
    held.release();
    const RunResult r = program->wait();
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_EQ(r.err, "listoran-layout: задание отменено на сервере печати\n");
    EXPECT_THAT(activeJobs(), testing::IsEmpty());
}

// A server that takes the document and then keeps the program waiting for its answer has not
// been seen to take the job: the program gives up within its time, as it does with a server
// that hangs.
TEST_F(PrintThroughCups, AServerSilentAfterTheDocumentHasNotTakenTheJob) {
    const QueueCleared cleared;
    const Document document = makeDocument(m_scratch.path(), "doc.pdf", 4, 200'000);
    const ScopedVariable patience("LISTORAN_CUPS_TIMEOUT", "1");
    HeldPrintServer held(m_scratch.path(), std::getenv("CUPS_SERVER"));
    const RunResult r = printingThrough(held, document.file)->wait();
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_THAT(r.err, HasSubstr("не ответила за 1 с")) << r.err;
}

// A signal that ends listoran-layout while its job is sent cancels the job first: the queue keeps
// no half-sent job waiting for the rest of it, and the program ends by the signal all the same.
// (SIGINT and SIGQUIT reach no program that a script started in the background, as here.)
TEST_F(PrintThroughCups, ASignalWhileAJobIsSentCancelsIt) {
    const QueueCleared cleared;
    const Document document = makeDocument(m_scratch.path(), "doc.pdf", 4, 200'000);
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const TempDir folder;
        HeldPrintServer held(folder.path(), std::getenv("CUPS_SERVER"));
        const auto before = allJobStates();
        const int lastBefore = before.empty() ? 0 : before.rbegin()->first;
        const auto program = printingThrough(held, document.file);
        ASSERT_TRUE(held.waitUntilHeld()) << "no document was sent";
        ASSERT_EQ(::kill(program->pid(), signal), 0);
        const RunResult r = program->wait();
        EXPECT_EQ(r.status, 128 + signal) << r.err;
        EXPECT_THAT(activeJobs(), testing::IsEmpty());
        const auto after = allJobStates();
        ASSERT_FALSE(after.empty());
        const auto [job, state] = *after.rbegin();
        EXPECT_GT(job, lastBefore) << "no job was created";
        EXPECT_EQ(state, IPP_JSTATE_CANCELED);
    }
}

// Points libcups at another server for the life of the object.
class ServerOverride {
public:
    explicit ServerOverride(const std::string& server) {
        if (const char* current = std::getenv("CUPS_SERVER")) m_saved = current;
        ::setenv("CUPS_SERVER", server.c_str(), 1);
        cupsSetServer(nullptr);  // libcups reads the variable again
    }
    ~ServerOverride() {
        if (m_saved) {
            ::setenv("CUPS_SERVER", m_saved->c_str(), 1);
        } else {
            ::unsetenv("CUPS_SERVER");
        }
        cupsSetServer(nullptr);
    }
    ServerOverride(const ServerOverride&) = delete;
    ServerOverride& operator=(const ServerOverride&) = delete;

private:
    std::optional<std::string> m_saved;
};

// A socket file that no server listens on, as a scheduler that died leaves behind.
void makeDeadSocket(const fs::path& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.native().size(), sizeof(address.sun_path));
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
}

TEST(PrintWithoutServer, EveryCallSaysCupsIsNotRunning) {
    if (!serverQueues()) GTEST_SKIP() << kServerNeeded;
    TempDir scratch;
    const fs::path missing = scratch.path() / "missing.sock";
    const fs::path dead = scratch.path() / "dead.sock";
    makeDeadSocket(dead);
    const std::string document = "%PDF-1.4\n";
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"list", [] { listPrinters(); }},
        {"print", [&] { printPdf("test", titled("Брошюра"), std::span(document)); }},
    };
    for (const fs::path& server : {missing, dead}) {
        ServerOverride override(server);
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(server.filename().string() + ", " + name);
            const auto [failure, message] = printError(call);
            EXPECT_EQ(failure, Failure::PrintSystem);
            EXPECT_THAT(message, AllOf(HasSubstr("служба печати CUPS не запущена"),
                                       HasSubstr(server.string())));
        }
    }
}

// A socket on which a server listens and never answers, as a scheduler that is stopped or hung
// looks to its clients; closed, it breaks off every connection waiting on it, as a scheduler
// that dies does.
class SilentServer {
public:
    explicit SilentServer(const fs::path& path) : m_path(path) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_GE(m_fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        EXPECT_LT(path.native().size(), sizeof(address.sun_path));
        std::strcpy(address.sun_path, path.c_str());
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(m_fd, 16), 0);
    }
    ~SilentServer() { close(); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    void close() {
        if (m_fd >= 0) ::close(std::exchange(m_fd, -1));
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
    int m_fd = -1;
};

// The calls that talk to a server, each with the progress it is given.
const std::pair<const char*, std::function<void(const Progress&)>> kServerCalls[] = {
    {"list", [](const Progress& progress) { listPrinters(progress); }},
    {"papers", [](const Progress& progress) { printerPapers("test", progress); }},
    {"print",
     [](const Progress& progress) {
         const std::string document = "%PDF-1.4\n";
         if (!printPdf("test", titled("Брошюра"), std::span(document), progress)) {
             throw SheetError(Failure::Cancelled, "cancelled");
         }
     }},
};

// A server that does not answer keeps no call waiting longer than its time in all, and each
// says so; the caller's progress stops a call long before that.
TEST(PrintWithHungServer, EveryCallGivesUpWithinItsTimeOrWhenStopped) {
    TempDir scratch;
    SilentServer server(scratch.path() / "hung.sock");
    ServerOverride override(server.path());
    {
        const ScopedVariable patience("LISTORAN_CUPS_TIMEOUT", "1.5");
        for (const auto& [name, call] : kServerCalls) {
            SCOPED_TRACE(name);
            const auto start = std::chrono::steady_clock::now();
            const auto [failure, message] = printError([&] { call({}); });
            const double waited = secondsSince(start);
            EXPECT_EQ(failure, Failure::PrintSystem);
            EXPECT_THAT(message, AllOf(HasSubstr("служба печати CUPS"), HasSubstr("hung.sock"),
                                       HasSubstr("не ответила за 1,5 с")));
            EXPECT_GE(waited, 1.4);
            EXPECT_LT(waited, 3.0);
        }
    }
    // Stopped a quarter of a second in, by a caller that is asked while the call waits.
    for (const auto& [name, call] : kServerCalls) {
        SCOPED_TRACE(std::string(name) + ", stopped");
        const auto start = std::chrono::steady_clock::now();
        const Progress stop = [&](std::int64_t, std::int64_t) {
            return secondsSince(start) < 0.25;
        };
        const auto [failure, message] = printError([&] { call(stop); });
        EXPECT_EQ(failure, Failure::Cancelled) << message;
        EXPECT_LT(secondsSince(start), 2.5);
    }
}

// A server that dies in the middle of a call is said to have broken off, not to have no printer.
TEST(PrintWithHungServer, AServerThatGoesAwayMidCallIsSaidToHaveBrokenOff) {
    TempDir scratch;
    for (const auto& [name, call] : kServerCalls) {
        SCOPED_TRACE(name);
        SilentServer server(scratch.path() / (std::string(name) + ".sock"));
        ServerOverride override(server.path());
        const auto start = std::chrono::steady_clock::now();
        const Progress dieLater = [&](std::int64_t, std::int64_t) {
            if (secondsSince(start) > 0.3) server.close();
            return true;
        };
        const auto [failure, message] = printError([&] { call(dieLater); });
        EXPECT_EQ(failure, Failure::PrintSystem);
        EXPECT_THAT(message, HasSubstr("прервала связь")) << message;
        EXPECT_LT(secondsSince(start), 5.0);
    }
}

TEST(PrintWithoutPrinters, EveryCallSaysThereIsNoPrinter) {
    const auto queues = serverQueues();
    if (!queues) GTEST_SKIP() << kServerNeeded;
    if (!queues->empty()) GTEST_SKIP() << "the print server has printers";
    const std::string document = "%PDF-1.4\n";
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"list", [] { listPrinters(); }},
        {"print", [&] { printPdf("test", titled("Брошюра"), std::span(document)); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        const auto [failure, message] = printError(call);
        EXPECT_EQ(failure, Failure::NoPrinters);
        EXPECT_THAT(message, HasSubstr("в системе нет ни одного принтера"));
    }
    EXPECT_THAT(allJobStates(), testing::IsEmpty());
}

}  // namespace
}  // namespace test
}  // namespace listoran::sheets
