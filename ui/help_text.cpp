// SPDX-License-Identifier: GPL-3.0-or-later
#include "help_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>

#include "errors.h"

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

// Windows-1251 bytes 0x80-0xBF; the bytes 0xC0-0xFF are А-я in alphabet order (U+0410-U+044F).
// 0x98 has no character in the code page and stands for the C1 control U+0098.
constexpr char16_t kWindows1251From80[64] = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u0098', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',
};

}  // namespace

namespace helpwindow {

QString fromWindows1251(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            *out++ = QChar(byte);
        } else if (byte < 0xC0) {
            *out++ = QChar(kWindows1251From80[byte - 0x80]);
        } else {
            *out++ = QChar(char16_t(0x0410 + (byte - 0xC0)));
        }
    }
    return text;
}

QString decodeHelpText(QByteArrayView bytes) {
    // Stateless: a sequence cut off at the end is an error, not a character still to come.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder windows1251("windows-1251", QStringDecoder::Flag::Stateless);
    if (windows1251.isValid()) return windows1251.decode(bytes);
    return fromWindows1251(bytes);
}

QString readHelpText(const QString& fileName) {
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

}  // namespace helpwindow
