// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/sheet_imposer.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <new>
#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_Concatenate.hh>
#include <qpdf/Pl_String.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "engine/core/printable_text.h"
#include "sheets/internal/form_fields.h"
#include "sheets/internal/optional_content.h"
#include "sheets/internal/page_orientation.h"
#include "sheets/internal/system_error_text.h"
#include "sheets/memory_shortage.h"
#include "sheets/page_view.h"
#include "sheets/paper_text.h"
#include "sheets/sheet_error.h"
#include "sheets/sheet_grid.h"

namespace listoran::sheets {

namespace {

// Thrown when the progress callback cancels, also from inside QPDFWriter.
struct Cancelled {};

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

    // QPDFWriter finishes its output again and again while it writes, every few hundred bytes:
    // writing the buffer out each time made a system call for every few pages. What is
    // buffered is written by flush, once the writer is done.
    void finish() override {}

    // The errno of the first failed write, or 0.
    int error() const { return m_error; }

    void flush() {
        writeAll(m_buffer.data(), m_buffer.size());
        m_buffer.clear();
    }

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;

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

// Numbers of an operator, each followed by a space, written as qpdf writes them (at most five
// decimals, no trailing zeros), with std::to_chars: printed through a string stream, as qpdf
// prints them, they took 6% of the work of a job with one page per side.
std::string numbersText(std::initializer_list<double> values) {
    std::string text;
    for (const double value : values) {
        char number[32];
        char* end =
            std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, 5).ptr;
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
        const std::string_view digits(number, static_cast<std::size_t>(end - number));
        text += digits == "-0" ? "0" : digits;
        text += ' ';
    }
    return text;
}

// The matrix that places a form whose shown box is `shown` (its box after its own /Matrix)
// in `cell`: scaled uniformly to the largest size that fits and centred. A turned form is
// first turned a quarter counter-clockwise, so that the top of a wide page comes to its left.
QPDFMatrix placementIn(const QPDFObjectHandle::Rectangle& shown, const SheetRect& cell,
                       bool turned) {
    const double width = shown.urx - shown.llx;
    const double height = shown.ury - shown.lly;
    const double placedWidth = turned ? height : width;
    const double placedHeight = turned ? width : height;
    const double cellWidth = cell.right - cell.left;
    const double cellHeight = cell.top - cell.bottom;
    const double s = std::min(cellWidth / placedWidth, cellHeight / placedHeight);
    const double x = cell.left + (cellWidth - s * placedWidth) / 2;
    const double y = cell.bottom + (cellHeight - s * placedHeight) / 2;
    if (!turned) return {s, 0, 0, s, x - s * shown.llx, y - s * shown.lly};
    // (u, v) goes to (x + s (height - (v - lly)), y + s (u - llx)).
    return {0, s, -s, 0, x + s * (height + shown.lly), y - s * shown.llx};
}

// "a b c d e f cm": the operator that sets the matrix.
std::string matrixOperator(const QPDFMatrix& m) {
    return numbersText({m.a, m.b, m.c, m.d, m.e, m.f}) + "cm\n";
}

// The bytes of a page's one content stream as the source stores them, still compressed.
class StoredContents : public QPDFObjectHandle::StreamDataProvider {
public:
    explicit StoredContents(QPDFObjectHandle stream) : m_stream(std::move(stream)) {}

    void provideStreamData(QPDFObjGen const&, Pipeline* pipeline) override {
        m_stream.pipeStreamData(pipeline, 0, qpdf_dl_none);
    }

private:
    QPDFObjectHandle m_stream;
};

// The contents of a page with several content streams, one after another, each decoded as it
// is written: never more of them in memory at once than the pipeline holds.
class ConcatenatedContents : public QPDFObjectHandle::StreamDataProvider {
public:
    explicit ConcatenatedContents(std::vector<QPDFObjectHandle> streams)
        : m_streams(std::move(streams)) {}

