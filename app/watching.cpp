// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/watching.h"

#include "analysis/window.h"
#include "app/publishing.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace app {

Watching::Watching(const mqtt::BrokerUrl& url, QObject* parent)
    : QObject(parent),
      url_(url),
      window_(std::make_unique<analysis::AnalysisWindow>())
{
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    boards_ = new QComboBox;
    boards_->setObjectName(QStringLiteral("RemoteBoards"));
    boards_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("RemoteStatus"));
    row->addWidget(new QLabel(tr("Board:")));
    row->addWidget(boards_);
    row->addWidget(status_, 1);
    window_->setSourceBar(bar);
    window_->setWindowTitle(window_->windowTitle() + QLatin1String(" \u2013 ") + mqtt::Shown(url));
    connect(boards_, &QComboBox::currentTextChanged, this, [this](const QString& board) { choose(board); });

    // The subscriber's reports come on its network thread; they are taken on this one.
    QPointer<Watching> self(this);
    const auto here = [self](auto work) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, work] {
                if (self)
                    work();
            },
            Qt::QueuedConnection);
    };
    mqtt::Subscriber::Events events;
    events.frame = [self, here](const std::string& board, const boardlink::Frame& f) {
        here([self, b = QString::fromStdString(board), f] { self->takeFrame(b, f); });
    };
    events.presence = [self, here](const std::string& board, const QString& text) {
        here([self, b = QString::fromStdString(board), text] { self->takePresence(b, text); });
    };
    events.skipped = [self, here](long skipped) {
        here([self, skipped] {
            self->skipped_ = skipped;
            self->updateStatus();
        });
    };
    events.state = [self, here](mqtt::State state, const QString& reason) {
        here([self, state, reason] { self->showState(state, reason); });
    };
    connection_ = BrokerStateText(url, mqtt::State::Connecting, QString());
    updateStatus();
    subscriber_ = std::make_unique<mqtt::Subscriber>(url, events);
}

Watching::~Watching()
{
    subscriber_.reset();
}

Watching::Board& Watching::seen(const QString& board)
{
    const auto [at, added] = seen_.try_emplace(board);
    if (added)
        boards_->addItem(board); // the first one becomes current, and is chosen
    return at->second;
}

void Watching::takeFrame(const QString& board, const boardlink::Frame& frame)
{
    seen(board).last = frame;
    if (board == current_)
        window_->takeFrame(frame.at, frame.number, frame.samples, frame.suspect);
}

void Watching::takePresence(const QString& board, const QString& presence)
{
    seen(board).presence = presence;
    updateStatus();
}

void Watching::showState(mqtt::State state, const QString& reason)
{
    connection_ = BrokerStateText(url_, state, reason);
    updateStatus();
}

void Watching::choose(const QString& board)
{
    current_ = board;
    const auto at = seen_.find(board);
    if (at != seen_.end() && at->second.last) {
        const boardlink::Frame& f = *at->second.last;
        window_->takeFrame(f.at, f.number, f.samples, f.suspect);
    }
    updateStatus();
}

QString Watching::statusText() const
{
    if (!connection_.isEmpty())
        return connection_;
    QString text;
    if (current_.isEmpty()) {
        text = tr("waiting for a board under %1").arg(QString::fromStdString(url_.base));
    } else {
        const auto at = seen_.find(current_);
        const QString presence =
            at == seen_.end() || at->second.presence.isEmpty() ? tr("no status yet") : at->second.presence;
        text = tr("%1: %2").arg(current_, presence);
    }
    if (skipped_ > 0)
        text += QLatin1String("; ") + tr("%1 messages that were not frames skipped").arg(QString::number(skipped_));
    return text;
}

void Watching::updateStatus()
{
    status_->setText(statusText());
}

} // namespace app

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_watching.cpp"
