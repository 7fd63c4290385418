// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the benchmarks that time whole documents share: the documents they make, the median of
// their runs, and their command line of one optional count.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>
#include <vector>

namespace listoran::bench {

// A PDF written object by object, for documents too large or too odd to build in memory.
class RawPdf {
public:
    explicit RawPdf(const std::filesystem::path& path);

    // The number the next object added gets.
    int next() const { return static_cast<int>(m_offsets.size()) + 1; }

    int add(const std::string& body);
    int addStream(const std::string& dict, const std::string& data);
    // Writes the cross-reference table and the trailer; raises when the file cannot be
    // written.
    void finish(int root);

private:
    std::ofstream m_out;
    std::vector<std::uint64_t> m_offsets;
};

// "N 0 R".
std::string ref(int number);

// The page tree of `pages` (object numbers of pages that name `pagesNumber` as their parent)
// and the catalogue after it; returns the catalogue's number.
int finishPageTree(RawPdf& pdf, int pagesNumber, const std::vector<int>& pages);

// `count` A4 pages sharing one font, Helvetica as /F1, each drawn by contents(k), k from 1.
void makeTextPages(const std::filesystem::path& path, int count,
                   const std::function<std::string(int)>& contents);

// An A4 page drawn by `contents`, with `font` as /F1 and `image` as /Im1, for pdf to add.
QPDFObjectHandle imagePage(QPDF& pdf, const QPDFObjectHandle& font, const QPDFObjectHandle& image,
                           const std::string& contents);

double median(std::vector<double> values);

// The main of a benchmark that takes one count ([ROUNDS], [RUNS]): runs body with it,
// defaultCount without one. A usage line and status 2 for anything else on the command line,
// the message and status 1 for an exception; a missed target is a finding for the report, not
// a failed run.
int runWithCount(int argc, char** argv, const char* countName, int defaultCount,
                 const std::function<int(int)>& body);

}  // namespace listoran::bench
