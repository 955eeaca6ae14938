// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The publisher's queue while the broker is away, and what a watcher makes of
// what it is sent.

#include "mqtt/frame_json.h"
#include "mqtt/publisher.h"
#include "mqtt/subscriber.h"
#include "tests/support/broker.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

mqtt::BrokerUrl urlOf(int port, const std::string& base, mqtt::Use use)
{
    return std::get<mqtt::BrokerUrl>(
        mqtt::ParseBrokerUrl(QString::fromStdString("mqtt://127.0.0.1:" + std::to_string(port) + "/" + base), use));
}

values::Frame numbered(long number)
{
    values::Frame f;
    for (std::size_t i = 0; i < f.samples.size(); ++i)
        f.samples[i] = static_cast<std::int16_t>((number * 7 + static_cast<long>(i)) % 256);
    f.number = number;
    f.at = std::chrono::system_clock::time_point(std::chrono::milliseconds(1797249787412LL + number));
    return f;
}

TEST(Publisher, WhileTheBrokerIsAwayTheOldestFramesAreDroppedAndCounted)
{
    const int port = FreePort();
    auto broker = std::make_unique<Broker>(Broker::Options{}, port);
    const std::string id = "reader-queue";
    Child made({MOSQUITTO_SUB, "-h", "127.0.0.1", "-p", std::to_string(port), "-q", "1", "-c", "-i", id, "-t",
                "lab/q/frame", "-E"},
               "/dev/null");
    ASSERT_EQ(made.exitCode(), 0);
    broker->stop();

    constexpr long kExtra = 25;
    const long total = static_cast<long>(mqtt::Publisher::kQueueFrames) + kExtra;
    mqtt::Publisher publisher(urlOf(port, "lab/q", mqtt::Use::Publish), {});
    for (long n = 1; n <= total; ++n)
        publisher.takeFrame(numbered(n));
    EXPECT_EQ(publisher.dropped(), kExtra);
    EXPECT_EQ(publisher.waiting(), mqtt::Publisher::kQueueFrames);

    broker = std::make_unique<Broker>(Broker::Options{}, port);
    EXPECT_EQ(publisher.drain(std::chrono::seconds(60)), 0u) << "sent once the broker is back";
    publisher.close(std::chrono::seconds(5));

    const std::string out = tempPath("queue-reader");
    Child reader({MOSQUITTO_SUB, "-h", "127.0.0.1", "-p", std::to_string(port), "-q", "1", "-c", "-i", id, "-t",
                  "lab/q/frame", "-C", std::to_string(mqtt::Publisher::kQueueFrames), "-W", "60"},
                 out);
    EXPECT_EQ(reader.exitCode(), 0);
    const auto lines = LinesOf(out);
    ASSERT_EQ(lines.size(), mqtt::Publisher::kQueueFrames);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto f = mqtt::ReadFrameJson(QByteArray::fromStdString(lines[i]));
        ASSERT_TRUE(f.has_value()) << lines[i].substr(0, 80);
        ASSERT_EQ(f->number, kExtra + 1 + static_cast<long>(i)) << "the newest kept, in order";
        ASSERT_EQ(f->samples, numbered(f->number).samples);
    }
    std::remove(out.c_str());
}

// What a watcher was told, as it was told.
struct Seen {
    std::mutex mutex;
    std::vector<std::pair<std::string, long>> frames; // board, number
    std::vector<std::pair<std::string, QString>> presence;
    long skipped = 0;
};

