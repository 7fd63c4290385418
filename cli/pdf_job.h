// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The --pdf job: the pages of a PDF document copied into one new document per side of the
// printed sheets, in the order of that side's list: <name>-front.pdf and, two-sided,
// <name>-back.pdf.

#include <string>
#include <vector>

#include "options.h"

namespace listoran::cli {

// Writes the documents of the job and returns their paths, front first. Every check runs
// before the first file is created, and the documents are written under temporary names that
// are renamed only when all of them are complete, so a failed job leaves no new file and no
// partial one. Raises JobError, and LostPagesError for a two-sided job that would leave pages
// out.
std::vector<std::string> runPdfJob(const Options& options);

}  // namespace listoran::cli
