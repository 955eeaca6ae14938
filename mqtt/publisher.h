// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mqtt/connection.h"
#include "values/frame_sink.h"

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

namespace mqtt {

// Every frame given to BASE/frame (QoS 1), and the board's presence on
// BASE/status (retained): "online" once connected, "offline" at close, and
// "offline" from the broker, as the will, when the program or its machine
// dies. The session is kept by the broker under a client id that stays the
// same from run to run, so frames it has acknowledged survive its restart.
//
// takeFrame() never waits on the network: frames queue here and go to the
// broker kInFlight at a time. While the broker is away the queue holds
// kQueueFrames (about six minutes at one frame each 347 ms); past that the
// oldest are dropped and counted.
//
// An alarm (a failing frame, alarm_json.h) goes to BASE/alarm (QoS 1), ahead
// of the frames queued; while the broker is away the last kQueueAlarms wait.
class Publisher : public values::FrameSink {
public:
    static constexpr std::size_t kQueueFrames = 1000;
    static constexpr int kInFlight = 10;
    static constexpr std::size_t kQueueAlarms = 1000;

    struct Events {
        std::function<void(State, const QString& reason)> state; // on the network thread
        std::function<void(long dropped)> dropped; // total so far; on the caller's thread
    };

    Publisher(const BrokerUrl& url, Events events, std::chrono::milliseconds answerLimit = Connection::kAnswerLimit);
    ~Publisher() override;

    void takeFrame(const values::Frame& frame) override;
    void publishAlarm(QByteArray json);

    // Waits until the broker accepts or refuses the connection, or `limit`
    // passes; the state then.
    State waitForBroker(std::chrono::milliseconds limit);
    State state() const { return connection_->state(); }
    QString reason() const { return connection_->reason(); }
    // Waits until the broker has every frame queued, or `limit` passes; how
    // many it does not have.
    std::size_t drain(std::chrono::milliseconds limit);
    // "offline" on BASE/status, acknowledged (within `limit`), then goodbye.
    void close(std::chrono::milliseconds limit);

    long dropped() const;
    std::size_t waiting() const;

private:
    void connected();
    void acknowledged(int mid);
    void pump();

    BrokerUrl url_;
    Events events_;
    std::string frameTopic_, statusTopic_, alarmTopic_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QByteArray> queue_;
    std::deque<QByteArray> alarms_;
    std::set<int> inFlight_;
    std::optional<int> goodbye_; // the id of "offline", until acknowledged
    bool online_ = false;
    bool answered_ = false; // the broker accepted or refused us at least once
    long dropped_ = 0;
    std::unique_ptr<Connection> connection_;
};

} // namespace mqtt
