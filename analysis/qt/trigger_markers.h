// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/trigger.h"

#include <QObject>

class QLineSeries;

namespace analysis {

class TraceView;

// The trigger on the trace: its level as a horizontal line a person drags to
// set it, with a mark on the value axis where the line may be lost in the
// trace, and its position as a mark on the time axis. Both are hidden while
// the trigger is off.
class TriggerMarkers : public QObject {
    Q_OBJECT
public:
    explicit TriggerMarkers(TraceView* view);

    void setTrigger(const TriggerSettings& settings);
    QLineSeries* levelLine() const { return level_; }
    QLineSeries* levelMark() const { return levelMark_; }
    QLineSeries* positionMark() const { return position_; }

signals:
    // The level dragged to, in whole counts within the board's.
    void levelDragged(int counts);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    bool nearLevel(const QPointF& at) const;

    TraceView* view_;
    // Compared with, never called: while the view is being taken down its
    // viewport's last events still come here.
    QObject* viewport_;
    QLineSeries* level_;
    QLineSeries* levelMark_;
    QLineSeries* position_;
    TriggerSettings settings_;
    bool dragging_ = false;
};

} // namespace analysis
