// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "mqtt/publisher.h"
#include "mqtt/subscriber.h"
#include "values/frame_sink.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace app {

// How long a run without a window waits for the broker's answer before it
// gives up (exit status 3), and for the broker to have every frame at the end.
inline constexpr std::chrono::seconds kBrokerAnswerLimit{10};
inline constexpr std::chrono::seconds kDrainLimit{30};
inline constexpr std::chrono::seconds kGoodbyeLimit{2};

// What the person reads about a connection: "" while online.
QString BrokerStateText(const mqtt::BrokerUrl& url, mqtt::State state, const QString& reason);
// Standard error's line for frames dropped while the broker was away, at 1,
// 10, 100... of them (not one a frame); empty otherwise.
QString DroppedText(long dropped, bool always);

// Whether a run without a window was told to stop (a signal): its waits on
// the broker end at once then.
using StopAsked = std::function<bool()>;

// --capture --publish: the publisher once the broker has accepted it; none,
// with the reason said, when it refused, could not be reached in time or the
// run was stopped meanwhile.
std::unique_ptr<mqtt::Publisher> ConnectPublisher(const mqtt::BrokerUrl& url, const StopAsked& stopped,
                                                  std::chrono::milliseconds limit = kBrokerAnswerLimit);
// The end of a run: every frame to the broker (within kDrainLimit, or until
// stopped), "offline", goodbye. How many frames the broker did not get
// (dropped while it was away, or still queued), each said.
long ClosePublisher(mqtt::Publisher& publisher, const StopAsked& stopped);
// --subscribe: whether the broker accepted the watcher in time (the reason said when not).
bool SubscriberConnected(mqtt::Subscriber& subscriber, const mqtt::BrokerUrl& url, const StopAsked& stopped);

// The window's frames to a broker while it runs. The publisher's reports come
// on its network thread and are shown on the window's.
class FramePublishing : public QObject, public values::FrameSink {
    Q_OBJECT
public:
    FramePublishing(const mqtt::BrokerUrl& url, std::function<void(const QString&)> log, QObject* parent = nullptr,
                    std::chrono::milliseconds answerLimit = mqtt::Connection::kAnswerLimit);
    ~FramePublishing() override;

    const mqtt::BrokerUrl& url() const { return url_; }
    void takeFrame(const values::Frame& frame) override { publisher_->takeFrame(frame); }
    // A failing frame's alarm (mqtt/alarm_json.h) to BASE/alarm, ahead of the frames queued.
    void publishAlarm(const QByteArray& json)
    {
        if (publisher_)
            publisher_->publishAlarm(json);
    }
    // "offline" said and the connection ended (the destructor does it too),
    // without waiting on the broker: the frames it does not have yet are
    // dropped, and said so.
    void close();

signals:
    // The connection's state as a person reads it; "" while online and nothing dropped.
    void statusChanged(const QString& text);

private:
    void showState(mqtt::State state, const QString& reason);
    void showDropped(long dropped);

    mqtt::BrokerUrl url_;
    std::function<void(const QString&)> log_;
    QString state_;
    long dropped_ = 0;
    std::unique_ptr<mqtt::Publisher> publisher_;
};

} // namespace app
