// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"

#include <QWidget>

class QAction;
class QPushButton;

namespace analysis {

// "Run", "Stop", "Single", "Start" and "Arm" where the person looks: the
// scope's own actions ("Auto", its Escape and "Start"), so that they wait as
// the scope's buttons do while a cycle waits on the board, and "Single" and
// "Arm" the trigger's ("Single" is "Arm" with the trigger on Single). "Run"
// looks pressed while "Auto" runs, "Single" while it is armed. The first four
// are hidden until it has actions: where the frames come from a recording or
// another board, none of them applies.
class RunBar : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        QAction* run = nullptr;
        QAction* stop = nullptr;
        QAction* start = nullptr;
    };

    explicit RunBar(Bench& bench, QWidget* parent = nullptr);

    void setActions(const Actions& actions);
    void show(Changes changes);

signals:
    // Single or "Arm" pressed: the trigger waits for its crossing, and "Auto"
    // is to start if it does not run.
    void armed();

private:
    Bench& bench_;
    QPushButton* run_;
    QPushButton* stop_;
    QPushButton* single_;
    QPushButton* start_;
    QPushButton* arm_;
};

} // namespace analysis
