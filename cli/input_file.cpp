// SPDX-License-Identifier: GPL-3.0-or-later
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "exit_status.h"
#include "printable_text.h"
#include "system_error_text.h"

namespace listoran::cli {

namespace {

[[noreturn]] void badInput(const std::string& message) { throw JobError(kExitBadInput, message); }

// What a file that is no regular file is, for the message.
[[noreturn]] void notRegular(const std::string& path, mode_t mode) {
    std::string kind = "не обычный файл";
    if (S_ISDIR(mode)) kind = "папка";
    if (S_ISFIFO(mode)) kind = "канал";
    if (S_ISCHR(mode) || S_ISBLK(mode)) kind = "устройство";
    if (S_ISSOCK(mode)) kind = "сокет";
    badInput(quotedText(path) + " — " + kind + ", а не PDF-файл");
}

[[noreturn]] void cannotOpen(const std::string& path, int error) {
    if (error == ENOENT) badInput("нет файла " + quotedText(path));
    badInput("не удалось открыть " + quotedText(path) + ": " + systemErrorText(error));
}

}  // namespace

FileHandle openInputFile(const std::string& path) {
    // O_NONBLOCK: opening a FIFO does not wait for a writer. O_NOCTTY: a terminal given as the
    // input does not become the program's.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        // A socket, or a device without its driver, cannot be opened at all.
        struct stat status {};
        if (error == ENXIO && ::stat(path.c_str(), &status) == 0) notRegular(path, status.st_mode);
        cannotOpen(path, error);
    }
    // The flag stays: reads of a regular file wait for the disk with it or without.
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        cannotOpen(path, error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        notRegular(path, status.st_mode);
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        const int error = errno;
        ::close(fd);
        cannotOpen(path, error);
    }
    return FileHandle(file);
}

}  // namespace listoran::cli