TEST(Subscriber, PayloadsThatAreNotFramesAreSkippedAndCounted)
{
    Broker broker;
    Seen seen;
    mqtt::Subscriber::Events events;
    events.frame = [&](const std::string& board, const values::Frame& f) {
        const std::lock_guard lock(seen.mutex);
        seen.frames.emplace_back(board, f.number);
    };
    events.presence = [&](const std::string& board, const QString& text) {
        const std::lock_guard lock(seen.mutex);
        seen.presence.emplace_back(board, text);
    };
    events.skipped = [&](long skipped) {
        const std::lock_guard lock(seen.mutex);
        seen.skipped = skipped;
    };
    mqtt::Subscriber subscriber(urlOf(broker.port(), "lab/+", mqtt::Use::Subscribe), events);
    ASSERT_EQ(subscriber.waitForBroker(std::chrono::seconds(30)), mqtt::State::Online);
    ASSERT_TRUE(WaitFor([&] { return broker.log().find("lab/+/status") != std::string::npos; }));

    const auto send = [&](const std::string& topic, const std::string& payload) {
        Child pub({MOSQUITTO_PUB, "-h", "127.0.0.1", "-p", std::to_string(broker.port()), "-q", "1", "-t", topic, "-m",
                   payload},
                  "/dev/null");
        EXPECT_EQ(pub.exitCode(), 0);
    };
    send("lab/a/frame", "not json");
    send("lab/a/frame", mqtt::FrameJson(numbered(1)).toStdString());
    send("lab/b/frame", "{\"time\": \"x\", \"frame\": 2}");
    send("lab/a/status", "online");
    send("lab/b/frame", mqtt::FrameJson(numbered(2)).toStdString());
    send("lab/a/other", "ignored, not a board's topic");
    send("lab/b/frame", "[1, 2, 3]");
    send("lab/b/status", "offline");
    ASSERT_TRUE(WaitFor([&] {
        const std::lock_guard lock(seen.mutex);
        return seen.presence.size() == 2 && seen.frames.size() == 2 && seen.skipped == 3;
    }));
    const std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.frames, (std::vector<std::pair<std::string, long>>{{"lab/a", 1}, {"lab/b", 2}}));
    EXPECT_EQ(seen.presence,
              (std::vector<std::pair<std::string, QString>>{{"lab/a", QStringLiteral("online")},
                                                            {"lab/b", QStringLiteral("offline")}}));
    EXPECT_EQ(subscriber.skipped(), 3);
}

// QoS 1 sends a frame again when its acknowledgement was lost: the watcher
// takes it once. The same number at another time (a new capture) or from
// another board is a frame of its own.
TEST(Subscriber, AFrameThatComesTwiceIsTakenOnceAndCounted)
{
    Broker broker;
    Seen seen;
    long repeated = 0;
    mqtt::Subscriber::Events events;
    events.frame = [&](const std::string& board, const values::Frame& f) {
        const std::lock_guard lock(seen.mutex);
        seen.frames.emplace_back(board, f.number);
    };
    events.repeated = [&](long total) {
        const std::lock_guard lock(seen.mutex);
        repeated = total;
    };
    mqtt::Subscriber subscriber(urlOf(broker.port(), "lab/+", mqtt::Use::Subscribe), events);
    ASSERT_EQ(subscriber.waitForBroker(std::chrono::seconds(30)), mqtt::State::Online);
    ASSERT_TRUE(WaitFor([&] { return broker.log().find("lab/+/frame") != std::string::npos; }));

    values::Frame later = numbered(1);
    later.at += std::chrono::seconds(5);
    const struct {
        const char* topic;
        values::Frame frame;
    } sent[] = {
        {"lab/a/frame", numbered(1)}, {"lab/a/frame", numbered(2)}, {"lab/a/frame", numbered(1)}, // a repeat
        {"lab/b/frame", numbered(1)}, // another board's
        {"lab/a/frame", later}, // a new capture's frame 1
        {"lab/a/frame", numbered(2)}, // a repeat
    };
    for (const auto& m : sent) {
        Child pub({MOSQUITTO_PUB, "-h", "127.0.0.1", "-p", std::to_string(broker.port()), "-q", "1", "-t", m.topic,
                   "-m", mqtt::FrameJson(m.frame).toStdString()},
                  "/dev/null");
        EXPECT_EQ(pub.exitCode(), 0);
    }
    ASSERT_TRUE(WaitFor([&] {
        const std::lock_guard lock(seen.mutex);
        return seen.frames.size() + static_cast<std::size_t>(repeated) >= std::size(sent);
    }));
    const std::lock_guard lock(seen.mutex);
    EXPECT_EQ(seen.frames,
              (std::vector<std::pair<std::string, long>>{{"lab/a", 1}, {"lab/a", 2}, {"lab/b", 1}, {"lab/a", 1}}));
    EXPECT_EQ(repeated, 2);
    EXPECT_EQ(subscriber.repeated(), 2);
}

} // namespace
