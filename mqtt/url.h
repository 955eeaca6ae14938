// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <string>
#include <variant>
#include <vector>

namespace mqtt {

inline constexpr int kPlainPort = 1883;
inline constexpr int kTlsPort = 8883;

// A board's topics, each BASE and this: its frames, its presence, and what
// a failing frame sets off.
inline constexpr const char* kFrameTopic = "/frame";
inline constexpr const char* kStatusTopic = "/status";
inline constexpr const char* kAlarmTopic = "/alarm";

// Where frames go or come from: mqtt://[user[:password]@]host[:port]/BASE, or
// mqtts:// for TLS checked against the system's certificate authorities.
// The board's topics are BASE/frame, BASE/status and BASE/alarm.
struct BrokerUrl {
    bool tls = false;
    std::string user;
    std::string password;
    bool hasPassword = false;
    std::string host; // without the brackets of an IPv6 address
    int port = kPlainPort;
    std::string base;
    std::string clientId; // ?client=ID; empty: derived from the host and BASE
};

// A publisher names one board; a watcher may name many with MQTT's
// wildcards ("lab/+", "lab/#").
enum class Use { Publish, Subscribe };

// The URL, or why it is not one (for the person, translated).
std::variant<BrokerUrl, QString> ParseBrokerUrl(const QString& text, Use use);

// The client id a publisher keeps from run to run, so that the broker keeps
// its session (and the frames it owes) across a restart of either side.
std::string PublisherClientId(const BrokerUrl& url);

// The URL as it may be shown and logged: without the password.
QString Shown(const BrokerUrl& url);

// The board a topic under a watched BASE belongs to, and what it says: the
// topic without "/frame" or "/status". Empty when it is neither.
struct TopicOf {
    std::string board;
    bool frame = false;
    bool status = false;
};
TopicOf ReadTopic(const std::string& topic);

// What a watcher subscribes to for BASE.
std::vector<std::string> Filters(const std::string& base);

} // namespace mqtt
