// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/recording.h"
#include "files/session.h"
#include "panel/outcome.h"

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace files {

// A recording (CSV) or a session (.sr, told by its content) read a frame at a
// time through a buffer of fixed size: a file of any size takes the memory of
// the frames kept, no more. A row that is not a frame is skipped and counted.
class RecordingReader {
public:
    static constexpr qsizetype kBufferBytes = 64 * 1024;
    // Longer than any row written (about 2 KiB); a longer line is skipped unread.
    static constexpr qsizetype kLongestLine = 8 * 1024;

    // Refused at once when the file is not a regular one (a FIFO, a device,
    // a file of /proc), before anything is read from it.
    panel::Outcome open(const QString& path);
    // Asked before each row, frame or buffer's worth read: once it says stop,
    // next() ends (false, no error) however much is left to skip.
    void setStop(std::function<bool()> stop) { stop_ = std::move(stop); }
    bool stopped() const { return stopped_; }
    // The next frame; false at the end, when reading failed (error()) or was stopped.
    bool next(RecordedFrame& frame);
    const QString& error() const { return error_; }
    qint64 bytesRead() const;
    qint64 totalBytes() const;
    long skipped() const { return skipped_; }
    // "N rows skipped: line 4 (too few fields), ..." naming the first few (a
    // session's by frame: "frame 4 (...)"); empty when none was.
    QString skippedText() const;
    // What its buffers hold now, in bytes.
    qsizetype bufferBytes() const { return buffer_.capacity() + line_.capacity(); }

private:
    bool nextLine(QByteArray& line);
    bool fill();
    bool nextCsv(RecordedFrame& frame);
    bool nextSession(RecordedFrame& frame);
    void skip(const QString& why);
    bool stopNow();

    QString path_, error_;
    QFile file_;
    bool session_ = false;
    SessionReader sessionReader_;
    RecordingColumns columns_ = RecordingColumns::None;
    QByteArray buffer_, line_;
    qsizetype at_ = 0;
    qint64 consumed_ = 0;
    long lineNumber_ = 0, frameNumber_ = 0, skipped_ = 0;
    bool longLine_ = false, stopped_ = false;
    QStringList firstSkips_;
    std::function<bool()> stop_;
};

// Reads the frames of a recording or session, at most `limit` of them, telling
// `progress` (bytes read, total) as it goes; it stops reading when `progress`
// returns false. The outcome fails when the file cannot be read at all; else
// `notes` says what was skipped and whether the limit cut the file short.
using ReadProgress = std::function<bool(qint64 done, qint64 total)>;
// What is said when a file holds more frames than are kept.
QString LimitText(const QString& path, std::size_t limit);
// What is said when reading stopped part way, and why.
QString StoppedText(const QString& path, const QString& error);
panel::Outcome ReadRecording(const QString& path, std::size_t limit, std::vector<RecordedFrame>& frames,
                             QStringList& notes, const ReadProgress& progress = {});

} // namespace files
