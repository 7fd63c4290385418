// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/source_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <new>
#include <qpdf/Pl_Discard.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFSystemError.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>
#include <utility>

#include "engine/core/printable_text.h"
#include "sheets/file_input.h"
#include "sheets/internal/file_version.h"
#include "sheets/internal/form_fields.h"
#include "sheets/internal/optional_content.h"
#include "sheets/internal/page_actions.h"
#include "sheets/internal/page_orientation.h"
#include "sheets/internal/system_error_text.h"
#include "sheets/memory_shortage.h"
#include "sheets/page_view.h"
#include "sheets/sheet_error.h"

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
int openInputFile(const std::string& path) {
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
    return fd;
}

[[noreturn]] void notPdf(const std::string& path) {
    throw SheetError(Failure::NotPdf,
                     quotedPath(path) + " не читается как PDF: файл повреждён или это не PDF");
}

[[noreturn]] void encrypted(const std::string& path) {
    throw SheetError(Failure::Encrypted,
                     "документ " + quotedPath(path) +
                         " зашифрован паролем на открытие, а такие PDF не поддерживаются");
}

// Walks the page tree from the catalog without recursion, as deep as it goes, and refuses one
// deeper than kMaxPageTreeDepth: qpdf walks it recursively, and a tree thousands of levels
// deep, a few megabytes of PDF, overflowed the stack. A node met twice is not followed again,
// so a loop ends here and is left to qpdf, which reports it.
void checkPageTreeDepth(QPDF& pdf, const std::string& path) {
    QPDFObjectHandle root = pdf.getRoot();
    if (!root.isDictionary()) return;
    std::vector<std::pair<QPDFObjectHandle, int>> open{{root.getKey("/Pages"), 1}};
    std::set<QPDFObjGen> seen;
    while (!open.empty()) {
        auto [node, depth] = std::move(open.back());
        open.pop_back();
        if (!node.isDictionary()) continue;
        if (node.isIndirect() && !seen.insert(node.getObjGen()).second) continue;
        if (depth > kMaxPageTreeDepth) {
            throw SheetError(Failure::NotPdf, "документ " + quotedPath(path) +
                                                  " не читается: его дерево страниц глубже " +
                                                  std::to_string(kMaxPageTreeDepth) + " уровней");
        }
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (!kids.isArray()) continue;
        for (QPDFObjectHandle& kid : kids.getArrayAsVector()) open.emplace_back(kid, depth + 1);
    }
}

// The indirect objects that an object refers to, directly or through the arrays and
// dictionaries within it, leaving out pages, the page tree and /Parent, as qpdf does when it
// copies a page.
std::vector<QPDFObjectHandle> referencesOf(QPDFObjectHandle object) {
    std::vector<QPDFObjectHandle> found;
    std::vector<QPDFObjectHandle> open{object.isStream() ? object.getDict() : object};
    const auto take = [&](QPDFObjectHandle item) {
        if (!item.isIndirect()) {
            open.push_back(item);
        } else if (!item.isPageObject() && !item.isPagesObject()) {
            found.push_back(item);
        }
    };
    while (!open.empty()) {
        QPDFObjectHandle next = open.back();
        open.pop_back();
        if (next.isArray()) {
            for (QPDFObjectHandle& item : next.getArrayAsVector()) take(item);
        } else if (next.isDictionary()) {
            for (auto& [key, item] : next.ditems()) {
                if (key != "/Parent") take(item);
            }
        }
    }
    return found;
}

