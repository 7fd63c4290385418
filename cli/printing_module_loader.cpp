// SPDX-License-Identifier: GPL-3.0-or-later
// listoran-layout's side of cups_printing.h: each call loads listoran-printing.so, once, and
// hands over to the module's own function. Linked into the program itself, in place of the
// sheets' printing through libcups (listoran::sheets); the library and its tests link that.
#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "printable_text.h"
#include "printing_module.h"
#include "sheet_error.h"

namespace listoran::sheets {

namespace {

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

const cli::PrintingModule& module() {
    static const cli::PrintingModule* loaded = nullptr;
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
        using Entry = const cli::PrintingModule* (*)();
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

std::vector<Printer> listPrinters(const Progress& progress) {
    return module().listPrinters(progress);
}

PrinterPapers printerPapers(const std::string& printer, const Progress& progress) {
    return module().printerPapers(printer, progress);
}

std::optional<int> printPdf(const std::string& printer, const PrintJob& job,
                            std::span<const char> document, const Progress& progress) {
    return module().printBytes(printer, job, document, progress);
}

std::optional<int> printPdf(const std::string& printer, const PrintJob& job, int fd,
                            const Progress& progress) {
    return module().printFile(printer, job, fd, progress);
}

}  // namespace listoran::sheets
