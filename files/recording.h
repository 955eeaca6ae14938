// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "panel/outcome.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <cstdint>
#include <span>

namespace files {

// Frames kept for good, one CSV row each: the time (ISO 8601, local, with
// milliseconds), the frame's number, how many samples did not come, the 513
// values (-1 where none came), and how many of those that came may not be the
// frame's own answer (0 in a whole frame). "." is the decimal point in any locale.
QByteArray RecordingHeader();
QByteArray RecordingRow(std::chrono::system_clock::time_point at, long number, int missing,
                        std::span<const std::int16_t> samples, int suspect);

// A recording being written. Each row goes to the file when it is appended, so
// what was written is there whatever happens next; a failure says which file
// and why, and keeps every row before it.
class Recording {
public:
    // Creates the file, or adds to the end of one (a new or empty file gets the
    // header row first).
    panel::Outcome open(const QString& path);
    panel::Outcome append(const QByteArray& row);
    void close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }
    const QString& path() const { return path_; }
    long rows() const { return rows_; }

private:
    panel::Outcome failure(const QString& reason);

    QFile file_;
    QString path_;
    long rows_ = 0;
};

} // namespace files