// Whether the objects a page refers to nest deeper than limit indirect objects: qpdf copies
// them into another document recursively, and a chain of thousands of forms, each drawing the
// next, overflowed the stack. Walked without recursion; heights are kept, as objects such as
// fonts are shared, and a loop is cut where it closes.
bool nestsDeeperThan(QPDFObjectHandle page, int limit, std::map<QPDFObjGen, int>& heights) {
    struct Frame {
        QPDFObjGen objGen;
        std::vector<QPDFObjectHandle> references;
        std::size_t next = 0;
        int tallest = 0;
    };
    std::vector<Frame> path{{page.getObjGen(), referencesOf(page)}};
    std::set<QPDFObjGen> onPath{page.getObjGen()};
    while (!path.empty()) {
        Frame& frame = path.back();
        if (frame.next < frame.references.size()) {
            QPDFObjectHandle reference = frame.references[frame.next++];
            const QPDFObjGen objGen = reference.getObjGen();
            if (const auto known = heights.find(objGen); known != heights.end()) {
                frame.tallest = std::max(frame.tallest, known->second);
            } else if (!onPath.contains(objGen)) {
                if (static_cast<int>(path.size()) >= limit) return true;
                onPath.insert(objGen);
                path.push_back({objGen, referencesOf(reference)});
            }
            continue;
        }
        const int height = frame.tallest + 1;
        if (height > limit) return true;
        heights[frame.objGen] = height;
        onPath.erase(frame.objGen);
        path.pop_back();
        if (!path.empty()) path.back().tallest = std::max(path.back().tallest, height);
    }
    return false;
}

// The content streams of a page: none for a page without contents; a null stands for a stream
// that the document refers to but does not have.
std::vector<QPDFObjectHandle> contentStreams(QPDFObjectHandle page) {
    QPDFObjectHandle contents = page.getKey("/Contents");
    if (contents.isArray()) return contents.getArrayAsVector();
    // A direct null is no contents at all; an indirect one, an object that is missing.
    if (contents.isNull() && !contents.isIndirect()) return {};
    return {contents};
}

// "3, 5-7, 10": the numbers, in order, with runs joined.
std::string pageRanges(const std::vector<std::int32_t>& pages) {
    std::string text;
    for (std::size_t i = 0; i < pages.size();) {
        std::size_t end = i + 1;
        while (end < pages.size() && pages[end] == pages[end - 1] + 1) ++end;
        if (!text.empty()) text += ", ";
        text += std::to_string(pages[i]);
        if (end - i > 1) {
            // Appended in two steps: "-" + a number made GCC 12 warn of an overlapping copy.
            text += '-';
            text += std::to_string(pages[end - 1]);
        }
        i = end;
    }
    return text;
}

}  // namespace

struct SourceDocument::Impl {
    std::string path;
    std::unique_ptr<FileVersion> version;
    QPDF pdf;
    // The pages as handles: a page helper for each took four times the memory.
    std::vector<QPDFObjectHandle> pages;
    bool repaired = false;
    std::vector<std::int32_t> unreadablePages;
    std::vector<std::int32_t> pagesWithoutSize;
    std::vector<std::string> fieldsNotShown;
    std::map<std::pair<std::int32_t, std::int32_t>, bool> mostLandscape;  // by first and last
};

SourceDocument::SourceDocument(const std::string& path) : m_impl(std::make_unique<Impl>()) {
    m_impl->path = path;
    QPDF& pdf = m_impl->pdf;
    pdf.setSuppressWarnings(true);
    tellingMemoryShortage("прочитать " + quotedPath(path), [&] {
        try {
            // Opened here, checked, and read by qpdf from the same open file.
            auto input = std::make_shared<FileInput>(path, openInputFile(path));
            m_impl->version = std::make_unique<FileVersion>(input->descriptor());
            pdf.processInputSource(input);
            // Opened without a password, an encrypted document has only an owner password, which
            // guards its permissions. The sheets exist to be printed.
            if (pdf.isEncrypted() && !pdf.allowPrintLowRes()) {
                throw SheetError(Failure::PrintForbidden,
                                 "печать документа " + quotedPath(path) +
                                     " запрещена его автором, а листы из него делаются для печати");
            }
            checkPageTreeDepth(pdf, path);
            m_impl->pages = pdf.getAllPages();
            checkContents();
            giveEveryPageASize();
            findFieldsNotShown();
        } catch (const SheetError&) {
            throw;
        } catch (const QPDFSystemError& e) {
            throw SheetError(Failure::CannotRead, "не удалось прочитать " + quotedPath(path) +
                                                      ": " + systemErrorText(e.getErrno()));
        } catch (const QPDFExc& e) {
            if (e.getErrorCode() == qpdf_e_password) encrypted(path);
            notPdf(path);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            notPdf(path);
        }
    });
}

