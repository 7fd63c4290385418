// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Documents for the imposition tests: every page shows its number near its top left corner,
// and Poppler tells where each number stands on a page, so an imposed sheet tells
// which page is in which cell, how large, and which way up.

#include <filesystem>
#include <string>
#include <vector>

namespace listoran::test {

struct PageShape {
    double width = 0;  // points, before the page's /Rotate
    double height = 0;
    int rotate = 0;  // the page's /Rotate
    bool endless = false;  // its drawing never ends in practice (addEndlessDrawing, pdf_fixture.h)
};

// Page k (from 1) has shapes[k - 1] and shows "k" in 24-point Helvetica.
void makeNumberedPdf(const std::filesystem::path& path, const std::vector<PageShape>& shapes);

// A word and its box: points from the top left of the page as a viewer shows it.
struct PlacedWord {
    std::string text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
    // Quarter turns of the text as Poppler reads it: 0 upright, 2 upside down, 1 and 3 the
    // text running down and up the page.
    int rotation = 0;
};

struct TextPage {
    double width = 0;
    double height = 0;
    std::vector<PlacedWord> words;
};

// The pages of a document as Poppler reads them: each page's media box, and its words. Raises
// std::runtime_error, which fails the test of either framework, when Poppler cannot read it.
std::vector<TextPage> readTextPages(const std::filesystem::path& pdf);

// The words of each page, row by row from the top (words whose tops are within 2 points stand
// in one row), each row left to right, joined by blanks: "16 1" for a sheet with page 16 left
// of page 1; a blank page reads "".
std::vector<std::string> shownPages(const std::filesystem::path& pdf);

}  // namespace listoran::test
