// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/held_print_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace listoran::test {

namespace {

sockaddr_un addressOf(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof(address.sun_path)) {
        throw std::runtime_error("socket path too long: " + path.string());
    }
    std::strcpy(address.sun_path, path.c_str());
    return address;
}

// One client's connection and the server's end of it, with what each sent that the other has
// not been given yet.
struct Pair {
    int client = -1;
    int server = -1;
    std::string toServer;
    std::string toClient;
    std::size_t sent = 0;       // by the client, in all
    std::size_t forwarded = 0;  // to the server, in all
    bool holding = false;
    bool clientGone = false;
    bool serverGone = false;

    Pair() = default;
    Pair(const Pair&) = delete;
    Pair& operator=(const Pair&) = delete;
    ~Pair() {
        if (client >= 0) ::close(client);
        if (server >= 0) ::close(server);
    }
};

// Reads what is there; false at the end or on an error.
bool readInto(int fd, std::string& buffer) {
    char piece[64 * 1024];
    const ssize_t got = ::read(fd, piece, sizeof piece);
    if (got < 0) return errno == EINTR || errno == EAGAIN;
    buffer.append(piece, static_cast<std::size_t>(got));
    return got > 0;
}

// Writes what it can of the first `most` bytes; the bytes written, or -1 on an error.
ssize_t writeFrom(int fd, std::string& buffer, std::size_t most) {
    const ssize_t put =
        ::send(fd, buffer.data(), std::min(most, buffer.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (put < 0) return errno == EAGAIN || errno == EINTR ? 0 : -1;
    buffer.erase(0, static_cast<std::size_t>(put));
    return put;
}

}  // namespace

HeldPrintServer::HeldPrintServer(const std::filesystem::path& folder,
                                 const std::filesystem::path& server, std::size_t holdAfter)
    : m_path(folder / "held.sock"), m_server(server), m_holdAfter(holdAfter) {
    m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(m_path);
    if (m_listener < 0 ||
        ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0 || ::pipe2(m_wake, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot listen on " + m_path.string());
    }
    m_thread = std::thread([this] { run(); });
}

HeldPrintServer::~HeldPrintServer() {
    ::close(m_wake[1]);
    m_thread.join();
    ::close(m_wake[0]);
    ::close(m_listener);
    std::filesystem::remove(m_path);
}

bool HeldPrintServer::waitUntilHeld() {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_held; });
}

void HeldPrintServer::release() {
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
    }
    const char wake = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &wake, 1);
}

void HeldPrintServer::run() {
    std::vector<std::unique_ptr<Pair>> pairs;
    while (true) {
        bool released = false;
        {
            const std::lock_guard lock(m_mutex);
            released = m_released;
        }
        // What a connection may pass on to the server now.
        const auto allowed = [this](const Pair& p) {
            if (!p.holding) return p.toServer.size();
            return p.forwarded < m_holdAfter ? m_holdAfter - p.forwarded : std::size_t{0};
        };
        std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        for (const auto& p : pairs) {
            if (released) p->holding = false;
            // A held client is still read, so that it never waits on the stand-in: only the
            // server waits for the rest.
            fds.push_back({p->client, short(POLLIN | (p->toClient.empty() ? 0 : POLLOUT)), 0});
            const bool forward = !p->toServer.empty() && allowed(*p) > 0;
            fds.push_back({p->server, short(POLLIN | (forward ? POLLOUT : 0)), 0});
        }
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[0].revents != 0) {
            char wake[16];
            if (::read(m_wake[0], wake, sizeof wake) <= 0) return;  // the destructor
        }
        const std::size_t polled = pairs.size();
        if ((fds[1].revents & POLLIN) != 0) {
            auto pair = std::make_unique<Pair>();
            pair->client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            pair->server = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            const sockaddr_un address = addressOf(m_server);
            if (pair->client >= 0 && pair->server >= 0 &&
                ::connect(pair->server, reinterpret_cast<const sockaddr*>(&address),
                          sizeof address) == 0) {
                pairs.push_back(std::move(pair));
            }
        }
        for (std::size_t k = 0; k < polled; ++k) {
            Pair& p = *pairs[k];
            const short client = fds[2 + 2 * k].revents;
            const short server = fds[3 + 2 * k].revents;
            if ((client & (POLLIN | POLLHUP | POLLERR)) != 0) {
                const std::size_t before = p.toServer.size();
                p.clientGone = !readInto(p.client, p.toServer);
                p.sent += p.toServer.size() - before;
                if (!released && !p.holding && p.sent > m_holdAfter) {
                    const std::lock_guard lock(m_mutex);
                    if (!m_held) {
                        m_held = true;
                        p.holding = true;
                        m_changed.notify_all();
                    }
                }
            }
            if ((server & (POLLIN | POLLHUP | POLLERR)) != 0) {
                p.serverGone = !readInto(p.server, p.toClient);
            }
            if ((client & POLLOUT) != 0 && writeFrom(p.client, p.toClient, p.toClient.size()) < 0) {
                p.clientGone = true;
            }
            if ((server & POLLOUT) != 0) {
                const ssize_t put = writeFrom(p.server, p.toServer, allowed(p));
                if (put < 0) {
                    p.serverGone = true;
                } else {
                    p.forwarded += static_cast<std::size_t>(put);
                }
            }
        }
        // A client gone while held never sent the rest: the server sees it break off. A client
        // gone otherwise has its last bytes passed on first; a server gone, its last answer.
        std::erase_if(pairs, [](const std::unique_ptr<Pair>& p) {
            return (p->clientGone && (p->holding || p->toServer.empty() || p->serverGone)) ||
                   (p->serverGone && (p->toClient.empty() || p->clientGone));
        });
    }
}

}  // namespace listoran::test
