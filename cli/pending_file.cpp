// SPDX-License-Identifier: GPL-3.0-or-later
#include "pending_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "exit_status.h"
#include "system_error_text.h"

namespace listoran::cli {

namespace {

// Writes a file under a temporary name and renames it once complete. The constructor creates and
// opens it, the caller fills the stream, and commit() finishes the writing if that has not been
// done, then renames. A null m_stream means there is nothing left to close, and m_committed tells
// the destructor to leave the file alone.
[[noreturn]] void writeFailed(const std::filesystem::path& target, int errorNumber) {
    throw JobError(kExitWriteFailed, "не удалось записать «" + target.string() +
                                         "»: " + systemErrorText(errorNumber));
}

}  // namespace

PendingFile::PendingFile(std::filesystem::path target) : m_target(std::move(target)) {
    // A hidden name beside the target, unique to this process; taken names are skipped.
    // Appended piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + string.
    std::string base = ".";
    base += m_target.filename().string();
    base += ".tmp-";
    base += std::to_string(::getpid());
    base += '-';
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        m_temp = m_target.parent_path() / (base + std::to_string(attempt));
        // O_EXCL refuses a name that exists, so no other file is opened or truncated. For "a.pdf"
        // in process 77 the names tried are ".a.pdf.tmp-77-0", then "-1" and so on. The umask
        // narrows 0666 as for ordinary new files.
        fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name is worth another attempt; other errors end the loop at once.
        if (fd < 0 && (errno != EEXIST || attempt >= 1000)) writeFailed(m_target, errno);
    }
    m_stream = ::fdopen(fd, "wb");
    if (m_stream == nullptr) {
        // The destructor does not run when a constructor throws, so the cleanup is done here, with
        // errno saved before it can change.
        const int error = errno;
        ::close(fd);
        ::unlink(m_temp.c_str());
        writeFailed(m_target, error);
    }
}

PendingFile::~PendingFile() {
    if (m_stream != nullptr) std::fclose(m_stream);
    if (!m_committed) ::unlink(m_temp.c_str());
}

bool PendingFile::failed() const { return m_stream == nullptr || std::ferror(m_stream) != 0; }

void PendingFile::finishWriting() {
    std::FILE* stream = m_stream;
    // Cleared before anything can throw, so the destructor does not close the stream again.
    m_stream = nullptr;
    // fsync sees only what has left the stdio buffer, so the flush must come first.
    const bool ok =
        std::fflush(stream) == 0 && std::ferror(stream) == 0 && ::fsync(::fileno(stream)) == 0;
    const int error = errno;
    const bool closed = std::fclose(stream) == 0;
    if (!ok) writeFailed(m_target, error);
    if (!closed) writeFailed(m_target, errno);
}

void PendingFile::commit() {
    if (m_stream != nullptr) finishWriting();
    if (std::rename(m_temp.c_str(), m_target.c_str()) != 0) writeFailed(m_target, errno);
    // Set only after the rename succeeds; otherwise the destructor still removes the temporary
    // file.
    m_committed = true;
}

}  // namespace listoran::cli
