// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/internal/file_version.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace listoran::sheets {

// Takes a duplicate of the descriptor, so that unchanged() can still ask about the same open file
// after the caller closes its own, and compares against the size and time recorded here.
FileVersion::FileVersion(int fd) : m_fd(::fcntl(fd, F_DUPFD_CLOEXEC, 0)) {
    struct stat status {};
    if (m_fd >= 0 && ::fstat(m_fd, &status) == 0) {
        m_size = status.st_size;
        m_modified = status.st_mtim;
    }
}

FileVersion::~FileVersion() {
    if (m_fd >= 0) ::close(m_fd);
}

bool FileVersion::unchanged() const {
    struct stat status {};
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0) return true;  // nothing to tell by
    // Nanoseconds count too: a same-length rewrite within one second differs only there.
    return status.st_size == m_size && status.st_mtim.tv_sec == m_modified.tv_sec &&
           status.st_mtim.tv_nsec == m_modified.tv_nsec;
}

}  // namespace listoran::sheets
