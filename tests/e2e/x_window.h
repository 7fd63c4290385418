// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the end-to-end tests' small X tools share: a window named on their command line, and
// whether it takes part in a window manager's protocol.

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

}  // namespace xwindow
