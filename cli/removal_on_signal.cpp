// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/removal_on_signal.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "sheets/temporary_names.h"

namespace listoran::cli {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Changed only while the signals are held, so the handler never sees it half changed. Never
// destroyed: a signal may come while the program's statics are destroyed at the end.
std::vector<std::string>& registered() {
    static auto* names = new std::vector<std::string>;
    return *names;
}

// The handler reads and writes these, so they must be lock-free.
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
std::atomic<bool> g_holding{false};  // a HeldSignal lives
std::atomic<int> g_arrived{0};       // the signal it holds

void removeRegisteredAndRaise(int signal) {
    for (const std::string& name : registered()) ::unlink(name.c_str());
    // The program ends by the signal, as its caller expects of it.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    ::sigaction(signal, &standard, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
}

extern "C" void removeRegisteredAndEnd(int signal) {
    int none = 0;
    if (g_holding && g_arrived.compare_exchange_strong(none, signal)) return;
    removeRegisteredAndRaise(signal);
}

void installHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = removeRegisteredAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) sigaddset(&action.sa_mask, signal);
    for (int signal : kSignals) {
        struct sigaction old {};
        ::sigaction(signal, nullptr, &old);
        // A signal the program was started to ignore stays ignored.
        if (old.sa_handler != SIG_IGN) ::sigaction(signal, &action, nullptr);
    }
}

sigset_t heldSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kSignals) sigaddset(&set, signal);
    return set;
}

class RemovalOnSignal final : public sheets::TemporaryNameWatch {
public:
    void hold() override {
        if (m_depth++ == 0) {
            const sigset_t set = heldSignals();
            ::sigprocmask(SIG_BLOCK, &set, &m_maskBefore);
        }
    }
    void release() override {
        if (--m_depth == 0) ::sigprocmask(SIG_SETMASK, &m_maskBefore, nullptr);
    }
    void added(const std::string& path) override {
        installHandlers();
        registered().push_back(path);
    }
    void removed(const std::string& path) override {
        std::vector<std::string>& names = registered();
        const auto at = std::find(names.begin(), names.end(), path);
        if (at != names.end()) names.erase(at);
    }

private:
    int m_depth = 0;
    sigset_t m_maskBefore{};
};

}  // namespace

void removeTemporaryFilesOnSignal() {
    static RemovalOnSignal watch;
    sheets::setTemporaryNameWatch(&watch);
}

HeldSignal::HeldSignal() {
    installHandlers();
    g_arrived = 0;
    g_holding = true;
}

HeldSignal::~HeldSignal() { g_holding = false; }

int HeldSignal::arrived() const { return g_arrived; }

void endBySignal(int signal) {
    removeRegisteredAndRaise(signal);
    std::_Exit(128 + signal);  // not reached: the signal's own action ends the program
}

}  // namespace listoran::cli
