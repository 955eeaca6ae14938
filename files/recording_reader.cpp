// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/recording_reader.h"

#include <QCoreApplication>

#include "files/regular_file.h"
#include "values/frame_check_text.h"
#include "values/record.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <unistd.h>

namespace files {

namespace {

// How many skipped rows the message names; the rest are only counted.
constexpr int kNamedSkips = 3;

} // namespace

panel::Outcome RecordingReader::open(const QString& path)
{
    path_ = path;
    error_.clear();
    file_.close();
    file_.setFileName(path);
    buffer_.clear();
    line_.clear();
    at_ = 0;
    consumed_ = 0;
    lineNumber_ = frameNumber_ = skipped_ = 0;
    longLine_ = stopped_ = false;
    firstSkips_.clear();
    const std::variant<int, QString> opened = OpenRegularFile(path);
    if (const QString* why = std::get_if<QString>(&opened))
        return panel::Outcome::Failed(QCoreApplication::translate("files", "Cannot open %1: %2.").arg(path, *why));
    if (!file_.open(std::get<int>(opened), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(std::get<int>(opened));
        return panel::Outcome::Failed(
            QCoreApplication::translate("files", "Cannot open %1: %2.").arg(path, file_.errorString()));
    }
    session_ = file_.peek(4) == QByteArray("PK\x03\x04", 4);
    if (session_) {
        file_.close();
        return sessionReader_.open(path);
    }
    buffer_.reserve(kBufferBytes);
    line_.reserve(kLongestLine);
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

qint64 RecordingReader::bytesRead() const
{
    return session_ ? sessionReader_.bytesRead() : consumed_;
}

qint64 RecordingReader::totalBytes() const
{
    return session_ ? sessionReader_.totalBytes() : file_.size();
}

bool RecordingReader::stopNow()
{
    stopped_ = stopped_ || (stop_ && stop_());
    return stopped_;
}

// The buffer refilled from the file, its size kept; false at the end, on an
// error, or when told to stop.
bool RecordingReader::fill()
{
    if (stopNow())
        return false;
    buffer_.resize(kBufferBytes);
    const qint64 n = file_.read(buffer_.data(), kBufferBytes);
    buffer_.resize(n > 0 ? n : 0);
    at_ = 0;
    if (n < 0)
        error_ = file_.errorString();
    return n > 0;
}

// The next line without its end (CR LF too); a line past kLongestLine comes
// back empty with longLine_ set, its bytes passed over.
bool RecordingReader::nextLine(QByteArray& line)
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
        if (!longLine_ && line_.size() + (end - at_) <= kLongestLine)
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

void RecordingReader::skip(const QString& why)
{
    ++skipped_;
    if (firstSkips_.size() < kNamedSkips)
        firstSkips_ << (session_ ? QCoreApplication::translate("files", "frame %1 (%2)")
                                 : QCoreApplication::translate("files", "line %1 (%2)"))
                           .arg(QString::number(lineNumber_), why);
}

bool RecordingReader::nextCsv(RecordedFrame& frame)
{
    QByteArray line;
    while (!stopNow() && nextLine(line)) {
        if (longLine_) {
            skip(QCoreApplication::translate("files", "a line too long"));
            continue;
        }
        if (line.isEmpty())
            continue; // a blank line holds no row to lose
        auto parsed = ParseRecordingRow(line, columns_);
        if (QString* why = std::get_if<QString>(&parsed)) {
            skip(*why);
            continue;
        }
        frame = std::move(std::get<RecordedFrame>(parsed));
        return true;
    }
    return false;
}

bool RecordingReader::nextSession(RecordedFrame& frame)
{
    std::vector<float> kept;
    const Calibration& c = sessionReader_.options().calibration;
    while (!stopNow() && sessionReader_.next(kept)) {
        ++frameNumber_;
        lineNumber_ = frameNumber_; // a session's frames are named by their place
        frame = RecordedFrame{};
        frame.number = frameNumber_;
        frame.samples.resize(kept.size());
        bool counts = true;
        for (std::size_t i = 0; i < kept.size() && counts; ++i) {
            const std::optional<std::int16_t> count = CountOfValue(kept[i], c);
            counts = count.has_value();
            frame.samples[i] = count.value_or(0);
            frame.missing += count == -1;
        }
        if (!counts) {
            skip(QCoreApplication::translate("files", "a value that is not a count from 0 to 255"));
            continue;
        }
        if (const values::FrameFault fault = values::CheckFrame(frame.samples, frame.number, frame.missing, 0);
            fault != values::FrameFault::None) {
            skip(values::FrameFaultText(fault));
            continue;
        }
        return true;
    }
    error_ = sessionReader_.error();
    return false;
}

bool RecordingReader::next(RecordedFrame& frame)
{
    return session_ ? nextSession(frame) : nextCsv(frame);
}

QString RecordingReader::skippedText() const
{
    if (skipped_ == 0)
        return {};
    QString named = firstSkips_.join(QStringLiteral(", "));
    if (skipped_ > firstSkips_.size())
        named += QStringLiteral(", …");
    // English has no plural forms of its own loaded: its one row is a text of its own.
    if (skipped_ == 1)
        return QCoreApplication::translate("files", "1 row skipped: %1").arg(named);
    const int n = static_cast<int>(std::min<long>(skipped_, std::numeric_limits<int>::max()));
    return QCoreApplication::translate("files", "%n rows skipped: %1", nullptr, n).arg(named);
}

QString LimitText(const QString& path, std::size_t limit)
{
    return QCoreApplication::translate("files", "%1 holds more than %2 frames: only the first %2 were opened.")
        .arg(path, QString::number(limit));
}

QString StoppedText(const QString& path, const QString& error)
{
    return QCoreApplication::translate("files", "Reading %1 stopped: %2.").arg(path, error);
}

panel::Outcome ReadRecording(const QString& path, std::size_t limit, std::vector<RecordedFrame>& frames,
                             QStringList& notes, const ReadProgress& progress)
{
    RecordingReader reader;
    if (const panel::Outcome opened = reader.open(path); !opened.ok())
        return opened;
    RecordedFrame frame;
    bool more = true;
    while (more && (more = reader.next(frame))) {
        if (frames.size() == limit) {
            notes << LimitText(path, limit);
            break;
        }
        frames.push_back(std::move(frame));
        if (progress && !progress(reader.bytesRead(), reader.totalBytes()))
            break;
    }
    if (!reader.error().isEmpty())
        notes << StoppedText(path, reader.error());
    if (const QString skipped = reader.skippedText(); !skipped.isEmpty())
        notes << skipped;
    return panel::Outcome::Done();
}

} // namespace files
