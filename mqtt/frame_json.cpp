// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/frame_json.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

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

QByteArray FrameJson(const boardlink::Frame& frame)
{
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(frame.at.time_since_epoch()).count();
    // Built by hand: this runs once a frame, on the window's thread, and a
    // document object would cost several times as much for the same bytes.
    QByteArray json;
    json.reserve(64 + 5 * static_cast<qsizetype>(frame.samples.size()));
    json += "{\"time\": \"";
    json += QDateTime::fromMSecsSinceEpoch(ms).toString(Qt::ISODateWithMs).toLatin1();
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

std::optional<boardlink::Frame> ReadFrameJson(const QByteArray& payload)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject o = document.object();
    const QDateTime at = QDateTime::fromString(o.value(QLatin1String("time")).toString(), Qt::ISODateWithMs);
    const auto number = integer(o.value(QLatin1String("frame")), 0, 9.0e15);
    const auto missing = integer(o.value(QLatin1String("missing")), 0, values::kSamples);
    const QJsonValue suspectValue = o.value(QLatin1String("suspect"));
    const auto suspect =
        suspectValue.isUndefined() ? std::optional<long>(0) : integer(suspectValue, 0, values::kSamples);
    const QJsonArray samples = o.value(QLatin1String("samples")).toArray();
    if (!at.isValid() || !number || !missing || !suspect || samples.size() != values::kSamples)
        return std::nullopt;
    boardlink::Frame frame;
    for (qsizetype i = 0; i < samples.size(); ++i) {
        const auto sample = integer(samples[i], -1, 255);
        if (!sample)
            return std::nullopt;
        frame.samples[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(*sample);
    }
    frame.at = std::chrono::system_clock::time_point(std::chrono::milliseconds(at.toMSecsSinceEpoch()));
    frame.number = *number;
    frame.missing = static_cast<int>(*missing);
    frame.suspect = static_cast<int>(*suspect);
    return frame;
}

} // namespace mqtt
