// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAction;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

namespace analysis {

class LevelBox;

// The trigger's row: its mode, edge, level (in the calibration's unit) and
// position, "Arm", the board's sample rate, "Level to 50 %" and "Autoset"
// (F9; "Undo autoset", Ctrl+Z, in its menu). It shows what the bench has and
// sends each change a person makes to it as the whole trigger.
class TriggerBar : public QWidget {
    Q_OBJECT
public:
    explicit TriggerBar(Bench& bench, QWidget* parent = nullptr);

    void show(Changes changes);
    // One field of the trigger as a person set it, the rest as they are: one change.
    void change(const std::function<void(TriggerSettings&)>& field);

signals:
    // "Arm" pressed: Single waits for its crossing, and "Auto" should run.
    void armed();
    // An autoset (however asked for) zoomed to samples [from, to]; its undo
    // put back the zoom before it.
    void autosetZoomed(double from, double to);
    void autosetZoomUndone();

private:
    void connectControls();
    std::vector<QWidget*> buildAutosetButtons();
    void showAutoset();

    Bench& bench_;
    QComboBox* mode_ = nullptr;
    QComboBox* edge_ = nullptr;
    LevelBox* level_ = nullptr;
    QSpinBox* position_ = nullptr;
    QDoubleSpinBox* rate_ = nullptr;
    QAction* undo_ = nullptr;
    unsigned autosetShown_ = 0; // the serial of the bench's autoset note last shown
};

} // namespace analysis
