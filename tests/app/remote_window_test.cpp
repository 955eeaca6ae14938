// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The scope driven from a script and by a person in turn: what one sets, the
// other sees at once, through the one bench; a :DIGitize's frame is the one the
// window shows, and its measurements are the ones Ctrl+C copies.

#include "analysis/qt/level_box.h"
#include "analysis/qt/window.h"
#include "app/picture_menu.h"
#include "app/remote_control.h"
#include "app/scope_window.h"
#include "tests/support/context_menu.h"
#include "tests/support/recording_board.h"
#include "tests/support/stepped_ticker.h"

#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using app::ScopeWindow;

class RemoteWindow : public ::testing::Test {
public:
    void SetUp() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
        window = std::make_unique<ScopeWindow>(board, board, dir.path(), nullptr, std::make_unique<SteppedTicker>());
        window->setMessageSink([](const QString&, const QString&) {});
        window->load();
        ASSERT_EQ(window->startRemote({"127.0.0.1", 0}), QString());
        socket.connectToHost(QStringLiteral("127.0.0.1"), window->remote()->server().port());
        ASSERT_TRUE(socket.waitForConnected(5000));
    }
    // One line sent; the line it answers (none for a command without a query).
    std::string ask(const std::string& line)
    {
        socket.write(QByteArray::fromStdString(line + "\n"));
        socket.flush();
        if (line.find('?') == std::string::npos)
            return {};
        EXPECT_TRUE(QTest::qWaitFor([&] { return socket.canReadLine(); }, 10000)) << line;
        return socket.readLine().trimmed().toStdString();
    }
    void tell(const std::string& line)
    {
        ask(line);
        // The server reads it on the window's thread: let it.
        ask("*OPC?");
    }
    template <typename T> T* find(const char* name) const
    {
        return window->showAnalysis()->findChild<T*>(QLatin1String(name));
    }
    void choose(const char* box, const char* text)
    {
        auto* combo = find<QComboBox>(box);
        combo->setCurrentIndex(combo->findText(QLatin1String(text)));
    }

    QTemporaryDir dir;
    RecordingBoard board;
    std::unique_ptr<ScopeWindow> window;
    QTcpSocket socket;
};

TEST_F(RemoteWindow, WhatOneSetsTheOtherSees)
{
    const struct {
        const char* name;
        std::function<void(RemoteWindow&)> change;
        std::string query;
        std::string answers;
        std::function<bool(RemoteWindow&)> windowShows;
    } rows[] = {
        {"the script sets the trigger: the window's boxes show it",
         [](RemoteWindow& t) { t.tell(":TRIG:MODE NORM;:TRIG:LEV:COUN 100"); }, ":TRIG:MODE?;:TRIG:LEV:COUN?",
         "NORM;100",
         [](RemoteWindow& t) {
             return t.find<QComboBox>("TriggerMode")->currentText() == QLatin1String("Normal") &&
                 t.find<analysis::LevelBox>("TriggerLevel")->value() == 100;
         }},
        {"the person chooses Auto: the script reads it", [](RemoteWindow& t) { t.choose("TriggerMode", "Auto"); },
         ":TRIG:MODE?", "AUTO",
         [](RemoteWindow& t) {
             return t.window->showAnalysis()->viewer().triggerSettings().mode == analysis::TriggerMode::Auto;
         }},
        {"the script averages: the window's box shows it", [](RemoteWindow& t) { t.tell(":ACQ:AVER 4"); }, ":ACQ:AVER?",
         "4", [](RemoteWindow& t) { return t.find<QSpinBox>("Average")->value() == 4; }},
        {"the person moves the position: the script reads it",
         [](RemoteWindow& t) { t.find<QSpinBox>("TriggerPosition")->setValue(300); }, ":TRIG:POS?", "300",
         [](RemoteWindow& t) { return t.window->showAnalysis()->viewer().triggerSettings().position == 300; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.change(*this);
        EXPECT_EQ(ask(row.query), row.answers);
        EXPECT_TRUE(row.windowShows(*this));
    }
}

TEST_F(RemoteWindow, ADigitizedFrameIsTheOneShownAndMeasuredAsCopied)
{
    tell(":TRIG:MODE OFF;:WAV:FORM ASC");
    for (int i = 0; i < 513; ++i)
        board.bytes.push_back(static_cast<std::int16_t>(100 + (i % 64)));
    ask(":DIGitize");
    EXPECT_EQ(ask("*OPC?"), "1") << "once the frame is in";
    analysis::AnalysisWindow* analysis = window->showAnalysis();
    std::string shown;
    for (const std::int16_t v : analysis->shownFrame()) {
        if (!shown.empty())
            shown.push_back(',');
        shown.append(std::to_string(v)); // appended: GCC 12 at -O3 warns of a literal put in front
    }
    EXPECT_EQ(ask(":WAV:DATA?"), shown);
    EXPECT_EQ(ask(":ACQ:COUN?"), "1");
    const QString copied = analysis->measurementsText();
    EXPECT_TRUE(copied.contains(QStringLiteral("peak-to-peak\t") + QString::fromStdString(ask(":MEAS:VPP?"))))
        << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("max\t") + QString::fromStdString(ask(":MEAS:VMAX?"))));
}

