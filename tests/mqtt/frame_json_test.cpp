// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mqtt/frame_json.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <variant>

namespace {

values::Frame frameOf(long number, int missing, int suspect, unsigned seed)
{
    values::Frame f;
    std::mt19937 random(seed);
    for (auto& s : f.samples)
        s = static_cast<std::int16_t>(random() % 256);
    for (int i = 0; i < missing; ++i)
        f.samples[f.samples.size() - 1 - static_cast<std::size_t>(i)] = -1;
    f.missing = missing;
    f.suspect = suspect;
    f.number = number;
    f.at = std::chrono::system_clock::time_point(std::chrono::milliseconds(1797249787412LL + number * 347));
    return f;
}

TEST(FrameJson, IsTheDocumentedTextByteForByte)
{
    values::Frame f = frameOf(17, 0, 0, 1);
    f.samples.fill(0);
    f.samples[0] = 133;
    f.samples[1] = 139;
    f.samples[512] = -1;
    f.missing = 1;
    const QByteArray json = mqtt::FrameJson(f);
    const QString time =
        QDateTime::fromMSecsSinceEpoch(1797249787412LL + 17 * 347).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    const QByteArray expected = "{\"time\": \"" + time.toLatin1() +
        "\", \"frame\": 17, \"missing\": 1, \"samples\": [133, 139, " + QByteArray("0, ").repeated(510) + "-1]}";
    EXPECT_EQ(json.toStdString(), expected.toStdString());
    f.suspect = 3;
    EXPECT_TRUE(mqtt::FrameJson(f).endsWith(", -1], \"suspect\": 3}")) << "a frame not whole says so";
}

struct RoundTrip {
    const char* name;
    int missing, suspect;
};
const RoundTrip kRoundTrips[] = {
    {"whole", 0, 0}, {"samples missing", 40, 0}, {"out of step", 0, 513}, {"nothing came", 513, 0}};

TEST(FrameJson, FramesComeBackAsTheyWent)
{
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        const values::Frame sent = frameOf(123456, c.missing, c.suspect, 7);
        const std::optional<values::Frame> back = mqtt::ReadFrameJson(mqtt::FrameJson(sent));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->samples, sent.samples);
        EXPECT_EQ(back->missing, sent.missing);
        EXPECT_EQ(back->suspect, sent.suspect);
        EXPECT_EQ(back->number, sent.number);
        EXPECT_EQ(back->at, sent.at);
    }
}

// A frame's text with one field replaced (or, with an empty `value`, left out).
QByteArray with(const char* field, const QByteArray& value)
{
    const values::Frame f = frameOf(5, 0, 0, 3);
    QByteArray json = mqtt::FrameJson(f);
    const QByteArray key = QByteArray("\"") + field + "\": ";
    const qsizetype at = json.indexOf(key);
    qsizetype end = at + key.size();
    if (json[end] == '[')
        end = json.indexOf(']', end) + 1;
    else
        while (json[end] != ',' && json[end] != '}')
            ++end;
    if (value.isEmpty())
        return json.left(at) + json.mid(end + (json[end] == ',' ? 2 : 0));
    return json.left(at + key.size()) + value + json.mid(end);
}

QByteArray samples(int count, const char* each = "7")
{
    QByteArray list = "[";
    for (int i = 0; i < count; ++i)
        list += (i ? ", " : "") + QByteArray(each);
    return list + "]";
}

struct NotAFrame {
    const char* name;
    QByteArray payload;
};

