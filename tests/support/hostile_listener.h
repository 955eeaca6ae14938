// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Addresses on 127.0.0.1 where a broker should be and none answers: one whose
// accept queue is full (the kernel drops every new SYN, as a host behind a
// firewall that drops packets does), and one that takes the connection and
// never says a word.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

class HostileListener {
public:
    enum class Kind { FullQueue, Silent };

    explicit HostileListener(Kind kind)
    {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = loopback(0);
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t size = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
        port_ = ntohs(a.sin_port);
        // Backlog 0 queues one connection; nothing is ever accepted.
        listen(listener_, kind == Kind::FullQueue ? 0 : 16);
        if (kind == Kind::FullQueue)
            fill();
    }
    ~HostileListener()
    {
        for (int s : fillers_)
            close(s);
        close(listener_);
    }
    HostileListener(const HostileListener&) = delete;
    HostileListener& operator=(const HostileListener&) = delete;

    int port() const { return port_; }
    // Whether a new connection would be left without an answer (the check that
    // the queue is really full, so that a test of it shows what it claims).
    bool dropsNewConnections() const
    {
        const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in a = loopback(port_);
        connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        pollfd p{s, POLLOUT, 0};
        const bool answered = poll(&p, 1, 300) > 0;
        close(s);
        return !answered;
    }

private:
    static sockaddr_in loopback(int port)
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<std::uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    // The one place of the queue taken (its handshake finished), and a few
    // more SYNs left pending behind it.
    void fill()
    {
        for (int i = 0; i < 3; ++i) {
            const int s = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            sockaddr_in a = loopback(port_);
            connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
            if (i == 0) {
                pollfd p{s, POLLOUT, 0};
                poll(&p, 1, 2000);
            }
            fillers_.push_back(s);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};
