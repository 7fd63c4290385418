// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheet_imposer.h"

#include <unistd.h>

#include <cerrno>
#include <map>
#include <new>
#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>

#include "exit_status.h"
#include "sheet_grid.h"
#include "system_error_text.h"

namespace listoran::cli {

namespace {

// Thrown when the progress callback cancels, also from inside QPDFWriter.
struct Cancelled {};

std::string quotedPath(const std::string& path) { return "«" + path + "»"; }

// A write to the output that failed, with its errno.
struct OutputFailed {
    int error;
};

// The end of QPDFWriter's pipeline for a file descriptor: buffered writes that keep the errno
// of the first failure (a stdio stream would keep only an error flag). It never throws, since
// QPDFWriter also writes from destructors; after a failure it drops what it is given.
class DescriptorPipeline : public Pipeline {
public:
    explicit DescriptorPipeline(int fd) : Pipeline("imposed sheets", nullptr), m_fd(fd) {
        m_buffer.reserve(kBufferSize);
    }

    void write(unsigned char const* data, size_t len) override {
        if (m_buffer.size() + len > kBufferSize) flush();
        if (len >= kBufferSize) {
            writeAll(data, len);
        } else {
            m_buffer.insert(m_buffer.end(), data, data + len);
        }
    }

    void finish() override { flush(); }

    // The errno of the first failed write, or 0.
    int error() const { return m_error; }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    void flush() {
        writeAll(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

    void writeAll(unsigned char const* data, std::size_t len) {
        while (len > 0 && m_error == 0) {
            const ssize_t n = ::write(m_fd, data, len);
            if (n < 0) {
                if (errno != EINTR) m_error = errno;
                continue;
            }
            data += n;
            len -= static_cast<std::size_t>(n);
        }
    }

    int m_fd;
    int m_error = 0;
    std::vector<unsigned char> m_buffer;
};

class WriterProgress : public QPDFWriter::ProgressReporter {
public:
    // The writer's percentages cover the units after `start` up to `start + span`.
    WriterProgress(std::function<void(std::int64_t)> report, std::int64_t start, std::int64_t span)
        : m_report(std::move(report)), m_start(start), m_span(span) {}

    void reportProgress(int percent) override { m_report(m_start + m_span * percent / 100); }

private:
    std::function<void(std::int64_t)> m_report;
    std::int64_t m_start;
    std::int64_t m_span;
};

}  // namespace

struct SheetImposer::Impl {
    QPDF& source;
    std::string sourceName;
    SheetGrid grid;
    PaperSize sheet;
    std::vector<QPDFPageObjectHelper> pages;
    // The form XObject of each source page in use, made once and copied into every document.
    std::map<std::int32_t, QPDFObjectHandle> forms;
    bool objectStreams = false;

    Impl(QPDF& source, std::string sourceName, const SheetSettings& settings)
        : source(source),
          sourceName(std::move(sourceName)),
          grid(sheetGrid(settings.pagesPerSheet, settings.twoSided)),
          sheet(sheetBox(grid, settings.paper)) {}

    [[noreturn]] void unreadableSource() const {
        throw JobError(kExitBadInput, "не удалось прочитать страницы из " + quotedPath(sourceName) +
                                          ": файл повреждён");
    }

    void checkSides(const std::vector<ImposedSide>& sides) const {
        if (sides.empty()) throw std::invalid_argument("документ без страниц");
        for (const ImposedSide& side : sides) {
            if (side.pages.size() > static_cast<std::size_t>(grid.cells())) {
                throw std::invalid_argument("на стороне листа больше страниц, чем мест");
            }
            for (std::int32_t page : side.pages) {
                if (page < 0 || page > static_cast<std::int64_t>(pages.size())) {
                    throw JobError(kExitBadInput, "страницы " + std::to_string(page) +
                                                      " нет в документе " + quotedPath(sourceName));
                }
            }
        }
    }

    QPDFObjectHandle formOf(std::int32_t page) {
        auto [it, made] = forms.try_emplace(page);
        if (made) it->second = pages[static_cast<std::size_t>(page - 1)].getFormXObjectForPage();
        return it->second;
    }

