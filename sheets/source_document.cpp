// SPDX-License-Identifier: GPL-3.0-or-later
#include "source_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFSystemError.hh>
#include <qpdf/QPDFWriter.hh>

#include "file_version.h"
#include "printable_text.h"
#include "sheet_error.h"
#include "system_error_text.h"

namespace listoran::sheets {

namespace {

// What a file that is no regular file is, for the message.
[[noreturn]] void notRegular(const std::string& path, mode_t mode) {
    std::string kind = "не обычный файл";
    if (S_ISDIR(mode)) kind = "папка";
    if (S_ISFIFO(mode)) kind = "канал";
    if (S_ISCHR(mode) || S_ISBLK(mode)) kind = "устройство";
    if (S_ISSOCK(mode)) kind = "сокет";
    throw SheetError(Failure::CannotRead, quotedText(path) + " — " + kind + ", а не PDF-файл");
}

[[noreturn]] void cannotOpen(const std::string& path, int error) {
    if (error == ENOENT) throw SheetError(Failure::NotFound, "нет файла " + quotedText(path));
    throw SheetError(Failure::CannotRead,
                     "не удалось открыть " + quotedText(path) + ": " + systemErrorText(error));
}

// Opens the file for reading so that no kind of file can stop the program: a FIFO is not
// waited for, and only a regular file is read.
std::FILE* openInputFile(const std::string& path) {
    // O_NONBLOCK: opening a FIFO does not wait for a writer. O_NOCTTY: a terminal given as the
    // input does not become the program's.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // A socket, or a device without its driver, cannot be opened at all.
        struct stat status {};
        if (error == ENXIO && ::stat(path.c_str(), &status) == 0) notRegular(path, status.st_mode);
        cannotOpen(path, error);
    }
    // The flag stays: reads of a regular file wait for the disk with it or without.
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        cannotOpen(path, error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        notRegular(path, status.st_mode);
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        cannotOpen(path, error);
    }
    return file;
}

}  // namespace

struct SourceDocument::Impl {
    std::string path;
    std::unique_ptr<FileVersion> version;
    QPDF pdf;
    std::vector<QPDFPageObjectHelper> pages;
};

SourceDocument::SourceDocument(const std::string& path) : m_impl(std::make_unique<Impl>()) {
    m_impl->path = path;
    QPDF& pdf = m_impl->pdf;
    pdf.setSuppressWarnings(true);
    try {
        // Opened here, checked, and read by qpdf from the same open file.
        std::FILE* file = openInputFile(path);
        m_impl->version = std::make_unique<FileVersion>(::fileno(file));
        pdf.processFile(path.c_str(), file, true);
        if (pdf.isEncrypted()) {
            throw SheetError(Failure::Encrypted,
                             "документ " + quotedPath(path) +
                                 " зашифрован, а зашифрованные PDF не поддерживаются");
        }
        m_impl->pages = QPDFPageDocumentHelper(pdf).getAllPages();
    } catch (const SheetError&) {
        throw;
    } catch (const QPDFSystemError& e) {
        throw SheetError(Failure::CannotRead, "не удалось прочитать " + quotedPath(path) + ": " +
                                                  systemErrorText(e.getErrno()));
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password) {
            throw SheetError(Failure::Encrypted,
                             "документ " + quotedPath(path) +
                                 " зашифрован, а зашифрованные PDF не поддерживаются");
        }
        throw SheetError(Failure::NotPdf, quotedPath(path) +
                                              " не читается как PDF: файл повреждён "
                                              "или это не PDF");
    } catch (const std::exception&) {
        throw SheetError(Failure::NotPdf, quotedPath(path) +
                                              " не читается как PDF: файл повреждён "
                                              "или это не PDF");
    }
}

SourceDocument::~SourceDocument() = default;

std::int32_t SourceDocument::pageCount() const {
    return static_cast<std::int32_t>(m_impl->pages.size());
}

const std::string& SourceDocument::path() const { return m_impl->path; }

void SourceDocument::checkUnchanged() const {
    if (m_impl->version->unchanged()) return;
    throw SheetError(Failure::DocumentChanged,
                     "документ " + quotedPath(m_impl->path) +
                         " изменился на диске после того, как был открыт: откройте его снова");
}

QPDF& SourceDocument::document() { return m_impl->pdf; }

void SourceDocument::writePages(const std::vector<std::int32_t>& pages, std::FILE* out,
                                const std::string& outName) {
    try {
        QPDF result;
        result.setSuppressWarnings(true);
        result.emptyPDF();
        QPDFPageDocumentHelper resultPages(result);
        for (std::int32_t page : pages) {
            resultPages.addPage(m_impl->pages.at(static_cast<std::size_t>(page - 1)), false);
        }
        QPDFWriter writer(result, outName.c_str(), out, false);
        writer.setMinimumPDFVersion(m_impl->pdf.getVersionAsPDFVersion());
        writer.write();
    } catch (const std::exception&) {
        const int error = errno;
        if (std::ferror(out) != 0) {
            throw SheetError(Failure::CannotWrite, "не удалось записать " + quotedPath(outName) +
                                                       ": " + systemErrorText(error));
        }
        throw SheetError(Failure::NotPdf, "не удалось прочитать страницы из " +
                                              quotedPath(m_impl->path) + ": файл повреждён");
    }
}

}  // namespace listoran::sheets
