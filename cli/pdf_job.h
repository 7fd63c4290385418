// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The --pdf job: the pages of a PDF document copied into one new document per side of the
// printed sheets, in the order of that side's list: <name>-front.pdf and, two-sided,
// <name>-back.pdf. And what --pdf and --impose share.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/options.h"

namespace listoran::sheets {
class SourceDocument;
}

namespace listoran::cli {

struct PdfJobResult {
    std::vector<std::string> written;  // the paths of the documents, front first
    std::vector<std::string> notes;    // what the user should know of the job, one line each
    // The source document, still open: taking apart the objects of a large document takes
    // seconds, which a program about to end need not spend (see main.cpp).
    std::shared_ptr<sheets::SourceDocument> source;
};

// Writes the documents of the job, all or none. A side without pages gets no document, and a
// note says so. Raises JobError, and LostPagesError for a two-sided job that would leave pages
// out.
PdfJobResult runPdfJob(const Options& options);

// The job that the options make of the source's pages: the whole document unless the first
// and last pages are given. Raises JobError (kExitBadInput) for a document without pages, a
// larger one than the command line takes whole, and a last page past its end.
Job documentJob(const Options& options, const sheets::SourceDocument& source);

// What the user should know of the source (see documentNotes) among the result's notes.
void noteDocument(const sheets::SourceDocument& source, PdfJobResult& result);

// The folder of the documents: --out-dir, or the input's own. Raises JobError (kExitBadInput)
// for a folder that does not exist or cannot be searched.
std::filesystem::path outputFolder(const Options& options);

}  // namespace listoran::cli
