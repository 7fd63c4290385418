// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The document file as qpdf reads it. The position is kept here, and reads are served from a
// window of the file read with pread: qpdf's own file source asks the kernel at every seek and
// tell, which came to some sixty system calls for each page of a document of short pages, more
// than a tenth of the work of imposing it.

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
    qpdf_offset_t size() const;
    // Reads the window starting at offset; false at the end of the file.
    bool fill(qpdf_offset_t offset);
    // Reads into buffer at offset; the number of bytes read, 0 at the end of the file.
    std::size_t readAt(char* buffer, std::size_t length, qpdf_offset_t offset);

    std::string m_name;
    int m_fd;
    qpdf_offset_t m_position = 0;
    std::vector<char> m_window;
    qpdf_offset_t m_windowStart = 0;
    std::size_t m_windowLength = 0;
};

}  // namespace listoran::sheets