    void provideStreamData(QPDFObjGen const&, Pipeline* pipeline) override {
        // Each stream would finish the pipeline after its own data.
        Pl_Concatenate joined("joined contents", pipeline);
        for (QPDFObjectHandle& stream : m_streams) {
            stream.pipeStreamData(&joined, 0, qpdf_dl_specialized);
            // Tokens never run from one content stream into the next.
            joined.writeCStr("\n");
        }
        joined.manualFinish();
    }

private:
    std::vector<QPDFObjectHandle> m_streams;
};

// The pages of one imposed document, made in the source document itself under a catalog of
// their own, which stands in for the source's while the document is written (see the class
// comment of SheetImposer). On destruction the source gets its own catalog back and the
// objects made here are dropped.
class SheetDocument {
public:
    // sheet: the box of every page, given once, on the page tree.
    SheetDocument(QPDF& source, const PaperSize& sheet)
        : m_source(source),
          m_trailer(source.getTrailer()),
          m_sourceRoot(m_trailer.getKey("/Root")),
          m_kids(QPDFObjectHandle::newArray()) {
        QPDFObjectHandle pages = QPDFObjectHandle::newDictionary();
        pages.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
        pages.replaceKey("/Kids", m_kids);
        pages.replaceKey("/MediaBox",
                         QPDFObjectHandle::newFromRectangle({0, 0, sheet.width, sheet.height}));
        m_pages = keep(source.makeIndirectObject(pages));
        QPDFObjectHandle catalog = QPDFObjectHandle::newDictionary();
        catalog.replaceKey("/Type", QPDFObjectHandle::newName("/Catalog"));
        catalog.replaceKey("/Pages", m_pages);
        // What the source hides in print stays hidden on the sheets.
        QPDFObjectHandle optionalContent = printedOptionalContent(source);
        if (!optionalContent.isNull()) catalog.replaceKey("/OCProperties", optionalContent);
        m_catalog = keep(source.makeIndirectObject(catalog));
    }

    ~SheetDocument() {
        m_trailer.replaceKey("/Root", m_sourceRoot);
        for (const QPDFObjGen& made : m_made) {
            m_source.replaceObject(made, QPDFObjectHandle::newNull());
        }
    }

    SheetDocument(const SheetDocument&) = delete;
    SheetDocument& operator=(const SheetDocument&) = delete;

    // A stream of the operators that place pages on a side, dropped with the document. Sides
    // that place their pages alike (pages of one size in the same cells, the same names) share
    // one: a stream for every side came to a fifth of the memory that a document of short
    // pages took, and the sheets are smaller without them.
    QPDFObjectHandle placementStream(const std::string& content) {
        const auto known = m_placements.find(content);
        if (known != m_placements.end()) return known->second;
        QPDFObjectHandle stream = keep(QPDFObjectHandle::newStream(&m_source, content));
        // A few hundred bytes: compressing them would cost more time than it saves space.
        stream.setFilterOnWrite(false);
        // Pages of many sizes place every side differently: those are not kept.
        if (m_placements.size() < kKeptPlacements) m_placements.emplace(content, stream);
        return stream;
    }

    // The resources that a few sides in a row share, their dictionary of forms, and the place
    // of a side among those sides, from 0.
    struct NeighbourResources {
        QPDFObjectHandle resources;
        QPDFObjectHandle xobjects;
        int place = 0;
    };

    // The resources for the next side whose pages are all forms: a dictionary of its own for
    // every side (and its dictionary of forms) came to a third of the memory of the sides; its
    // neighbours share one instead, each side naming its forms by its place among them. They
    // are few, so that a viewer reads little more than a side's own forms with a side.
    NeighbourResources nextNeighbourResources() {
        if (m_neighbours.resources.isInitialized() && m_neighbours.place + 1 < kNeighbours) {
            ++m_neighbours.place;
            return m_neighbours;
        }
        m_neighbours.xobjects = QPDFObjectHandle::newDictionary();
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", m_neighbours.xobjects);
        m_neighbours.resources = keep(m_source.makeIndirectObject(resources));
        m_neighbours.place = 0;
        return m_neighbours;
    }

    // A new page: its dictionary, with /Type, /Resources and /Contents.
    void addPage(QPDFObjectHandle page) {
        page.replaceKey("/Parent", m_pages);
        m_kids.appendItem(keep(m_source.makeIndirectObject(page)));
    }

    // From here until destruction, a writer of the source writes this document.
    void standInForTheSource() {
        m_pages.replaceKey("/Count", QPDFObjectHandle::newInteger(m_kids.getArrayNItems()));
        m_trailer.replaceKey("/Root", m_catalog);
    }

private:
    static constexpr std::size_t kKeptPlacements = 256;
    static constexpr int kNeighbours = 16;