// The statistics a script reads are the window's, of the frames digitized:
// here peak-to-peak 63 and 31; a reset from the script empties the window's
// table, one by the person's button what the script reads.
TEST_F(RemoteWindow, TheStatisticsAreTheWindowsOfTheFramesDigitized)
{
    tell(":TRIG:MODE OFF;:MEAS:STAT:RES");
    for (const int period : {64, 32}) {
        for (int i = 0; i < 513; ++i)
            board.bytes.push_back(static_cast<std::int16_t>(100 + (i % period)));
        ask(":DIGitize");
        ASSERT_EQ(ask("*OPC?"), "1");
    }
    const QString answer = QString::fromStdString(ask(":MEAS:STAT? VPP"));
    const QStringList numbers = answer.split(QLatin1Char(','));
    ASSERT_EQ(numbers.size(), 6) << answer.toStdString();
    EXPECT_EQ(numbers[0].toDouble(), 47) << "the mean of 63 and 31";
    EXPECT_EQ(numbers[1].toDouble(), 31);
    EXPECT_EQ(numbers[2].toDouble(), 63);
    EXPECT_DOUBLE_EQ(numbers[3].toDouble(), std::sqrt(2 * 16.0 * 16.0)) << "16 each side of the mean, n - 1 = 1";
    EXPECT_EQ(numbers.mid(4), QStringList({"2", "2"}));
    const auto* table = find<QTableWidget>("Statistics");
    EXPECT_EQ(table->item(3, 5)->text(), QLatin1String("2/2")) << "the window's table counts them too";

    tell(":MEAS:STAT:RES");
    EXPECT_EQ(table->item(3, 5)->text(), QLatin1String("0/0"));
    for (int i = 0; i < 513; ++i)
        board.bytes.push_back(static_cast<std::int16_t>(100 + (i % 64)));
    ask(":DIGitize");
    ASSERT_EQ(ask("*OPC?"), "1");
    EXPECT_EQ(ask(":MEAS:STAT? VPP"), "63,63,63,9.91E+37,1,1");
    find<QPushButton>("ResetStatistics")->click();
    EXPECT_EQ(ask(":MEAS:STAT? VPP"), "9.91E+37,9.91E+37,9.91E+37,9.91E+37,0,0");
    EXPECT_EQ(ask(":SYST:ERR?"),
              "-230,\"Data corrupt or stale;no peak-to-peak measured since the statistics were reset\"");
}

// "Remote control…" on the plot's menu starts it where the person says, and
// the next run starts it there too until "Stop remote control" ends it.
TEST(RemoteMenu, StartedFromThePlotsMenuAndKeptUntilStopped)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    QTemporaryDir dir;
    RecordingBoard board;
    ScopeWindow window(board, board, dir.path(), nullptr, std::make_unique<SteppedTicker>());
    window.setMessageSink([](const QString&, const QString&) {});
    window.load();
    window.setTextAsker([](const QString&, const QString&) { return QStringLiteral("127.0.0.1:0"); });
    QWidget* plot = window.findChild<QWidget*>(QStringLiteral("Picture1"));
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(app::KeptRemoteAddress(), std::nullopt) << "off unless asked for";
    EXPECT_TRUE(PickFromContextMenu(plot, QStringLiteral("Remote control\u2026"))
                    .contains(QStringLiteral("Remote control\u2026")));
    ASSERT_NE(window.remote(), nullptr);
    EXPECT_GT(window.remote()->server().port(), 0);
    EXPECT_EQ(app::KeptRemoteAddress(), std::optional(remote::Address{"127.0.0.1", 0}));
    const QString stop = QStringLiteral("Stop remote control (%1)").arg(window.remote()->where());
    EXPECT_TRUE(PickFromContextMenu(plot, stop).contains(stop));
    EXPECT_EQ(window.remote(), nullptr);
    EXPECT_EQ(app::KeptRemoteAddress(), std::nullopt);
}

} // namespace
