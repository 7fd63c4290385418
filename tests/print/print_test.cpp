// SPDX-License-Identifier: GPL-3.0-or-later
// Printing through CUPS against the private print server of tests/support/print_server.sh:
// documents reach the queue whole and in order, with the options that keep the sheets as they are,
// and every refusal, failure and cancel leaves no job behind.

#include <cups/cups.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numeric>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <regex>
#include <utility>

#include "cups_printing.h"
#include "pdf_fixture.h"
#include "print_queue.h"
#include "program_runner.h"
#include "sheet_error.h"
#include "temp_dir.h"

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
         return printPdf(printer, title, std::span(document.bytes), progress);
     }},
    {"file descriptor",
     [](const std::string& printer, const std::string& title, const Document& document,
        const Progress& progress) {
         const int fd = ::open(document.file.c_str(), O_RDONLY | O_CLOEXEC);
         EXPECT_GE(fd, 0) << document.file;
         std::optional<int> job;
         try {
             job = printPdf(printer, title, fd, progress);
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
    EXPECT_THAT(listPrinters(),
                UnorderedElementsAre(Printer{"test", true}, Printer{"stopped", false},
                                     Printer{"rejecting", false}));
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
            printError([&] { printPdf(c.printer, "Брошюра", std::span(document.bytes)); });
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
             EXPECT_EQ(printPdf("test", "Брошюра", std::span(large.bytes), cancel), std::nullopt);
         }},
        {"the document cannot be read",
         [&] {
             // A folder opens but cannot be read: the job is created before reading fails.
             const int fd = ::open(m_scratch.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
             ASSERT_GE(fd, 0);
             const auto [failure, message] = printError([&] { printPdf("test", "Брошюра", fd); });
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
        const std::optional<int> following = printPdf("test", "Следующий", std::span(next.bytes));
        ASSERT_TRUE(following);
        ASSERT_TRUE(waitForArrival(*following));
        EXPECT_THAT(arrivals(), Not(Contains(broken)));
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
        {"print", [&] { printPdf("test", "Брошюра", std::span(document)); }},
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

TEST(PrintWithoutPrinters, EveryCallSaysThereIsNoPrinter) {
    const auto queues = serverQueues();
    if (!queues) GTEST_SKIP() << kServerNeeded;
    if (!queues->empty()) GTEST_SKIP() << "the print server has printers";
    const std::string document = "%PDF-1.4\n";
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"list", [] { listPrinters(); }},
        {"print", [&] { printPdf("test", "Брошюра", std::span(document)); }},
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
