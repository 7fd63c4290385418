// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/cups_printing.h"

#include <cups/cups.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

#include "engine/core/printable_text.h"
#include "sheets/internal/system_error_text.h"
#include "sheets/sheet_error.h"

namespace listoran::sheets {

namespace {

constexpr std::size_t kPieceSize = 64 * 1024;
// How often a wait on the server asks whether to go on: the cancel is felt within this.
constexpr double kWaitCheckSeconds = 0.1;
// A server that keeps a call waiting longer than this in all is taken to be hung.
constexpr std::chrono::milliseconds kDefaultPatience{10'000};
// After the user's cancel, a half-sent job is cancelled only if the server answers at once.
constexpr std::chrono::milliseconds kCancelJobPatience{3'000};

using Clock = std::chrono::steady_clock;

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

std::string serverName() { return printable(cupsServer()); }

[[noreturn]] void serverUnavailable() {
    throw SheetError(Failure::PrintSystem,
                     "служба печати CUPS не запущена или недоступна (" + serverName() + ")");
}

[[noreturn]] void noPrinters() {
    throw SheetError(Failure::NoPrinters, "в системе нет ни одного принтера");
}

std::string secondsText(std::chrono::milliseconds time) {
    const auto tenths = (time.count() + 50) / 100;
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "," + std::to_string(tenths % 10);
    return text;
}

}  // namespace

std::chrono::milliseconds printServerPatience() {
    const char* set = std::getenv("LISTORAN_CUPS_TIMEOUT");
    if (set == nullptr || *set == '\0') return kDefaultPatience;
    char* end = nullptr;
    const double seconds = std::strtod(set, &end);
    if (*end != '\0' || !(seconds > 0) || seconds > 3600) return kDefaultPatience;
    return std::chrono::milliseconds(std::max<std::int64_t>(1, std::llround(seconds * 1000)));
}

namespace {

// One call's talk with the print server: one connection, on which every wait gives up once the
// call has waited its time in all, or once the caller's progress asks to stop. A server that
// was reached and then stopped answering or went away is told apart from one never reached.
class ServerCall {
public:
    explicit ServerCall(Progress progress = {},
                        std::chrono::milliseconds patience = printServerPatience())
        : m_progress(std::move(progress)),
          m_patience(patience),
          m_deadline(Clock::now() + patience) {
        // libcups keeps the server it found for the life of the thread, and a thread of a pool
        // lives long: the server is looked up afresh for each call, as a new process would.
        cupsSetServer(nullptr);
        // A server on the network may be slow to reach: connecting takes what is left of the
        // call's time, not a half-minute of its own.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(remaining());
        m_http.reset(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                  static_cast<int>(std::max<std::int64_t>(1, left.count())),
                                  nullptr));
        if (!m_http) {
            if (Clock::now() >= m_deadline) notAnswering();
            serverUnavailable();
        }
        httpSetTimeout(m_http.get(), kWaitCheckSeconds, &ServerCall::keepWaiting, this);
    }
    ServerCall(const ServerCall&) = delete;
    ServerCall& operator=(const ServerCall&) = delete;

    http_t* http() const { return m_http.get(); }

    // What the progress reports while the server keeps the call waiting.
    void setProgressShown(std::int64_t done, std::int64_t total) {
        m_done = done;
        m_total = total;
    }

    // Whether the caller asked to stop.
    bool cancelled() const { return m_cancelled; }
    // Whether a wait was given up, for the caller or for the time: libcups may then report the
    // request that it broke off as a success.
    bool brokenOff() const { return m_cancelled || m_timedOut; }
    Clock::duration remaining() const {
        return std::max(Clock::duration::zero(), m_deadline - Clock::now());
    }

    // Asks the caller's progress whether to go on.
    bool goOn() {
        if (!m_cancelled && m_progress && !m_progress(m_done, m_total)) m_cancelled = true;
        return !m_cancelled;
    }

    // Raises SheetError (Cancelled) when the caller asked to stop, and the server's error when
    // it did not answer in time.
    void checkWaiting() const {
        if (m_cancelled) throw SheetError(Failure::Cancelled, "работа с принтером отменена");
        if (m_timedOut) notAnswering();
    }

    // After a request that failed: raises what went wrong with the server itself, if anything
    // did, as checkWaiting does, or when the server broke the connection off.
    void checkServer() const {
        checkWaiting();
        if (serverLost()) {
            throw SheetError(Failure::PrintSystem, "служба печати CUPS (" + serverName() +
                                                       ") прервала связь посреди работы");
        }
    }

    // Closes the connection: a request broken off halfway cannot carry another one.
    void close() { m_http.reset(); }

private:
    static int keepWaiting(http_t*, void* self) {
        auto* call = static_cast<ServerCall*>(self);
        if (!call->goOn()) return 0;
        if (Clock::now() >= call->m_deadline) {
            call->m_timedOut = true;
            return 0;
        }
        return 1;
    }

    [[noreturn]] void notAnswering() const {
        throw SheetError(Failure::PrintSystem, "служба печати CUPS (" + serverName() +
                                                   ") не ответила за " + secondsText(m_patience) +
                                                   " с: она занята или зависла");
    }

    // Whether the connection broke: the server closed it, or libcups found it gone when it
    // tried to connect again.
    bool serverLost() const {
        const ipp_status_t status = cupsLastError();
        if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return true;
        if (!m_http) return false;
        const int error = httpError(m_http.get());
        return error == EPIPE || error == ECONNRESET || error == ECONNREFUSED ||
               error == ECONNABORTED || error == ENOTCONN ||
               (status == IPP_STATUS_ERROR_INTERNAL && httpGetFd(m_http.get()) < 0);
    }

    Progress m_progress;
    std::chrono::milliseconds m_patience;
    Clock::time_point m_deadline;
    Connection m_http;
    std::int64_t m_done = 0;
    std::int64_t m_total = 1;
    bool m_cancelled = false;
    bool m_timedOut = false;
};

// Raises what kept the server's list of printers from coming, or NoPrinters for an empty one.
void checkListed(const ServerCall& call, const DestList& list) {
    call.checkWaiting();
    if (list.count > 0) return;
    call.checkServer();
    noPrinters();
}

// The printer by name. Looked up in the list of them: libcups's own lookup of one name goes on,
// when the server does not answer, to ask it again on a connection without a time limit.
Destination findDestination(const ServerCall& call, const std::string& name) {
    if (name.empty()) throw SheetError(Failure::UnknownPrinter, "принтер не указан");
    const DestList list(call.http());
    checkListed(call, list);
    cups_dest_t* found = cupsGetDest(name.c_str(), nullptr, list.count, list.dests);
    if (found == nullptr) {
        throw SheetError(Failure::UnknownPrinter, "принтер " + quotedText(name) + " не найден");
    }
    cups_dest_t* copy = nullptr;
    cupsCopyDest(found, 0, &copy);
    if (copy == nullptr) throw std::bad_alloc();
    return Destination(copy);
}

// The printer by name, checked to take jobs now: a stopped printer would hold the fronts in its
// queue while the user goes on to the backs.
Destination findPrinter(const ServerCall& call, const std::string& name) {
    Destination dest = findDestination(call, name);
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
DestinationInfo destinationInfo(const ServerCall& call, cups_dest_t* dest,
                                const std::string& printer) {
    DestinationInfo info(cupsCopyDestInfo(call.http(), dest));
    if (!info) {
        call.checkServer();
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

// The widest of the four edges of a paper that the printer cannot print on, in points.
double unprintableMarginOf(const cups_size_t& size) {
    const int widest = std::max({size.left, size.right, size.top, size.bottom, 0});
    return widest / kHundredthsOfMmPerPoint;
}

// The size a media name stands for: the server's and IPP's names ("iso_a4_210x297mm",
// "custom_100x150mm_100x150mm") and a PPD's ("A4", "Custom.100x150mm").
std::optional<PaperSize> namedPaper(std::string_view name) {
    if (name.empty()) return std::nullopt;
    const std::string text(name);
    const pwg_media_t* media = pwgMediaForPWG(text.c_str());
    if (media == nullptr) media = pwgMediaForLegacy(text.c_str());
    if (media == nullptr) media = pwgMediaForPPD(text.c_str());
    if (media == nullptr || media->width <= 0 || media->length <= 0) return std::nullopt;
    return PaperSize{media->width / kHundredthsOfMmPerPoint,
                     media->length / kHundredthsOfMmPerPoint};
}

// The value of a PPD's main keyword ("*DefaultPageSize: Letter"), or of one with an option
// ("*PaperDimension Letter/US Letter: "612 792""), without its quotes; nothing when it is not
// there.
std::optional<std::string> ppdValue(std::string_view ppd, std::string_view keyword,
                                    std::string_view option = {}) {
    for (std::size_t at = 0; at < ppd.size();) {
        std::size_t end = ppd.find('\n', at);
        if (end == std::string_view::npos) end = ppd.size();
        std::string_view line = ppd.substr(at, end - at);
        at = end + 1;
        if (!line.starts_with(keyword)) continue;
        line.remove_prefix(keyword.size());
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view key = line.substr(0, colon);
        while (key.starts_with(' ')) key.remove_prefix(1);
        // An option's translation follows its name after a slash.
        key = key.substr(0, key.find('/'));
        if (option.empty() ? !key.empty() : key != option) continue;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '"')) {
            value.remove_prefix(1);
        }
        while (!value.empty() &&
               (value.back() == '\r' || value.back() == ' ' || value.back() == '"')) {
            value.remove_suffix(1);
        }
        return std::string(value);
    }
    return std::nullopt;
}

// The server's copy of a printer's PPD; nothing for a printer without one, or past the size of
// any PPD.
std::optional<std::string> printerPpd(const ServerCall& call, const std::string& printer) {
    constexpr std::size_t kMaxPpd = 16 * 1024 * 1024;
    const int fd = ::memfd_create("listoran-ppd", MFD_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const std::string resource = "/printers/" + printer + ".ppd";
    std::optional<std::string> ppd;
    if (cupsGetFd(call.http(), resource.c_str(), fd) == HTTP_STATUS_OK) {
        struct stat status {};
        if (::fstat(fd, &status) == 0 && static_cast<std::size_t>(status.st_size) <= kMaxPpd) {
            std::string text(static_cast<std::size_t>(status.st_size), '\0');
            if (::pread(fd, text.data(), text.size(), 0) == status.st_size) ppd = std::move(text);
        }
    }
    ::close(fd);
    return ppd;
}

// The paper a printer's PPD holds by default (*DefaultPageSize): the server calls a size that
// the PPD makes up, like Custom.100x150mm, "unknown". A size of the PPD's own is known by its
// *PaperDimension.
std::optional<PaperSize> ppdDefaultPaper(const ServerCall& call, const std::string& printer) {
    const std::optional<std::string> ppd = printerPpd(call, printer);
    if (!ppd) return std::nullopt;
    const std::optional<std::string> name = ppdValue(*ppd, "*DefaultPageSize");
    if (!name) return std::nullopt;
    if (const std::optional<PaperSize> paper = namedPaper(*name)) return paper;
    const std::optional<std::string> dimension = ppdValue(*ppd, "*PaperDimension", *name);
    double width = 0;
    double height = 0;
    char rest = 0;
    if (!dimension || std::sscanf(dimension->c_str(), "%lf %lf %c", &width, &height, &rest) != 2 ||
        !(width > 0) || !(height > 0)) {
        return std::nullopt;
    }
    return PaperSize{width, height};
}

// The paper a printer holds by default: the one its media default names (the user's own
// default of lpoptions first), else the size of its media-col default, else its PPD's. libcups's
// own cupsGetDestMediaDefault is not asked: for a name it does not list, a custom size among
// them, it answers Letter, A4 or the first paper listed.
std::optional<PaperSize> defaultPaperOf(const ServerCall& call, cups_dest_t* dest,
                                        cups_dinfo_t* info) {
    const char* media = cupsGetOption(CUPS_MEDIA, dest->num_options, dest->options);
    if (media == nullptr) {
        if (ipp_attribute_t* named = cupsFindDestDefault(call.http(), dest, info, CUPS_MEDIA)) {
            media = ippGetString(named, 0, nullptr);
        }
    }
    if (media != nullptr) {
        if (const std::optional<PaperSize> paper = namedPaper(media)) return paper;
    }
    if (ipp_attribute_t* col = cupsFindDestDefault(call.http(), dest, info, "media-col")) {
        ipp_t* size = ippGetCollection(
            ippFindAttribute(ippGetCollection(col, 0), "media-size", IPP_TAG_BEGIN_COLLECTION), 0);
        ipp_attribute_t* x = ippFindAttribute(size, "x-dimension", IPP_TAG_INTEGER);
        ipp_attribute_t* y = ippFindAttribute(size, "y-dimension", IPP_TAG_INTEGER);
        if (x != nullptr && y != nullptr && ippGetInteger(x, 0) > 0 && ippGetInteger(y, 0) > 0) {
            return PaperSize{ippGetInteger(x, 0) / kHundredthsOfMmPerPoint,
                             ippGetInteger(y, 0) / kHundredthsOfMmPerPoint};
        }
    }
    return ppdDefaultPaper(call, dest->name);
}

// Whether the printer says which sides it prints, and whether it offers any two-sided printing.
void noteSides(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, PrinterPapers& papers) {
    ipp_attribute_t* sides = cupsFindDestSupported(http, dest, info, CUPS_SIDES);
    papers.sidesReported = sides != nullptr && ippGetCount(sides) > 0;
    for (int i = 0; sides != nullptr && i < ippGetCount(sides); ++i) {
        const char* value = ippGetString(sides, i, nullptr);
        if (value != nullptr && std::string_view(value).starts_with("two-sided")) {
            papers.twoSided = true;
        }
    }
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
// is closed first: a request broken off halfway cannot carry another one. The cancel gets what is
// left of the call's time (a little after the user's cancel); a server that does not answer then
// never gets the job's document either, and drops the job.
class PendingJob {
public:
    PendingJob(ServerCall& call, cups_dest_t* dest, int id)
        : m_call(call), m_dest(dest), m_id(id) {}
    ~PendingJob() {
        if (m_sent) return;
        m_call.close();
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(m_call.remaining());
        if (m_call.cancelled()) left = std::min(left, kCancelJobPatience);
        if (left.count() <= 0) return;
        try {
            const ServerCall cancel({}, left);
            cupsCancelDestJob(cancel.http(), m_dest, m_id);
        } catch (const SheetError&) {
            // Unreachable now: the job never gets its document.
        }
    }
    PendingJob(const PendingJob&) = delete;
    PendingJob& operator=(const PendingJob&) = delete;

    void markSent() { m_sent = true; }

private:
    ServerCall& m_call;
    cups_dest_t* m_dest;
    int m_id;
    bool m_sent = false;
};

// Whether the server has cancelled or aborted the job: an administrator's cancel while the job is
// sent fails neither its document nor its end, and only the job's state tells. The server is asked
// on a connection of its own, which a document broken off halfway leaves usable; one that does not
// answer in the time left is taken not to have cancelled it.
bool cancelledOnServer(const ServerCall& call, cups_dest_t* dest, int id) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(call.remaining());
    if (left.count() <= 0) return false;
    try {
        const ServerCall ask({}, left);
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
        char local[HTTP_MAX_URI];
        if (uri == nullptr) {
            httpAssembleURIf(HTTP_URI_CODING_ALL, local, sizeof local, "ipp", nullptr, "localhost",
                             ippPort(), "/printers/%s", dest->name);
            uri = local;
        }
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "job-state");
        const std::unique_ptr<ipp_t, decltype(&ippDelete)> response(
            cupsDoRequest(ask.http(), request, "/"), &ippDelete);
        if (!response || failed(ippGetStatusCode(response.get()))) return false;
        ipp_attribute_t* state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM);
        if (state == nullptr) return false;
        const int value = ippGetInteger(state, 0);
        return value == IPP_JSTATE_CANCELED || value == IPP_JSTATE_ABORTED;
    } catch (const SheetError&) {
        return false;
    }
}

[[noreturn]] void serverCancelled() {
    throw SheetError(Failure::ServerCancelled, "задание отменено на сервере печати");
}

std::optional<int> sendDocument(const std::string& printer, const PrintJob& printJob,
                                std::int64_t total, const NextPiece& nextPiece,
                                const Progress& progress) {
    // A document of unknown size is reported as one that is always about to end.
    const auto shownTotal = [total](std::int64_t sent) { return total > 0 ? total : sent + 1; };
    ServerCall call(progress);
    call.setProgressShown(0, shownTotal(0));
    Destination dest = findPrinter(call, printer);
    const DestinationInfo info = destinationInfo(call, dest.get(), printer);
    http_t* http = call.http();

    const std::string& title = printJob.title;
    int jobId = 0;
    ipp_status_t created = IPP_STATUS_OK;
    {
        const JobOptions options(http, dest.get(), info.get(), printJob);
        created = cupsCreateDestJob(http, dest.get(), info.get(), &jobId, title.c_str(),
                                    options.count(), options.options());
    }
    if (failed(created) || jobId == 0) {
        if (call.cancelled()) return std::nullopt;
        call.checkServer();
        throw SheetError(Failure::PrinterRefuses,
                         "принтер " + quotedText(printer) + " не принял задание: " + lastError());
    }

    PendingJob job(call, dest.get(), jobId);
    const auto sendFailed = [&]() -> std::optional<int> {
        if (call.cancelled()) return std::nullopt;
        call.checkServer();
        if (cancelledOnServer(call, dest.get(), jobId)) serverCancelled();
        throw SheetError(Failure::SendFailed, "не удалось отправить задание на принтер " +
                                                  quotedText(printer) + ": " + lastError());
    };

    if (cupsStartDestDocument(http, dest.get(), info.get(), jobId, title.c_str(), CUPS_FORMAT_PDF,
                              0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
        return sendFailed();
    }
    std::int64_t sent = 0;
    for (std::span<const char> piece = nextPiece(); !piece.empty(); piece = nextPiece()) {
        if (cupsWriteRequestData(http, piece.data(), piece.size()) != HTTP_STATUS_CONTINUE) {
            return sendFailed();
        }
        sent += static_cast<std::int64_t>(piece.size());
        call.setProgressShown(sent, shownTotal(sent));
        if (!call.goOn()) return std::nullopt;
    }
    if (failed(cupsFinishDestDocument(http, dest.get(), info.get())) || call.brokenOff()) {
        return sendFailed();
    }
    // Sent whole: a cancel from now on is the server's alone.
    job.markSent();
    if (cancelledOnServer(call, dest.get(), jobId)) serverCancelled();
    return jobId;
}

// The same, with a cancel before the job was made told as the one after it is.
std::optional<int> sendCancellable(const std::string& printer, const PrintJob& printJob,
                                   std::int64_t total, const NextPiece& nextPiece,
                                   const Progress& progress) {
    try {
        return sendDocument(printer, printJob, total, nextPiece, progress);
    } catch (const SheetError& e) {
        if (e.failure() == Failure::Cancelled) return std::nullopt;
        throw;
    }
}

// Fills in the uuids that the list of destinations left out, as the scheduler's own queues
// have them: libcups does not pass on their printer-uuid. A printer the scheduler does not
// know (one found on the network) keeps none, and so do all when it does not answer the
// question.
void addUuids(const ServerCall& call, std::vector<Printer>& printers) {
    if (std::all_of(printers.begin(), printers.end(),
                    [](const Printer& p) { return !p.uuid.empty(); })) {
        return;
    }
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const kAsked[] = {"printer-name", "printer-uuid"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(std::size(kAsked)), nullptr, kAsked);
    const std::unique_ptr<ipp_t, decltype(&ippDelete)> response(
        cupsDoRequest(call.http(), request, "/"), &ippDelete);
    if (!response || failed(ippGetStatusCode(response.get()))) {
        call.checkServer();
        return;
    }
    // One group of attributes for each printer, the groups parted by a nameless attribute.
    std::string name;
    std::string uuid;
    const auto take = [&] {
        for (Printer& printer : printers) {
            if (printer.name == name && printer.uuid.empty()) printer.uuid = uuid;
        }
        name.clear();
        uuid.clear();
    };
    for (ipp_attribute_t* a = ippFirstAttribute(response.get()); a != nullptr;
         a = ippNextAttribute(response.get())) {
        const char* attribute = ippGetName(a);
        if (attribute == nullptr) {
            take();
            continue;
        }
        const char* value = ippGetString(a, 0, nullptr);
        if (value == nullptr) continue;
        if (std::string_view(attribute) == "printer-name") name = value;
        if (std::string_view(attribute) == "printer-uuid") uuid = value;
    }
    take();
}

}  // namespace

std::vector<Printer> listPrinters(const Progress& progress) {
    const ServerCall call(progress);
    const DestList list(call.http());
    checkListed(call, list);
    std::vector<Printer> printers;
    std::string defaultName;
    for (int i = 0; i < list.count; ++i) {
        const cups_dest_t& dest = list.dests[i];
        if (dest.is_default) defaultName = dest.name;
        if (dest.instance == nullptr) {
            const char* uuid = cupsGetOption("printer-uuid", dest.num_options, dest.options);
            printers.push_back({dest.name, false, uuid != nullptr ? uuid : ""});
        }
    }
    // Option sets alone, of printers the server no longer lists.
    if (printers.empty()) noPrinters();
    // A saved option set may be the default; its printer then is.
    for (Printer& printer : printers) printer.isDefault = printer.name == defaultName;
    addUuids(call, printers);
    return printers;
}

PrinterPapers printerPapers(const std::string& printer, const Progress& progress) {
    const ServerCall call(progress);
    http_t* http = call.http();
    Destination dest = findDestination(call, printer);
    PrinterPapers result;
    const DestinationInfo info(cupsCopyDestInfo(http, dest.get()));
    if (!info) {
        call.checkServer();
        return result;
    }
    const auto add = [&](unsigned flags, bool loaded) {
        const int count = cupsGetDestMediaCount(http, dest.get(), info.get(), flags);
        for (int i = 0; i < count; ++i) {
            cups_size_t size{};
            if (cupsGetDestMediaByIndex(http, dest.get(), info.get(), i, flags, &size) == 0 ||
                size.width <= 0 || size.length <= 0) {
                continue;
            }
            const PaperSize paper = paperOf(size);
            const double margin = unprintableMarginOf(size);
            // Borderless and other variants of a size are the same paper for the sheets, which
            // keep clear of the widest margin any of them has: the printer picks the variant.
            const auto listed =
                std::find_if(result.papers.begin(), result.papers.end(),
                             [&](const PrinterPaper& p) { return samePaper(p.size, paper); });
            if (listed != result.papers.end()) {
                listed->unprintableMargin = std::max(listed->unprintableMargin, margin);
                continue;
            }
            const char* shown = cupsLocalizeDestMedia(http, dest.get(), info.get(), flags, &size);
            result.papers.push_back(
                {size.media, shown != nullptr ? shown : size.media, paper, loaded, margin});
        }
    };
    add(CUPS_MEDIA_FLAGS_READY, true);
    call.checkWaiting();
    add(CUPS_MEDIA_FLAGS_DEFAULT, false);
    call.checkWaiting();
    result.defaultPaper = defaultPaperOf(call, dest.get(), info.get());
    noteSides(http, dest.get(), info.get(), result);
    // Papers a hung server could not be asked for are not the printer's.
    call.checkWaiting();
    return result;
}

std::optional<int> printPdf(const std::string& printer, const PrintJob& job,
                            std::span<const char> document, const Progress& progress) {
    const NextPiece nextPiece = [&document]() {
        const std::span<const char> piece = document.first(std::min(kPieceSize, document.size()));
        document = document.subspan(piece.size());
        return piece;
    };
    return sendCancellable(printer, job, static_cast<std::int64_t>(document.size()), nextPiece,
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
    return sendCancellable(printer, job, total, nextPiece, progress);
}

PrintService cupsPrinting() {
    return {
        [](const Progress& progress) { return listPrinters(progress); },
        [](const std::string& printer, const Progress& progress) {
            return printerPapers(printer, progress);
        },
        [](const std::string& printer, const PrintJob& job, std::span<const char> document,
           const Progress& progress) { return printPdf(printer, job, document, progress); },
    };
}

}  // namespace listoran::sheets
