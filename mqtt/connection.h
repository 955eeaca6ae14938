// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mqtt/url.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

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
// waits on the network in the caller's thread: publish() only queues.
class Connection {
public:
    static constexpr std::chrono::milliseconds kFirstPause{250};
    static constexpr std::chrono::milliseconds kLongestPause{8000};
    static constexpr int kKeepAliveSeconds = 10;

    Connection(const BrokerUrl& url, const Session& session, Handlers handlers);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void start();
    // A message to send, QoS 1; its id for `published`, or nothing when the
    // library refused it.
    std::optional<int> publish(const std::string& topic, const QByteArray& payload, bool retain);
    void subscribe(const std::string& filter);
    // Ends the connection with a DISCONNECT (the broker then drops the will)
    // and the thread.
    void stop();

    State state() const { return state_.load(); }
    // Why the last try failed, as the library or the broker said it.
    QString reason() const;

private:
    void run();
    bool connectOnce();
    void pause(std::chrono::milliseconds& length);
    void setState(State state, const QString& reason);
    static void onConnect(mosquitto*, void* self, int rc);
    static void onDisconnect(mosquitto*, void* self, int rc);
    static void onPublish(mosquitto*, void* self, int mid);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message);

    BrokerUrl url_;
    Handlers handlers_;
    mosquitto* client_ = nullptr;
    std::thread thread_;
    std::atomic<State> state_{State::Connecting};
    std::atomic<bool> stopping_{false};
    mutable std::mutex reasonMutex_;
    QString reason_;
    std::mutex pauseMutex_;
    std::condition_variable pauseEnds_;
};

// A library's error code, for the person.
QString ErrorText(int code);

} // namespace mqtt
