// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QTimer;

namespace app {

// What makes "Auto" start a cycle again and again. The window runs on Timer1;
// a test steps one of its own, so that it never waits on the wall clock.
class Ticker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void ticked();
};

// Timer1: a tick every 500 ms, on time (a coarse timer would drift by up to 5%).
class TimerTicker final : public Ticker {
public:
    explicit TimerTicker(QObject* parent = nullptr);

    void start() override;
    void stop() override;
    bool isActive() const override;

private:
    QTimer* timer_ = nullptr;
};

} // namespace app