TEST(FrameJson, WhatIsNotAFrameIsRefused)
{
    const NotAFrame cases[] = {
        {"empty", ""},
        {"not JSON", "online"},
        {"cut short", mqtt::FrameJson(frameOf(5, 0, 0, 3)).left(300)},
        {"an array", "[1, 2, 3]"},
        {"a string", "\"frame\""},
        {"512 samples", with("samples", samples(512))},
        {"514 samples", with("samples", samples(514))},
        {"no samples", with("samples", "")},
        {"samples a string", with("samples", "\"133, 139\"")},
        {"a sample a string", with("samples", samples(513, "\"7\""))},
        {"a sample past a byte", with("samples", samples(513, "256"))},
        {"a sample below -1", with("samples", samples(513, "-2"))},
        {"a sample not whole", with("samples", samples(513, "7.5"))},
        {"a sample null", with("samples", samples(513, "null"))},
        {"a huge sample", with("samples", samples(513, "1e300"))},
        {"no time", with("time", "")},
        {"a time that is not one", with("time", "\"yesterday\"")},
        {"a time a number", with("time", "1797249787412")},
        {"no frame number", with("frame", "")},
        {"a negative frame number", with("frame", "-1")},
        {"a frame number a string", with("frame", "\"17\"")},
        {"missing past 513", with("missing", "514")},
        {"missing negative", with("missing", "-1")},
        {"no missing", with("missing", "")},
        {"suspect a string", with("missing", "0").chopped(1) + ", \"suspect\": \"x\"}"},
        {"suspect past 513", with("missing", "0").chopped(1) + ", \"suspect\": 600}"},
    };
    for (const NotAFrame& c : cases)
        EXPECT_FALSE(mqtt::ReadFrameJson(c.payload).has_value()) << c.name << ": " << c.payload.left(120).toStdString();
    EXPECT_TRUE(mqtt::ReadFrameJson(with("missing", "0")).has_value()) << "the cases' frame itself is one";
}

// Payloads that contradict themselves, or name a time the clock cannot hold:
// refused, with the reason a watcher is told.
TEST(FrameJson, APayloadThatContradictsItselfIsRefusedWithTheReason)
{
    const struct {
        const char* name;
        QByteArray payload;
        const char* why;
    } cases[] = {
        {"no sample came, none said missing", with("samples", samples(513, "-1")),
         "the missing count does not match the samples"},
        {"every sample came, all said missing", with("missing", "513"), "the missing count does not match the samples"},
        {"one -1 among samples said whole", with("samples", samples(512).chopped(1) + ", -1]"),
         "the missing count does not match the samples"},
        {"a suspect sample that never came",
         with("samples", samples(513, "-1")).replace("\"missing\": 0", "\"missing\": 513").chopped(1) +
             ", \"suspect\": 1}",
         "the suspect count is more than the samples that came"},
        {"a time in the year 9999", with("time", "\"9999-12-14T12:03:09.412\""),
         "the time is out of the clock's range"},
        {"a time in the year 1600", with("time", "\"1600-12-14T12:03:09.412\""),
         "the time is out of the clock's range"},
        {"a time that is not one", with("time", "\"yesterday\""), "the time is not a time"},
        {"not JSON", "online", "not a JSON object"},
    };
    for (const auto& c : cases) {
        const std::variant<values::Frame, QString> read = mqtt::ParseFrameJson(c.payload);
        ASSERT_TRUE(std::holds_alternative<QString>(read)) << c.name;
        EXPECT_EQ(std::get<QString>(read), QLatin1String(c.why)) << c.name;
        EXPECT_FALSE(mqtt::ReadFrameJson(c.payload).has_value()) << c.name;
    }
    // The last millisecond the clock holds is taken, and comes back as itself.
    values::Frame latest = frameOf(3, 0, 0, 5);
    latest.at = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::time_point::max());
    const std::optional<values::Frame> back = mqtt::ReadFrameJson(mqtt::FrameJson(latest));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->at, latest.at);
}

// Payloads cut, bytes changed at random: never a crash, and whatever is taken
// is a frame within its ranges.
TEST(FrameJson, DamagedPayloadsNeverGiveAFrameOutOfRange)
{
    const unsigned seed = 20261214;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const QByteArray good = mqtt::FrameJson(frameOf(9, 3, 0, 11));
    int taken = 0;
    for (int round = 0; round < 2000; ++round) {
        QByteArray damaged = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i)
            damaged[static_cast<qsizetype>(random() % static_cast<unsigned>(damaged.size()))] =
                static_cast<char>(random() % 256);
        if (random() % 5 == 0)
            damaged.truncate(static_cast<qsizetype>(random() % static_cast<unsigned>(damaged.size())));
        const std::optional<values::Frame> f = mqtt::ReadFrameJson(damaged);
        if (!f)
            continue;
        ++taken;
        for (std::int16_t s : f->samples)
            ASSERT_TRUE(s >= -1 && s <= 255) << damaged.toStdString();
        ASSERT_EQ(f->missing, std::count(f->samples.begin(), f->samples.end(), -1)) << damaged.toStdString();
        ASSERT_TRUE(f->suspect >= 0 && f->suspect <= 513 - f->missing);
    }
    RecordProperty("taken", taken);
}

} // namespace
