// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "panel/outcome.h"
#include "values/frame.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <variant>

namespace files {

// Frames kept for good, one CSV row each: the time (ISO 8601, local, with
// milliseconds), the frame's number, how many samples did not come, the 513
// values (-1 where none came), and how many of those that came may not be the
// frame's own answer (0 in a whole frame). "." is the decimal point in any locale.
QByteArray RecordingHeader();
QByteArray RecordingRow(const values::Frame& frame);

// The header a recording's first line is (with or without its line end): the
// current one, the one before the suspect column, or none.
enum class RecordingColumns { None, WithoutSuspect, WithSuspect };
RecordingColumns ColumnsOfHeader(QByteArrayView line);

// One row (without its line end) read as RecordingRow writes it, or why it is
// not a row: a field missing or too many, a number that is not one or is out
// of range, a missing count that does not match the samples. Without the
// suspect column its suspect count is 0.
std::variant<values::Frame, QString> ParseRecordingRow(QByteArrayView line, RecordingColumns columns);

// A recording being written. Each row goes to the file when it is appended, so
// what was written is there whatever happens next; a failure says which file
// and why, and keeps every row before it.
//
// While it is open the file is locked (flock, and a POSIX record lock that
// tells another program who holds it), so two programs never interleave their
// frames in one file. Before each row it makes sure the file is still the one
// it opened under that name: deleted, replaced, moved or its folder gone, the
// recording stops and says so instead of writing where nobody will look.
class Recording {
public:
    Recording() = default;
    ~Recording() { close(); }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Creates the file (a header row first), or adds to the end of a
    // recording already there: a file whose first line is the header row,
    // given a line end first if its last line lacks one. Anything else there
    // is refused and left as it is. A character device (a terminal) is
    // written to as a stream: the header, then the rows, nothing checked.
    panel::Outcome open(const QString& path) { return open(path, RecordingHeader()); }
    // The same for a table of other rows under a header row of its own (a
    // measurement log): made with that header, added to when it is the file's first line.
    panel::Outcome open(const QString& path, const QByteArray& header);
    panel::Outcome append(const QByteArray& row);
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const QString& path() const { return path_; }
    long rows() const { return rows_; }

private:
    struct Change {
        QString what; // empty: still there under its name
        bool rowsKept = true;
    };

    panel::Outcome refuse(const QString& reason);
    panel::Outcome stop(const QString& reason, bool rowsKept);
    panel::Outcome lock();
    panel::Outcome continueRecording(qint64 size);
    Change change() const;

    int fd_ = -1;
    bool stream_ = false;
    std::uint64_t device_ = 0, inode_ = 0;
    QString path_, folder_;
    QByteArray header_;
    long rows_ = 0;
};

} // namespace files
