// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// --subscribe's window: the boards seen under a wildcard, the one followed,
// its presence, fed by a broker of the test's own.

#include "analysis/overlays.h"
#include "analysis/persistence.h"
#include "analysis/qt/window.h"
#include "analysis/waterfall.h"
#include "app/watching.h"
#include "mqtt/frame_json.h"
#include "tests/support/broker.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>

namespace {

values::Frame frameOf(long number, int level)
{
    values::Frame f;
    for (std::size_t i = 0; i < f.samples.size(); ++i)
        f.samples[i] = static_cast<std::int16_t>((level + static_cast<int>(i)) % 256);
    f.number = number;
    f.at = std::chrono::system_clock::time_point(std::chrono::milliseconds(1797249787412LL + number));
    return f;
}

std::vector<std::int16_t> samplesOf(const values::Frame& f)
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
    const values::Frame a = frameOf(1, 10), b = frameOf(7, 90);
    send("lab/a/status", "online", true);
    send("lab/a/frame", mqtt::FrameJson(a).toStdString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return watching.window().history().size() == 1; }, 30000));
    EXPECT_EQ(watching.window().shownFrame(), samplesOf(a)) << "the first board seen is followed";
    send("lab/b/frame", mqtt::FrameJson(b).toStdString());
    send("lab/b/status", "offline");
    ASSERT_TRUE(QTest::qWaitFor([&] { return boards->count() == 2; }, 30000));
    EXPECT_EQ(boards->itemData(1).toString(), QStringLiteral("lab/b"));
    EXPECT_EQ(boards->itemText(0), QStringLiteral("lab/a (online)")) << "the list says which boards are there";
    EXPECT_TRUE(QTest::qWaitFor([&] { return boards->itemText(1) == QLatin1String("lab/b (offline)"); }, 30000))
        << qPrintable(boards->itemText(1));
    EXPECT_EQ(watching.window().shownFrame(), samplesOf(a)) << "another board's frame does not change the window";
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^lab/a: online; last frame \\d+ s ago$")).match(status->text()).hasMatch())
        << qPrintable(status->text());

    boards->setCurrentIndex(1);
    EXPECT_EQ(watching.window().shownFrame(), samplesOf(b)) << "its last frame at once";
    // Its status was sent after its frame, and may come in a moment after the switch.
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text().startsWith(QLatin1String("lab/b: offline; ")); }, 30000))
        << qPrintable(status->text());

    send("lab/b/frame", "{\"samples\": [1, 2]}");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().contains(QLatin1String("1 messages")); }, 30000))
        << qPrintable(status->text());
}

// Sends one message as an independent client would; -f sends a file's bytes.
void publish(const Broker& broker, const std::string& topic, const std::string& how, const std::string& what,
             bool retain = false)
{
    std::vector<std::string> args{MOSQUITTO_PUB, "-h",  "127.0.0.1", "-p", std::to_string(broker.port()), "-q", "1",
                                  "-t",          topic, how,         what};
    if (retain)
        args.push_back("-r");
    Child pub(args, "/dev/null");
    ASSERT_EQ(pub.exitCode(), 0) << topic;
}

mqtt::BrokerUrl urlOf(const Broker& broker, const std::string& base)
{
    return std::get<mqtt::BrokerUrl>(
        mqtt::ParseBrokerUrl(QString::fromStdString(broker.url(base)), mqtt::Use::Subscribe));
}

// Two boards of different waves: a sine whose phase moves a frame, and a ramp.
values::Frame waveOf(char board, long number)
{
    values::Frame f;
    for (std::size_t i = 0; i < f.samples.size(); ++i) {
        const double phase = 2 * M_PI * static_cast<double>(i + 3 * static_cast<std::size_t>(number)) / 64;
        f.samples[i] = board == 'a' ? static_cast<std::int16_t>(std::lround(128 + 90 * std::sin(phase)))
                                    : static_cast<std::int16_t>((2 * i + 5 * static_cast<std::size_t>(number)) % 256);
    }
    f.number = number; // each publisher counts from 1
    f.at = std::chrono::system_clock::time_point(std::chrono::milliseconds(1797249787412LL + 500 * number));
    return f;
}

