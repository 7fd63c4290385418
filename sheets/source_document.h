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

class SourceDocument {
public:
    // Reads the document. Raises SheetError: NotFound, CannotRead for a file that cannot be
    // opened or is no regular file (a folder, FIFO, device or socket; a FIFO is not waited
    // for), NotPdf for no PDF or one damaged beyond reading, Encrypted.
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

    // Writes a new document of the given pages (numbers from 1, in this order) to out, which
    // is named outName in messages. Raises SheetError: CannotWrite when out cannot be
    // written, NotPdf when the pages cannot be read from the source.
    void writePages(const std::vector<std::int32_t>& pages, std::FILE* out,
                    const std::string& outName);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace listoran::sheets
