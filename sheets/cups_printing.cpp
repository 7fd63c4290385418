// SPDX-License-Identifier: GPL-3.0-or-later
#include "cups_printing.h"

#include <cups/cups.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

// The printer by name, checked to take jobs now: a stopped printer would hold the fronts in its
// queue while the user goes on to the backs.
Destination findPrinter(http_t* http, const std::string& name) {
    if (name.empty()) throw SheetError(Failure::UnknownPrinter, "принтер не указан");
    Destination dest(cupsGetNamedDest(http, name.c_str(), nullptr));
    if (!dest) {
        if (cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) serverUnavailable();
        if (DestList(http).count == 0) noPrinters();
        throw SheetError(Failure::UnknownPrinter, "принтер " + quotedText(name) + " не найден");
    }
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

std::optional<int> sendDocument(const std::string& printer, const std::string& title,
                                std::int64_t total, const NextPiece& nextPiece,
                                const Progress& progress) {
    Connection http = connectToServer();
    Destination dest = findPrinter(http.get(), printer);
    // Also makes a local queue for a printer found on the network that has none yet.
    DestinationInfo info(cupsCopyDestInfo(http.get(), dest.get()));
    if (!info) {
        throw SheetError(Failure::PrinterRefuses,
                         "принтер " + quotedText(printer) + " не отвечает: " + lastError());
    }

    // The sheets are already in their printing order: the printer must not turn, group or skip
    // any of them, nor copy the job (copies of a hand-turned job would not come back in order).
    cups_option_t* options = nullptr;
    int optionCount = 0;
    optionCount = cupsAddOption("sides", "one-sided", optionCount, &options);
    optionCount = cupsAddOption("number-up", "1", optionCount, &options);
    optionCount = cupsAddOption("copies", "1", optionCount, &options);
    int jobId = 0;
    const ipp_status_t created = cupsCreateDestJob(http.get(), dest.get(), info.get(), &jobId,
                                                   title.c_str(), optionCount, options);
    cupsFreeOptions(optionCount, options);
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

std::optional<int> printPdf(const std::string& printer, const std::string& title,
                            std::span<const char> document, const Progress& progress) {
    const NextPiece nextPiece = [&document]() {
        const std::span<const char> piece = document.first(std::min(kPieceSize, document.size()));
        document = document.subspan(piece.size());
        return piece;
    };
    return sendDocument(printer, title, static_cast<std::int64_t>(document.size()), nextPiece,
                        progress);
}

std::optional<int> printPdf(const std::string& printer, const std::string& title, int fd,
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
    return sendDocument(printer, title, total, nextPiece, progress);
}

}  // namespace listoran::sheets
