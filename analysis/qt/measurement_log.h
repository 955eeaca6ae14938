// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"
#include "analysis/measurement_table.h"
#include "files/table_file.h"
#include "values/frame_sink.h"

#include <QObject>
#include <QPushButton>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace analysis {

// "Log measurements…": from the moment it starts until it is stopped, every
// frame the window takes is a row of a measurement table
// (measurement_table.h) in a CSV file, measured in the rate and calibration
// in force when it started and judged by the limits and mask then (the
// heads name those units, so they stay for the whole file). Each row is on
// disk as it comes (files::TableFile): a log left running overnight keeps
// every row if the program dies. A file that holds the same table is added to.
class MeasurementLog : public QObject, public values::FrameSink {
    Q_OBJECT
public:
    // What a person chose to log: the file and the measurements, in order.
    struct Choice {
        QString path;
        std::vector<Quantity> quantities;
    };
    // Asks what to log, starting from the last choice; none: cancelled.
    using Asker = std::function<std::optional<Choice>(const Choice& last)>;

    // The button lives in `window`'s layout, wherever the window puts it.
    MeasurementLog(const Bench& bench, QWidget* window);
    ~MeasurementLog() override;

    QPushButton* button() const { return button_; }
    void setAsker(Asker asker) { ask_ = std::move(asker); }
    void setMessageSink(std::function<void(const QString&)> sink) { message_ = std::move(sink); }

    // A log started (any log before stopped); false, said, when its file cannot be written.
    bool start(const Choice& choice);
    void stop();
    bool logging() const { return table_ != nullptr; }
    long rows() const { return rows_; }
    void takeFrame(const values::Frame& frame) override;

private:
    void clicked();
    void showState();

    const Bench& bench_;
    QWidget* window_;
    QPushButton* button_;
    Asker ask_;
    std::function<void(const QString&)> message_;
    Choice last_;
    std::unique_ptr<MeasurementTable> table_;
    files::TableFile file_;
    long rows_ = 0;
};

} // namespace analysis