    QPDFObjectHandle keep(QPDFObjectHandle made) {
        m_made.push_back(made.getObjGen());
        return made;
    }

    QPDF& m_source;
    QPDFObjectHandle m_trailer;
    QPDFObjectHandle m_sourceRoot;
    QPDFObjectHandle m_kids;
    QPDFObjectHandle m_pages;
    QPDFObjectHandle m_catalog;
    std::vector<QPDFObjGen> m_made;
    std::unordered_map<std::string, QPDFObjectHandle> m_placements;
    NeighbourResources m_neighbours;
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
    double margin;
    bool turnPages;
    // Whether most pages of the job are wide: a page that stands the other way is turned.
    bool mostLandscape = false;
    // The source's pages, in order.
    std::vector<QPDFObjectHandle> pages;
    // What draws a source page in use, made once for every document: its form XObject, and
    // one form of the annotations that print on it, drawn over it. Each is an uninitialised
    // handle until made, the annotations' also when none print (a null object for every page
    // took memory).
    struct PageForms {
        QPDFObjectHandle page;
        QPDFObjectHandle annotations;
    };
    std::vector<PageForms> forms;  // by page number, from 1 at index 0
    // Names that every form and side has, one object for all of them.
    const QPDFObjectHandle formSubtype = QPDFObjectHandle::newName("/Form");
    const QPDFObjectHandle pageType = QPDFObjectHandle::newName("/Page");
    // The pages whose form is their content stream itself (see makeForm), by page number from
    // 1 at index 0.
    std::vector<bool> ownStreamForms;
    // The keys that make a content stream a form.
    static constexpr const char* kFormKeys[] = {"/Type",   "/Subtype",   "/BBox",
                                                "/Matrix", "/Resources", "/Group"};

    Impl(QPDF& source, std::string sourceName, const SheetSettings& settings)
        : source(source),
          sourceName(std::move(sourceName)),
          grid(sheetGrid(settings.pagesPerSheet, settings.twoSided, settings.options.binding)),
          sheet(sheetBox(grid, settings.options.paper)),
          margin(settings.options.margin),
          turnPages(settings.options.turnPages) {
        if (!SheetOptions::marginLeavesRoom(margin, sheet)) {
            throw SheetOptions::marginLeavesNoRoom(margin, sheet);
        }
    }

    // The forms are objects of the source: it gets them out of its way again, and the content
    // streams that were forms are content streams only again.
    ~Impl() {
        for (std::size_t i = 0; i < forms.size(); ++i) {
            const PageForms& made = forms[i];
            if (ownStreamForms[i]) {
                QPDFObjectHandle dict = QPDFObjectHandle(made.page).getDict();
                for (const char* key : kFormKeys) dict.removeKey(key);
            } else if (made.page.isIndirect()) {
                source.replaceObject(made.page.getObjGen(), QPDFObjectHandle::newNull());
            }
            if (made.annotations.isIndirect()) {
                source.replaceObject(made.annotations.getObjGen(), QPDFObjectHandle::newNull());
            }
        }
    }

    [[noreturn]] void unreadableSource() const {
        throw SheetError(Failure::NotPdf, "не удалось прочитать страницы из " +
                                              quotedPath(sourceName) + ": файл повреждён");
    }

    void checkSides(const std::vector<ImposedSide>& sides) const {
        if (sides.empty()) throw std::invalid_argument("документ без страниц");
        for (const ImposedSide& side : sides) {
            if (side.pages.size() > static_cast<std::size_t>(grid.cells())) {
                throw std::invalid_argument("на стороне листа больше страниц, чем мест");
            }
            for (const Cell& page : side.pages) {
                if (page && (*page < 1 || *page > static_cast<std::int64_t>(pages.size()))) {
                    throw SheetError(Failure::NotInDocument, "страницы " + std::to_string(*page) +
                                                                 " нет в документе " +
                                                                 quotedPath(sourceName));
                }
            }
        }
    }

    // Page `number` of the source, from 1.
    QPDFPageObjectHelper sourcePage(std::int32_t number) const {
        return QPDFPageObjectHelper(pages[static_cast<std::size_t>(number - 1)]);
    }