// Frames come to both boards in a random order (the seed is printed) while
// the person switches between them; after each step the window holds the
// chosen board's frames alone, judged against the log of what each sent:
// the history, the mean, the persistence and the waterfall are what that
// board's frames alone would have made, and the frame line and Ctrl+C name it.
TEST(Watching, EachBoardIsShownAsIfItWereTheOnlyOne)
{
    Broker broker;
    app::Watching watching(urlOf(broker, "lab/+"));
    analysis::AnalysisWindow& window = watching.window();
    window.setAverage(3);
    window.setPersistence(true);
    window.setTriggerSettings({}); // off: each frame drawn as it came
    auto* boards = window.findChild<QComboBox*>(QStringLiteral("RemoteBoards"));
    auto* line = window.findChild<QLabel*>(QStringLiteral("HistoryText"));
    ASSERT_NE(boards, nullptr);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return broker.log().find("lab/+/status") != std::string::npos; }, 30000));

    const unsigned seed = 20261214;
    std::mt19937 random(seed);
    std::map<char, std::vector<values::Frame>> sent; // the log
    const auto check = [&](const std::string& step) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", after " + step);
        const QString chosen = watching.board();
        ASSERT_FALSE(chosen.isEmpty());
        const std::vector<values::Frame>& own = sent[chosen.back().toLatin1()];
        const analysis::History& history = window.history();
        ASSERT_EQ(history.size(), own.size());
        for (std::size_t i = 0; i < own.size(); ++i) {
            EXPECT_EQ(history.number(i), own[i].number) << i;
            ASSERT_EQ(history.samples(i), samplesOf(own[i])) << "frame " << i << " of the history";
        }
        // The mean of the last three of `own` up to frame k, as the window averages: sums of counts.
        const auto meanAt = [&](std::size_t k) {
            const std::size_t from = k >= 2 ? k - 2 : 0;
            std::vector<double> mean(own[k].samples.size());
            for (std::size_t i = 0; i < mean.size(); ++i) {
                long sum = 0;
                for (std::size_t j = from; j <= k; ++j)
                    sum += own[j].samples[i];
                mean[i] = static_cast<double>(sum) / static_cast<double>(k + 1 - from);
            }
            return mean;
        };
        const std::vector<double> mean = meanAt(own.size() - 1);
        ASSERT_TRUE(window.viewer().averaged());
        for (std::size_t i = 0; i < mean.size(); ++i)
            ASSERT_NEAR(window.viewer().average()[i], mean[i], 1e-9) << "sample " << i << " of the mean";
        // The persistence gathers the frames shown, each the mean as drawn; the waterfall the frames as they came.
        analysis::Persistence persistence;
        analysis::Waterfall waterfall(analysis::Overlays::kWaterfallRows);
        for (std::size_t k = 0; k < own.size(); ++k) {
            std::vector<std::int16_t> drawn;
            for (const double m : meanAt(k))
                drawn.push_back(static_cast<std::int16_t>(std::lround(m)));
            persistence.add(drawn);
            waterfall.push(own[k].samples, window.viewer().spectrumSettings());
        }
        EXPECT_EQ(window.overlays().persistence().image(), persistence.image());
        ASSERT_EQ(window.overlays().waterfall().size(), waterfall.size());
        for (int row = 0; row < waterfall.size(); ++row) {
            const std::vector<double>& got = window.overlays().waterfall().levels(row);
            const std::vector<double>& expected = waterfall.levels(row);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t bin = 0; bin < got.size(); ++bin)
                ASSERT_NEAR(got[bin], expected[bin], 1e-6) << "row " << row << ", bin " << bin;
        }
        EXPECT_TRUE(line->text().startsWith(chosen + QStringLiteral(": frame ") + QString::number(own.back().number) +
                                            QStringLiteral(" (")))
            << qPrintable(line->text());
        EXPECT_TRUE(window.measurementsText().contains(QStringLiteral("\nboard\t") + chosen + QLatin1Char('\n')))
            << qPrintable(window.measurementsText());
    };
    const auto send = [&](char board) {
        std::vector<values::Frame>& log = sent[board];
        log.push_back(waveOf(board, static_cast<long>(log.size()) + 1));
        const std::string name = std::string("lab/") + board;
        publish(broker, name + "/frame", "-m", mqtt::FrameJson(log.back()).toStdString());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return watching.framesKept(QString::fromStdString(name)) == log.size(); }, 30000))
            << name;
    };

    send('a');
    send('b');
    check("the first frame of each");
    int switches = 0;
    for (int step = 0; step < 14 || switches < 3; ++step) {
        const int what = std::uniform_int_distribution<int>(0, 2)(random);
        if (what < 2) {
            send(what == 0 ? 'a' : 'b');
            check(std::string("a frame of lab/") + (what == 0 ? 'a' : 'b'));
            continue;
        }
        const QString other =
            watching.board() == QLatin1String("lab/a") ? QStringLiteral("lab/b") : QStringLiteral("lab/a");
        boards->setCurrentIndex(boards->findData(other));
        ++switches;
        ASSERT_EQ(watching.board(), other);
        check("switching to " + other.toStdString());
    }
}

