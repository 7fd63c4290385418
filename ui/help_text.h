// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the help files the information window shows.

#include <QByteArrayView>
#include <QString>

namespace helpwindow {

// Memo1 holds at most this many bytes of a help file; a larger file is refused with
// "Text exceeds memo capacity" before any of it is shown. The text box spends time and memory
// on every line it holds, about half a kilobyte each: a file of this size made of line breaks
// alone still opens in well under a second, and takes tens of megabytes.
inline constexpr qsizetype kMemoCapacity = 128 * 1024;

// The text of a help file, by a name relative to the current working directory: UTF-8 when the
// bytes are valid UTF-8, Windows-1251 otherwise; CR, LF and CR LF each end a line and come
// back as "\n". A file that cannot be read raises `Cannot open file "<absolute path>". <reason>`.
QString readHelpText(const QString& fileName);

// The bytes decoded as UTF-8 when they are valid UTF-8 as a whole, otherwise as Windows-1251.
QString decodeHelpText(QByteArrayView bytes);

}  // namespace helpwindow