    const PageForms& formsOf(std::int32_t number) {
        PageForms& made = forms[static_cast<std::size_t>(number - 1)];
        if (!made.page.isInitialized()) {
            QPDFPageObjectHelper page = sourcePage(number);
            made.page = makeForm(page, number);
            made.annotations = makeAnnotationsForm(page, made.page);
        }
        return made;
    }

    // The annotations of a page that print (shown, not hidden, with an appearance), as one
    // form XObject in the space of the page's own form: a form of a page leaves its
    // annotations out. An uninitialised handle when none print. Each annotation's appearance is
    // placed as a viewer places it, by its rectangle; the names are given in turn, so that the time
    // grows with the number of annotations and not with its square.
    QPDFObjectHandle makeAnnotationsForm(QPDFPageObjectHelper& page,
                                         const QPDFObjectHandle& pageForm) {
        if (!page.getObjectHandle().hasKey("/Annots")) return {};
        QPDFObjectHandle rotateKey = pageAttribute(page, "/Rotate");
        const int rotate = rotateKey.isInteger() ? rotateKey.getIntValueAsInt() : 0;
        QPDFObjectHandle appearances = QPDFObjectHandle::newDictionary();
        std::string content;
        int count = 0;
        for (QPDFAnnotationObjectHelper& annotation : page.getAnnotations()) {
            const std::string name = "/Fxo" + std::to_string(count);
            const std::string placed = annotation.getPageContentForAppearance(
                name, rotate, an_print, an_invisible | an_hidden);
            if (placed.empty()) continue;
            appearances.replaceKey(name, annotation.getAppearanceStream("/N"));
            content += placed;
            ++count;
        }
        if (count == 0) return {};
        QPDFObjectHandle form = QPDFObjectHandle::newStream(&source, content);
        QPDFObjectHandle dict = form.getDict();
        QPDFObjectHandle pageDict = QPDFObjectHandle(pageForm).getDict();
        dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        dict.replaceKey("/BBox", pageDict.getKey("/BBox"));
        if (pageDict.hasKey("/Matrix")) dict.replaceKey("/Matrix", pageDict.getKey("/Matrix"));
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", appearances);
        dict.replaceKey("/Resources", resources);
        return form;
    }

    // The form shows what a viewer shows of the page, its crop box, turned as the viewer
    // turns it; placed by its box, the form then stands in its cell as the page on screen.
    static void showAsViewersDo(QPDFPageObjectHelper& page, QPDFObjectHandle dict) {
        dict.replaceKey("/BBox", shownBoxObject(page));
        const int rotation = shownRotation(page);
        if (rotation == 0) {
            dict.removeKey("/Matrix");
        } else {
            dict.replaceKey("/Matrix", QPDFObjectHandle::newFromMatrix(rotationMatrix(rotation)));
        }
    }

    // A page's one content stream as it is stored, or null.
    static QPDFObjectHandle storedContents(QPDFPageObjectHelper& page) {
        QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
        if (contents.isArray() && contents.getArrayNItems() == 1) {
            contents = contents.getArrayItem(0);
        }
        if (!contents.isStream() || contents.getDict().hasKey("/F")) {
            return QPDFObjectHandle::newNull();
        }
        return contents;
    }

    // The form of a page of one content stream is that stream itself, with the keys of a form
    // added for as long as the imposer lives: a new stream for every page that gave the
    // stored bytes to the writer came to a fifth of the work and memory of a document of
    // short pages. A stream that has such keys already, or that another page uses too (and
    // so has them once the first page made it its form), gets a form of its own (see
    // makeNewForm).
    QPDFObjectHandle makeForm(QPDFPageObjectHelper& page, std::int32_t number) {
        QPDFObjectHandle contents = storedContents(page);
        if (!contents.isStream() || !contents.isIndirect()) return makeNewForm(page);
        QPDFObjectHandle dict = contents.getDict();
        for (const char* key : kFormKeys) {
            if (dict.hasKey(key)) return makeNewForm(page);
        }
        ownStreamForms[static_cast<std::size_t>(number - 1)] = true;
        // /Type is optional in a form XObject: without it, a key less for every page, in
        // memory and in the file.
        dict.replaceKey("/Subtype", formSubtype);
        dict.replaceKey("/Resources", pageAttribute(page, "/Resources"));
        QPDFObjectHandle group = pageAttribute(page, "/Group");
        if (!group.isNull()) dict.replaceKey("/Group", group);
        showAsViewersDo(page, dict);
        return contents;
    }

