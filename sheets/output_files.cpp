// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/output_files.h"

#include <memory>
#include <system_error>

#include "engine/core/printable_text.h"
#include "sheets/internal/system_error_text.h"
#include "sheets/pending_file.h"
#include "sheets/sheet_error.h"

namespace listoran::sheets {

namespace fs = std::filesystem;

namespace {

// Checks folders and targets, and writes a job's documents in three passes: check every target,
// write every pending file to its end, then commit them one by one. Until the third pass a failure
// leaves the loop before any commit has been made. Failures are raised as SheetError, while
// removeFiles hands back the paths it could not remove.
void checkTarget(const fs::path& target, const fs::path& source, bool replace) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (!fs::exists(status)) return;
    // Follows links, unlike the status above, and comes before the look at replace, so permission
    // to replace never covers the source. If the comparison itself fails, it is false and the
    // checks go on.
    if (fs::equivalent(target, source, ec)) {
        throw SheetError(Failure::TargetIsSource, quotedPath(target) + " — это сам документ " +
                                                      quotedPath(source) + ", его нельзя заменить");
    }
    if (fs::is_directory(status)) {
        throw SheetError(Failure::FolderInTheWay,
                         "на месте " + quotedPath(target) + " — папка, её нельзя заменить файлом");
    }
    if (!replace) throw SheetError(Failure::TargetExists, existingFileMessage(target));
}

}  // namespace

void checkFolder(const fs::path& folder) {
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // Not knowing whether it exists, for a folder on the way that may not be searched.
    if (status.type() == fs::file_type::none) {
        throw SheetError(Failure::CannotRead, "не удалось открыть папку " + quotedPath(folder) +
                                                  ": " + systemErrorText(ec.value()));
    }
    // A missing folder has the type not_found, not none, so it gets past the check above to its
    // own failure.
    if (!fs::exists(status)) throw SheetError(Failure::NotFound, "нет папки " + quotedPath(folder));
    if (!fs::is_directory(status)) {
        throw SheetError(Failure::CannotRead, quotedPath(folder) + " — не папка");
    }
}

std::vector<fs::path> existingTargets(const std::vector<fs::path>& targets) {
    std::vector<fs::path> existing;
    for (const fs::path& target : targets) {
        std::error_code ec;
        // The link itself is looked at, so one that leads nowhere still counts.
        if (fs::exists(fs::symlink_status(target, ec))) existing.push_back(target);
    }
    return existing;
}

std::vector<fs::path> removeFiles(const std::vector<fs::path>& files) {
    std::vector<fs::path> kept;
    for (const fs::path& file : files) {
        std::error_code ec;
        fs::remove(file, ec);
        // Removing a file that is already gone sets no error.
        if (ec) kept.push_back(file);
    }
    return kept;
}

std::vector<fs::path> writeDocuments(const std::vector<OutputDocument>& documents,
                                     const fs::path& source, bool replace) {
    // A loop of its own, so that a bad last target is found before the first file is begun.
    for (const OutputDocument& document : documents) {
        checkTarget(document.target, source, replace);
    }
    std::vector<std::unique_ptr<PendingFile>> files;
    for (const OutputDocument& document : documents) {
        files.push_back(std::make_unique<PendingFile>(document.target, replace));
        document.write(*files.back());
        files.back()->finishWriting();
    }
    std::vector<fs::path> written;
    for (std::size_t k = 0; k < files.size(); ++k) {
        try {
            // If files[2] fails here, files[0] and files[1] are withdrawn and the same error goes
            // on to the caller.
            files[k]->commit();
        } catch (const SheetError&) {
            // All of the job or none of it.
            for (std::size_t done = 0; done < k; ++done) files[done]->withdraw();
            throw;
        }
        written.push_back(files[k]->target());
    }
    return written;
}

}  // namespace listoran::sheets