// The window's title is text: the en dash is one character, not its bytes
// read as Latin-1; what the broker sends is shown as it is, never as markup,
// and a status too long to be one is refused, counted, and never kept.
TEST(Watching, TheTitleAndTheStatusAreText)
{
    Broker broker;
    app::Watching watching(urlOf(broker, "lab/+"));
    analysis::AnalysisWindow& window = watching.window();
    EXPECT_EQ(window.windowTitle(),
              QStringLiteral("Korvane Scope \u2013 Analysis \u2013 mqtt://127.0.0.1:") +
                  QString::number(broker.port()) + QStringLiteral("/lab/+"));
    auto* status = window.findChild<QLabel*>(QStringLiteral("RemoteStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->textFormat(), Qt::PlainText);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return broker.log().find("lab/+/status") != std::string::npos; }, 30000));
    QCoreApplication::processEvents();
    const QSize size = window.size();
    const int least = window.minimumSizeHint().width();

    const std::string markup = "<h1 style='color:red'>HACKED</h1><img "
                               "src='/usr/share/icons/hicolor/512x512/apps/folder-pictures.png'><a "
                               "href='http://evil'>click</a>";
    publish(broker, "lab/h/status", "-m", markup);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text() == "lab/h: " + QString::fromStdString(markup); }, 30000))
        << qPrintable(status->text());

    const QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("status"));
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(2 << 20, 'x').prepend(markup.c_str())),
                  static_cast<qint64>((2 << 20) + markup.size()));
    }
    publish(broker, "lab/h/status", "-f", big.toStdString(), true);
    const QString refused = QStringLiteral("1 statuses longer than 256 bytes refused");
    ASSERT_TRUE(QTest::qWaitFor([&] { return status->text().contains(refused); }, 30000)) << qPrintable(status->text());
    EXPECT_EQ(status->text(), "lab/h: " + QString::fromStdString(markup) + "; " + refused)
        << "the status before stays: the long one is not kept";
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), size) << "the window did not grow";
    EXPECT_LE(window.minimumSizeHint().width(), least);

    // Retained, it comes to every watcher after: each refuses it.
    app::Watching later(urlOf(broker, "lab/+"));
    auto* laterStatus = later.window().findChild<QLabel*>(QStringLiteral("RemoteStatus"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return laterStatus->text().contains(refused); }, 30000))
        << qPrintable(laterStatus->text());
    EXPECT_EQ(laterStatus->text(), "waiting for a board under lab/+; " + refused);
}

// "late" once the board has missed three of its own cycles.
TEST(Watching, SaysHowOldTheLastFrameIsAndWhenItIsLate)
{
    Broker broker;
    app::Watching watching(urlOf(broker, "lab/+"));
    auto* status = watching.window().findChild<QLabel*>(QStringLiteral("RemoteStatus"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return broker.log().find("lab/+/status") != std::string::npos; }, 30000));
    values::Frame f = frameOf(1, 0);
    publish(broker, "lab/fast/frame", "-m", mqtt::FrameJson(f).toStdString());
    f.number = 2;
    f.at += std::chrono::milliseconds(100); // a cycle of 100 ms
    publish(broker, "lab/fast/frame", "-m", mqtt::FrameJson(f).toStdString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return watching.framesKept(QStringLiteral("lab/fast")) == 2; }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text().endsWith(QLatin1String(" s ago, late")); }, 30000))
        << qPrintable(status->text());
    EXPECT_TRUE(status->text().startsWith(QLatin1String("lab/fast: no status yet; last frame ")))
        << qPrintable(status->text());
}

} // namespace
