// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mqtt/url.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct mosquitto;
struct mosquitto_message;

namespace mqtt {

// Where a connection to the broker stands.
enum class State { Connecting, Online, Refused, Unreachable };

// How a client presents itself to the broker.
struct Session {
    std::string clientId; // empty: the broker makes one (and the session ends with the connection)
    bool keep = false; // the broker keeps the session (subscriptions, frames owed) while we are away
    std::optional<std::pair<std::string, std::string>> will; // topic and payload, retained, set by the broker
};

// What the network thread reports. Each runs on that thread.
struct Handlers {
    std::function<void()> connected; // accepted; also after each reconnection
    std::function<void(State, const QString& reason)> state;
    std::function<void(int mid)> published; // the broker has a QoS 1 message
    std::function<void(const std::string& topic, const QByteArray& payload)> message;
};

// One client of the broker on a thread of its own, which connects, reads and
// writes, keeps the connection alive and, when it is lost or cannot be made,
// tries again after a pause that doubles up to kLongestPause. Nothing here
// waits on the network in the caller's thread: publish() only queues, and
// stop() returns at once whatever the broker (or the name server) does.
//
// A broker that does not answer within `answerLimit` of a try (its address
// drops packets, or it accepts and says nothing) is given up for that try,
// with "no answer from host:port in N s" as the reason.
class Connection {
public:
    static constexpr std::chrono::milliseconds kFirstPause{250};
    static constexpr std::chrono::milliseconds kLongestPause{8000};
    static constexpr std::chrono::milliseconds kAnswerLimit{10000};
    static constexpr int kKeepAliveSeconds = 10;

    Connection(const BrokerUrl& url, const Session& session, Handlers handlers,
               std::chrono::milliseconds answerLimit = kAnswerLimit);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void start();
    // A message to send, QoS 1; its id for `published`, or nothing when the
    // library refused it.
    std::optional<int> publish(const std::string& topic, const QByteArray& payload, bool retain);
    void subscribe(const std::string& filter);
    // No handler runs once this returns. The connection ends with a
    // DISCONNECT (the broker then drops the will) that the network thread
    // sends on its own; a thread still waiting on a name server or a broker
    // is left to end by itself, and frees what it used.
    void stop();

    State state() const;
    // Why the last try failed, as the library or the broker said it.
    QString reason() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    bool started_ = false, stopped_ = false;
};

// What is said when a broker gave no answer within `limit`: "no answer from
// host:port in 10 s".
QString NoAnswerText(const BrokerUrl& url, std::chrono::milliseconds limit);

// A library's error code, for the person.
QString ErrorText(int code);

} // namespace mqtt
