// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PDF document read with qpdf, whose pages can be copied, in any order, into new documents.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class QPDF;

namespace listoran::sheets {

// The deepest page tree that is read, and the deepest nesting of the objects of a page that
// is copied as it is: deeper ones are refused as damaged.
inline constexpr int kMaxPageTreeDepth = 1000;

class SourceDocument {
public:
    // Reads the document. One encrypted with an owner password only opens as viewers open it,
    // and keeps its permissions in every document written from it. A damaged one that qpdf
    // mends opens too: see repaired(). Raises SheetError: NotFound, CannotRead for a file that
    // cannot be opened or is no regular file (a folder, FIFO, device or socket; a FIFO is not
    // waited for), NotPdf for no PDF, one damaged beyond reading or one whose page tree is
    // deeper than kMaxPageTreeDepth, Encrypted for one that needs a password to open,
    // PrintForbidden for one whose permissions forbid printing. A page without a usable media
    // box gets a Letter one, as viewers show it: see pagesWithoutSize().
    explicit SourceDocument(const std::string& path);
    ~SourceDocument();
    SourceDocument(const SourceDocument&) = delete;
    SourceDocument& operator=(const SourceDocument&) = delete;

    std::int32_t pageCount() const;
    const std::string& path() const;
    // The document stays the version that was opened: replaced by a rename, it is still read
    // from the file that was opened. Raises SheetError (DocumentChanged) when that file has
    // been written over since, so that its pages can no longer be read as they were.
    void checkUnchanged() const;
    // The document as qpdf holds it, for the imposer, which places its pages.
    QPDF& document();
    // Whether more than half of pages first..last (those of them in the document) are wider
    // than high as viewers show them. Worked out once for each range: the sheets of a job made
    // one at a time ask again for every sheet.
    bool mostPagesLandscape(std::int32_t first, std::int32_t last);

    // Whether qpdf found the document damaged and read it only by mending it.
    bool repaired() const;
    // The pages (numbers from 1) of a repaired document whose contents are lost or cannot be
    // decoded: on the sheets they come out blank. Empty when qpdf's complaints name no page.
    const std::vector<std::int32_t>& unreadablePages() const;
    // The pages (numbers from 1) whose media box was missing or unusable: they are Letter pages
    // now, 612 by 792 points.
    const std::vector<std::int32_t>& pagesWithoutSize() const;
    // The full names of the printed form fields whose values the sheets cannot show (see
    // form_fields.h).
    const std::vector<std::string>& fieldsNotShown() const;

    // Writes a new document of the given pages (numbers from 1, in this order) to out, which
    // is named outName in messages. Raises SheetError: CannotWrite when out cannot be
    // written, NotPdf when the pages cannot be read from the source or the objects of one
    // nest deeper than kMaxPageTreeDepth.
    void writePages(const std::vector<std::int32_t>& pages, std::FILE* out,
                    const std::string& outName);

private:
    void checkContents();
    void giveEveryPageASize();
    void findFieldsNotShown();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// What the user should know of a repaired document, a note in the words of SheetError's
// messages; empty for a sound one.
std::string repairNote(const SourceDocument& source);

// Everything the user should know of the document before its sheets are made, notes in the
// words of SheetError's messages: that it was repaired, pages that had no size, form fields
// whose values cannot be shown. None for a document without such faults.
std::vector<std::string> documentNotes(const SourceDocument& source);

}  // namespace listoran::sheets
