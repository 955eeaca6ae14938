// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/publisher.h"

#include "mqtt/frame_json.h"

namespace mqtt {

Publisher::Publisher(const BrokerUrl& url, Events events, std::chrono::milliseconds answerLimit)
    : url_(url),
      events_(std::move(events)),
      frameTopic_(url.base + kFrameTopic),
      statusTopic_(url.base + kStatusTopic),
      alarmTopic_(url.base + kAlarmTopic)
{
    Handlers handlers;
    handlers.connected = [this] { connected(); };
    handlers.published = [this](int mid) { acknowledged(mid); };
    handlers.state = [this](State state, const QString& reason) {
        {
            const std::lock_guard lock(mutex_);
            online_ = state == State::Online;
            answered_ = answered_ || state != State::Connecting;
        }
        changed_.notify_all();
        if (events_.state)
            events_.state(state, reason);
    };
    const Session session{PublisherClientId(url), true, std::make_pair(statusTopic_, std::string("offline"))};
    connection_ = std::make_unique<Connection>(url, session, std::move(handlers), answerLimit);
    connection_->start();
}

Publisher::~Publisher()
{
    // Stopped while `connection_` still holds it: a handler running now may use it.
    connection_->stop();
    connection_.reset();
}

void Publisher::takeFrame(const values::Frame& frame)
{
    QByteArray json = FrameJson(frame);
    long dropped = 0;
    {
        const std::lock_guard lock(mutex_);
        if (queue_.size() >= kQueueFrames) {
            queue_.pop_front();
            dropped = ++dropped_;
        }
        queue_.push_back(std::move(json));
        pump();
    }
    if (dropped > 0 && events_.dropped)
        events_.dropped(dropped);
}

void Publisher::publishAlarm(QByteArray json)
{
    const std::lock_guard lock(mutex_);
    if (alarms_.size() >= kQueueAlarms)
        alarms_.pop_front();
    alarms_.push_back(std::move(json));
    pump();
}

void Publisher::connected()
{
    const std::lock_guard lock(mutex_);
    online_ = answered_ = true;
    connection_->publish(statusTopic_, QByteArrayLiteral("online"), true);
    pump();
}

void Publisher::acknowledged(int mid)
{
    {
        const std::lock_guard lock(mutex_);
        inFlight_.erase(mid);
        if (goodbye_ == mid)
            goodbye_.reset();
        pump();
    }
    changed_.notify_all();
}

// With the lock held. What is handed to the library stays there until the
// broker has it, across reconnections; the rest waits here, where the oldest
// can be dropped.
void Publisher::pump()
{
    while (online_ && inFlight_.size() < static_cast<std::size_t>(kInFlight) && (!alarms_.empty() || !queue_.empty())) {
        std::deque<QByteArray>& from = alarms_.empty() ? queue_ : alarms_;
        const std::optional<int> mid =
            connection_->publish(&from == &alarms_ ? alarmTopic_ : frameTopic_, from.front(), false);
        if (!mid)
            break;
        inFlight_.insert(*mid);
        from.pop_front();
    }
}

State Publisher::waitForBroker(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [this] { return answered_; });
    return connection_->state();
}

std::size_t Publisher::drain(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [this] { return queue_.empty() && alarms_.empty() && inFlight_.empty(); });
    return queue_.size() + alarms_.size() + inFlight_.size();
}

void Publisher::close(std::chrono::milliseconds limit)
{
    {
        std::unique_lock lock(mutex_);
        if (online_) {
            goodbye_ = connection_->publish(statusTopic_, QByteArrayLiteral("offline"), true);
            changed_.wait_for(lock, limit, [this] { return !goodbye_ || !online_; });
        }
    }
    connection_->stop();
}

long Publisher::dropped() const
{
    const std::lock_guard lock(mutex_);
    return dropped_;
}

std::size_t Publisher::waiting() const
{
    const std::lock_guard lock(mutex_);
    return queue_.size() + alarms_.size() + inFlight_.size();
}

} // namespace mqtt
