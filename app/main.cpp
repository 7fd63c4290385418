// SPDX-License-Identifier: GPL-3.0-or-later
// Листоран: start-up, the event loop and the end of the program.

#include <QApplication>
#include <QScreen>
#include <QThreadPool>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "app/display_check.h"
#include "app/document_argument.h"
#include "app/listoran_application.h"
#include "app/startup_speedups.h"
#include "ui/document_module_loader.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
    startup::FontConfigWarmUp fontConfig;
    DisplayCheck displayCheck;
    ListoranApplication app(argc, argv);
    displayCheck.connected();
    fontConfig.wait();
    TForm1* Form1 = nullptr;
    try {
        Form1 = new TForm1;
    } catch (const std::exception& e) {
        // stdio, not iostream: setting up the standard streams at start-up would touch some
        // 300 kB of the C++ library for this one line.
        std::fprintf(stderr, "listoran: the main window could not be created: %s\n", e.what());
        return 1;
    }
    Form1->setAttribute(Qt::WA_DeleteOnClose);
    // Centred on the screen with its fitted size.
    Form1->adjustSize();
    if (const QScreen* screen = Form1->screen()) {
        QRect frame = Form1->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        Form1->move(frame.topLeft());
    }
    Form1->show();
    openDocumentArgument(Form1, QCoreApplication::arguments());
    const int status = app.exec();
    // A print-server question still out when the window closed gives up at once, since its
    // answer is no longer wanted; its end and the events it posted are seen to here, so that
    // nothing it made outlives the program's objects.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A preview's picture given up while Poppler draws it keeps its thread until Poppler next
    // asks whether to stop, which on a page of deeply nested forms may be hours away; the
    // program's static objects, Poppler's among them, must not be destroyed under that thread,
    // so the program then ends at once without destroying them.
    if (listoran::document::Module* module = documentmodule::loaded();
        module != nullptr && !module->previewDrawingEnded(std::chrono::milliseconds(300))) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
