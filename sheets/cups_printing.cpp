// SPDX-License-Identifier: GPL-3.0-or-later
#include "cups_printing.h"

#include <cups/cups.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <string_view>

#include "printable_text.h"
#include "sheet_error.h"
#include "system_error_text.h"

namespace listoran::sheets {

namespace {

constexpr int kConnectTimeoutMs = 30'000;
constexpr std::size_t kPieceSize = 64 * 1024;
// How often a waiting send asks the progress callback whether to go on.
constexpr double kCancelCheckSeconds = 1.0;

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

struct DestFree {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Destination = std::unique_ptr<cups_dest_t, DestFree>;

struct DestInfoFree {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};
using DestinationInfo = std::unique_ptr<cups_dinfo_t, DestInfoFree>;

// The destinations libcups lists, freed with the list.
struct DestList {
    explicit DestList(http_t* http) : count(cupsGetDests2(http, &dests)) {}
    ~DestList() { cupsFreeDests(count, dests); }
    DestList(const DestList&) = delete;
    DestList& operator=(const DestList&) = delete;

    cups_dest_t* dests = nullptr;
    int count;
};

bool failed(ipp_status_t status) { return status > IPP_STATUS_OK_EVENTS_COMPLETE; }

// What libcups says of the last failed request on this thread.
std::string lastError() {
    const char* text = cupsLastErrorString();
    return text != nullptr && *text != '\0' ? text : ippErrorString(cupsLastError());
}

[[noreturn]] void serverUnavailable() {
    throw SheetError(
        Failure::PrintSystem,
        std::string("служба печати CUPS не запущена или недоступна (") + cupsServer() + ")");
}

[[noreturn]] void noPrinters() {
    throw SheetError(Failure::NoPrinters, "в системе нет ни одного принтера");
}

// A connection to the server, or none when it cannot be reached.
Connection tryConnect() {
    return Connection(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                   kConnectTimeoutMs, nullptr));
}

Connection connectToServer() {
    Connection http = tryConnect();
    if (!http) serverUnavailable();
    return http;
}

// The printer by name.
Destination findDestination(http_t* http, const std::string& name) {
    if (name.empty()) throw SheetError(Failure::UnknownPrinter, "принтер не указан");
    Destination dest(cupsGetNamedDest(http, name.c_str(), nullptr));
    if (!dest) {
        if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) serverUnavailable();
        if (DestList(http).count == 0) noPrinters();
        throw SheetError(Failure::UnknownPrinter, "принтер " + quotedText(name) + " не найден");
    }
    return dest;
}

// The printer by name, checked to take jobs now: a stopped printer would hold the fronts in its
// queue while the user goes on to the backs.
Destination findPrinter(http_t* http, const std::string& name) {
    Destination dest = findDestination(http, name);
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    if (state != nullptr && std::string_view(state) == std::to_string(IPP_PSTATE_STOPPED)) {
        throw SheetError(
            Failure::PrinterRefuses,
            "принтер " + quotedText(name) + " остановлен: запустите его в настройках печати");
    }
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting != nullptr && std::string_view(accepting) == "false") {
        throw SheetError(Failure::PrinterRefuses,
                         "принтер " + quotedText(name) + " не принимает задания");
    }
    return dest;
}

// What the printer can tell of itself; also makes a local queue for a printer found on the
// network that has none yet.
DestinationInfo destinationInfo(http_t* http, cups_dest_t* dest, const std::string& printer) {
    DestinationInfo info(cupsCopyDestInfo(http, dest));
    if (!info) {
        throw SheetError(Failure::PrinterRefuses,
                         "принтер " + quotedText(printer) + " не отвечает: " + lastError());
    }
    return info;
}

constexpr double kHundredthsOfMmPerPoint = 100 / kPointsPerMm;

int hundredthsOfMm(double points) {
    return static_cast<int>(std::lround(points * kHundredthsOfMmPerPoint));
}

PaperSize paperOf(const cups_size_t& size) {
    return {size.width / kHundredthsOfMmPerPoint, size.length / kHundredthsOfMmPerPoint};
}

// The `media` value of a paper: the printer's own name for that size, else the standard name of
// the size, else one that spells the size out, which every IPP printer reads.
std::string mediaName(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, const PaperSize& paper) {
    // Media are named upright; the sheets turn on them as their grid needs.
    const int width = hundredthsOfMm(std::min(paper.width, paper.height));
    const int length = hundredthsOfMm(std::max(paper.width, paper.height));
    cups_size_t size{};
    if (cupsGetDestMediaBySize(http, dest, info, width, length, CUPS_MEDIA_FLAGS_EXACT, &size) !=
        0) {
        return size.media;
    }
    if (const pwg_media_t* media = pwgMediaForSize(width, length);
        media != nullptr && media->pwg != nullptr) {
        return media->pwg;
    }
    char keyword[128];
    pwgFormatSizeName(keyword, sizeof keyword, "custom", nullptr, width, length, nullptr);
    return keyword;
}

