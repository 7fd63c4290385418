// SPDX-License-Identifier: GPL-3.0-or-later
// Листоран: start-up, the event loop and the end of the program.

#include <dlfcn.h>

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <cstdio>
#include <exception>
#include <system_error>
#include <thread>

#include "listoran_application.h"
#include "main_window.h"

namespace {

// Fontconfig reads its configuration and font caches when Qt's font database is first used,
// about a quarter of the work the main thread does before the window shows. A second thread
// does it while the application connects to the display; the window, the first user of fonts,
// is made after it has finished. Qt has loaded fontconfig already, so FcInit is looked up
// rather than linked; where it is missing, or no thread can start, nothing is done early.
class FontConfigWarmUp {
public:
    FontConfigWarmUp() {
        using Init = int (*)();
        const auto init = reinterpret_cast<Init>(dlsym(RTLD_DEFAULT, "FcInit"));
        if (init == nullptr) return;
        try {
            m_thread = std::thread(init);
        } catch (const std::system_error&) {
            // Qt reads the configuration itself then.
        }
    }
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;
    ~FontConfigWarmUp() { wait(); }

    void wait() {
        if (m_thread.joinable()) m_thread.join();
    }

private:
    std::thread m_thread;
};

}  // namespace

int main(int argc, char* argv[]) {
    FontConfigWarmUp fontConfig;
    ListoranApplication app(argc, argv);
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
    return app.exec();
}
