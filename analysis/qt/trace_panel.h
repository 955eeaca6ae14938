// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"

#include <QWidget>

class QLabel;
class QLayout;
class QTableWidget;

namespace analysis {

class DensityItem;
class PolylineItem;
class StatisticsPanel;
class TraceView;
class TriggerMarkers;

// The frame shown as the bench has it: the trace (the mean when there is
// one) with the trigger's marks, the persistence and the reference under it,
// the cursors' line, the measurements' table with the statistics on a tab
// beside it, and the difference from the reference. A person zooms and moves the cursors here, and drags the level.
class TracePanel : public QWidget {
    Q_OBJECT
public:
    explicit TracePanel(const Bench& bench, QWidget* parent = nullptr);

    void show(Changes changes);
    TraceView* traceView() const { return trace_; }
    PolylineItem* referenceLine() const { return referenceLine_; }
    DensityItem* densityItem() const { return density_; }
    StatisticsPanel* statisticsPanel() const { return statistics_; }
    QString differenceText() const;

signals:
    // The trigger's level dragged to, in whole counts within the board's.
    void levelDragged(int counts);

private:
    QLayout* buildTable();
    void buildOverlayItems();
    void labelAxes();
    void drawTrace();
    void fillTable();
    void showCursors();
    void drawViews();

    const Bench& bench_;
    TraceView* trace_ = nullptr;
    TriggerMarkers* markers_ = nullptr;
    QLabel* cursorText_ = nullptr;
    QTableWidget* table_ = nullptr;
    StatisticsPanel* statistics_ = nullptr;
    QLabel* differenceText_ = nullptr;
    PolylineItem* referenceLine_ = nullptr;
    DensityItem* density_ = nullptr;
};

} // namespace analysis
