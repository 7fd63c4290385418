// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The documents of imposed sheets that --impose and the window's "save sheets" write: their
// names in a folder, <name>-sheets-front.pdf and, two-sided, <name>-sheets-back.pdf, or one
// <name>-sheets-duplex.pdf, and what writes each.

#include <filesystem>
#include <string>
#include <vector>

#include "imposed_sides.h"
#include "pdf_job.h"
#include "sheet_imposer.h"

namespace listoran::cli {

// Thrown out of a document's writing when its progress callback cancelled it; the pending
// file is then thrown away with everything else not yet committed.
struct SheetsCancelled {};

struct SheetFiles {
    std::vector<OutputDocument> documents;  // front first
    std::vector<std::string> notes;         // for sides without sheets, which get no document
};

// The documents for the sides of a layout: fronts in sheet order, backs in back-list order
// (empty one-sided). stem: the source document's name without its extension. progress, if
// given, sees the writing of all the documents as one piece of work (done out of total).
// The imposer and the sides must outlive the documents' writing.
SheetFiles sheetFiles(SheetImposer& imposer, const std::vector<ImposedSide>& fronts,
                      const std::vector<ImposedSide>& backs, bool twoSided, bool duplex,
                      const std::filesystem::path& folder, const std::string& stem,
                      const ImposeProgress& progress = {});

// The documents that sheetFiles gives for these sides, without writing anything: their paths,
// front first.
std::vector<std::filesystem::path> sheetTargets(const std::vector<ImposedSide>& fronts,
                                                const std::vector<ImposedSide>& backs,
                                                bool twoSided, bool duplex,
                                                const std::filesystem::path& folder,
                                                const std::string& stem);

// The name of the job or file of a side ("front", "back", "duplex") of the document `stem`.
std::string sheetsName(const std::string& stem, const std::string& which);

}  // namespace listoran::cli
