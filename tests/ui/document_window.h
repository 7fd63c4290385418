// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window as the document tests use it: on the screen and active, working on documents
// through the module's code linked into the test instead of the module loaded from disk.

#include <QApplication>
#include <QtTest>
#include <memory>

#include "main_window.h"
#include "main_window_controls.h"
#include "pdf_module.h"

namespace windowdriver {

// Makes and shows the window and the driver of its controls; returns whether the window
// became the active one.
inline bool showDocumentWindow(std::unique_ptr<TForm1>& form,
                               std::unique_ptr<MainWindowControls>& controls) {
    form = std::make_unique<TForm1>();
    form->useDocumentModule(&listoran::document::pdfModule());
    controls = std::make_unique<MainWindowControls>(form.get());
    form->show();
    QApplication::setActiveWindow(form.get());
    return QTest::qWaitForWindowActive(form.get());
}

}  // namespace windowdriver