    static QPDFObjectHandle makeNewForm(QPDFPageObjectHelper& page) {
        QPDFObjectHandle form = page.getFormXObjectForPage();
        // The form holds copies of the page's resources and boxes, made so that changing
        // the form leaves the page alone. Nothing changes either here, and for a document of
        // 1000 pages the copies came to a quarter of the memory of the document itself: the
        // form shares the page's own instead.
        QPDFObjectHandle dict = form.getDict();
        dict.replaceKey("/Resources", pageAttribute(page, "/Resources"));
        showAsViewersDo(page, dict);
        // The form's contents are the page's contents joined and decompressed, for the writer
        // to compress again. A page with one content stream, the usual case, gives the form
        // that stream's stored bytes instead: the work of a copy, not of zlib twice per page.
        QPDFObjectHandle contents = storedContents(page);
        if (contents.isStream()) {
            QPDFObjectHandle stored = contents.getDict();
            form.replaceStreamData(std::make_shared<StoredContents>(contents),
                                   stored.getKey("/Filter"), stored.getKey("/DecodeParms"));
        } else if (page.getObjectHandle().getKey("/Contents").isArray()) {
            // The library's own form joins the streams in memory first, each decoded whole:
            // 2 GiB of inflated contents took 4 GB.
            form.replaceStreamData(std::make_shared<ConcatenatedContents>(page.getPageContents()),
                                   QPDFObjectHandle::newNull(), QPDFObjectHandle::newNull());
        }
        return form;
    }

    // The box that a form shows: its box as its own /Matrix turns it.
    static QPDFObjectHandle::Rectangle shownBoxOf(const QPDFObjectHandle& form) {
        QPDFObjectHandle dict = QPDFObjectHandle(form).getDict();
        const QPDFObjectHandle::Rectangle box = dict.getKey("/BBox").getArrayAsRectangle();
        if (!dict.getKey("/Matrix").isMatrix()) return box;
        return QPDFMatrix(dict.getKey("/Matrix").getArrayAsMatrix()).transformRectangle(box);
    }

    // Whether a page that shows `shown` (its form's box, turned by the form's matrix as the
    // page is turned by its /Rotate) stands the other way than most of the job's pages, and is
    // turned into its cell.
    bool turnedIntoCell(const QPDFObjectHandle::Rectangle& shown) const {
        return turnPages && (shown.urx - shown.llx > shown.ury - shown.lly) != mostLandscape;
    }

    // The content streams of a page that has several, each stored as it is, or nothing for a
    // page with one or none.
    static std::vector<QPDFObjectHandle> severalContentStreams(QPDFPageObjectHelper& page) {
        QPDFObjectHandle contents = page.getObjectHandle().getKey("/Contents");
        if (!contents.isArray() || contents.getArrayNItems() < 2) return {};
        std::vector<QPDFObjectHandle> streams = contents.getArrayAsVector();
        for (QPDFObjectHandle& stream : streams) {
            if (!stream.isStream() || stream.getDict().hasKey("/F")) return {};
        }
        return streams;
    }

    // The resources of the pages of a side whose content streams the side lists among its own
    // (see makeSide): those of the first such page, and of the others with the very same
    // resources. Null when the side has none.
    QPDFObjectHandle sharedResources(const ImposedSide& side, std::set<std::int32_t>& listed) {
        QPDFObjectHandle shared;
        for (const Cell& cell : side.pages) {
            if (!cell) continue;
            QPDFPageObjectHelper page = sourcePage(*cell);
            if (severalContentStreams(page).empty()) continue;
            QPDFObjectHandle resources = pageAttribute(page, "/Resources");
            if (!resources.isDictionary()) resources = QPDFObjectHandle::newDictionary();
            if (shared.isInitialized() &&
                !(resources.isIndirect() && resources.getObjGen() == shared.getObjGen())) {
                continue;
            }
            if (!shared.isInitialized()) shared = resources;
            listed.insert(*cell);
        }
        return shared;
    }

