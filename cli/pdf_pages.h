// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PDF document read with qpdf, whose pages can be copied, in any order, into new documents.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class QPDF;

namespace listoran::cli {

class PdfSource {
public:
    // Reads the document. Raises JobError (kExitBadInput) for a file that cannot be opened or
    // is no regular file (see openInputFile), is no PDF, is damaged beyond reading, or is
    // encrypted.
    explicit PdfSource(const std::string& path);
    ~PdfSource();
    PdfSource(const PdfSource&) = delete;
    PdfSource& operator=(const PdfSource&) = delete;

    std::int32_t pageCount() const;
    // The document as qpdf holds it, for the imposer, which places its pages.
    QPDF& document();

    // Writes a new document of the given pages (numbers from 1, in this order) to out, which
    // is named outName in messages. Raises JobError: kExitWriteFailed when out cannot be
    // written, kExitBadInput when the pages cannot be read from the source.
    void writePages(const std::vector<std::int32_t>& pages, std::FILE* out,
                    const std::string& outName);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace listoran::cli
