// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/document_window.h"

#include <QApplication>
#include <QtTest>

#include "document/pdf_module.h"
#include "tests/support/numbered_pdf.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/window_driver.h"
#include "ui/main_window.h"

namespace windowdriver {

// Puts the main window on the screen for a test and drives it through its own controls. The form
// comes first because the controls are found in it by name and point into it; the document module
// is handed over before the window is shown. False means that the window did not become active
// within Qt's waiting time.
bool showDocumentWindow(std::unique_ptr<TForm1>& form,
                        std::unique_ptr<MainWindowControls>& controls) {
    form = std::make_unique<TForm1>();
    form->useDocumentModule(&listoran::document::pdfModule());
    controls = std::make_unique<MainWindowControls>(form.get());
    form->show();
    QApplication::setActiveWindow(form.get());
    return QTest::qWaitForWindowActive(form.get());
}

bool buildBooklet(TForm1& form, const MainWindowControls& controls,
                  const listoran::test::TempDir& folder) {
    const QString path = filePath(folder, QStringLiteral("booklet.pdf"));
    listoran::test::makeNumberedPdf(path.toStdString(),
                                    std::vector<listoran::test::PageShape>(16, {595, 842, 0}));
    form.openDocument(path);
    click(controls.RadioButton4);
    click(controls.RadioButton2);
    retype(controls.SpinEdit2, QStringLiteral("16"));
    click(controls.Button2);
    // Sixteen pages at four per sheet need 16 / 4 = 4 sheets; going inwards, the high page falls
    // by two and the low one rises by two: 16,1 then 14,3.
    return lines(controls.ListBox1) == QStringList({"16,1,", "14,3,", "12,5,", "10,7,"});
}

}  // namespace windowdriver
