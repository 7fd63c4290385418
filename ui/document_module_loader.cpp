// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/document_module_loader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>
#include <stdexcept>

namespace documentmodule {
namespace {

// Holds the one module pointer that load() fills and loaded() only reads, so loaded() gives null
// until a load() has succeeded. load() tries two paths in order and takes the first library that
// resolves the entry symbol, throwing when neither does. A throw leaves the pointer null, so a
// later load() searches again.
listoran::document::Module* module = nullptr;

}  // namespace

listoran::document::Module* loaded() { return module; }

listoran::document::Module& load() {
    if (module != nullptr) return *module;

    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString fileName = QStringLiteral("listoran-document.so");
    const QStringList candidates = {
        programFolder + QStringLiteral("/" LISTORAN_DOCUMENT_MODULE_FROM_BINDIR "/") + fileName,
        programFolder + QLatin1Char('/') + fileName,
    };
    // Still empty after the loop when neither path exists, which selects the reinstall message;
    // otherwise it holds the error of the last file that failed.
    QString failure;
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path)) continue;
        // Never unloaded: its objects live as long as the window.
        auto* library = new QLibrary(path, qApp);
        using Entry = listoran::document::Module* (*)();
        if (auto entry = reinterpret_cast<Entry>(library->resolve(kDocumentModuleEntry))) {
            module = entry();
            return *module;
        }
        failure = library->errorString();
    }
    throw std::runtime_error(
        (failure.isEmpty()
             ? QStringLiteral("Не найден модуль работы с PDF (%1): переустановите программу")
                   .arg(fileName)
             : QStringLiteral("Не удалось загрузить модуль работы с PDF: %1").arg(failure))
            .toStdString());
}

}  // namespace documentmodule
