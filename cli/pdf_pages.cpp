// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_pages.h"

#include <cerrno>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFSystemError.hh>
#include <qpdf/QPDFWriter.hh>

#include "exit_status.h"
#include "input_file.h"
#include "printable_text.h"
#include "system_error_text.h"

namespace listoran::cli {

// Reads a PDF through qpdf and copies chosen pages into new documents. The constructor opens the
// file, refuses encrypted ones and collects the page list once; pageCount and writePages then work
// from that list. Exceptions caught from qpdf become JobError here. The list is declared after the
// QPDF object it refers to, so it is destroyed first.
struct PdfSource::Impl {
    std::string path;
    QPDF pdf;
    std::vector<QPDFPageObjectHelper> pages;
};

PdfSource::PdfSource(const std::string& path) : m_impl(std::make_unique<Impl>()) {
    m_impl->path = path;
    QPDF& pdf = m_impl->pdf;
    pdf.setSuppressWarnings(true);
    try {
        // Opened here, checked, and read by qpdf from the same open file.
        pdf.processFile(path.c_str(), openInputFile(path).release(), true);
        // Some encrypted documents open without a password, so success above proves nothing; those
        // that need one arrive as qpdf_e_password below.
        if (pdf.isEncrypted()) {
            throw JobError(kExitBadInput, "документ " + quotedPath(path) +
                                              " зашифрован, а зашифрованные PDF не поддерживаются");
        }
        m_impl->pages = QPDFPageDocumentHelper(pdf).getAllPages();
    } catch (const JobError&) {
        // Keeps the specific message; the last handler would report a damaged file.
        throw;
    } catch (const QPDFSystemError& e) {
        throw JobError(kExitBadInput, "не удалось прочитать " + quotedPath(path) + ": " +
                                          systemErrorText(e.getErrno()));
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password) {
            throw JobError(kExitBadInput, "документ " + quotedPath(path) +
                                              " зашифрован, а зашифрованные PDF не поддерживаются");
        }
        throw JobError(kExitBadInput, quotedPath(path) +
                                          " не читается как PDF: файл повреждён "
                                          "или это не PDF");
    } catch (const std::exception&) {
        throw JobError(kExitBadInput, quotedPath(path) +
                                          " не читается как PDF: файл повреждён "
                                          "или это не PDF");
    }
}

// Defined here because unique_ptr can delete Impl only where the type is complete.
PdfSource::~PdfSource() = default;

std::int32_t PdfSource::pageCount() const {
    return static_cast<std::int32_t>(m_impl->pages.size());
}

QPDF& PdfSource::document() { return m_impl->pdf; }

void PdfSource::writePages(const std::vector<std::int32_t>& pages, std::FILE* out,
                           const std::string& outName) {
    try {
        QPDF result;
        result.setSuppressWarnings(true);
        result.emptyPDF();
        QPDFPageDocumentHelper resultPages(result);
        for (std::int32_t page : pages) {
            // Page 1 is index 0, and at() throws for a number outside the document. The false
            // appends, which keeps the requested order. qpdf may read the copied stream data only
            // when writing, so the source must stay open until write() returns.
            resultPages.addPage(m_impl->pages.at(static_cast<std::size_t>(page - 1)), false);
        }
        // The false leaves out open: closing it is the caller's task.
        QPDFWriter writer(result, outName.c_str(), out, false);
        // Copied pages may rely on features of the source's PDF version, so the new document
        // declares at least that one.
        writer.setMinimumPDFVersion(m_impl->pdf.getVersionAsPDFVersion());
        writer.write();
    } catch (const std::exception&) {
        // Saved first, since the calls below may change errno.
        const int error = errno;
        // write() both reads the source and fills out, so an exception alone does not tell which
        // failed; the stream's error flag does.
        if (std::ferror(out) != 0) {
            throw JobError(kExitWriteFailed, "не удалось записать " + quotedPath(outName) + ": " +
                                                 systemErrorText(error));
        }
        throw JobError(kExitBadInput, "не удалось прочитать страницы из " +
                                          quotedPath(m_impl->path) + ": файл повреждён");
    }
}

}  // namespace listoran::cli
