// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/actions.h"
#include "app/cycle.h"
#include "tests/support/recording_board.h"
#include "tests/support/stepped_ticker.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using app::Actions;
using app::Cycle;

class ActionsTest : public ::testing::Test {
protected:
    ActionsTest()
        : cycle(board, board, &window, std::make_unique<SteppedTicker>()),
          actions(cycle)
    {
        window.resize(200, 100);
    }
    void showActive()
    {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    RecordingBoard board;
    Cycle cycle;
    Actions actions;
};

const char* StateName(Cycle::State state)
{
    switch (state) {
    case Cycle::State::Idle: return "idle";
    case Cycle::State::Cycle: return "cycle";
    case Cycle::State::Operation: return "operation";
    case Cycle::State::Closed: return "closed";
    }
    return "?";
}

// When a command runs (at once, or after the cycle it was given in) and what
// the window is doing meanwhile (an operation: no tick starts a cycle).
TEST_F(ActionsTest, FlagsDecideWhenAndHowAHandlerRuns)
{
    const struct {
        const char* name;
        Actions::Flags flags;
        bool givenDuringACycle;
        const char* ran; // "at once" or "after the cycle", and in which state
    } rows[] = {
        {"plain, idle", Actions::Plain, false, "at once, idle"},
        {"plain, during a cycle", Actions::Plain, true, "at once, cycle"},
        {"held, idle", Actions::Held, false, "at once, idle"},
        {"held, during a cycle", Actions::Held, true, "after the cycle, idle"},
        {"dialog, idle", Actions::Dialog, false, "at once, operation"},
        {"dialog, during a cycle", Actions::Dialog, true, "at once, cycle"},
        {"held dialog, idle", Actions::Held | Actions::Dialog, false, "at once, operation"},
        {"held dialog, during a cycle", Actions::Held | Actions::Dialog, true, "after the cycle, operation"},
    };
    board.holdCycles();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string state; // the window's, as the handler ran
        QAction* action = actions.add(QStringLiteral("command"), row.flags, [&] { state = StateName(cycle.state()); });
        if (row.givenDuringACycle)
            cycle.start();
        action->trigger();
        const std::string when = state.empty() ? "after the cycle, " : "at once, ";
        if (row.givenDuringACycle) {
            board.releaseCycle();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !cycle.running(); }, 5000));
        }
        const std::string ran = when + state;
        EXPECT_EQ(ran, row.ran);
        EXPECT_EQ(cycle.state(), Cycle::State::Idle);
    }
}

// One key, one action: bound on the window it works anywhere in it, also
// when the action is an entry of a menu too; bound on a widget, only while
// that widget has the focus.
TEST_F(ActionsTest, AKeyIsBoundOnceAndTriggersItsActionOnce)
{
    auto* other = new QPushButton(&window);
    auto* plot = new QWidget(&window);
    plot->setFocusPolicy(Qt::StrongFocus);
    int analysis = 0, copies = 0;
    QAction* f7 = actions.add(QStringLiteral("Analysis"), Actions::Held, [&] { ++analysis; });
    Actions::bindKey(f7, QKeySequence(Qt::Key_F7), &window);
    QAction* copy = actions.add(QStringLiteral("Copy"), Actions::Held, [&] { ++copies; });
    Actions::bindKey(copy, QKeySequence::Copy, plot, Qt::WidgetShortcut);
    QMenu menu(&window);
    menu.addActions({f7, copy});
    showActive();

    other->setFocus();
    QTest::keyClick(other, Qt::Key_F7);
    QTest::keyClick(other, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(analysis, 1);
    EXPECT_EQ(copies, 0) << "Ctrl+C is the plot's only while it has the focus";
    plot->setFocus();
    QTest::keyClick(plot, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(menu.actions().at(0)->shortcut(), QKeySequence(Qt::Key_F7)) << "the menu shows the key";
}

// A button's click is its action's trigger, held like the key during a cycle,
// and its tooltip is the action's.
TEST_F(ActionsTest, AButtonTriggersItsActionAndShowsItsToolTip)
{
    auto* button = new QPushButton(QStringLiteral("SAVE"), &window);
    int runs = 0;
    QAction* action = actions.add(QStringLiteral("SAVE"), Actions::Held, [&] { ++runs; });
    action->setToolTip(QStringLiteral("SAVE (Ctrl+S)\nStores the last acquisition."));
    Actions::press(button, action);
    EXPECT_EQ(button->toolTip(), action->toolTip());
    button->click();
    EXPECT_EQ(runs, 1);
    board.holdCycles();
    cycle.start();
    button->click();
    EXPECT_EQ(runs, 1) << "held during the cycle";
    board.releaseCycle();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !cycle.running(); }, 5000));
    EXPECT_EQ(runs, 2);
}

} // namespace
