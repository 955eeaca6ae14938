// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A failing frame's alarm as BASE/alarm carries it: JSON any reader takes,
// whatever a setup's unit holds.

#include "mqtt/alarm_json.h"
#include "mqtt/frame_json.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const auto kAt = std::chrono::system_clock::time_point(std::chrono::milliseconds(1797249787412LL));

TEST(AlarmJson, SaysTheTimeFrameLimitValueAndTextInTheFramesWay)
{
    const mqtt::Alarm alarm{kAt, 1234, "frequency", 1012.3, "frequency 1012.30 Hz is above 1005 Hz"};
    const QByteArray json = mqtt::AlarmJson(alarm);
    EXPECT_EQ(json.toStdString(),
              "{\"time\": \"" + mqtt::JsonTime(kAt).toStdString() +
                  "\", \"frame\": 1234, \"limit\": \"frequency\", \"value\": 1012.3, "
                  "\"text\": \"frequency 1012.30 Hz is above 1005 Hz\"}");
}

TEST(AlarmJson, ReadsBackWhateverTheTextsHoldAndNullWithoutAValue)
{
    const struct {
        const char* name;
        mqtt::Alarm alarm;
    } cases[] = {
        {"no value", {kAt, 3, "period", std::nullopt, "period: none measured"}},
        {"quotes, backslashes and controls in a unit", {kAt, 4, "max", -0.25, "max -0.25 \"V\\\" \t\x01 is below"}},
        {"UTF-8", {kAt, 5, "mask", 2e-7, "маска: за ±5 мВ"}},
        {"a value that needs every digit", {kAt, 6, "RMS", 0.1 + 0.2, "RMS"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonParseError error{};
        const QJsonObject o = QJsonDocument::fromJson(mqtt::AlarmJson(c.alarm), &error).object();
        ASSERT_EQ(error.error, QJsonParseError::NoError) << mqtt::AlarmJson(c.alarm).toStdString();
        EXPECT_EQ(o.value("frame").toInteger(), c.alarm.frame);
        EXPECT_EQ(o.value("limit").toString().toStdString(), c.alarm.limit);
        EXPECT_EQ(o.value("text").toString().toStdString(), c.alarm.text);
        if (c.alarm.value)
            EXPECT_EQ(o.value("value").toDouble(), *c.alarm.value) << "the same number back";
        else
            EXPECT_TRUE(o.value("value").isNull());
    }
}

} // namespace
