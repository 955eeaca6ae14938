// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mqtt/connection.h"
#include "values/frame.h"

#include <QStringList>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace mqtt {

// Watches the boards under a BASE (wildcards allowed): each frame read back,
// each board's "online"/"offline", and every payload on a frame topic that is
// not a frame skipped and counted, and statuses longer than a presence
// could be (kLongestStatus bytes) refused and counted. Its session ends with
// it: a watcher that comes back wants the frames from then on, not a backlog.
// QoS 1 may bring a frame twice (sent again after a lost acknowledgement): a
// repeat of one of a board's last kRemembered frames (same number and time) is
// taken once and counted.
class Subscriber {
public:
    static constexpr std::size_t kRemembered = 256;

    // Each runs on the network thread.
    struct Events {
        std::function<void(const std::string& board, const values::Frame& frame)> frame;
        std::function<void(const std::string& board, const QString& presence)> presence;
        std::function<void(long skipped)> skipped; // total so far
        std::function<void(long repeated)> repeated; // total so far
        // A status too long to be one was refused: neither shown nor kept.
        std::function<void(long refused)> statusRefused; // total so far
        std::function<void(State, const QString& reason)> state;
    };

    static constexpr qsizetype kLongestStatus = 256;

    Subscriber(const BrokerUrl& url, Events events, std::chrono::milliseconds answerLimit = Connection::kAnswerLimit);
    ~Subscriber();

    // Waits until the broker accepts or refuses the connection, or `limit` passes.
    State waitForBroker(std::chrono::milliseconds limit);
    QString reason() const { return connection_->reason(); }
    long skipped() const;
    long repeated() const;
    // Why the first few payloads skipped were not frames, in the order they came.
    QStringList firstSkips() const;
    static constexpr int kNamedSkips = 3;

private:
    void take(const std::string& topic, const QByteArray& payload);
    // Whether the board sent this frame before; it is remembered if not.
    bool seenBefore(const std::string& board, const values::Frame& frame);

    BrokerUrl url_;
    Events events_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool answered_ = false;
    long skipped_ = 0, repeated_ = 0;
    long refusedStatuses_ = 0;
    // Each board's last frames, as (number, time in ms), oldest first.
    std::map<std::string, std::deque<std::pair<long, std::int64_t>>> recent_;
    QStringList firstSkips_;
    std::unique_ptr<Connection> connection_;
};

} // namespace mqtt
