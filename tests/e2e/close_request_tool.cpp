// SPDX-License-Identifier: GPL-3.0-or-later
// listoran-test-close WINDOW: asks the X window WINDOW (its id, decimal or 0x hex) to close the
// way a window manager's close box and Alt+F4 do, for the end-to-end tests, which run without a
// window manager: a WM_DELETE_WINDOW message of the WM_PROTOCOLS that the window takes part in.
// The window's program decides what to do with it. (Destroying the window instead, as
// `xdotool windowclose` does, is nothing a window manager does: the program is left waiting on a
// window that it still believes open.)
//
// Exit status 0 when the message was sent, 1 when the window does not take WM_DELETE_WINDOW (a
// window manager would have to kill its program instead), 2 for a usage or display error.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

#include "tests/e2e/x_window.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fputs("usage: listoran-test-close WINDOW\n", stderr);
        return 2;
    }
    unsigned long id = 0;
    if (!xwindow::parseWindow(argv[1], id)) {
        std::fprintf(stderr, "listoran-test-close: '%s' is no window id\n", argv[1]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("listoran-test-close: cannot open the display\n", stderr);
        return 2;
    }
    const Window window = id;
    const Atom wmDeleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    if (!xwindow::takesProtocol(display, window, wmDeleteWindow)) {
        std::fprintf(stderr, "listoran-test-close: window 0x%lx does not take WM_DELETE_WINDOW\n",
                     id);
        XCloseDisplay(display);
        return 1;
    }
    XEvent event = xwindow::protocolMessage(display, window, wmDeleteWindow, CurrentTime);
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0 ? 0 : 2;
}
