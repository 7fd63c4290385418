// SPDX-License-Identifier: GPL-3.0-or-later
#include "sheets/pending_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "engine/core/printable_text.h"
#include "sheets/internal/system_error_text.h"
#include "sheets/sheet_error.h"
#include "sheets/temporary_names.h"

namespace listoran::sheets {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void writeFailed(const fs::path& target, int errorNumber) {
    throw SheetError(Failure::CannotWrite, "не удалось записать " + quotedText(target.string()) +
                                               ": " + systemErrorText(errorNumber));
}

// A failure to give the file its name: a file that took the name first is the user's to
// replace or not.
[[noreturn]] void namingFailed(const fs::path& target, int errorNumber) {
    if (errorNumber == EEXIST) throw SheetError(Failure::TargetExists, existingFileMessage(target));
    writeFailed(target, errorNumber);
}

// The name under which an open file without a name can be linked into a folder.
std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

fs::path folderOf(const fs::path& target) {
    return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// A short hidden name in the folder, whatever the length of the target's.
fs::path temporaryName(const fs::path& folder, int attempt) {
    return folder / (".listoran-" + std::to_string(::getpid()) + "-" + std::to_string(attempt));
}

constexpr int kAttempts = 1000;

}  // namespace

std::string existingFileMessage(const fs::path& target) {
    return "файл " + quotedPath(target) + " уже есть";
}

PendingFile::PendingFile(fs::path target, bool replace, Storage preferred)
    : m_target(std::move(target)), m_replace(replace), m_storage(preferred) {
    if (m_storage == Storage::Unnamed) {
        m_fd = ::open(folderOf(m_target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        // Without /proc the file could never be given its name.
        if (m_fd >= 0 && ::access(procPath(m_fd).c_str(), F_OK) != 0) {
            ::close(m_fd);
            m_fd = -1;
            errno = EOPNOTSUPP;
        }
        if (m_fd < 0) {
            // EOPNOTSUPP: a file system without O_TMPFILE; EISDIR: a kernel without it.
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                writeFailed(m_target, errno);
            }
            m_storage = Storage::Named;
        }
    }
    if (m_storage == Storage::Named) createNamed();
    m_stream = ::fdopen(m_fd, "wb");
    if (m_stream == nullptr) {
        const int error = errno;
        discard();
        writeFailed(m_target, error);
    }
}

PendingFile::~PendingFile() { discard(); }

void PendingFile::discard() {
    if (m_stream != nullptr) {
        std::fclose(m_stream);
    } else if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_stream = nullptr;
    m_fd = -1;
    if (!m_temp.empty()) {
        TemporaryNameChange change;
        ::unlink(m_temp.c_str());
        change.removed(m_temp.string());
        m_temp.clear();
    }
}

void PendingFile::createNamed() {
    const fs::path folder = folderOf(m_target);
    for (int attempt = 0;; ++attempt) {
        const fs::path temp = temporaryName(folder, attempt);
        TemporaryNameChange change;
        m_fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            m_temp = temp;
            change.added(temp.string());
            return;
        }
        if (errno != EEXIST || attempt >= kAttempts) writeFailed(m_target, errno);
    }
}

void PendingFile::finishWriting() {
    if (m_finished) return;
    const bool ok = std::fflush(m_stream) == 0 && std::ferror(m_stream) == 0 && ::fsync(m_fd) == 0;
    if (!ok) writeFailed(m_target, errno);
    m_finished = true;
}

fs::path PendingFile::linkUnderTemporaryName() {
    const fs::path folder = folderOf(m_target);
    for (int attempt = 0;; ++attempt) {
        const fs::path temp = temporaryName(folder, attempt);
        TemporaryNameChange change;
        if (::linkat(AT_FDCWD, procPath(m_fd).c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            m_temp = temp;
            change.added(temp.string());
            return temp;
        }
        if (errno != EEXIST || attempt >= kAttempts) writeFailed(m_target, errno);
    }
}

// Renames the temporary file over the target; the destructor removes it if that fails.
void PendingFile::renameOverTarget() {
    keepModeOfReplacedFile();
    TemporaryNameChange change;
    std::error_code ec;
    const bool existed = fs::exists(fs::symlink_status(m_target, ec));
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) writeFailed(m_target, errno);
    change.removed(m_temp.string());
    m_temp.clear();
    m_newName = !existed;
}

// A file that takes the place of another keeps its permissions: a document the user kept to
// themselves (0600) stays so. A link in the way is replaced as a name, so it has none to keep.
void PendingFile::keepModeOfReplacedFile() {
    struct stat old {};
    if (::lstat(m_target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
    if (::fchmod(m_fd, old.st_mode & 0777) != 0) writeFailed(m_target, errno);
}

void PendingFile::commit() {
    finishWriting();
    if (m_replace) {
        if (m_storage == Storage::Unnamed) linkUnderTemporaryName();
        renameOverTarget();
    } else if (m_storage == Storage::Unnamed) {
        // Fails on an existing file, which therefore cannot be lost.
        if (::linkat(AT_FDCWD, procPath(m_fd).c_str(), AT_FDCWD, m_target.c_str(),
                     AT_SYMLINK_FOLLOW) != 0) {
            namingFailed(m_target, errno);
        }
        m_newName = true;
    } else {
        TemporaryNameChange change;
        if (::renameat2(AT_FDCWD, m_temp.c_str(), AT_FDCWD, m_target.c_str(), RENAME_NOREPLACE) !=
            0) {
            if (errno != EINVAL) namingFailed(m_target, errno);
            // A file system that cannot rename without replacing: a second name, then the
            // temporary one dropped.
            if (::link(m_temp.c_str(), m_target.c_str()) != 0) namingFailed(m_target, errno);
            ::unlink(m_temp.c_str());
        }
        change.removed(m_temp.string());
        m_temp.clear();
        m_newName = true;
    }
    m_committed = true;
    // The contents are on the disk already: closing can lose nothing.
    std::fclose(m_stream);
    m_stream = nullptr;
    m_fd = -1;
}

void PendingFile::withdraw() {
    if (m_committed && m_newName) ::unlink(m_target.c_str());
    m_newName = false;
}

}  // namespace listoran::sheets
