// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which version of an open file a document was read from: its size and modification time when
// it was opened. A file replaced by a rename leaves the open one as it was; one written over in
// place changes under the reader, which would read a mixture of the two.

#include <sys/types.h>

#include <ctime>

namespace listoran::sheets {

class FileVersion {
public:
    // fd: the open file; it may be closed afterwards (the version keeps a descriptor of its own).
    explicit FileVersion(int fd);
    ~FileVersion();
    FileVersion(const FileVersion&) = delete;
    FileVersion& operator=(const FileVersion&) = delete;

    // Whether the open file still has the size and modification time it had.
    bool unchanged() const;

private:
    int m_fd;
    off_t m_size = 0;
    timespec m_modified{};
};

}  // namespace listoran::sheets