const char* sidesValue(JobSides sides) {
    switch (sides) {
        case JobSides::OneSided:
            return CUPS_SIDES_ONE_SIDED;
        case JobSides::TwoSidedLongEdge:
            return CUPS_SIDES_TWO_SIDED_PORTRAIT;
        case JobSides::TwoSidedShortEdge:
            return CUPS_SIDES_TWO_SIDED_LANDSCAPE;
    }
    return CUPS_SIDES_ONE_SIDED;
}

// The options a job is created with. The pages are already what is to come out, in their order:
// every option that a queue's defaults could set to pick, reorder, merge, scale or copy them is
// given, so that none of the defaults reaches them. Copies are never the printer's: not every
// queue collates, and sets made by hand would not come back in order.
class JobOptions {
public:
    JobOptions(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, const PrintJob& job) {
        if (job.paper) add(CUPS_MEDIA, mediaName(http, dest, info, *job.paper));
        add(CUPS_SIDES, sidesValue(job.sides));
        add(CUPS_NUMBER_UP, "1");
        add(CUPS_COPIES, "1");
        add("print-scaling", "none");
        add("fit-to-page", "false");
        add("page-set", "all");
        add("outputorder", "normal");
        add("job-sheets", "none,none");
    }
    ~JobOptions() { cupsFreeOptions(m_count, m_options); }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;

    int count() const { return m_count; }
    cups_option_t* options() const { return m_options; }

private:
    void add(const char* name, const std::string& value) {
        m_count = cupsAddOption(name, value.c_str(), m_count, &m_options);
    }

    cups_option_t* m_options = nullptr;
    int m_count = 0;
};

// The next piece of the document; empty at its end.
using NextPiece = std::function<std::span<const char>()>;

// A created job that is cancelled unless it was sent whole. The connection it was being sent on
// is closed first: a request broken off halfway cannot carry another one.
class PendingJob {
public:
    PendingJob(Connection& http, cups_dest_t* dest, int id)
        : m_http(http), m_dest(dest), m_id(id) {}
    ~PendingJob() {
        if (m_sent) return;
        m_http.reset();
        const Connection http = tryConnect();
        if (http) cupsCancelDestJob(http.get(), m_dest, m_id);
    }
    PendingJob(const PendingJob&) = delete;
    PendingJob& operator=(const PendingJob&) = delete;

    void markSent() { m_sent = true; }

private:
    Connection& m_http;
    cups_dest_t* m_dest;
    int m_id;
    bool m_sent = false;
};

// What the wait callback of libcups needs to ask whether to go on.
struct SendState {
    const Progress& progress;
    std::int64_t sent = 0;
    std::int64_t total = 0;
    bool cancelled = false;

    bool goOn() {
        // A document of unknown size is reported as one that is always about to end.
        if (!cancelled && progress && !progress(sent, total > 0 ? total : sent + 1)) {
            cancelled = true;
        }
        return !cancelled;
    }
};

int keepWaiting(http_t*, void* state) { return static_cast<SendState*>(state)->goOn() ? 1 : 0; }

std::optional<int> sendDocument(const std::string& printer, const PrintJob& printJob,
                                std::int64_t total, const NextPiece& nextPiece,
                                const Progress& progress) {
    Connection http = connectToServer();
    Destination dest = findPrinter(http.get(), printer);
    const DestinationInfo info = destinationInfo(http.get(), dest.get(), printer);

    const std::string& title = printJob.title;
    int jobId = 0;
    ipp_status_t created = IPP_STATUS_OK;
    {
        const JobOptions options(http.get(), dest.get(), info.get(), printJob);
        created = cupsCreateDestJob(http.get(), dest.get(), info.get(), &jobId, title.c_str(),
                                    options.count(), options.options());
    }
    if (failed(created) || jobId == 0) {
        if (created == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) serverUnavailable();
        throw SheetError(Failure::PrinterRefuses,
                         "принтер " + quotedText(printer) + " не принял задание: " + lastError());
    }

    PendingJob job(http, dest.get(), jobId);
    SendState state{progress, 0, total};
    if (progress) httpSetTimeout(http.get(), kCancelCheckSeconds, keepWaiting, &state);
    const auto sendFailed = [&]() -> std::optional<int> {
        if (state.cancelled) return std::nullopt;
        throw SheetError(Failure::SendFailed, "не удалось отправить задание на принтер " +
                                                  quotedText(printer) + ": " + lastError());
    };

    if (cupsStartDestDocument(http.get(), dest.get(), info.get(), jobId, title.c_str(),
                              CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
        return sendFailed();
    }
    for (std::span<const char> piece = nextPiece(); !piece.empty(); piece = nextPiece()) {
        if (cupsWriteRequestData(http.get(), piece.data(), piece.size()) != HTTP_STATUS_CONTINUE) {
            return sendFailed();
        }
        state.sent += static_cast<std::int64_t>(piece.size());
        if (!state.goOn()) return std::nullopt;
    }
    if (failed(cupsFinishDestDocument(http.get(), dest.get(), info.get()))) return sendFailed();
    job.markSent();
    return jobId;
}

}  // namespace

