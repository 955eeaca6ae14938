// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/recording.h"
#include "panel/outcome.h"
#include "values/frame_sink.h"

#include <QObject>

#include <functional>
#include <memory>

namespace app {

struct Dialogs;

// Keeps every frame acquired, as it was acquired, in a recording (CSV) while
// one runs. It follows the frames it is given and touches nothing else.
class Recorder : public QObject, public values::FrameSink {
    Q_OBJECT
public:
    explicit Recorder(const Dialogs& dialogs, QObject* parent = nullptr);
    ~Recorder() override;

    // What goes beside a recording as FILE.setup.ini when it starts (the
    // setup in force, so that its counts can be read in a unit later); empty:
    // nothing beside it.
    void setBeside(std::function<QByteArray()> beside) { beside_ = std::move(beside); }

    // Appends every frame from now on to the file; its failure, when it cannot.
    panel::Outcome start(const QString& path);
    void stop();
    bool recording() const { return recording_ != nullptr; }
    long rows() const;
    QString path() const;

    // A frame to keep. A failed write, or a file gone from under it, ends the
    // recording with its message in the log, and failed() says it.
    void takeFrame(const values::Frame& frame) override;

signals:
    // A write failed and the recording ended: why.
    void failed(const panel::Outcome& outcome);
    // It started, stopped, failed or took a row: what recording() and rows() say changed.
    void changed();

private:
    std::function<QByteArray()> beside_;
    const Dialogs& dialogs_;
    std::unique_ptr<files::Recording> recording_;
};

} // namespace app
