// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// --subscribe's window: the boards seen under a wildcard, the one followed,
// its presence, fed by a broker of the test's own.

#include "analysis/window.h"
#include "app/watching.h"
#include "mqtt/frame_json.h"
#include "tests/support/broker.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

boardlink::Frame frameOf(long number, int level)
{
    boardlink::Frame f;
    for (std::size_t i = 0; i < f.samples.size(); ++i)
        f.samples[i] = static_cast<std::int16_t>((level + static_cast<int>(i)) % 256);
    f.number = number;
    f.at = std::chrono::system_clock::time_point(std::chrono::milliseconds(1797249787412LL + number));
    return f;
}

std::vector<std::int16_t> samplesOf(const boardlink::Frame& f)
{
    return {f.samples.begin(), f.samples.end()};
}

TEST(Watching, TheWindowFollowsTheBoardChosenAmongThoseSeen)
{
    Broker broker;
    const auto url = std::get<mqtt::BrokerUrl>(
        mqtt::ParseBrokerUrl(QString::fromStdString(broker.url("lab/+")), mqtt::Use::Subscribe));
    app::Watching watching(url);
    auto* boards = watching.window().findChild<QComboBox*>(QStringLiteral("RemoteBoards"));
    auto* status = watching.window().findChild<QLabel*>(QStringLiteral("RemoteStatus"));
    ASSERT_NE(boards, nullptr);
    ASSERT_NE(status, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return broker.log().find("lab/+/status") != std::string::npos; }, 30000));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return status->text() == QLatin1String("waiting for a board under lab/+"); }, 30000))
        << qPrintable(status->text());

    const auto send = [&](const std::string& topic, const std::string& payload, bool retain = false) {
        std::vector<std::string> args{MOSQUITTO_PUB, "-h", "127.0.0.1", "-p",  std::to_string(broker.port()),
                                      "-q",          "1",  "-t",        topic, "-m",
                                      payload};
        if (retain)
            args.push_back("-r");
        Child pub(args, "/dev/null");
        EXPECT_EQ(pub.exitCode(), 0);
    };
    const boardlink::Frame a = frameOf(1, 10), b = frameOf(7, 90);
    send("lab/a/status", "online", true);
    send("lab/a/frame", mqtt::FrameJson(a).toStdString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return watching.window().history().size() == 1; }, 30000));
    EXPECT_EQ(watching.window().shownFrame(), samplesOf(a)) << "the first board seen is followed";
    send("lab/b/frame", mqtt::FrameJson(b).toStdString());
    send("lab/b/status", "offline");
    ASSERT_TRUE(QTest::qWaitFor([&] { return boards->count() == 2; }, 30000));
    EXPECT_EQ(boards->itemText(1), QStringLiteral("lab/b"));
    EXPECT_EQ(watching.window().shownFrame(), samplesOf(a)) << "another board's frame does not change the window";
    EXPECT_EQ(status->text(), QStringLiteral("lab/a: online"));

    boards->setCurrentIndex(1);
    EXPECT_EQ(watching.window().shownFrame(), samplesOf(b)) << "its last frame at once";
    EXPECT_EQ(status->text(), QStringLiteral("lab/b: offline"));

    send("lab/b/frame", "{\"samples\": [1, 2]}");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().contains(QLatin1String("1 messages")); }, 30000))
        << qPrintable(status->text());
}

} // namespace
