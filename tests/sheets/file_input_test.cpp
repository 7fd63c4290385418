// SPDX-License-Identifier: GPL-3.0-or-later
// The program's reader of document files against qpdf's own file source: the same steps over
// the same file give the same bytes, positions and line ends, also across the edges of the
// blocks it keeps, after blocks are given up for others, and at the end of the file.

#include "sheets/file_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <qpdf/FileInputSource.hh>
#include <qpdf/QPDFSystemError.hh>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace listoran::sheets {
namespace {

using listoran::test::TempDir;

// Lines ended by LF, CR, CRLF and runs of them, then a long line without one, over more than
// many blocks, the last line without an end.
std::string fileText() {
    std::string text;
    const char* ends[] = {"\n", "\r", "\r\n", "\n\n\r", "\r\r\n\n"};
    for (int line = 0; text.size() < 150 * 1024; ++line) {
        text += "line " + std::to_string(line) + ends[line % 5];
        if (line == 3000) text += std::string(70 * 1024, 'x') + "\n";
    }
    return text + "%%EOF";
}

// What a source gives for one step.
using Step = std::function<std::string(InputSource&)>;

std::string readOf(InputSource& in, std::size_t length) {
    std::string data(length, '\0');
    data.resize(in.read(data.data(), length));
    return data + " @" + std::to_string(in.tell()) + " last " + std::to_string(in.getLastOffset());
}

Step seekThenRead(qpdf_offset_t offset, int whence, std::size_t length) {
    return [=](InputSource& in) {
        in.seek(offset, whence);
        return readOf(in, length);
    };
}

Step nextLineEnd(qpdf_offset_t from) {
    return [=](InputSource& in) {
        in.seek(from, SEEK_SET);
        const qpdf_offset_t eol = in.findAndSkipNextEOL();
        return std::to_string(eol) + " @" + std::to_string(in.tell());
    };
}

TEST(FileInput, ReadsAsQpdfsOwnFileSource) {
    const TempDir dir;
    const auto path = dir.path() / "input.pdf";
    const std::string text = fileText();
    std::ofstream(path, std::ios::binary) << text;
    const auto size = static_cast<qpdf_offset_t>(text.size());
    const qpdf_offset_t block = 16 * 1024;

    const std::vector<Step> steps{
        seekThenRead(0, SEEK_SET, 100),
        seekThenRead(block - 10, SEEK_SET, 30),  // across the end of a block
        seekThenRead(block - 10, SEEK_SET, 3 * block / 2),
        seekThenRead(5, SEEK_SET, 3 * block),  // longer than a block
        seekThenRead(-50, SEEK_CUR, 10),
        seekThenRead(-20, SEEK_END, 100),        // past the end: what is left
        seekThenRead(size + 100, SEEK_SET, 10),  // beyond the end: nothing, at the end
        seekThenRead(0, SEEK_END, 1),
        nextLineEnd(0),
        nextLineEnd(3),
        nextLineEnd(block - 3),
        nextLineEnd(size - 10),  // no line end: the end of the file
        [](InputSource& in) {
            // A character given back is read again.
            in.seek(1000, SEEK_SET);
            char c = 0;
            (void)in.read(&c, 1);
            in.unreadCh(c);
            return readOf(in, 4);
        },
        [](InputSource& in) {
            in.seek(300, SEEK_SET);
            in.rewind();
            return readOf(in, 8);
        },
        [](InputSource& in) { return in.readLine(40); },
        [](InputSource& in) {
            // From both ends in turn, as a booklet takes its pages, and from blocks read long
            // before.
            std::string got;
            for (int k = 0; k < 20; ++k) {
                in.seek(k * 9000, SEEK_SET);
                got += readOf(in, 20);
                in.seek(-(k * 7000 + 30), SEEK_END);
                got += readOf(in, 20);
            }
            return got;
        },
    };

    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        FileInputSource theirs(path.c_str());
        FileInput ours(path.string(), ::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        // Each step after the same walk through the file, so that blocks are already read.
        for (InputSource* in :
             {static_cast<InputSource*>(&theirs), static_cast<InputSource*>(&ours)}) {
            in->seek(2 * block + 7, SEEK_SET);
            std::string skip(100, '\0');
            (void)in->read(skip.data(), skip.size());
        }
        EXPECT_EQ(steps[i](ours), steps[i](theirs));
    }
}

TEST(FileInput, RefusesASeekBeforeTheStartAsTheFileDoes) {
    const TempDir dir;
    const auto path = dir.path() / "input.pdf";
    std::ofstream(path, std::ios::binary) << "%PDF-1.4\n";
    FileInput ours(path.string(), ::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    FileInputSource theirs(path.c_str());
    EXPECT_THROW(theirs.seek(-1, SEEK_SET), QPDFSystemError);
    EXPECT_THROW(ours.seek(-1, SEEK_SET), QPDFSystemError);
    EXPECT_THROW(ours.seek(-20, SEEK_END), QPDFSystemError);
    EXPECT_EQ(ours.tell(), 0);
}

}  // namespace
}  // namespace listoran::sheets
