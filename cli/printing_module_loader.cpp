// SPDX-License-Identifier: GPL-3.0-or-later
// listoran-layout's print service: each call loads listoran-printing.so, once, and hands over
// to the module's own service. Linked into the program itself, which prints through it instead
// of linking the sheets' printing through libcups (listoran::sheets).
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "cli/printing_module.h"
#include "engine/core/printable_text.h"
#include "sheets/sheet_error.h"

namespace listoran::cli {

namespace {

using sheets::Failure;
using sheets::PrintService;
using sheets::SheetError;

namespace fs = std::filesystem;

// The folders the module is looked for in: the installed one beside the programs' folder, then
// the program's own (the build tree).
std::vector<fs::path> moduleCandidates() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const fs::path folder = program.parent_path();
    return {folder / LISTORAN_MODULE_FROM_BINDIR / kPrintingModuleFile,
            folder / kPrintingModuleFile};
}

const PrintService& module() {
    static const PrintService* loaded = nullptr;
    if (loaded != nullptr) return *loaded;
    std::string failure;
    for (const fs::path& path : moduleCandidates()) {
        std::error_code error;
        if (!fs::exists(path, error)) continue;
        // Never unloaded: the program ends soon after it prints.
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            failure = printable(::dlerror());
            continue;
        }
        using Entry = const PrintService* (*)();
        if (auto entry = reinterpret_cast<Entry>(::dlsym(handle, kPrintingModuleEntry))) {
            loaded = entry();
            return *loaded;
        }
        failure = printable(::dlerror());
    }
    throw SheetError(Failure::PrintSystem,
                     failure.empty() ? std::string("не найден модуль печати ") +
                                           kPrintingModuleFile + ": переустановите программу"
                                     : "не удалось загрузить модуль печати: " + failure);
}

}  // namespace

PrintService printingModule() {
    return {
        [](const sheets::Progress& progress) { return module().listPrinters(progress); },
        [](const std::string& printer, const sheets::Progress& progress) {
            return module().printerPapers(printer, progress);
        },
        [](const std::string& printer, const sheets::PrintJob& job, std::span<const char> document,
           const sheets::Progress& progress) {
            return module().printPdf(printer, job, document, progress);
        },
    };
}

}  // namespace listoran::cli