    // One side of a sheet. Each page is its form XObject, placed in its cell, with its
    // annotations' form over it. A page with several content streams is the exception: a form
    // has one, which would be theirs decoded one after another and compressed again (a page of
    // 2 GiB of inflated contents took 14 s). The side lists them among its own contents
    // instead, between the operators that place and clip them, so that they are written as
    // stored, under the side's resources, which are that page's. Pages of several streams
    // with other resources than the first one's are still forms.
    QPDFObjectHandle makeSide(SheetDocument& document, const ImposedSide& side) {
        QPDFObjectHandle page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", pageType);
        std::set<std::int32_t> listed;
        const QPDFObjectHandle shared = sharedResources(side, listed);
        QPDFObjectHandle resources;
        QPDFObjectHandle xobjects;
        // The side's first name among the forms of its resources.
        int firstName = 1;
        if (shared.isInitialized()) {
            resources = QPDFObjectHandle(shared).shallowCopy();
            QPDFObjectHandle own = resources.getKey("/XObject");
            xobjects = own.isDictionary() ? own.shallowCopy() : QPDFObjectHandle::newDictionary();
            resources.replaceKey("/XObject", xobjects);
        } else {
            const SheetDocument::NeighbourResources neighbours = document.nextNeighbourResources();
            resources = neighbours.resources;
            xobjects = neighbours.xobjects;
            firstName += neighbours.place * grid.cells();
        }
        // The side's own names, none of them one that the listed pages use. They name the
        // side's cells, not its pages: sides at the same place among their neighbours whose
        // pages stand alike then share their placements.
        const auto nameFor = [&xobjects](std::string name) {
            while (xobjects.hasKey(name)) name += '_';
            return name;
        };
        std::vector<QPDFObjectHandle> parts;
        std::string content;
        const auto endPart = [&] {
            if (content.empty()) return;
            parts.push_back(document.placementStream(content));
            content.clear();
        };
        // A turned side: the whole sheet rotated by 180° about its centre.
        if (side.turned) {
            content = "q\n" + matrixOperator({-1, 0, 0, -1, sheet.width, sheet.height});
        }
        for (std::size_t cell = 0; cell < side.pages.size(); ++cell) {
            if (!side.pages[cell]) continue;
            const std::int32_t number = *side.pages[cell];
            PageForms made = formsOf(number);
            QPDFObjectHandle form = made.page;
            const SheetRect r = cellRect(grid, sheet, static_cast<int>(cell), margin);
            // A sheet has no /Rotate or /UserUnit to undo.
            const QPDFObjectHandle::Rectangle shown = shownBoxOf(form);
            const QPDFMatrix placement = placementIn(shown, r, turnedIntoCell(shown));
            if (listed.count(number) != 0) {
                // What the form would do: its matrix, then its box as the clip.
                QPDFObjectHandle formDict = form.getDict();
                content += "q\n" + matrixOperator(placement);
                if (formDict.getKey("/Matrix").isMatrix()) {
                    content +=
                        matrixOperator(QPDFMatrix(formDict.getKey("/Matrix").getArrayAsMatrix()));
                }
                const QPDFObjectHandle::Rectangle box =
                    formDict.getKey("/BBox").getArrayAsRectangle();
                content += numbersText({box.llx, box.lly, box.urx - box.llx, box.ury - box.lly}) +
                           "re W n\n";
                endPart();
                QPDFPageObjectHelper listedPage = sourcePage(number);
                for (QPDFObjectHandle& stream : severalContentStreams(listedPage)) {
                    parts.push_back(stream);
                }
                content += "\nQ\n";
            } else {
                const std::string name =
                    nameFor("/Pg" + std::to_string(firstName + static_cast<int>(cell)));
                xobjects.replaceKey(name, form);
                content += "q\n" + matrixOperator(placement) + name + " Do\nQ\n";
            }
            if (made.annotations.isStream()) {
                const std::string name =
                    nameFor("/An" + std::to_string(firstName + static_cast<int>(cell)));
                xobjects.replaceKey(name, made.annotations);
                content += "q\n" + matrixOperator(placement) + name + " Do\nQ\n";
            }
        }
        if (side.turned) content += "Q\n";
        endPart();
        page.replaceKey("/Resources", resources);
        if (parts.size() == 1) {
            page.replaceKey("/Contents", parts.front());
        } else {
            page.replaceKey("/Contents", QPDFObjectHandle::newArray(parts));
        }
        return page;
    }

