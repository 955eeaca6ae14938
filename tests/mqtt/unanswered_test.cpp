// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Brokers that never answer: the client says so at its limit, and stopping
// it never waits for them.

#include "mqtt/publisher.h"
#include "mqtt/subscriber.h"
#include "tests/support/hostile_listener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <variant>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

mqtt::BrokerUrl urlOf(int port, mqtt::Use use)
{
    return std::get<mqtt::BrokerUrl>(
        mqtt::ParseBrokerUrl(QString::fromStdString("mqtt://127.0.0.1:" + std::to_string(port) + "/lab/rig"), use));
}

long msSince(Clock::time_point start)
{
    return static_cast<long>(std::chrono::duration_cast<milliseconds>(Clock::now() - start).count());
}

// Either client, made and asked the same way.
struct Client {
    std::unique_ptr<mqtt::Publisher> publisher;
    std::unique_ptr<mqtt::Subscriber> subscriber;
    Client(bool publishing, int port, milliseconds limit)
    {
        if (publishing)
            publisher =
                std::make_unique<mqtt::Publisher>(urlOf(port, mqtt::Use::Publish), mqtt::Publisher::Events{}, limit);
        else
            subscriber = std::make_unique<mqtt::Subscriber>(urlOf(port, mqtt::Use::Subscribe),
                                                            mqtt::Subscriber::Events{}, limit);
    }
    mqtt::State waitForBroker(milliseconds limit)
    {
        return publisher ? publisher->waitForBroker(limit) : subscriber->waitForBroker(limit);
    }
    QString reason() const { return publisher ? publisher->reason() : subscriber->reason(); }
    // What the window and the capture do at the end: "offline" offered, then goodbye.
    void end()
    {
        if (publisher)
            publisher->close(milliseconds(0));
        publisher.reset();
        subscriber.reset();
    }
};

struct Silence {
    const char* name;
    HostileListener::Kind kind;
    bool publishing;
};

const Silence kSilences[] = {
    {"a publisher, the broker's accept queue full", HostileListener::Kind::FullQueue, true},
    {"a watcher, the broker's accept queue full", HostileListener::Kind::FullQueue, false},
    {"a publisher, a listener that never answers", HostileListener::Kind::Silent, true},
    {"a watcher, a listener that never answers", HostileListener::Kind::Silent, false},
};

TEST(UnansweredBroker, IsGivenUpAtTheLimitWithTheReason)
{
    constexpr milliseconds kLimit{400};
    for (const Silence& s : kSilences) {
        SCOPED_TRACE(s.name);
        HostileListener listener(s.kind);
        if (s.kind == HostileListener::Kind::FullQueue) {
            ASSERT_TRUE(listener.dropsNewConnections()) << "the queue is not full: the case shows nothing";
        }
        const auto start = Clock::now();
        Client client(s.publishing, listener.port(), kLimit);
        EXPECT_EQ(client.waitForBroker(milliseconds(5000)), mqtt::State::Unreachable);
        const long given = msSince(start);
        EXPECT_GE(given, kLimit.count()) << "given up before its limit";
        EXPECT_LT(given, 5000);
        EXPECT_EQ(client.reason(), QStringLiteral("no answer from 127.0.0.1:%1 in 0.4 s").arg(listener.port()));
        const auto ending = Clock::now();
        client.end();
        const long ended = msSince(ending);
        EXPECT_LT(ended, 2000) << "the goal is 100 ms";
        std::cout << s.name << ": given up after " << given << " ms, ended in " << ended << " ms\n";
    }
}

// Stopped while it still waits for the broker (the TCP handshake, or the
// CONNECT's answer), again and again as a person who re-publishes does.
TEST(UnansweredBroker, StoppingNeverWaitsForIt)
{
    for (const Silence& s : kSilences) {
        SCOPED_TRACE(s.name);
        HostileListener listener(s.kind);
        for (int round = 0; round < 3; ++round) {
            Client client(s.publishing, listener.port(), mqtt::Connection::kAnswerLimit);
            EXPECT_EQ(client.waitForBroker(milliseconds(150)), mqtt::State::Connecting);
            const auto stopping = Clock::now();
            client.end();
            const long ended = msSince(stopping);
            EXPECT_LT(ended, 2000) << "round " << round << "; the goal is 100 ms";
            std::cout << s.name << ": stopped in " << ended << " ms\n";
        }
    }
}

} // namespace
