// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/formats.h"
#include "files/recording.h"
#include "panel/outcome.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace files {

// A recording (CSV) or a session (.sr), told by its content (formats.h), read
// a frame at a time through a buffer of fixed size: a file of any size takes
// the memory of the frames kept, no more. A row that is not a frame is skipped
// and counted.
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
    void setStop(std::function<bool()> stop);
    bool stopped() const { return reader_ && reader_->stopped(); }
    // The next frame; false at the end, when reading failed (error()) or was stopped.
    bool next(RecordedFrame& frame) { return reader_ && reader_->next(frame); }
    const QString& error() const { return reader_ ? reader_->error() : noError_; }
    qint64 bytesRead() const { return reader_ ? reader_->bytesRead() : 0; }
    qint64 totalBytes() const { return reader_ ? reader_->totalBytes() : 0; }
    long skipped() const { return reader_ ? reader_->skipped() : 0; }
    // "N rows skipped: line 4 (too few fields), ..." naming the first few (a
    // session's by frame: "frame 4 (...)"); empty when none was.
    QString skippedText() const { return reader_ ? reader_->skippedText() : QString(); }
    // What its buffers hold now, in bytes.
    qsizetype bufferBytes() const { return reader_ ? reader_->bufferBytes() : 0; }

private:
    std::unique_ptr<FrameReader> reader_;
    std::function<bool()> stop_;
    QString noError_;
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
