// SPDX-License-Identifier: GPL-3.0-or-later
// listoran-layout: the page lists of a print job on the command line, and PDF documents
// rearranged by them.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/impose_job.h"
#include "cli/layout_output.h"
#include "cli/options.h"
#include "cli/pdf_job.h"
#include "cli/printing_module.h"
#include "cli/printing_on_signal.h"
#include "cli/removal_on_signal.h"
#include "cli/usage.h"
#include "engine/core/errors.h"
#include "engine/core/printable_text.h"
#include "sheets/memory_shortage.h"

namespace {

using namespace listoran;
using namespace listoran::cli;

int fail(int status, const std::string& message) {
    std::cerr << "listoran-layout: " << message << '\n';
    return status;
}

// Standard input, output and error, when the program was started with any of them closed,
// are opened on a file that reads nothing and cannot be written: a file the program opens
// does not take their place, so nothing meant for the terminal ends up in it.
void occupyClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", O_RDONLY);
        if (opened >= 0 && opened != fd) ::close(opened);
    }
}

// What the job prints: the text for standard output, and notes for standard error.
struct JobOutput {
    std::string out;
    std::vector<std::string> notes;
    // What the job leaves open until the program ends: see finished.
    std::shared_ptr<void> kept = nullptr;
};

// Whether the program is built with AddressSanitizer, whose leak check at exit wants every
// object taken apart.
constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif

// The status to end the program with, once its files are complete (written, closed and
// renamed) and its output is out. Built without AddressSanitizer, the program ends here: the
// objects of a large source document would take seconds more to take apart, for memory that
// the system takes back at once. The sanitizer's leak check wants them taken apart.
int finished(int status) {
    std::cout.flush();
    std::cerr.flush();
    if (!kSanitized) std::_Exit(status);
    return status;
}

JobOutput runJob(const Options& o) {
    switch (o.action) {
        case Action::Help:
            return {usageText(), {}};
        case Action::Version:
            return {versionText(), {}};
        case Action::Layout: {
            Job job{*o.first, *o.last, o.perSheet, o.twoSided};
            job.sheetsPerSignature = o.sheet.signature;
            const Layout layout = layoutWithEveryPage(job);
            if (o.json) return {jsonText(layout), {}};
            if (o.side) return {sideText(layout, *o.side), {}};
            return {plainText(layout), {}};
        }
        case Action::Pdf:
        case Action::Impose: {
            const PdfJobResult result = o.action == Action::Pdf
                                            ? runPdfJob(o)
                                            : runImposeJob(o, cancelledBySignal(printingModule()));
            JobOutput output{{}, result.notes, result.source};
            for (const std::string& path : result.written) output.out += printable(path) + '\n';
            return output;
        }
    }
    return {};
}

}  // namespace

int main(int argc, char* argv[]) {
    occupyClosedStandardStreams();
    // A reader that went away is a failed write, told and given its status like any other,
    // not the end of the program: documents already written still count.
    ::signal(SIGPIPE, SIG_IGN);
    removeTemporaryFilesOnSignal();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseOptions(args);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        return fail(kExitBadInput, error->message);
    }
    const Options& options = std::get<Options>(parsed);
    JobOutput output;
    try {
        output = runJob(options);
    } catch (const LostPagesError& e) {
        return fail(kExitPagesLost, e.what());
    } catch (const JobError& e) {
        return fail(e.status(), e.what());
    } catch (const std::bad_alloc&) {
        return fail(kExitOutOfMemory, sheets::outOfMemory().what());
    } catch (const std::exception& e) {
        return fail(kExitWriteFailed, std::string("внутренняя ошибка: ") + e.what());
    }
    for (const std::string& note : output.notes) std::cerr << "listoran-layout: " << note << '\n';
    std::cout << output.out << std::flush;
    if (!std::cout) {
        // The documents are the result, and they are written: only the list of them is lost.
        if (options.action == Action::Pdf || options.action == Action::Impose) {
            return finished(
                fail(kExitOk, "документы записаны, но список их путей не удалось вывести"));
        }
        return fail(kExitWriteFailed, "не удалось вывести результат");
    }
    return finished(kExitOk);
}
