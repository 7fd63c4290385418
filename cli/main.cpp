// SPDX-License-Identifier: GPL-3.0-or-later
// listoran-layout: the page lists of a print job on the command line, and PDF documents
// rearranged by them.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "errors.h"
#include "exit_status.h"
#include "layout_output.h"
#include "options.h"
#include "pdf_job.h"
#include "usage.h"

namespace {

using namespace listoran;
using namespace listoran::cli;

int fail(int status, const std::string& message) {
    std::cerr << "listoran-layout: " << message << '\n';
    return status;
}

// The text that the job prints.
std::string runJob(const Options& o) {
    switch (o.action) {
        case Action::Help:
            return usageText();
        case Action::Version:
            return versionText();
        case Action::Layout: {
            const Layout layout = layoutWithEveryPage({*o.first, *o.last, o.perSheet, o.twoSided});
            if (o.json) return jsonText(layout);
            if (o.side) return sideText(layout, *o.side);
            return plainText(layout);
        }
        case Action::Pdf: {
            std::string out;
            for (const std::string& path : runPdfJob(o)) out += path + '\n';
            return out;
        }
    }
    return {};
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseOptions(args);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        return fail(kExitBadInput, error->message);
    }
    std::string out;
    try {
        out = runJob(std::get<Options>(parsed));
    } catch (const LostPagesError& e) {
        return fail(kExitPagesLost, e.what());
    } catch (const JobError& e) {
        return fail(e.status(), e.what());
    } catch (const std::exception& e) {
        return fail(kExitWriteFailed, std::string("внутренняя ошибка: ") + e.what());
    }
    std::cout << out << std::flush;
    if (!std::cout) return fail(kExitWriteFailed, "не удалось вывести результат");
    return kExitOk;
}