    QPDFObjectHandle makeSide(QPDF& out, const ImposedSide& side) {
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/MediaBox",
                        QPDFObjectHandle::newFromRectangle({0, 0, sheet.width, sheet.height}));
        QPDFPageObjectHelper sheetPage(page);
        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        std::string content;
        for (std::size_t cell = 0; cell < side.pages.size(); ++cell) {
            const std::int32_t number = side.pages[cell];
            if (number == 0) continue;
            const std::string name = "/Pg" + std::to_string(number);
            // Copied once per document: every later copy of the same form is the same object.
            const QPDFObjectHandle form = out.copyForeignObject(formOf(number));
            xobjects.replaceKey(name, form);
            const SheetRect r = cellRect(grid, sheet, static_cast<int>(cell));
            content += sheetPage.placeFormXObject(form, name, {r.left, r.bottom, r.right, r.top},
                                                  true, true, true);
        }
        if (side.turned && !content.empty()) {
            const QPDFMatrix halfTurn(-1, 0, 0, -1, sheet.width, sheet.height);
            content = "q\n" + halfTurn.unparse() + " cm\n" + content + "Q\n";
        }
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
        page.replaceKey("/Resources", resources);
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&out, content));
        return page;
    }

    // Makes the document and writes it to output. checkOutput raises OutputFailed once the
    // output has failed; it runs with every progress step, so a full disk stops the work.
    bool writeDocument(const std::vector<ImposedSide>& sides, const ImposeProgress& progress,
                       Pipeline& output, const std::function<void()>& checkOutput) {
        const auto count = static_cast<std::int64_t>(sides.size());
        // The sides are made in the first half of the units, written in the second.
        const std::int64_t total = 2 * count;
        const auto report = [&progress, &checkOutput, total](std::int64_t done) {
            checkOutput();
            if (progress && !progress(done, total)) throw Cancelled{};
        };
        QPDF out;
        out.setSuppressWarnings(true);
        out.emptyPDF();
        QPDFPageDocumentHelper outPages(out);
        for (std::int64_t i = 0; i < count; ++i) {
            report(i);
            outPages.addPage(makeSide(out, sides[static_cast<std::size_t>(i)]), false);
        }
        report(count);
        QPDFWriter writer(out);
        writer.setOutputPipeline(&output);
        writer.setMinimumPDFVersion(source.getVersionAsPDFVersion());
        // As compact as the source: object streams when it has them.
        if (objectStreams) writer.setObjectStreamMode(qpdf_o_generate);
        writer.registerProgressReporter(std::make_shared<WriterProgress>(report, count, count));
        writer.write();
        report(total);
        return true;
    }

    // Runs body, a whole write, with its failures told in the program's words.
    template <typename Body>
    bool withMessages(const std::string& outName, Body body) {
        try {
            return body();
        } catch (const Cancelled&) {
            return false;
        } catch (const OutputFailed& e) {
            throw JobError(kExitWriteFailed, "не удалось записать " + quotedPath(outName) + ": " +
                                                 systemErrorText(e.error));
        } catch (const JobError&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            unreadableSource();
        }
    }
};

SheetImposer::SheetImposer(QPDF& source, std::string sourceName, const SheetSettings& settings)
    : m_impl(std::make_unique<Impl>(source, std::move(sourceName), settings)) {
    try {
        // A form XObject of a page leaves out the page's annotations: the printed ones
        // (filled-in form fields, stamps) join their page's contents instead.
        QPDFAcroFormDocumentHelper(source).generateAppearancesIfNeeded();
        QPDFPageDocumentHelper(source).flattenAnnotations(an_print, an_invisible | an_hidden);
        m_impl->pages = QPDFPageDocumentHelper(source).getAllPages();
        for (const auto& [object, entry] : source.getXRefTable()) {
            if (entry.getType() == 2) {
                m_impl->objectStreams = true;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        m_impl->unreadableSource();
    }
}

SheetImposer::~SheetImposer() = default;

bool SheetImposer::write(const std::vector<ImposedSide>& sides, int fd, const std::string& outName,
                         const ImposeProgress& progress) {
    m_impl->checkSides(sides);
    DescriptorPipeline output(fd);
    return m_impl->withMessages(outName, [&] {
        return m_impl->writeDocument(sides, progress, output, [&output] {
            if (output.error() != 0) throw OutputFailed{output.error()};
        });
    });
}

bool SheetImposer::write(const std::vector<ImposedSide>& sides, std::string& out,
                         const ImposeProgress& progress) {
    m_impl->checkSides(sides);
    Pl_String output("imposed sheets", nullptr, out);
    return m_impl->withMessages(
        "", [&] { return m_impl->writeDocument(sides, progress, output, [] {}); });
}

}  // namespace listoran::cli
