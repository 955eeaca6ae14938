// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// "Run", "Stop", "Single" and "Start" in the analysis window, and F5, F6 and
// Escape there: the scope's own actions, acquiring and stopping as the scope's
// buttons do, their state on the buttons; none of them where nothing is acquired.

#include "analysis/qt/window.h"
#include "app/scope_window.h"
#include "tests/support/recording_board.h"
#include "tests/support/stepped_ticker.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using app::ScopeWindow;

class RunBarTest : public ::testing::Test {
public:
    void SetUp() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
        auto stepped = std::make_unique<SteppedTicker>();
        ticker = stepped.get();
        window = std::make_unique<ScopeWindow>(board, board, dir.path(), nullptr, std::move(stepped));
        window->setMessageSink([](const QString&, const QString&) {});
        window->load();
        analysis = window->showAnalysis();
        QApplication::setActiveWindow(analysis);
    }
    QPushButton* button(const char* name) const { return analysis->findChild<QPushButton*>(QLatin1String(name)); }
    long cycles() const
    {
        const std::vector<std::string> calls = board.calls();
        return std::count(calls.begin(), calls.end(), std::string("TIMEINIT"));
    }
    void waitForCycle()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->cycleRunning(); }, 5000));
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    RecordingBoard board;
    SteppedTicker* ticker = nullptr;
    std::unique_ptr<ScopeWindow> window;
    analysis::AnalysisWindow* analysis = nullptr;
};

TEST_F(RunBarTest, TheButtonsAndKeysAreTheScopesOwn)
{
    for (const char* name : {"RunAuto", "StopAuto", "RunSingle", "RunOnce"}) {
        ASSERT_NE(button(name), nullptr) << name;
        EXPECT_TRUE(button(name)->isVisibleTo(analysis)) << name;
    }
    const struct {
        const char* name;
        std::function<void(RunBarTest&)> act;
        bool autoRuns;
        long cyclesMore; // started by it
    } rows[] = {
        {"Start: one frame", [](RunBarTest& t) { t.button("RunOnce")->click(); }, false, 1},
        {"F5 here: one frame", [](RunBarTest& t) { QTest::keyClick(t.analysis, Qt::Key_F5); }, false, 1},
        {"Run: Auto, pressed; its tick acquires",
         [](RunBarTest& t) {
             t.button("RunAuto")->click();
             t.ticker->step();
         },
         true, 1},
        {"Run again: still running", [](RunBarTest& t) { t.button("RunAuto")->click(); }, true, 0},
        {"Stop: no tick any more",
         [](RunBarTest& t) {
             t.button("StopAuto")->click();
             QApplication::processEvents();
             EXPECT_FALSE(t.ticker->isActive());
         },
         false, 0},
        {"F6 here: Auto",
         [](RunBarTest& t) {
             QTest::keyClick(t.analysis, Qt::Key_F6);
             t.ticker->step();
         },
         true, 1},
        {"Escape here: stopped", [](RunBarTest& t) { QTest::keyClick(t.analysis, Qt::Key_Escape); }, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const long before = cycles();
        row.act(*this);
        waitForCycle();
        EXPECT_EQ(cycles() - before, row.cyclesMore);
        EXPECT_EQ(button("RunAuto")->isChecked(), row.autoRuns) << "the button says whether Auto runs";
    }
}

// Single sets the trigger on Single and arms it; "Auto" runs until a frame crosses.
TEST_F(RunBarTest, SingleArmsTheTriggerAndRunsUntilAFrameCrosses)
{
    button("RunSingle")->click();
    waitForCycle();
    EXPECT_EQ(analysis->viewer().triggerSettings().mode, analysis::TriggerMode::Single);
    EXPECT_TRUE(analysis->viewer().armed());
    EXPECT_TRUE(button("RunSingle")->isChecked());
    EXPECT_TRUE(button("RunAuto")->isChecked()) << "Auto started for it";
}

// A recording viewed: nothing is acquired, so none of them is shown.
TEST(RunBarAlone, AWindowWithoutAScopeShowsNone)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    analysis::AnalysisWindow window;
    window.show();
    for (const char* name : {"RunAuto", "StopAuto", "RunSingle", "RunOnce"})
        EXPECT_FALSE(window.findChild<QPushButton*>(QLatin1String(name))->isVisible()) << name;
}

} // namespace
