// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/recording.h"
#include "files/session.h"
#include "panel/outcome.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace files {

// What becomes of a file that is already there: an export replaces it whole;
// a capture adds its frames to it where the format can (a recording), and
// else replaces it too (a session).
enum class Existing { Replace, AddTo };

// What a writer is told besides the file's name: what the file says of its
// channel, in a format that says anything of it (a session's rate,
// calibration and name), and what becomes of a file there.
struct WriteOptions {
    SessionOptions channel;
    Existing existing = Existing::Replace;
};

// Frames into a file of one format, one at a time: open, append each, close.
// A failure says which file and why; nothing is appended after one.
class FrameWriter {
public:
    virtual ~FrameWriter() = default;
    // An empty path is standard output, for a format that can stream
    // (FormatRow::needsFile is null); the command line refuses it for the others.
    virtual panel::Outcome open(const QString& path, const WriteOptions& options) = 0;
    virtual panel::Outcome append(const RecordedFrame& frame) = 0;
    // The file whole: a format written at the end is written here.
    virtual panel::Outcome close() = 0;
};

// Frames read back from a file of one format, a frame at a time; a row (or a
// frame) that is not a frame is skipped and counted, the first few named.
class FrameReader {
public:
    virtual ~FrameReader() = default;
    // Takes `fd`, the file at `path` open for reading and a regular one.
    virtual panel::Outcome open(const QString& path, int fd) = 0;
    // The next frame; false at the end, when reading failed (error()) or was stopped.
    virtual bool next(RecordedFrame& frame) = 0;
    virtual qint64 bytesRead() const = 0;
    virtual qint64 totalBytes() const = 0;
    // What its buffers hold now, in bytes.
    virtual qsizetype bufferBytes() const { return 0; }

    // Asked before each row or frame: once it says stop, next() ends.
    void setStop(std::function<bool()> stop) { stop_ = std::move(stop); }
    bool stopped() const { return stopped_; }
    const QString& error() const { return error_; }
    long skipped() const { return skipped_; }
    // "N rows skipped: line 4 (too few fields), ..."; empty when none was.
    QString skippedText() const;

protected:
    bool stopNow();
    // `place` says where, by `form` (QT_TRANSLATE_NOOP("files", "line %1 (%2)")).
    void skip(const char* form, long place, const QString& why);
    QString error_;

private:
    std::function<bool()> stop_;
    bool stopped_ = false;
    long skipped_ = 0;
    QStringList firstSkips_;
};

// One format of frame files: a row of the table, defined in a file of its own
// (NAME_format.cpp) and listed in formats.cpp. Its texts are translated in "files".
struct FormatRow {
    const char* name; // --format's word for it: "csv"
    const char* extension; // a name ending in it is taken for this format (in any case): ".csv"
    const char* filter; // its name in a file chooser, before its pattern: "CSV table"
    const char* help; // what --format says of it, after its word
    const char* needsFile; // why it cannot go to standard output; null: it can
    std::string_view magic; // what a file of it begins with; empty: any file no other row claims
    std::unique_ptr<FrameWriter> (*writer)();
    std::unique_ptr<FrameReader> (*reader)();
};

// A format: a row of the table, CSV first.
class FrameFormat {
public:
    static const FrameFormat Csv; // the first row: a name of no other format's ending, and standard output
    static const FrameFormat Session; // the second: a sigrok session

    explicit constexpr FrameFormat(const FormatRow& row)
        : row_(&row)
    {
    }
    const FormatRow& operator*() const { return *row_; }
    const FormatRow* operator->() const { return row_; }
    bool operator==(const FrameFormat&) const = default;

private:
    const FormatRow* row_;
};

// Every row, in the table's order.
std::span<const FrameFormat> FrameFormats();
// The format of a name's ending, CSV when it ends in none of theirs.
FrameFormat FormatOfName(const QString& path);
// The format --format names, if any does.
std::optional<FrameFormat> FormatNamed(const QString& name);
// The format whose files begin as `head` does, CSV when none claims it.
FrameFormat FormatOfContent(QByteArrayView head);
// The most bytes FormatOfContent looks at.
qsizetype LongestMagic();

// Why a file of the format cannot go to standard output, in words; empty when it can.
QString NeedsFileReason(FrameFormat format);
// "csv or sr": every row's word for --format.
QString FormatNames();
// "csv (a row a frame) or sr (...)": every row's word and what it is.
QString FormatChoices();
// A file chooser's filters: "CSV table (*.csv);;sigrok session (*.sr)".
QString WriteFilters();
// The same with one for any of them first: "Recordings (*.csv *.sr);;...".
QString ReadFilters();

} // namespace files
