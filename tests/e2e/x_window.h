// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the end-to-end tests' small X tools share: a window named on their command line, whether
// it takes part in a window manager's protocol, and that protocol's message to it.

#include <X11/Xlib.h>

#include <cerrno>
#include <cstdlib>

namespace xwindow {

// A window id as xdotool prints it, decimal or 0x hex; false for anything else or 0.
inline bool parseWindow(const char* text, unsigned long& id) {
    char* end = nullptr;
    errno = 0;
    id = std::strtoul(text, &end, 0);
    return errno == 0 && end != text && *end == '\0' && id != 0;
}

// Whether the window lists `protocol` in its WM_PROTOCOLS property.
inline bool takesProtocol(Display* display, Window window, Atom protocol) {
    Atom* protocols = nullptr;
    int count = 0;
    if (XGetWMProtocols(display, window, &protocols, &count) == 0) return false;
    bool found = false;
    for (int i = 0; i < count; ++i) found = found || protocols[i] == protocol;
    XFree(protocols);
    return found;
}

// The WM_PROTOCOLS message of `protocol` to the window, as a window manager sends it; data1 is
// the message's second word (a time, or a ping's token).
inline XEvent protocolMessage(Display* display, Window window, Atom protocol, long data1) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(protocol);
    event.xclient.data.l[1] = data1;
    return event;
}

}  // namespace xwindow
