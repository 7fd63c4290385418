// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The --pdf job: the pages of a PDF document copied into one new document per side of the
// printed sheets, in the order of that side's list: <name>-front.pdf and, two-sided,
// <name>-back.pdf.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "options.h"

namespace listoran::cli {

struct PdfJobResult {
    std::vector<std::string> written;  // the paths of the documents, front first
    std::vector<std::string> notes;    // what the user should know of the job, one line each
};

// Writes the documents of the job. A side without pages gets no document, and a note says so.
// Every check runs before the first file is created, and the documents get their names only
// when all of them are complete, so a failed or interrupted job leaves no new file and no
// partial one. Raises JobError, and LostPagesError for a two-sided job that would leave pages
// out.
PdfJobResult runPdfJob(const Options& options);

class PdfSource;
class PendingFile;

// What --pdf and --impose share.

// The job that the options make of the source's pages: the whole document unless the first
// and last pages are given. Raises JobError (kExitBadInput) for a document without pages, a
// larger one than the command line takes whole, and a last page past its end.
Job documentJob(const Options& options, PdfSource& source);

// A document to write: its path, and what writes it into the pending file.
struct OutputDocument {
    std::filesystem::path target;
    std::function<void(PendingFile&)> write;
};

// The folder of the documents: --out-dir, or the input's own. Raises JobError (kExitBadInput)
// for a folder that does not exist or cannot be searched.
std::filesystem::path outputFolder(const Options& options);

// Writes the documents, all or none: every target is checked before the first file is
// created, and they get their names only when all are complete. Adds their paths to result.
void writeDocuments(const std::vector<OutputDocument>& documents, bool force, PdfJobResult& result);

// The note for a side without pages, whose document is not written.
std::string emptySideNote(Side side, const std::filesystem::path& target);

}  // namespace listoran::cli
