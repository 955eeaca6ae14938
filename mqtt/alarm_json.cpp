// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/alarm_json.h"

#include "mqtt/frame_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>

namespace mqtt {
namespace {

// A text as a JSON string, quotes included: the limit's and the text's units
// come from a setup file and may hold anything. Qt's own escaping, cut out of
// a one-element array.
QByteArray Quoted(const std::string& text)
{
    const QByteArray array = QJsonDocument(QJsonArray{QString::fromStdString(text)}).toJson(QJsonDocument::Compact);
    return array.sliced(1, array.size() - 2);
}

} // namespace

QByteArray AlarmJson(const Alarm& alarm)
{
    // In the frame's order and spacing (frame_json.cpp), so one reader reads both alike.
    QByteArray json = "{\"time\": \"";
    json += JsonTime(alarm.at);
    json += "\", \"frame\": ";
    json += QByteArray::number(static_cast<qlonglong>(alarm.frame));
    json += ", \"limit\": ";
    json += Quoted(alarm.limit);
    json += ", \"value\": ";
    json += alarm.value && std::isfinite(*alarm.value)
        ? QByteArray::number(*alarm.value, 'g', QLocale::FloatingPointShortest)
        : QByteArray("null");
    json += ", \"text\": ";
    json += Quoted(alarm.text);
    json += '}';
    return json;
}

} // namespace mqtt
