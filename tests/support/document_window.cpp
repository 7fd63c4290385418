// SPDX-License-Identifier: GPL-3.0-or-later
#include "document_window.h"

#include <QApplication>
#include <QtTest>

#include "main_window.h"
#include "pdf_module.h"

namespace windowdriver {

bool showDocumentWindow(std::unique_ptr<TForm1>& form,
                        std::unique_ptr<MainWindowControls>& controls) {
    form = std::make_unique<TForm1>();
    form->useDocumentModule(&listoran::document::pdfModule());
    controls = std::make_unique<MainWindowControls>(form.get());
    form->show();
    QApplication::setActiveWindow(form.get());
    return QTest::qWaitForWindowActive(form.get());
}

}  // namespace windowdriver
