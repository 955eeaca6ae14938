// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/acquisition.h"
#include "mqtt/connection.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace mqtt {

// Watches the boards under a BASE (wildcards allowed): each frame read back,
// each board's "online"/"offline", and every payload on a frame topic that is
// not a frame skipped and counted, and statuses longer than a presence
// could be (kLongestStatus bytes) refused and counted. Its session ends with it: a watcher that
// comes back wants the frames from then on, not a backlog.
class Subscriber {
public:
    // Each runs on the network thread.
    struct Events {
        std::function<void(const std::string& board, const boardlink::Frame& frame)> frame;
        std::function<void(const std::string& board, const QString& presence)> presence;
        std::function<void(long skipped)> skipped; // total so far
        // A status too long to be one was refused: neither shown nor kept.
        std::function<void(long refused)> statusRefused; // total so far
        std::function<void(State, const QString& reason)> state;
    };

    static constexpr qsizetype kLongestStatus = 256;

    Subscriber(const BrokerUrl& url, Events events);
    ~Subscriber();

    // Waits until the broker accepts or refuses the connection, or `limit` passes.
    State waitForBroker(std::chrono::milliseconds limit);
    QString reason() const { return connection_->reason(); }
    long skipped() const;

private:
    void take(const std::string& topic, const QByteArray& payload);

    BrokerUrl url_;
    Events events_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool answered_ = false;
    long skipped_ = 0;
    long refusedStatuses_ = 0;
    std::unique_ptr<Connection> connection_;
};

} // namespace mqtt
