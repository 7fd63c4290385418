// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The --pdf job: the pages of a PDF document copied into one new document per side of the
// printed sheets, in the order of that side's list: <name>-front.pdf and, two-sided,
// <name>-back.pdf.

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

}  // namespace listoran::cli
