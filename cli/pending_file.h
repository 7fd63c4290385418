// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A new file that appears under its name only when it is complete.
//
// The contents go to a temporary file in the same folder, which commit() renames to the final
// name (replacing a file of that name); until then, and after any failure, the final name is
// untouched, and the destructor removes the temporary file.

#include <cstdio>
#include <filesystem>

namespace listoran::cli {

class PendingFile {
public:
    // Creates the temporary file; raises JobError (kExitWriteFailed) when it cannot.
    explicit PendingFile(std::filesystem::path target);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::filesystem::path& target() const { return m_target; }
    std::FILE* stream() { return m_stream; }
    // Whether writing to stream() has failed.
    bool failed() const;

    // Flushes the contents to the disk and closes the stream; raises JobError on failure.
    void finishWriting();
    // Gives the written file its final name; raises JobError on failure.
    void commit();

private:
    std::filesystem::path m_target;
    std::filesystem::path m_temp;
    std::FILE* m_stream = nullptr;
    bool m_committed = false;
};

}  // namespace listoran::cli
