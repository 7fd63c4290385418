// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A test's scratch folder (TempDir) as the window takes paths: QString, in the file system's
// encoding, so that names in Cyrillic reach the window as they are on disk.

#include <QDir>
#include <QFile>
#include <QString>

#include "tests/support/temp_dir.h"

namespace windowdriver {

inline QString folderPath(const listoran::test::TempDir& folder) {
    return QFile::decodeName(folder.path().c_str());
}

inline QString filePath(const listoran::test::TempDir& folder, const QString& name) {
    return QDir(folderPath(folder)).filePath(name);
}

}  // namespace windowdriver
