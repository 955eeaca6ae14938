// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A recording's rows, written and read: the one place their format is.

#include "files/recording.h"

#include <QCoreApplication>
#include <QDateTime>

#include "values/frame_check_text.h"
#include "values/record.h"

#include <charconv>
#include <limits>
#include <optional>

namespace files {

QByteArray RecordingHeader()
{
    QByteArray header("time,frame,missing");
    for (int i = 0; i < values::kSamples; ++i)
        header += ",s" + QByteArray::number(i);
    // Last, so that readers of the columns before it by their place read on as they did.
    return header + ",suspect\n";
}

QByteArray RecordingRow(const values::Frame& frame)
{
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(frame.at.time_since_epoch()).count();
    QByteArray row = QDateTime::fromMSecsSinceEpoch(ms).toString(Qt::ISODateWithMs).toLatin1();
    row += ',' + QByteArray::number(static_cast<qlonglong>(frame.number)) + ',' + QByteArray::number(frame.missing);
    row.reserve(row.size() + static_cast<qsizetype>(frame.samples.size()) * 4 + 8);
    for (std::int16_t v : frame.samples) {
        row += ',';
        row += QByteArray::number(v);
    }
    return row + ',' + QByteArray::number(frame.suspect) + '\n';
}

RecordingColumns ColumnsOfHeader(QByteArrayView line)
{
    static const QByteArray header = RecordingHeader();
    static const QByteArray withoutSuspect = header.first(header.indexOf(",suspect"));
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    if (line == header.chopped(1))
        return RecordingColumns::WithSuspect;
    return line == withoutSuspect ? RecordingColumns::WithoutSuspect : RecordingColumns::None;
}

namespace {

// The next comma-separated field of `line` from `at`, `at` moved past it.
QByteArrayView nextField(QByteArrayView line, qsizetype& at)
{
    const qsizetype comma = line.indexOf(',', at);
    const qsizetype end = comma < 0 ? line.size() : comma;
    const QByteArrayView field = line.sliced(at, end - at);
    at = comma < 0 ? line.size() + 1 : comma + 1;
    return field;
}

// A whole decimal integer in [low, high], nothing else in the field.
std::optional<long> integerIn(QByteArrayView field, long low, long high)
{
    long value = 0;
    const char* end = field.data() + field.size();
    const auto [stop, error] = std::from_chars(field.data(), end, value);
    if (field.isEmpty() || error != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

std::variant<values::Frame, QString> ParseRecordingRow(QByteArrayView line, RecordingColumns columns)
{
    const qsizetype expected = 3 + values::kSamples + (columns == RecordingColumns::WithSuspect ? 1 : 0);
    if (const qsizetype fields = line.count(',') + 1; fields != expected)
        return fields < expected ? QCoreApplication::translate("files", "too few fields")
                                 : QCoreApplication::translate("files", "too many fields");
    qsizetype at = 0;
    values::Frame frame;
    const QDateTime time = QDateTime::fromString(QString::fromLatin1(nextField(line, at)), Qt::ISODateWithMs);
    if (!time.isValid())
        return values::FrameFaultText(values::FrameFault::NotATime);
    const std::optional<std::chrono::system_clock::time_point> clock = values::ClockTime(time.toMSecsSinceEpoch());
    if (!clock)
        return values::FrameFaultText(values::FrameFault::TimeRange);
    frame.at = *clock;
    const std::optional<long> number =
        integerIn(nextField(line, at), std::numeric_limits<long>::min(), std::numeric_limits<long>::max());
    if (!number)
        return values::FrameFaultText(values::FrameFault::NumberRange);
    frame.number = *number;
    // Read as any number that fits, judged below with every other reader's frames.
    constexpr long widest = std::numeric_limits<std::int16_t>::max();
    const std::optional<long> missing = integerIn(nextField(line, at), -widest, widest);
    if (!missing)
        return values::FrameFaultText(values::FrameFault::MissingRange);
    for (std::int16_t& sample : frame.samples) {
        const std::optional<long> v = integerIn(nextField(line, at), -widest, widest);
        if (!v)
            return values::FrameFaultText(values::FrameFault::SampleRange);
        sample = static_cast<std::int16_t>(*v);
    }
    std::optional<long> suspect = 0;
    if (columns == RecordingColumns::WithSuspect && !(suspect = integerIn(nextField(line, at), -widest, widest)))
        return values::FrameFaultText(values::FrameFault::SuspectRange);
    if (const values::FrameFault fault = values::CheckFrame(frame.samples, *number, *missing, *suspect);
        fault != values::FrameFault::None)
        return values::FrameFaultText(fault);
    frame.missing = static_cast<int>(*missing);
    frame.suspect = static_cast<int>(*suspect);
    return frame;
}

} // namespace files