// qpdf reads objects when they are first used: a damaged object the pages need would otherwise
// be found only while the sheets are written, and its page come out blank without a word.
// Looking up each page's content streams costs little, as their data is not read, and tells
// whether the document is damaged. Only then is every page's data decoded too, as a viewer
// would decode it, to tell the pages that are lost. A stream that qpdf mended with a warning
// (a wrong length, say) and then decoded whole is no loss.
void SourceDocument::checkContents() {
    const auto readable = [](const QPDFObjectHandle& page, bool decode) {
        try {
            for (QPDFObjectHandle& stream : contentStreams(page)) {
                if (!stream.isStream()) return false;
                Pl_Discard discard;
                if (decode && !stream.pipeStreamData(&discard, nullptr, 0, qpdf_dl_generalized)) {
                    return false;
                }
            }
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            return false;
        }
        return true;
    };
    std::vector<bool> lost(m_impl->pages.size());
    for (std::size_t i = 0; i < lost.size(); ++i) lost[i] = !readable(m_impl->pages[i], false);
    m_impl->repaired = m_impl->pdf.anyWarnings();
    if (!m_impl->repaired) return;
    for (std::size_t i = 0; i < lost.size(); ++i) {
        if (lost[i] || !readable(m_impl->pages[i], true)) {
            m_impl->unreadablePages.push_back(static_cast<std::int32_t>(i + 1));
        }
    }
}

// A viewer shows a page without a usable media box as a Letter page; without one, the page
// had no size on the sheets and came out blank. The box is given in memory only.
void SourceDocument::giveEveryPageASize() {
    for (std::size_t i = 0; i < m_impl->pages.size(); ++i) {
        QPDFPageObjectHelper page(m_impl->pages[i]);
        if (usableBox(pageAttribute(page, "/MediaBox"))) continue;
        page.getObjectHandle().replaceKey("/MediaBox",
                                          QPDFObjectHandle::newFromRectangle(viewerDefaultBox()));
        m_impl->pagesWithoutSize.push_back(static_cast<std::int32_t>(i + 1));
    }
}

