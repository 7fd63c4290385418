// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two measures that bring the main window to the screen sooner. Each takes work off the path
// from the program's start to the window's first picture without changing what is shown.

#include <thread>

class QApplication;

namespace startup {

// Fontconfig reads its configuration and font caches when Qt's font database is first used,
// about a quarter of the work the main thread does before the window shows. This reads them
// on a second thread from construction on, while the application connects to the display;
// the window, the first user of fonts, is to be made only after wait(). Where no thread can
// start, nothing is done early and Qt reads the configuration itself.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;
    ~FontConfigWarmUp() { wait(); }

    void wait();

private:
    std::thread m_thread;
};

// The program's icon, in its seven sizes, is decoded and sent to the window system with every
// window; this sets it only once the first window is on the screen, so that it does not hold
// up that window's first picture. Should no window be shown within a second (started
// minimised), the icon comes then.
void setIconAfterFirstPicture(QApplication* app);

}  // namespace startup
