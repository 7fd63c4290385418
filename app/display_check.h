// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A start without a display: Qt would print four lines of its own in English and abort the
// program. While the application connects to the display, its messages are held; when it
// cannot, the program says so in one line and ends with status 1. Once connected, the messages
// held are given to Qt's own handler as they came.

class DisplayCheck {
public:
    DisplayCheck();
    ~DisplayCheck() { connected(); }
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // The application is connected: what was held goes on to Qt's handler, which takes over.
    void connected();

private:
    bool m_holding = true;
};
