// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Ports on 127.0.0.1 for a server of a test's or a benchmark's own.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

// A plain socket's connection to `port` on 127.0.0.1; whether it was made.
inline bool ConnectToLoopback(int fd, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
}

// A plain blocking socket of a test's or a benchmark's own client, connected
// to `port` on 127.0.0.1 with one option set first (a buffer's size, say,
// which must be set before the connection is made); closed when it goes.
class LoopbackSocket {
public:
    LoopbackSocket(int port, int level, int option, int value)
        : fd_(socket(AF_INET, SOCK_STREAM, 0))
    {
        setsockopt(fd_, level, option, &value, sizeof value);
        connected_ = ConnectToLoopback(fd_, port);
    }
    ~LoopbackSocket() { close(fd_); }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;
    int fd() const { return fd_; }
    bool connected() const { return connected_; }

private:
    int fd_;
    bool connected_ = false;
};

inline bool Listening(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    const bool ok = ConnectToLoopback(s, port);
    close(s);
    return ok;
}

// A port nobody listens on, kept for this process until it ends: tests run
// side by side, and a port merely free when asked could meanwhile go to
// another test's broker (or be the source port of a connection) while this
// test's broker is starting or stopped for a while. The port stays bound with
// SO_REUSEADDR and never listens, which keeps every other bind and connection
// off it and still lets a server that sets SO_REUSEADDR (mosquitto does)
// listen on it, as often as it is started again.
inline int FreePort()
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    return ntohs(a.sin_port);
}
