// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for the private print server that passes every connection on to it, and holds the
// one that carries a document: once a connection has sent more than a few pages' worth, what it
// sends after that is kept back until release(). A job is then created and half-sent for as long
// as a test needs, to cancel it on the server or to interrupt the program that sends it. Point
// CUPS_SERVER at path() for the program or the calls under test; talk to the server itself for
// the rest.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace listoran::test {

class HeldPrintServer {
public:
    // server: the socket of the real one; holdAfter: the bytes a connection sends unheld.
    HeldPrintServer(const std::filesystem::path& folder, const std::filesystem::path& server,
                    std::size_t holdAfter = 64 * 1024);
    ~HeldPrintServer();
    HeldPrintServer(const HeldPrintServer&) = delete;
    HeldPrintServer& operator=(const HeldPrintServer&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Waits until a connection is held; whether one was, within ten seconds.
    bool waitUntilHeld();
    // Lets the held connection go on, and any later one pass unheld.
    void release();

private:
    void run();

    std::filesystem::path m_path;
    std::filesystem::path m_server;
    std::size_t m_holdAfter;
    int m_listener = -1;
    int m_wake[2] = {-1, -1};  // written to stop the thread or to release
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_released = false;
    std::thread m_thread;
};

}  // namespace listoran::test
