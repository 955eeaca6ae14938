// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/ticker.h"

#include <QTimer>

namespace app {

TimerTicker::TimerTicker(QObject* parent)
    : Ticker(parent),
      timer_(new QTimer(this))
{
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(500);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &Ticker::ticked);
}

void TimerTicker::start()
{
    timer_->start();
}

void TimerTicker::stop()
{
    timer_->stop();
}

bool TimerTicker::isActive() const
{
    return timer_->isActive();
}

} // namespace app

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_ticker.cpp"
