// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input document's file, opened so that no kind of file can stop the program: a FIFO is
// not waited for, and only a regular file is read.

#include <cstdio>
#include <memory>
#include <string>

namespace listoran::cli {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Opens the file for reading. Raises JobError (kExitBadInput) when it is missing, cannot be
// opened (a folder on the way that may not be searched, a file that may not be read), or is no
// regular file: a folder, FIFO, device or socket.
FileHandle openInputFile(const std::string& path);

}  // namespace listoran::cli
