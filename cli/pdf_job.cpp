// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_job.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "document_pages.h"
#include "exit_status.h"
#include "layout_output.h"
#include "pdf_pages.h"
#include "pending_file.h"
#include "printable_text.h"
#include "system_error_text.h"

namespace listoran::cli {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void badInput(const std::string& message) { throw JobError(kExitBadInput, message); }

}  // namespace

fs::path outputFolder(const Options& options) {
    if (!options.outDir) return fs::path(options.pdf).parent_path();
    const fs::path folder = *options.outDir;
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // Not knowing whether it exists, for a folder on the way that may not be searched.
    if (status.type() == fs::file_type::none) {
        badInput("не удалось открыть папку " + quotedPath(folder) + ": " +
                 systemErrorText(ec.value()));
    }
    if (!fs::exists(status)) badInput("нет папки " + quotedPath(folder));
    if (!fs::is_directory(status)) badInput(quotedPath(folder) + " — не папка");
    return folder;
}

namespace {

void checkTarget(const fs::path& target, bool force) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (!fs::exists(status)) return;
    if (fs::is_directory(status)) {
        badInput("на месте " + quotedPath(target) + " — папка, её нельзя заменить файлом");
    }
    if (!force) badInput(existingFileMessage(target));
}

}  // namespace

Job documentJob(const Options& options, PdfSource& source) {
    const fs::path input = options.pdf;
    const std::int32_t count = source.pageCount();
    if (count == 0) badInput("в документе " + quotedPath(input) + " нет страниц");
    if (!options.first && count > kMaxPage) {
        badInput("в документе " + quotedPath(input) + " " + pagesWord(count) + ", больше " +
                 std::to_string(kMaxPage) + ": укажите первую и последнюю страницы");
    }
    const std::int32_t first = options.first.value_or(1);
    const std::int32_t last = options.last.value_or(count);
    if (last > count) {
        badInput("страницы " + std::to_string(last) + " нет в документе " + quotedPath(input) +
                 ": в нём " + pagesWord(count));
    }
    Job job{first, last, options.perSheet, options.twoSided};
    job.padToSheet = options.pad;
    job.sheetsPerSignature = options.signature;
    return job;
}

std::string emptySideNote(Side side, const fs::path& target) {
    return std::string(side == Side::Front ? "лицевые" : "оборотные") +
           " стороны листов пусты: файл " + quotedPath(target) + " не записан";
}

void writeDocuments(const std::vector<OutputDocument>& documents, bool force,
                    PdfJobResult& result) {
    for (const OutputDocument& document : documents) checkTarget(document.target, force);
    std::vector<std::unique_ptr<PendingFile>> files;
    for (const OutputDocument& document : documents) {
        files.push_back(std::make_unique<PendingFile>(document.target, force));
        document.write(*files.back());
        files.back()->finishWriting();
    }
    for (std::size_t k = 0; k < files.size(); ++k) {
        try {
            files[k]->commit();
        } catch (const JobError&) {
            // All of the job or none of it.
            for (std::size_t done = 0; done < k; ++done) files[done]->withdraw();
            throw;
        }
        result.written.push_back(files[k]->target().string());
    }
}

PdfJobResult runPdfJob(const Options& options) {
    const fs::path input = options.pdf;
    PdfSource source(options.pdf);
    const Layout layout = layoutWithEveryPage(documentJob(options, source));

    const fs::path folder = outputFolder(options);
    const std::string name = input.stem().string();
    std::vector<std::pair<fs::path, Side>> sides{{folder / (name + "-front.pdf"), Side::Front}};
    if (options.twoSided) sides.emplace_back(folder / (name + "-back.pdf"), Side::Back);
    // A side without pages gets no document: there would be nothing to print from it.
    PdfJobResult result;
    std::vector<OutputDocument> documents;
    for (const auto& [target, side] : sides) {
        if (layout.lineCount(side) == 0) {
            result.notes.push_back(emptySideNote(side, target));
            continue;
        }
        documents.push_back({target, [&, target, side](PendingFile& file) {
                                 source.writePages(listedPages(layout, side), file.stream(),
                                                   target.string());
                             }});
    }
    writeDocuments(documents, options.force, result);
    return result;
}

}  // namespace listoran::cli
