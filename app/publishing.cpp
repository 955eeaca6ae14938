// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/publishing.h"

#include "app/say.h"

#include <QCoreApplication>
#include <QPointer>

namespace app {
namespace {

// Why a run without a window gives up on the broker: refused, or no answer in time.
void sayNotConnected(const mqtt::BrokerUrl& url, mqtt::State state, const QString& reason,
                     std::chrono::milliseconds limit)
{
    if (state == mqtt::State::Refused || !reason.isEmpty())
        Say(BrokerStateText(url, state == mqtt::State::Refused ? state : mqtt::State::Unreachable, reason));
    else
        Say(BrokerStateText(url, mqtt::State::Unreachable, mqtt::NoAnswerText(url, limit)));
}

// Waits for the broker's first answer (either way) in short steps, so that a
// signal ends the wait at once; the state then.
template <typename Client>
mqtt::State waitForAnswer(Client& client, std::chrono::milliseconds limit, const StopAsked& stopped)
{
    constexpr auto kStep = std::chrono::milliseconds(20);
    const auto until = std::chrono::steady_clock::now() + limit;
    mqtt::State state = mqtt::State::Connecting;
    while ((state = client.waitForBroker(kStep)) == mqtt::State::Connecting && !(stopped && stopped()) &&
           std::chrono::steady_clock::now() < until) { }
    return state;
}

} // namespace

QString BrokerStateText(const mqtt::BrokerUrl& url, mqtt::State state, const QString& reason)
{
    const QString where = mqtt::Shown(url);
    switch (state) {
    case mqtt::State::Online: return QString();
    case mqtt::State::Connecting: return QCoreApplication::translate("app", "%1: connecting to the broker").arg(where);
    case mqtt::State::Refused:
        return QCoreApplication::translate("app", "%1: the broker refused the connection: %2").arg(where, reason);
    case mqtt::State::Unreachable:
        return QCoreApplication::translate("app", "%1: cannot reach the broker: %2").arg(where, reason);
    }
    return QString();
}

QString DroppedText(long dropped, bool always)
{
    long step = 1;
    while (step * 10 <= dropped)
        step *= 10;
    if (dropped <= 0 || (!always && dropped != step))
        return QString();
    return QCoreApplication::translate("app", "the broker is away: %1 oldest frames dropped (%2 kept to send)")
        .arg(QString::number(dropped), QString::number(mqtt::Publisher::kQueueFrames));
}

std::unique_ptr<mqtt::Publisher> ConnectPublisher(const mqtt::BrokerUrl& url, const StopAsked& stopped,
                                                  std::chrono::milliseconds limit)
{
    auto publisher = std::make_unique<mqtt::Publisher>(
        url,
        mqtt::Publisher::Events{nullptr,
                                [](long dropped) {
                                    if (const QString text = DroppedText(dropped, false); !text.isEmpty())
                                        Say(text);
                                }},
        limit);
    const mqtt::State state = waitForAnswer(*publisher, limit, stopped);
    if (state == mqtt::State::Online)
        return publisher;
    if (!(stopped && stopped()))
        sayNotConnected(url, state, publisher->reason(), limit);
    return nullptr;
}

long ClosePublisher(mqtt::Publisher& publisher, const StopAsked& stopped)
{
    constexpr auto kStep = std::chrono::milliseconds(20);
    const auto until = std::chrono::steady_clock::now() + kDrainLimit;
    std::size_t left = publisher.waiting();
    // A broker that refuses the publisher now will not take them either.
    while (left > 0 && !(stopped && stopped()) && publisher.state() != mqtt::State::Refused &&
           std::chrono::steady_clock::now() < until)
        left = publisher.drain(kStep);
    if (left > 0)
        Say(QCoreApplication::translate("app", "%1 frames did not reach the broker").arg(QString::number(left)));
    const long dropped = publisher.dropped();
    if (const QString text = DroppedText(dropped, true); !text.isEmpty())
        Say(text);
    publisher.close(stopped && stopped() ? std::chrono::milliseconds(0) : kGoodbyeLimit);
    return static_cast<long>(left) + dropped;
}

bool SubscriberConnected(mqtt::Subscriber& subscriber, const mqtt::BrokerUrl& url, const StopAsked& stopped)
{
    const mqtt::State state = waitForAnswer(subscriber, kBrokerAnswerLimit, stopped);
    if (state == mqtt::State::Online)
        return true;
    if (!(stopped && stopped()))
        sayNotConnected(url, state, subscriber.reason(), kBrokerAnswerLimit);
    return false;
}

FramePublishing::FramePublishing(const mqtt::BrokerUrl& url, std::function<void(const QString&)> log, QObject* parent,
                                 std::chrono::milliseconds answerLimit)
    : QObject(parent),
      url_(url),
      log_(std::move(log))
{
    QPointer<FramePublishing> self(this);
    mqtt::Publisher::Events events;
    events.state = [self](mqtt::State state, const QString& reason) {
        QMetaObject::invokeMethod(
            self, [self, state, reason] { self->showState(state, reason); }, Qt::QueuedConnection);
    };
    events.dropped = [this](long dropped) { showDropped(dropped); };
    publisher_ = std::make_unique<mqtt::Publisher>(url, std::move(events), answerLimit);
    log_(QCoreApplication::translate("app", "publishing every frame to %1").arg(mqtt::Shown(url)));
}

FramePublishing::~FramePublishing()
{
    close();
}

void FramePublishing::close()
{
    if (!publisher_)
        return;
    const std::size_t unsent = publisher_->waiting();
    // The "offline" goes out before the goodbye all the same: the network
    // thread sends both in order once this returns.
    publisher_->close(std::chrono::milliseconds(0));
    publisher_.reset();
    if (unsent > 0)
        log_(QCoreApplication::translate("app",
                                         "publishing to %1 stopped: %2 frames the broker had not acknowledged dropped")
                 .arg(mqtt::Shown(url_), QString::number(unsent)));
    else
        log_(QCoreApplication::translate("app", "publishing to %1 stopped").arg(mqtt::Shown(url_)));
}

void FramePublishing::showState(mqtt::State state, const QString& reason)
{
    const QString text = BrokerStateText(url_, state, reason);
    if (text == state_)
        return;
    state_ = text;
    log_(text.isEmpty() ? QCoreApplication::translate("app", "%1: connected").arg(mqtt::Shown(url_)) : text);
    emit statusChanged(state_);
}

void FramePublishing::showDropped(long dropped)
{
    dropped_ = dropped;
    if (const QString text = DroppedText(dropped, false); !text.isEmpty())
        log_(text);
    emit statusChanged(state_.isEmpty() ? DroppedText(dropped, true)
                                        : state_ + QLatin1String("; ") + DroppedText(dropped, true));
}

} // namespace app

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_publishing.cpp"
