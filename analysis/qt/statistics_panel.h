// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"

#include <QWidget>

class QPushButton;
class QTableWidget;

namespace analysis {

// The statistics of the measurements as the bench keeps them: a row a
// quantity (the current value, min, max, mean and standard deviation over
// the frames since the last reset, n as kept/all, the unit) and "Reset
// statistics". A new frame sets the cells' texts in place: the table's
// columns have widths of their own, so nothing is laid out again.
class StatisticsPanel : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsPanel(const Bench& bench, QWidget* parent = nullptr);

    void show(Changes changes);
    QTableWidget* table() const { return table_; }

signals:
    void resetAsked();

private:
    void fill();

    const Bench& bench_;
    QTableWidget* table_ = nullptr;
    QPushButton* reset_ = nullptr;
};

} // namespace analysis