    // Makes the document and writes it to output. checkOutput raises OutputFailed once the
    // output has failed; it runs with every progress step, so a full disk stops the work.
    bool writeDocument(const std::vector<ImposedSide>& sides, const Progress& progress,
                       Pipeline& output, const std::function<void()>& checkOutput) {
        const auto count = static_cast<std::int64_t>(sides.size());
        // The sides are made in the first half of the units, written in the second.
        const std::int64_t total = 2 * count;
        const auto report = [&progress, &checkOutput, total](std::int64_t done) {
            checkOutput();
            if (progress && !progress(done, total)) throw Cancelled{};
        };
        SheetDocument document(source, sheet);
        for (std::int64_t i = 0; i < count; ++i) {
            report(i);
            document.addPage(makeSide(document, sides[static_cast<std::size_t>(i)]));
        }
        report(count);
        document.standInForTheSource();
        QPDFWriter writer(source);
        writer.setOutputPipeline(&output);
        // Form XObjects came with PDF 1.2; otherwise the source's version. The objects go into
        // object streams (and the version to 1.5), also from a source without them: a form and
        // a side for every few pages made the sheets of a document of short pages a third
        // larger than the document, and packed they are about its size.
        writer.setMinimumPDFVersion("1.2");
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.registerProgressReporter(std::make_shared<WriterProgress>(report, count, count));
        writer.write();
        report(total);
        return true;
    }

    // Runs body, a whole write, with its failures told in the program's words.
    template <typename Body>
    bool withMessages(const std::string& outName, Body body) {
        const std::string doing = outName.empty() ? "сделать листы из " + quotedPath(sourceName)
                                                  : "записать " + quotedPath(outName);
        return tellingMemoryShortage(doing, [&] {
            try {
                return body();
            } catch (const Cancelled&) {
                return false;
            } catch (const OutputFailed& e) {
                throw SheetError(
                    Failure::CannotWrite,
                    "не удалось записать " + quotedPath(outName) + ": " + systemErrorText(e.error));
            } catch (const SheetError&) {
                throw;
            } catch (const std::bad_alloc&) {
                throw;
            } catch (const std::exception&) {
                unreadableSource();
            }
        });
    }
};

SheetImposer::SheetImposer(QPDF& source, std::string sourceName, const SheetSettings& settings)
    : m_impl(std::make_unique<Impl>(source, std::move(sourceName), settings)) {
    tellingMemoryShortage("сделать листы из " + quotedPath(m_impl->sourceName), [&] {
        try {
            // Filled-in form fields print by their appearances, made here when the form asks a
            // viewer to make them; annotations in an optional content group stay in it on the
            // sheets, where they stand over their pages (see makeAnnotationsForm).
            makeFieldAppearances(source);
            keepAnnotationsInTheirGroups(source);
            m_impl->pages = source.getAllPages();
            m_impl->forms.resize(m_impl->pages.size());
            m_impl->ownStreamForms.resize(m_impl->pages.size());
            if (settings.options.turnPages) {
                m_impl->mostLandscape =
                    settings.mostLandscape
                        ? *settings.mostLandscape
                        : mostPagesLandscape(m_impl->pages, settings.firstPage,
                                             settings.lastPage > 0
                                                 ? settings.lastPage
                                                 : static_cast<std::int32_t>(m_impl->pages.size()));
            }
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception&) {
            m_impl->unreadableSource();
        }
    });
}

SheetImposer::~SheetImposer() = default;

bool SheetImposer::write(const std::vector<ImposedSide>& sides, int fd, const std::string& outName,
                         const Progress& progress) {
    m_impl->checkSides(sides);
    DescriptorPipeline output(fd);
    const auto checkOutput = [&output] {
        if (output.error() != 0) throw OutputFailed{output.error()};
    };
    return m_impl->withMessages(outName, [&] {
        const bool written = m_impl->writeDocument(sides, progress, output, checkOutput);
        output.flush();
        checkOutput();
        return written;
    });
}

bool SheetImposer::write(const std::vector<ImposedSide>& sides, std::string& out,
                         const Progress& progress) {
    m_impl->checkSides(sides);
    Pl_String output("imposed sheets", nullptr, out);
    return m_impl->withMessages(
        "", [&] { return m_impl->writeDocument(sides, progress, output, [] {}); });
}

}  // namespace listoran::sheets
