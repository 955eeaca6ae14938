// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/recording.h"
#include "panel/outcome.h"

#include <QByteArray>
#include <QString>

namespace files {

// A CSV table of rows other than frames (a measurement log) written for as
// long as a run lasts: to standard output, flushed a row, or to a file as a
// recording is written (recording.h): made with the table's header row, or
// added to when that is its first line, locked, each row on disk the moment
// it is appended. Not QSaveFile: a log that grows for hours must keep every
// row written when the program dies, and QSaveFile keeps nothing until it commits.
class TableFile {
public:
    // `path` empty: standard output, the header first.
    panel::Outcome open(const QString& path, const QByteArray& header);
    panel::Outcome append(const QByteArray& row);
    void close() { file_.close(); }
    bool toStandardOutput() const { return path_.isEmpty(); }
    const QString& path() const { return path_; }

private:
    QString path_;
    Recording file_;
};

} // namespace files
