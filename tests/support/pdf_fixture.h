// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small PDF documents for the tests, made and read with qpdf. Page k of a made document is
// 100 + k points wide and shows its number, so every page of an output tells which page of
// the source it is.

#include <filesystem>
#include <string>
#include <vector>

class QPDF;
class QPDFObjectHandle;

namespace listoran::test {

enum class Protection {
    None,
    OwnerPassword,      // opens without a password; every permission given
    UserPassword,       // needs a password to open
    PrintingForbidden,  // opens without a password; printing forbidden
};

// evenPagePadding: bytes of incompressible data in the content of each even page, to make a
// document of the even pages much larger than one of the odd pages.
void makePdf(const std::filesystem::path& path, int pages, Protection protection = Protection::None,
             int evenPagePadding = 0);

// Damages a document that makePdf made: the content streams of the given pages (numbers from
// 1) are blanked out where the cross-reference table says they are, which qpdf finds only when
// it reads them; with no pages given, the table's own offset is broken, which qpdf finds at
// once. Either way it reads the document only by rebuilding the table.
void damagePdf(const std::filesystem::path& path, const std::vector<int>& lostPages);

// A document of one page that shows "1", its page tree `depth` levels deep: the catalog's
// /Pages is the first level and the page the last, each node with one kid. Written byte by
// byte, as a document this deep is what the program must refuse before qpdf walks it.
void makeDeepPageTree(const std::filesystem::path& path, int depth);

// A document of one page that shows "1" and draws a form XObject that draws the next, `depth`
// forms in all, the last one empty.
void makeNestedForms(const std::filesystem::path& path, int depth);

// A sound document of one blank page whose dictionary holds an array of `elements` zeros: a few
// megabytes of file that qpdf needs about 270 bytes of memory per element to read.
void makeMemoryHeavyPdf(const std::filesystem::path& path, int elements);

// Makes `page` of `pdf` draw, after its own content, a picture that takes practically forever
// to draw: form XObjects nested 14 deep, each drawing the next 8 times, the innermost a small
// filled square, so some 5 * 10^11 squares in a few kB. Poppler asks a render's abort callback
// only now and then between the first drawings of the outer forms: the first time after
// millions of squares, then after tens of millions.
void addEndlessDrawing(QPDF& pdf, QPDFObjectHandle& page);

// Removes the media box of the given pages (numbers from 1) of a document that makePdf made:
// they have no size of their own then.
void dropMediaBoxes(const std::filesystem::path& path, const std::vector<int>& pages);

// The source page of each page of a document that makePdf made or that was copied from one.
std::vector<int> sourcePages(const std::filesystem::path& path);

}  // namespace listoran::test
