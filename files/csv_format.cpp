// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Recordings: one CSV row a frame (recording.h), as the table's first row.

#include "files/export.h"
#include "files/formats.h"
#include "files/recording_reader.h"
#include "files/table_file.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

namespace files {

namespace {

// Rows to standard output or to a recording added to, as any table is
// written, or to an export that replaces its file whole at close.
class CsvWriter : public FrameWriter {
public:
    panel::Outcome open(const QString& path, const WriteOptions& options) override
    {
        path_ = path;
        replacing_ = !path.isEmpty() && options.existing == Existing::Replace;
        if (!replacing_)
            return table_.open(path, RecordingHeader());
        export_ = RecordingHeader();
        return panel::Outcome::Done();
    }
    panel::Outcome append(const values::Frame& f) override
    {
        const QByteArray row = RecordingRow(f);
        if (!replacing_)
            return table_.append(row);
        export_ += row;
        return panel::Outcome::Done();
    }
    panel::Outcome close() override
    {
        if (replacing_)
            return WriteExport(path_, export_);
        table_.close();
        return panel::Outcome::Done();
    }

private:
    QString path_;
    bool replacing_ = false;
    TableFile table_;
    QByteArray export_;
};

// A recording read through a buffer of fixed size, a line at a time.
class CsvReader : public FrameReader {
public:
    panel::Outcome open(const QString& path, int fd) override;
    bool next(values::Frame& frame) override;
    bool keepsSuspect() const override { return columns_ == RecordingColumns::WithSuspect; }
    qint64 bytesRead() const override { return consumed_; }
    qint64 totalBytes() const override { return file_.size(); }
    qsizetype bufferBytes() const override { return buffer_.capacity() + line_.capacity(); }

private:
    bool nextLine(QByteArray& line);
    bool fill();

    QFile file_;
    RecordingColumns columns_ = RecordingColumns::None;
    QByteArray buffer_, line_;
    qsizetype at_ = 0;
    qint64 consumed_ = 0;
    long lineNumber_ = 0;
    bool longLine_ = false;
};

panel::Outcome CsvReader::open(const QString& path, int fd)
{
    if (!file_.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return panel::Outcome::Failed(
            QCoreApplication::translate("files", "Cannot open %1: %2.").arg(path, file_.errorString()));
    }
    buffer_.reserve(RecordingReader::kBufferBytes);
    line_.reserve(RecordingReader::kLongestLine);
    QByteArray header;
    if (nextLine(header) && (columns_ = ColumnsOfHeader(header)) != RecordingColumns::None)
        return panel::Outcome::Done();
    file_.close();
    return panel::Outcome::Failed(
        QCoreApplication::translate("files", "Cannot open %1: %2.")
            .arg(path,
                 error_.isEmpty()
                     ? QCoreApplication::translate("files", "its first line is not the header row of a recording")
                     : error_));
}

// The buffer refilled from the file, its size kept; false at the end, on an
// error, or when told to stop.
bool CsvReader::fill()
{
    if (stopNow())
        return false;
    buffer_.resize(RecordingReader::kBufferBytes);
    const qint64 n = file_.read(buffer_.data(), RecordingReader::kBufferBytes);
    buffer_.resize(n > 0 ? n : 0);
    at_ = 0;
    if (n < 0)
        error_ = file_.errorString();
    return n > 0;
}

// The next line without its end (CR LF too); a line past kLongestLine comes
// back empty with longLine_ set, its bytes passed over.
bool CsvReader::nextLine(QByteArray& line)
{
    line_.clear();
    longLine_ = false;
    for (;;) {
        if (at_ >= buffer_.size() && !fill()) {
            if (line_.isEmpty() && !longLine_)
                return false;
            break; // a last line without its end
        }
        const qsizetype newline = buffer_.indexOf('\n', at_);
        const qsizetype end = newline < 0 ? buffer_.size() : newline;
        consumed_ += end - at_ + (newline < 0 ? 0 : 1);
        if (!longLine_ && line_.size() + (end - at_) <= RecordingReader::kLongestLine)
            line_.append(buffer_.constData() + at_, end - at_);
        else {
            longLine_ = true;
            line_.clear();
        }
        at_ = end + 1;
        if (newline >= 0)
            break;
    }
    ++lineNumber_;
    if (line_.endsWith('\r'))
        line_.chop(1);
    line = line_;
    return true;
}

bool CsvReader::next(values::Frame& frame)
{
    const char* form = QT_TRANSLATE_NOOP("files", "line %1 (%2)");
    QByteArray line;
    while (!stopNow() && nextLine(line)) {
        if (longLine_) {
            skip(form, lineNumber_, QCoreApplication::translate("files", "a line too long"));
            continue;
        }
        if (line.isEmpty())
            continue; // a blank line holds no row to lose
        auto parsed = ParseRecordingRow(line, columns_);
        if (QString* why = std::get_if<QString>(&parsed)) {
            skip(form, lineNumber_, *why);
            continue;
        }
        frame = std::get<values::Frame>(parsed);
        return true;
    }
    return false;
}

} // namespace

extern const FormatRow kCsvFormat = {
    "csv",
    ".csv",
    QT_TRANSLATE_NOOP("files", "CSV table"),
    QT_TRANSLATE_NOOP("files", "a row a frame"),
    nullptr,
    {},
    [] { return std::unique_ptr<FrameWriter>(std::make_unique<CsvWriter>()); },
    [] { return std::unique_ptr<FrameReader>(std::make_unique<CsvReader>()); },
};

} // namespace files
