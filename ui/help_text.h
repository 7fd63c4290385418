// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the help files the information window shows.

#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace helpwindow {

// Memo1 holds at most this many bytes of a help file; a larger file is refused with
// "Text exceeds memo capacity" before any of it is shown. The text box spends time and memory
// on every line it holds, about half a kilobyte each: a file of this size made of line breaks
// alone still opens in well under a second, and takes tens of megabytes.
inline constexpr qsizetype kMemoCapacity = 128 * 1024;

// The text of a help file, by a name relative to the current working directory: UTF-8 when the
// bytes are valid UTF-8, Windows-1251 otherwise; CR, LF and CR LF each end a line and come
// back as "\n". When the working directory has nothing of that name, the first of the help
// folders that has the file gives it: a program started from a terminal runs in the user's
// folder, not in the one of its help texts. A file that cannot be read raises
// `Cannot open file "<absolute path>". <reason>`; one found nowhere, that error for the file in
// the working directory.
QString readHelpText(const QString& fileName);

// The help folders, in the order they are searched: the one beside the program's folder as
// the program is installed (share/listoran beside bin), which holds for a moved installation
// too, then the one it was configured to be installed to.
QStringList helpFolders();
// Puts other folders in their place, for the tests: an installed copy must not answer them.
void setHelpFolders(const QStringList& folders);

// The bytes decoded as UTF-8 when they are valid UTF-8 as a whole, otherwise as Windows-1251.
QString decodeHelpText(QByteArrayView bytes);

}  // namespace helpwindow
