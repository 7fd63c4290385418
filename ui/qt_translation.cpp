// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qttranslation {

// Loads Qt's base translation on the first call only: the flag is set before loading, so a failed
// load is not retried, and qApp owns the installed translator.
void useRussian() {
    static bool done = false;
    if (done) return;
    done = true;
    auto* translator = new QTranslator(qApp);
    if (translator->load(QStringLiteral("qtbase_ru"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace qttranslation
