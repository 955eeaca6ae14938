// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/subscriber.h"

#include "mqtt/frame_json.h"

#include <algorithm>

namespace mqtt {

Subscriber::Subscriber(const BrokerUrl& url, Events events, std::chrono::milliseconds answerLimit)
    : url_(url),
      events_(std::move(events))
{
    Handlers handlers;
    // Again after each reconnection: a session that is not kept forgets them.
    handlers.connected = [this] {
        for (const std::string& filter : Filters(url_.base))
            connection_->subscribe(filter);
    };
    handlers.message = [this](const std::string& topic, const QByteArray& payload) { take(topic, payload); };
    handlers.state = [this](State state, const QString& reason) {
        {
            const std::lock_guard lock(mutex_);
            answered_ = answered_ || state != State::Connecting;
        }
        changed_.notify_all();
        if (events_.state)
            events_.state(state, reason);
    };
    connection_ = std::make_unique<Connection>(url, Session{}, std::move(handlers), answerLimit);
    connection_->start();
}

Subscriber::~Subscriber()
{
    // Stopped while `connection_` still holds it: a handler running now may use it.
    connection_->stop();
    connection_.reset();
}

void Subscriber::take(const std::string& topic, const QByteArray& payload)
{
    const TopicOf of = ReadTopic(topic);
    if (of.status) {
        // Anyone may publish there, and a retained status comes to every
        // watcher after: a long one is not decoded, let alone shown.
        if (payload.size() > kLongestStatus) {
            long refused = 0;
            {
                const std::lock_guard lock(mutex_);
                refused = ++refusedStatuses_;
            }
            if (events_.statusRefused)
                events_.statusRefused(refused);
        } else if (events_.presence) {
            events_.presence(of.board, QString::fromUtf8(payload));
        }
        return;
    }
    if (!of.frame)
        return;
    std::variant<values::Frame, QString> parsed = ParseFrameJson(payload);
    if (const values::Frame* frame = std::get_if<values::Frame>(&parsed)) {
        if (!seenBefore(of.board, *frame)) {
            if (events_.frame)
                events_.frame(of.board, *frame);
            return;
        }
        long repeated = 0;
        {
            const std::lock_guard lock(mutex_);
            repeated = ++repeated_;
        }
        if (events_.repeated)
            events_.repeated(repeated);
        return;
    }
    long skipped = 0;
    {
        const std::lock_guard lock(mutex_);
        skipped = ++skipped_;
        if (firstSkips_.size() < kNamedSkips)
            firstSkips_ << std::get<QString>(parsed);
    }
    if (events_.skipped)
        events_.skipped(skipped);
}

bool Subscriber::seenBefore(const std::string& board, const values::Frame& frame)
{
    const std::pair<long, std::int64_t> key{
        frame.number, std::chrono::duration_cast<std::chrono::milliseconds>(frame.at.time_since_epoch()).count()};
    const std::lock_guard lock(mutex_);
    auto& recent = recent_[board];
    if (std::find(recent.begin(), recent.end(), key) != recent.end())
        return true;
    recent.push_back(key);
    if (recent.size() > kRemembered)
        recent.pop_front();
    return false;
}

State Subscriber::waitForBroker(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [this] { return answered_; });
    return connection_->state();
}

long Subscriber::skipped() const
{
    const std::lock_guard lock(mutex_);
    return skipped_;
}

long Subscriber::repeated() const
{
    const std::lock_guard lock(mutex_);
    return repeated_;
}

QStringList Subscriber::firstSkips() const
{
    const std::lock_guard lock(mutex_);
    return firstSkips_;
}

} // namespace mqtt
