// SPDX-License-Identifier: GPL-3.0-or-later
// listoran-test-sync WINDOW [SECONDS]: waits until the program of the X window WINDOW (its id,
// decimal or 0x hex) has handled every event that reached it before, for the end-to-end tests.
// It pings the window as a window manager does (_NET_WM_PING, which Qt windows take part in) and
// waits for the answer: the program's main thread answers only once it has handled the clicks,
// keys and window messages queued before the ping, and has sent the server what they painted.
// So a test waits for its input to have been taken, not for a guessed time.
//
// Exit status 0 when the program answered, 1 when it did not within SECONDS (default 30), 2 for
// a usage or display error or a window that is gone, 3 when the window takes no ping, 4 when the
// window was closed (unmapped or destroyed) before it answered: a program that closes a window
// or ends on the input before the ping has taken that input, and may answer no more.

#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

#include "tests/e2e/x_window.h"

namespace {

bool g_windowGone = false;

// A window that closed between the test's look and the ping makes a BadWindow error, which
// Xlib would otherwise end the tool with.
int noteError(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow) g_windowGone = true;
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    unsigned long id = 0;
    double seconds = 30;
    if (argc < 2 || argc > 3 || !xwindow::parseWindow(argv[1], id) ||
        (argc == 3 && (seconds = std::atof(argv[2])) <= 0)) {
        std::fputs("usage: listoran-test-sync WINDOW [SECONDS]\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fputs("listoran-test-sync: cannot open the display\n", stderr);
        return 2;
    }
    XSetErrorHandler(noteError);
    const Window window = id;
    const Window root = DefaultRootWindow(display);
    const Atom wmProtocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    if (!xwindow::takesProtocol(display, window, ping)) {
        XSync(display, False);
        std::fprintf(stderr, "listoran-test-sync: window 0x%lx %s\n", id,
                     g_windowGone ? "is gone" : "takes no _NET_WM_PING");
        XCloseDisplay(display);
        return g_windowGone ? 2 : 3;
    }

    // The answer comes back to the root window, as to a window manager's.
    XSelectInput(display, root, StructureNotifyMask | SubstructureNotifyMask);
    XSelectInput(display, window, StructureNotifyMask);
    // A token of this ping, which the answer carries back; 32 bits go over the wire.
    const long token =
        (static_cast<long>(getpid()) ^ static_cast<long>(std::time(nullptr))) & 0x7fffffff;
    XEvent event = xwindow::protocolMessage(display, window, ping, token);
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    if (g_windowGone) {
        std::fprintf(stderr, "listoran-test-sync: window 0x%lx is gone\n", id);
        XCloseDisplay(display);
        return 2;
    }

    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long>(seconds * 1000));
    for (;;) {
        while (XPending(display) > 0) {
            XEvent answer;
            XNextEvent(display, &answer);
            if ((answer.type == UnmapNotify && answer.xunmap.window == window) ||
                (answer.type == DestroyNotify && answer.xdestroywindow.window == window)) {
                XCloseDisplay(display);
                return 4;
            }
            if (answer.type == ClientMessage && answer.xclient.message_type == wmProtocols &&
                static_cast<Atom>(answer.xclient.data.l[0]) == ping &&
                answer.xclient.data.l[1] == token &&
                static_cast<Window>(answer.xclient.data.l[2]) == window) {
                XCloseDisplay(display);
                return 0;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
    std::fprintf(stderr, "listoran-test-sync: window 0x%lx did not answer within %g s\n", id,
                 seconds);
    XCloseDisplay(display);
    return 1;
}
