// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document file as qpdf reads it. The position is kept here, and reads are served from a
// few blocks of the file read with pread: qpdf's own file source asks the kernel at every seek
// and tell, which came to some sixty system calls for each page of a document of short pages,
// more than a tenth of the work of imposing it. A booklet's sheet takes its pages from both
// ends of the document, so more than one block is kept.

#include <cstdint>
#include <qpdf/InputSource.hh>
#include <string>
#include <vector>

namespace listoran::sheets {

class FileInput : public InputSource {
public:
    // fd: a regular file open for reading, closed with this source; name: for qpdf's messages.
    FileInput(std::string name, int fd);
    ~FileInput() override;
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    int descriptor() const { return m_fd; }

    qpdf_offset_t findAndSkipNextEOL() override;
    std::string const& getName() const override { return m_name; }
    qpdf_offset_t tell() override { return m_position; }
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override { m_position = 0; }
    size_t read(char* buffer, size_t length) override;
    // qpdf gives back only the character it has just read.
    void unreadCh(char) override;

private:
    struct Block {
        qpdf_offset_t start = -1;
        std::size_t length = 0;
        std::uint64_t used = 0;
        std::vector<char> data;
    };

    qpdf_offset_t size() const;
    // The block that holds offset, read if it is not kept; null at the end of the file.
    const Block* blockAt(qpdf_offset_t offset);
    // Reads into buffer at offset; the number of bytes read, 0 at the end of the file.
    std::size_t readAt(char* buffer, std::size_t length, qpdf_offset_t offset);

    std::string m_name;
    int m_fd;
    qpdf_offset_t m_position = 0;
    std::vector<Block> m_blocks;
    std::uint64_t m_uses = 0;
};

}  // namespace listoran::sheets
