// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/file_input.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFSystemError.hh>
#include <utility>

namespace listoran::sheets {

namespace {

// Blocks start at multiples of their size; the objects of a page, read one after another,
// mostly come from one.
constexpr std::size_t kBlockSize = 16 * 1024;
constexpr std::size_t kBlocks = 8;

}  // namespace

FileInput::FileInput(std::string name, int fd)
    : m_name(std::move(name)), m_fd(fd), m_blocks(kBlocks) {}

FileInput::~FileInput() { ::close(m_fd); }

qpdf_offset_t FileInput::size() const {
    struct stat status {};
    if (::fstat(m_fd, &status) != 0) throw QPDFSystemError("size of " + m_name, errno);
    return status.st_size;
}

void FileInput::seek(qpdf_offset_t offset, int whence) {
    qpdf_offset_t base = 0;
    if (whence == SEEK_CUR) base = m_position;
    if (whence == SEEK_END) base = size();
    // As a seek of the file itself fails.
    if (offset > 0 && base > std::numeric_limits<qpdf_offset_t>::max() - offset) {
        throw QPDFSystemError("seek to " + m_name + ", offset " + std::to_string(offset),
                              EOVERFLOW);
    }
    if (base + offset < 0) {
        throw QPDFSystemError("seek to " + m_name + ", offset " + std::to_string(offset), EINVAL);
    }
    m_position = base + offset;
}

void FileInput::unreadCh(char) {
    if (m_position > 0) --m_position;
}

std::size_t FileInput::readAt(char* buffer, std::size_t length, qpdf_offset_t offset) {
    for (;;) {
        const ssize_t n = ::pread(m_fd, buffer, length, offset);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        throw QPDFExc(qpdf_e_system, m_name, "", offset,
                      "read " + std::to_string(length) + " bytes");
    }
}

const FileInput::Block* FileInput::blockAt(qpdf_offset_t offset) {
    const qpdf_offset_t start = offset - offset % static_cast<qpdf_offset_t>(kBlockSize);
    Block* oldest = &m_blocks.front();
    for (Block& block : m_blocks) {
        if (block.start == start) {
            block.used = ++m_uses;
            return offset - start < static_cast<qpdf_offset_t>(block.length) ? &block : nullptr;
        }
        if (block.used < oldest->used) oldest = &block;
    }
    oldest->data.resize(kBlockSize);
    oldest->start = -1;
    oldest->length = readAt(oldest->data.data(), kBlockSize, start);
    oldest->start = start;
    oldest->used = ++m_uses;
    return offset - start < static_cast<qpdf_offset_t>(oldest->length) ? oldest : nullptr;
}

size_t FileInput::read(char* buffer, size_t length) {
    last_offset = m_position;
    std::size_t done = 0;
    while (done < length) {
        if (length - done >= kBlockSize) {
            // A long read, such as a stream's data, goes straight to its buffer.
            const std::size_t n = readAt(buffer + done, length - done, m_position);
            if (n == 0) break;
            done += n;
            m_position += static_cast<qpdf_offset_t>(n);
            continue;
        }
        const Block* block = blockAt(m_position);
        if (block == nullptr) break;
        const auto from = static_cast<std::size_t>(m_position - block->start);
        const std::size_t n = std::min(length - done, block->length - from);
        std::memcpy(buffer + done, block->data.data() + from, n);
        done += n;
        m_position += static_cast<qpdf_offset_t>(n);
    }
    // Reading at the end of the file leaves the position there, as reading the file itself does.
    if (done == 0 && length > 0) {
        m_position = size();
        last_offset = m_position;
    }
    return done;
}

qpdf_offset_t FileInput::findAndSkipNextEOL() {
    // The offset of the first CR or LF from the position on, or the end of the file; the
    // position then goes past every CR and LF that follow it.
    char buffer[4096];
    for (;;) {
        const qpdf_offset_t start = m_position;
        const std::size_t length = read(buffer, sizeof buffer);
        if (length == 0) return m_position;
        const char* end = buffer + length;
        const char* eol = std::find_if(static_cast<const char*>(buffer), end,
                                       [](char c) { return c == '\r' || c == '\n'; });
        if (eol == end) continue;
        const qpdf_offset_t result = start + (eol - buffer);
        m_position = result + 1;
        char c = 0;
        while (read(&c, 1) == 1) {
            if (c != '\r' && c != '\n') {
                unreadCh(c);
                break;
            }
        }
        return result;
    }
}

}  // namespace listoran::sheets
