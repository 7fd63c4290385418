// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet_files.h"

#include <cstdio>
#include <utility>

#include "layout_output.h"
#include "pending_file.h"

namespace listoran::cli {

namespace fs = std::filesystem;

namespace {

// Decides which documents the imposed sides go into and pairs each with a callback that writes it
// later. plan() does the deciding for both public calls, so the paths from sheetTargets match the
// documents of sheetFiles for the same arguments. A list without sides yields a note instead of a
// document. sheetFiles moves the planned sides into the callbacks, and nothing is imposed until a
// callback runs with its pending file.
struct PlannedDocument {
    fs::path target;
    std::vector<ImposedSide> sides;
};

struct Plan {
    std::vector<PlannedDocument> documents;
    std::vector<std::string> notes;
};

Plan plan(const std::vector<ImposedSide>& fronts, const std::vector<ImposedSide>& backs,
          bool twoSided, bool duplex, const fs::path& folder, const std::string& stem) {
    Plan p;
    // duplex is tested first and settles the plan alone: twoSided is not looked at on this path.
    if (duplex) {
        const fs::path target = folder / (sheetsName(stem, "duplex") + ".pdf");
        // Two-sided, a job with pages has a front; the refusal leaves none without one.
        std::vector<ImposedSide> sides = duplexSides(fronts, backs);
        if (sides.empty()) {
            p.notes.push_back(emptySideNote(Side::Front, target));
        } else {
            p.documents.push_back({target, std::move(sides)});
        }
        return p;
    }
    // Pointers keep the lists from being copied here; only a list that becomes a document is
    // copied, into its plan entry.
    std::vector<std::pair<Side, const std::vector<ImposedSide>*>> lists{{Side::Front, &fronts}};
    if (twoSided) lists.emplace_back(Side::Back, &backs);
    for (const auto& [side, sides] : lists) {
        const fs::path target =
            folder / (sheetsName(stem, side == Side::Front ? "front" : "back") + ".pdf");
        if (sides->empty()) {
            p.notes.push_back(emptySideNote(side, target));
        } else {
            p.documents.push_back({target, *sides});
        }
    }
    return p;
}

}  // namespace

std::string sheetsName(const std::string& stem, const std::string& which) {
    return stem + "-sheets-" + which;
}

std::vector<fs::path> sheetTargets(const std::vector<ImposedSide>& fronts,
                                   const std::vector<ImposedSide>& backs, bool twoSided,
                                   bool duplex, const fs::path& folder, const std::string& stem) {
    std::vector<fs::path> targets;
    // The loop's reference to .documents keeps the whole temporary Plan alive until the loop ends.
    for (const PlannedDocument& document :
         plan(fronts, backs, twoSided, duplex, folder, stem).documents) {
        targets.push_back(document.target);
    }
    return targets;
}

SheetFiles sheetFiles(SheetImposer& imposer, const std::vector<ImposedSide>& fronts,
                      const std::vector<ImposedSide>& backs, bool twoSided, bool duplex,
                      const fs::path& folder, const std::string& stem,
                      const ImposeProgress& progress) {
    Plan p = plan(fronts, backs, twoSided, duplex, folder, stem);
    SheetFiles files;
    files.notes = std::move(p.notes);
    const auto count = static_cast<std::int64_t>(p.documents.size());
    for (std::int64_t k = 0; k < count; ++k) {
        PlannedDocument& document = p.documents[static_cast<std::size_t>(k)];
        // Each document's own progress as its share of the whole.
        ImposeProgress share;
        if (progress) {
            // With two documents, the second (k = 1) at 3 of 4 reports 1000 + 750 = 1750 out of
            // 2000. total must not be 0; the imposer gives twice the number of sides, and a
            // planned document has at least one.
            share = [progress, k, count](std::int64_t done, std::int64_t total) {
                constexpr std::int64_t kUnits = 1000;
                return progress(k * kUnits + done * kUnits / total, count * kUnits);
            };
        }
        // The sides move into the callback, so the plan entry is empty afterwards. The imposer
        // writes to the descriptor directly, past the stream's own buffer, and uses the target's
        // name only in its error messages. Its false means cancelled, which has to leave the
        // callback as an exception.
        files.documents.push_back(
            {document.target,
             [&imposer, sides = std::move(document.sides), share](PendingFile& file) {
                 if (!imposer.write(sides, ::fileno(file.stream()), file.target().string(),
                                    share)) {
                     throw SheetsCancelled{};
                 }
             }});
    }
    return files;
}

}  // namespace listoran::cli
