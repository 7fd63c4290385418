// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A new file that appears under its name only when it is complete.
//
// The contents go to a file without a name in the target's folder (O_TMPFILE), which commit()
// links under the target name. An existing file of that name is never replaced unless asked:
// the link fails on it. Asked to replace, commit() links the file under a short temporary name
// and renames it over the old one. So until commit(), after any failure and after an
// interruption, no new name exists, and no name is longer than the target's.
//
// A file that replaces another takes over its permissions.
//
// Where the file system has no files without a name, the contents go to a hidden temporary
// file with a short name beside the target instead, removed by the destructor, and told to the
// temporary-name watch (see temporary_names.h) for removal when the program ends abruptly.

#include <cstdio>
#include <filesystem>
#include <string>

namespace listoran::sheets {

// The message for a file that would be replaced without leave.
std::string existingFileMessage(const std::filesystem::path& target);

class PendingFile {
public:
    enum class Storage {
        Unnamed,  // O_TMPFILE, where the file system has it
        Named,    // a temporary file with a name
    };

    // Creates the file; raises SheetError (CannotWrite) when it cannot. replace: whether an
    // existing file of the target's name is replaced. The storage is Unnamed where it can be.
    PendingFile(std::filesystem::path target, bool replace, Storage preferred = Storage::Unnamed);
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    const std::filesystem::path& target() const { return m_target; }
    Storage storage() const { return m_storage; }
    std::FILE* stream() { return m_stream; }

    // Flushes the contents to the disk; raises SheetError (CannotWrite) on failure.
    void finishWriting();
    // Gives the written file its final name; raises SheetError: TargetExists when a file of that
    // name exists and may not be replaced, CannotWrite on other failures.
    void commit();
    // Removes a committed file again, unless it took the place of an older one.
    void withdraw();

private:
    void createNamed();
    std::filesystem::path linkUnderTemporaryName();
    void keepModeOfReplacedFile();
    void renameOverTarget();
    // Closes the file, and removes the temporary one if there is one.
    void discard();

    std::filesystem::path m_target;
    bool m_replace;
    Storage m_storage;
    int m_fd = -1;
    std::FILE* m_stream = nullptr;
    std::filesystem::path m_temp;  // Named: the temporary file
    bool m_finished = false;
    bool m_committed = false;
    bool m_newName = false;  // the commit gave the file a name that no file had
};

}  // namespace listoran::sheets
