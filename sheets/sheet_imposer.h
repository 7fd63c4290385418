// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Imposed sheets: new PDF documents whose every page is one side of one printed sheet, with
// the pages of a source document already standing in its grid, so that any viewer prints
// them right with no n-up settings of its own.
//
// Each source page becomes one form XObject (the qpdf library's form of the page, whose box
// is what a viewer shows of the page: its crop box within its media box, not a smaller trim
// box), shared by every cell that shows the page, so fonts and images are written once. It is
// turned by the page's own /Rotate as viewers take it (-90 as 270, 450 as 90), so it stands
// as a viewer shows it; a page that then stands the other way than most pages of the job
// (wide among tall ones, or tall among wide ones) is turned a quarter counter-clockwise,
// unless asked not to, as books print a wide table. It is scaled uniformly, up or down, to the
// largest size that fits its cell and centred there. The cells share the sheet within its
// margins, and the grid is the binding's (see sheet_grid.h). What the source hides in print
// (optional content) stays hidden. Sheets have no /Rotate: a landscape sheet has a landscape page
// box, and a turned side is turned by its content.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sheets/binding.h"
#include "sheets/paper_size.h"
#include "sheets/progress.h"
#include "sheets/sheet_options.h"
#include "sheets/sheet_sides.h"

class QPDF;

namespace listoran::sheets {

struct SheetSettings {
    std::int32_t pagesPerSheet = 2;  // 2, 4 or 8
    bool twoSided = false;
    // What the imposer takes of them: the paper, the binding (two-sided only: where the pages of
    // a side stand and which way they read), the margin kept free on every edge of every sheet,
    // and whether pages that stand the other way than most of the job's pages are turned by 90°
    // into their cells. Which sides are made, turned and in what order is the caller's.
    SheetOptions options;
    // The job's pages are firstPage..lastPage of the source (0: from its first, to its last).
    std::int32_t firstPage = 0;
    std::int32_t lastPage = 0;
    // Whether most of the job's pages are wider than high, when the caller knows it already;
    // else the imposer looks at every page of the job.
    std::optional<bool> mostLandscape = std::nullopt;
};

class SheetImposer {
public:
    // source: the document whose pages are placed. It must outlive the imposer, and nothing
    // else may use it while a document is written: the sheets are made inside it, under a
    // catalog of their own that stands in for its own meanwhile, so that the objects of its
    // pages are not copied (a copy took half again the memory of a large job). The sheets keep
    // its document information (title, author). Afterwards it is the document it was, but for
    // changes in memory (never on disk): form fields whose form asks viewers to make their
    // appearances get them made, and the appearances of an annotation in an optional content
    // group are put in its group. Annotations that print, such as filled-in form fields and
    // stamps, stand over their pages on the sheets, since a form XObject of a page does not
    // carry its annotations. sourceName names it in messages.
    // Raises std::invalid_argument for pagesPerSheet other than 2, 4 or 8, and SheetError:
    // BadPaper for a margin that leaves no room on the sheet, NotPdf when the source's pages
    // cannot be read.
    SheetImposer(QPDF& source, std::string sourceName, const SheetSettings& settings);
    ~SheetImposer();
    SheetImposer(const SheetImposer&) = delete;
    SheetImposer& operator=(const SheetImposer&) = delete;

    // Writes a document of sides.size() pages, page k showing sides[k], to fd from its current
    // offset; fd stays open. outName names the output in messages. Returns false when progress
    // cancelled it (progress is called at least once per side and about once per percent of the
    // writing): fd then holds part of a document, for the caller to throw away.
    // Raises SheetError: NotInDocument for a page number that the source does not have, NotPdf
    // for source pages that cannot be read, CannotWrite when fd cannot be written. Raises
    // std::invalid_argument for no sides at all and for a side with more pages than cells.
    [[nodiscard]] bool write(const std::vector<ImposedSide>& sides, int fd,
                             const std::string& outName, const Progress& progress = {});

    // The same, appending the document to out.
    [[nodiscard]] bool write(const std::vector<ImposedSide>& sides, std::string& out,
                             const Progress& progress = {});

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace listoran::sheets
