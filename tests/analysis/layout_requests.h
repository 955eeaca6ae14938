// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>
#include <QEvent>
#include <QObject>

// The requests to lay a window out that reach it (or, watching the
// application, any widget) while this watches it.
class LayoutRequests : public QObject {
public:
    explicit LayoutRequests(QObject& watched)
        : watched_(watched)
    {
        watched_.installEventFilter(this);
    }
    ~LayoutRequests() override { watched_.removeEventFilter(this); }
    LayoutRequests(const LayoutRequests&) = delete;
    LayoutRequests& operator=(const LayoutRequests&) = delete;

    // A request to lay out a panel reaches the window a pass of events later:
    // as many passes as it takes, until two in a row ask nothing more of it.
    void settle()
    {
        for (int pass = 0, quiet = 0; pass < 20 && quiet < 2; ++pass) {
            const int asked = count;
            QApplication::processEvents();
            quiet = count == asked ? quiet + 1 : 0;
        }
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::LayoutRequest;
        return false;
    }
    int count = 0;

private:
    QObject& watched_;
};
