// SPDX-License-Identifier: GPL-3.0-or-later
// Measures how long a program takes from exec until its main window is on the screen and
// painted, on an X server without a window manager (the private Xvfb of bench/startup.sh).
//
//   listoran-startup-probe [--quiet-ms N] [--timeout-s N] [--trace] TITLE -- COMMAND [ARG...]
//
// It watches the root window for new top-level windows before it starts COMMAND, puts a
// DAMAGE monitor on each as soon as it is created (so no drawing can slip past), and waits
// for the one titled TITLE to be mapped and drawn into. The paint is over when no drawing has
// reached the window for --quiet-ms (default 150 ms); the time reported is that of the last
// drawing before the quiet spell, not the end of the spell, so the wait adds nothing to it.
// Then it prints one line on standard output,
//
//   window=0x... mapped_ms=M painted_ms=P
//
// (milliseconds since the exec), waits for COMMAND to end (closed from outside, e.g. by
// xdotool, or by itself, as the floor's --quit-after-paint does) and exits with its exit code.
// Exit code 1: no such window was painted within --timeout-s (default 30 s), and COMMAND is
// killed; or COMMAND ended before its window was painted.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Windows can be destroyed between their creation notice and the requests made on them.
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

std::string windowTitle(Display* dpy, Window w) {
    const Atom netWmName = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(dpy, w, netWmName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success && data != nullptr) {
        title.assign(reinterpret_cast<const char*>(data), count);
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(dpy, w, &name) && name != nullptr) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

void usage() {
    std::fprintf(stderr,
                 "usage: listoran-startup-probe [--quiet-ms N] [--timeout-s N] [--trace] "
                 "TITLE -- COMMAND [ARG...]\n");
}

// The child's exit code, 128+signal for a signal.
int exitCode(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

// Waits up to timeoutMs for the child; kills it after that. Its exit code, 128+signal.
int reap(pid_t child, double timeoutMs) {
    const double end = nowMs() + timeoutMs;
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(child, &status, WNOHANG);
        if (r == child) break;
        if (r < 0) return 1;
        if (nowMs() > end) {
            std::fprintf(stderr, "listoran-startup-probe: the program did not end; killing it\n");
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        usleep(5000);
    }
    return exitCode(status);
}

}  // namespace

int main(int argc, char** argv) {
    double quietMs = 150;
    double timeoutMs = 30000;
    bool trace = false;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--quiet-ms" && i + 1 < argc) {
            quietMs = std::atof(argv[++i]);
        } else if (a == "--timeout-s" && i + 1 < argc) {
            timeoutMs = std::atof(argv[++i]) * 1e3;
        } else if (a == "--trace") {
            trace = true;
        } else {
            break;
        }
    }
    if (i + 2 >= argc || std::strcmp(argv[i + 1], "--") != 0) {
        usage();
        return 2;
    }
    const std::string title = argv[i];
    char** command = argv + i + 2;

    Display* dpy = XOpenDisplay(nullptr);
    if (dpy == nullptr) {
        std::fprintf(stderr, "listoran-startup-probe: cannot open the display\n");
        return 2;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
        std::fprintf(stderr, "listoran-startup-probe: the X server has no DAMAGE extension\n");
        return 2;
    }
    int major = 1, minor = 1;
    XDamageQueryVersion(dpy, &major, &minor);
    XSetErrorHandler(ignoreErrors);
    fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);
    const Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);

    std::fflush(stdout);
    const double start = nowMs();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("listoran-startup-probe: fork");
        return 2;
    }
    if (child == 0) {
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }

    Window target = None;
    double mappedAt = -1, lastDrawAt = -1;
    bool ended = false;
    double endedAt = 0;
    int childStatus = 0;
    std::vector<Damage> damages;
    const double deadline = start + timeoutMs;
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    for (;;) {
        while (XPending(dpy) > 0) {
            XEvent e;
            XNextEvent(dpy, &e);
            const double t = nowMs() - start;
            if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
                damages.push_back(
                    XDamageCreate(dpy, e.xcreatewindow.window, XDamageReportRawRectangles));
                XFlush(dpy);
                if (trace) std::fprintf(stderr, "%8.2f create 0x%lx\n", t, e.xcreatewindow.window);
            } else if (e.type == MapNotify && e.xmap.event == root && target == None) {
                const std::string name = windowTitle(dpy, e.xmap.window);
                if (trace) std::fprintf(stderr, "%8.2f map 0x%lx '%s'\n", t, e.xmap.window, name.c_str());
                if (name == title) {
                    target = e.xmap.window;
                    mappedAt = t;
                }
            } else if (e.type == damageEvent + XDamageNotify) {
                const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(e);
                if (trace) {
                    std::fprintf(stderr, "%8.2f damage 0x%lx %dx%d+%d+%d\n", t, d.drawable,
                                 d.area.width, d.area.height, d.area.x, d.area.y);
                }
                if (target != None && d.drawable == target) lastDrawAt = t;
            }
        }
        const double now = nowMs();
        if (lastDrawAt >= 0 && now - start - lastDrawAt >= quietMs) break;
        if (now > deadline) {
            std::fprintf(stderr, "listoran-startup-probe: no window '%s' was painted within %.0f s\n",
                         title.c_str(), timeoutMs / 1e3);
            if (!ended) {
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
            }
            return 1;
        }
        // A program that ends right after its first paint (the floor's --quit-after-paint):
        // its last drawing may still be on its way, so the events get one more quiet spell.
        if (!ended && waitpid(child, &childStatus, WNOHANG) == child) {
            ended = true;
            endedAt = now - start;
        }
        if (ended && now - start - endedAt >= quietMs) {
            if (lastDrawAt >= 0) break;
            std::fprintf(stderr, "listoran-startup-probe: the program ended before its window was painted\n");
            return 1;
        }
        // Wake up for the next event, for the end of the quiet spell, or to look at the child.
        double wait = 50;
        if (lastDrawAt >= 0) wait = std::min(wait, lastDrawAt + quietMs - (now - start));
        poll(&fd, 1, static_cast<int>(std::max(1.0, wait)));
    }

    std::printf("window=0x%lx mapped_ms=%.2f painted_ms=%.2f\n", target, mappedAt, lastDrawAt);
    std::fflush(stdout);
    for (Damage d : damages) XDamageDestroy(dpy, d);
    XCloseDisplay(dpy);
    return ended ? exitCode(childStatus) : reap(child, timeoutMs);
}
