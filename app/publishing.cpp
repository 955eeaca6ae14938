// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/publishing.h"

#include "app/say.h"

#include <QCoreApplication>
#include <QPointer>

namespace app {
namespace {

// Why a run without a window gives up on the broker: refused, or no answer in time.
void sayNotConnected(const mqtt::BrokerUrl& url, mqtt::State state, const QString& reason)
{
    if (state == mqtt::State::Refused || !reason.isEmpty())
        Say(BrokerStateText(url, state == mqtt::State::Refused ? state : mqtt::State::Unreachable, reason));
    else
        Say(BrokerStateText(
            url, mqtt::State::Unreachable,
            QCoreApplication::translate("app", "no answer in %1 s").arg(QString::number(kBrokerAnswerLimit.count()))));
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

std::unique_ptr<mqtt::Publisher> ConnectPublisher(const mqtt::BrokerUrl& url)
{
    auto publisher = std::make_unique<mqtt::Publisher>(
        url, mqtt::Publisher::Events{nullptr, [](long dropped) {
                                         if (const QString text = DroppedText(dropped, false); !text.isEmpty())
                                             Say(text);
                                     }});
    const mqtt::State state = publisher->waitForBroker(kBrokerAnswerLimit);
    if (state == mqtt::State::Online)
        return publisher;
    sayNotConnected(url, state, publisher->reason());
    return nullptr;
}

void ClosePublisher(mqtt::Publisher& publisher)
{
    if (const std::size_t left = publisher.drain(kDrainLimit); left > 0)
        Say(QCoreApplication::translate("app", "%1 frames did not reach the broker").arg(QString::number(left)));
    if (const QString text = DroppedText(publisher.dropped(), true); !text.isEmpty())
        Say(text);
    publisher.close(kGoodbyeLimit);
}

bool SubscriberConnected(mqtt::Subscriber& subscriber, const mqtt::BrokerUrl& url)
{
    const mqtt::State state = subscriber.waitForBroker(kBrokerAnswerLimit);
    if (state == mqtt::State::Online)
        return true;
    sayNotConnected(url, state, subscriber.reason());
    return false;
}

FramePublishing::FramePublishing(const mqtt::BrokerUrl& url, std::function<void(const QString&)> log, QObject* parent)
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
    publisher_ = std::make_unique<mqtt::Publisher>(url, std::move(events));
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
    publisher_->close(kGoodbyeLimit);
    publisher_.reset();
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
