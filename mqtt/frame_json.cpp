// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/frame_json.h"

#include "values/frame_check_text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace mqtt {
namespace {

// An integral JSON number within [low, high]; JSON's numbers are doubles.
std::optional<long> integer(const QJsonValue& value, double low, double high)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (d != std::floor(d) || d < low || d > high)
        return std::nullopt;
    return static_cast<long>(d);
}

} // namespace

QByteArray JsonTime(std::chrono::system_clock::time_point at)
{
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toString(Qt::ISODateWithMs).toLatin1();
}

QByteArray FrameJson(const values::Frame& frame)
{
    // Built by hand: this runs once a frame, on the window's thread, and a
    // document object would cost several times as much for the same bytes.
    QByteArray json;
    json.reserve(64 + 5 * static_cast<qsizetype>(frame.samples.size()));
    json += "{\"time\": \"";
    json += JsonTime(frame.at);
    json += "\", \"frame\": ";
    json += QByteArray::number(static_cast<qlonglong>(frame.number));
    json += ", \"missing\": ";
    json += QByteArray::number(frame.missing);
    json += ", \"samples\": [";
    for (std::size_t i = 0; i < frame.samples.size(); ++i) {
        if (i > 0)
            json += ", ";
        json += QByteArray::number(frame.samples[i]);
    }
    json += ']';
    if (frame.suspect != 0) {
        json += ", \"suspect\": ";
        json += QByteArray::number(frame.suspect);
    }
    json += '}';
    return json;
}

std::variant<values::Frame, QString> ParseFrameJson(const QByteArray& payload)
{
    using values::FrameFault;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QCoreApplication::translate("mqtt", "not a JSON object");
    const QJsonObject o = document.object();
    const QDateTime at = QDateTime::fromString(o.value(QLatin1String("time")).toString(), Qt::ISODateWithMs);
    if (!at.isValid())
        return values::FrameFaultText(FrameFault::NotATime);
    values::Frame frame;
    if (const auto clock = values::ClockTime(at.toMSecsSinceEpoch()))
        frame.at = *clock;
    else
        return values::FrameFaultText(FrameFault::TimeRange);
    // Read as any whole number that fits, judged below as every reader's frames are.
    const auto number = integer(o.value(QLatin1String("frame")), -9.0e15, 9.0e15);
    if (!number)
        return values::FrameFaultText(FrameFault::NumberRange);
    constexpr double widest = std::numeric_limits<std::int16_t>::max();
    const auto missing = integer(o.value(QLatin1String("missing")), -widest, widest);
    if (!missing)
        return values::FrameFaultText(FrameFault::MissingRange);
    const QJsonValue suspectValue = o.value(QLatin1String("suspect"));
    const auto suspect = suspectValue.isUndefined() ? std::optional<long>(0) : integer(suspectValue, -widest, widest);
    if (!suspect)
        return values::FrameFaultText(FrameFault::SuspectRange);
    const QJsonArray samples = o.value(QLatin1String("samples")).toArray();
    if (samples.size() != values::kSamples)
        return values::FrameFaultText(FrameFault::SampleCount);
    for (qsizetype i = 0; i < samples.size(); ++i) {
        const auto sample = integer(samples[i], -widest, widest);
        if (!sample)
            return values::FrameFaultText(FrameFault::SampleRange);
        frame.samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(*sample);
    }
    if (const FrameFault fault = values::CheckFrame(frame.samples, *number, *missing, *suspect);
        fault != FrameFault::None)
        return values::FrameFaultText(fault);
    frame.number = *number;
    frame.missing = static_cast<int>(*missing);
    frame.suspect = static_cast<int>(*suspect);
    return frame;
}

std::optional<values::Frame> ReadFrameJson(const QByteArray& payload)
{
    std::variant<values::Frame, QString> parsed = ParseFrameJson(payload);
    if (values::Frame* frame = std::get_if<values::Frame>(&parsed))
        return *frame;
    return std::nullopt;
}

} // namespace mqtt