std::vector<Printer> listPrinters() {
    Connection http = connectToServer();
    const DestList list(http.get());
    std::vector<Printer> printers;
    std::string defaultName;
    for (int i = 0; i < list.count; ++i) {
        const cups_dest_t& dest = list.dests[i];
        if (dest.is_default) defaultName = dest.name;
        if (dest.instance == nullptr) printers.push_back({dest.name, false});
    }
    if (printers.empty()) {
        if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) serverUnavailable();
        noPrinters();
    }
    // A saved option set may be the default; its printer then is.
    for (Printer& printer : printers) printer.isDefault = printer.name == defaultName;
    return printers;
}

PrinterPapers printerPapers(const std::string& printer) {
    Connection http = connectToServer();
    Destination dest = findDestination(http.get(), printer);
    PrinterPapers result;
    const DestinationInfo info(cupsCopyDestInfo(http.get(), dest.get()));
    if (!info) return result;
    const auto add = [&](unsigned flags, bool loaded) {
        const int count = cupsGetDestMediaCount(http.get(), dest.get(), info.get(), flags);
        for (int i = 0; i < count; ++i) {
            cups_size_t size{};
            if (cupsGetDestMediaByIndex(http.get(), dest.get(), info.get(), i, flags, &size) == 0 ||
                size.width <= 0 || size.length <= 0) {
                continue;
            }
            const PaperSize paper = paperOf(size);
            // Borderless and other variants of a size are the same paper for the sheets.
            const bool listed =
                std::any_of(result.papers.begin(), result.papers.end(),
                            [&](const PrinterPaper& p) { return samePaper(p.size, paper); });
            if (listed) continue;
            const char* shown =
                cupsLocalizeDestMedia(http.get(), dest.get(), info.get(), flags, &size);
            result.papers.push_back(
                {size.media, shown != nullptr ? shown : size.media, paper, loaded});
        }
    };
    add(CUPS_MEDIA_FLAGS_READY, true);
    add(CUPS_MEDIA_FLAGS_DEFAULT, false);
    cups_size_t size{};
    if (cupsGetDestMediaDefault(http.get(), dest.get(), info.get(), CUPS_MEDIA_FLAGS_DEFAULT,
                                &size) != 0 &&
        size.width > 0 && size.length > 0) {
        result.defaultPaper = paperOf(size);
    }
    return result;
}

std::optional<int> printPdf(const std::string& printer, const PrintJob& job,
                            std::span<const char> document, const Progress& progress) {
    const NextPiece nextPiece = [&document]() {
        const std::span<const char> piece = document.first(std::min(kPieceSize, document.size()));
        document = document.subspan(piece.size());
        return piece;
    };
    return sendDocument(printer, job, static_cast<std::int64_t>(document.size()), nextPiece,
                        progress);
}

std::optional<int> printPdf(const std::string& printer, const PrintJob& job, int fd,
                            const Progress& progress) {
    std::int64_t total = 0;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        const off_t offset = ::lseek(fd, 0, SEEK_CUR);
        if (offset >= 0 && offset <= status.st_size) total = status.st_size - offset;
    }
    std::vector<char> buffer(kPieceSize);
    const NextPiece nextPiece = [fd, &buffer]() {
        ssize_t got = 0;
        do {
            got = ::read(fd, buffer.data(), buffer.size());
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            throw SheetError(Failure::SendFailed,
                             "не удалось прочитать документ для печати: " + systemErrorText(errno));
        }
        return std::span<const char>(buffer.data(), static_cast<std::size_t>(got));
    };
    return sendDocument(printer, job, total, nextPiece, progress);
}

}  // namespace listoran::sheets
