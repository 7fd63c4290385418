// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "engine/core/errors.h"

namespace {

// The system's reason for a failed file operation, without trailing blanks and periods.
QString reason(int error) {
    QString text = QString::fromLocal8Bit(std::strerror(error));
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'.')) text.chop(1);
    return text;
}

class FileOpenError : public listoran::Error {
public:
    FileOpenError(const QString& path, int error) : FileOpenError(path, reason(error)) {}
    FileOpenError(const QString& path, const QString& why)
        : Error(QStringLiteral("Cannot open file \"%1\". %2").arg(path, why).toStdString()) {}
};

QString notRegular() { return QStringLiteral("Not a regular file"); }

class FileReadError : public listoran::Error {
public:
    FileReadError(const QString& path, int error)
        : Error(QStringLiteral("Cannot read file \"%1\". %2")
                    .arg(path, reason(error))
                    .toStdString()) {}
};

class MemoCapacityError : public listoran::Error {
public:
    MemoCapacityError() : Error("Text exceeds memo capacity") {}
};

// A Qt built without ICU has no converter for the older code pages.
class NoConverterError : public listoran::Error {
public:
    explicit NoConverterError(const char* encoding)
        : Error(std::string("No converter for the encoding ") + encoding) {}
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { ::close(m_fd); }
    int get() const { return m_fd; }

private:
    int m_fd;
};

std::optional<QStringList> g_helpFolders;

// Whether the working directory has an entry of that name, of whatever kind, or a link that
// leads nowhere: what is there is read, or its failure reported, as ever.
bool inWorkingDirectory(const QString& fileName) {
    struct stat status {};
    return ::lstat(QFile::encodeName(fileName).constData(), &status) == 0 || errno != ENOENT;
}

}  // namespace

namespace helpwindow {

QStringList helpFolders() {
    if (g_helpFolders) return *g_helpFolders;
    return {QDir::cleanPath(QCoreApplication::applicationDirPath() +
                            QStringLiteral("/" LISTORAN_HELP_FROM_BINDIR)),
            QStringLiteral(LISTORAN_HELP_DIR)};
}

void setHelpFolders(const QStringList& folders) { g_helpFolders = folders; }

QString decodeHelpText(QByteArrayView bytes) {
    // Stateless: a sequence cut off at the end is an error, not a character still to come.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    // Qt's converter for it comes from ICU; the one byte without a character, 0x98, stays the
    // C1 control of that number.
    QStringDecoder windows1251("windows-1251", QStringDecoder::Flag::Stateless);
    if (!windows1251.isValid()) throw NoConverterError("windows-1251");
    return windows1251.decode(bytes);
}

namespace {

// Reads the file of that name, relative to the working directory.
QString readHelpFile(const QString& fileName) {
    const QString path = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    // Without O_NONBLOCK, opening a FIFO waits for a writer, and the window with it; a regular
    // file reads the same either way.
    const int fd = ::open(QFile::encodeName(fileName).constData(),
                          O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    // A socket, or a device without its driver, cannot be opened at all; only special files
    // fail with ENXIO.
    if (fd < 0 && errno == ENXIO) throw FileOpenError(path, notRegular());
    if (fd < 0) throw FileOpenError(path, errno);
    const FileDescriptor file(fd);

    struct stat status {};
    if (::fstat(file.get(), &status) != 0) throw FileOpenError(path, errno);
    if (S_ISDIR(status.st_mode)) throw FileOpenError(path, EISDIR);
    // A pipe, socket or device may never end, or block the read.
    if (!S_ISREG(status.st_mode)) throw FileOpenError(path, notRegular());
    if (status.st_size > kMemoCapacity) throw MemoCapacityError();

    // The size is only a hint: a file can grow while it is read, and some report none.
    constexpr qsizetype kChunk = 64 * 1024;
    QByteArray bytes;
    bytes.reserve(qsizetype(status.st_size) + kChunk);
    for (;;) {
        const qsizetype used = bytes.size();
        bytes.resize(used + kChunk);
        const ssize_t got = ::read(file.get(), bytes.data() + used, kChunk);
        if (got < 0) {
            const int error = errno;
            bytes.resize(used);
            if (error == EINTR) continue;
            throw FileReadError(path, error);
        }
        bytes.resize(used + got);
        if (bytes.size() > kMemoCapacity) throw MemoCapacityError();
        if (got == 0) break;
    }

    QString text = decodeHelpText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

QString readHelpText(const QString& fileName) {
    if (QDir::isRelativePath(fileName) && !inWorkingDirectory(fileName)) {
        for (const QString& folder : helpFolders()) {
            const QString installed = QDir(folder).filePath(fileName);
            if (QFileInfo::exists(installed)) return readHelpFile(installed);
        }
    }
    return readHelpFile(fileName);
}

}  // namespace helpwindow