// Only what the user is told depends on the fields: a form too damaged to read leaves them
// as they are, and the document is read all the same.
void SourceDocument::findFieldsNotShown() {
    try {
        m_impl->fieldsNotShown = sheets::fieldsNotShown(m_impl->pdf);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception&) {
        m_impl->fieldsNotShown.clear();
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

bool SourceDocument::mostPagesLandscape(std::int32_t first, std::int32_t last) {
    const auto range = std::pair{first, last};
    const auto known = m_impl->mostLandscape.find(range);
    if (known != m_impl->mostLandscape.end()) return known->second;
    return m_impl->mostLandscape[range] = sheets::mostPagesLandscape(m_impl->pages, first, last);
}

bool SourceDocument::repaired() const { return m_impl->repaired; }

const std::vector<std::int32_t>& SourceDocument::unreadablePages() const {
    return m_impl->unreadablePages;
}

const std::vector<std::int32_t>& SourceDocument::pagesWithoutSize() const {
    return m_impl->pagesWithoutSize;
}

const std::vector<std::string>& SourceDocument::fieldsNotShown() const {
    return m_impl->fieldsNotShown;
}

void SourceDocument::writePages(const std::vector<std::int32_t>& pages, std::FILE* out,
                                const std::string& outName) {
    tellingMemoryShortage("записать " + quotedPath(outName), [&] {
        try {
            QPDF result;
            result.setSuppressWarnings(true);
            result.emptyPDF();
            QPDFPageDocumentHelper resultPages(result);
            std::map<QPDFObjGen, int> heights;
            for (std::int32_t page : pages) {
                QPDFPageObjectHelper source(m_impl->pages.at(static_cast<std::size_t>(page - 1)));
                if (nestsDeeperThan(source.getObjectHandle(), kMaxPageTreeDepth, heights)) {
                    throw SheetError(Failure::NotPdf,
                                     "страницу " + std::to_string(page) + " документа " +
                                         quotedPath(m_impl->path) +
                                         " не удалось прочитать: её объекты вложены друг в друга "
                                         "глубже " +
                                         std::to_string(kMaxPageTreeDepth) + " уровней");
                }
                resultPages.addPage(source, false);
            }
            // Pages for printing, as the sheets are: no actions, no attached files.
            for (QPDFPageObjectHelper& page : resultPages.getAllPages()) {
                dropActionsAndAttachments(page.getObjectHandle());
            }
            // What the document hides in print stays hidden in its pages printed from here.
            QPDFObjectHandle optionalContent = printedOptionalContent(
                m_impl->pdf,
                [&result](QPDFObjectHandle group) { return result.copyForeignObject(group); });
            if (!optionalContent.isNull()) {
                result.getRoot().replaceKey("/OCProperties", optionalContent);
            }
            QPDFWriter writer(result, outName.c_str(), out, false);
            // The pages keep the permissions their author gave them, as the imposed sheets do.
            if (m_impl->pdf.isEncrypted()) writer.copyEncryptionParameters(m_impl->pdf);
            writer.setMinimumPDFVersion(m_impl->pdf.getVersionAsPDFVersion());
            writer.write();
        } catch (const SheetError&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            const int error = errno;
            if (std::ferror(out) != 0) {
                throw SheetError(
                    Failure::CannotWrite,
                    "не удалось записать " + quotedPath(outName) + ": " + systemErrorText(error));
            }
            throw SheetError(Failure::NotPdf, "не удалось прочитать страницы из " +
                                                  quotedPath(m_impl->path) + ": файл повреждён");
        }
    });
}

std::string repairNote(const SourceDocument& source) {
    if (!source.repaired()) return {};
    std::string note =
        "документ " + quotedPath(source.path()) + " повреждён и прочитан с исправлениями";
    const std::vector<std::int32_t>& lost = source.unreadablePages();
    if (lost.empty()) return note + ": проверьте листы, прежде чем печатать";
    if (lost.size() == 1) {
        return note + "; страницу " + pageRanges(lost) +
               " прочитать не удалось, на листах она будет пустой";
    }
    return note + "; страницы " + pageRanges(lost) +
           " прочитать не удалось, на листах они будут пустыми";
}

std::vector<std::string> documentNotes(const SourceDocument& source) {
    std::vector<std::string> notes;
    if (std::string note = repairNote(source); !note.empty()) notes.push_back(std::move(note));
    const std::string document = " документа " + quotedPath(source.path());
    if (const auto& pages = source.pagesWithoutSize(); !pages.empty()) {
        const bool one = pages.size() == 1;
        notes.push_back(std::string(one ? "у страницы " : "у страниц ") + pageRanges(pages) +
                        document +
                        " нет верного размера (MediaBox): " + (one ? "она взята" : "они взяты") +
                        " размером Letter, 612 × 792 пт, как в программах просмотра");
    }
    if (const auto& fields = source.fieldsNotShown(); !fields.empty()) {
        std::string names;
        for (const std::string& name : fields) {
            names += (names.empty() ? "" : ", ") + quotedText(name);
        }
        notes.push_back(fields.size() == 1
                            ? "поле формы " + names + document +
                                  " на листах будет пустым: его значение набрано знаками, "
                                  "которых нет в шрифте поля, а своего вида у поля нет"
                            : "поля формы " + names + document +
                                  " на листах будут пустыми: их значения набраны знаками, "
                                  "которых нет в шрифте полей, а своего вида у полей нет");
    }
    return notes;
}

}  // namespace listoran::sheets
