// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/port_boxes.h"

#include "app/actions.h"
#include "app/check_box.h"
#include "app/cycle.h"
#include "app/dialogs.h"
#include "app/ports.h"
#include "tests/support/context_menu.h"
#include "tests/support/qt_print.h"
#include "tests/support/recording_board.h"
#include "tests/support/stepped_ticker.h"

#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using app::PortBoxes;
using Chosen = std::vector<std::pair<int, std::string>>;

class PortBoxesTest : public ::testing::Test {
protected:
    PortBoxesTest()
        : com4(new app::ValueCheckBox(QStringLiteral("COM4"), &window)),
          com3(new app::ValueCheckBox(QStringLiteral("COM3"), &window)),
          cycle(board, board, &window, std::make_unique<SteppedTicker>()),
          actions(cycle),
          boxes(board, board, com4, com3, cycle, actions, dialogs)
    {
        dialogs.message = [this](const QString& m, const QString&) { messages << m; };
        dialogs.askText = [this](const QString&, const QString&) {
            asked += cycle.state() == app::Cycle::State::Operation ? "in an operation" : "outside one";
            return typed;
        };
        boxes.setChoices({[this] { return devices; },
                          [this](int port, const std::string& device) { chosen.emplace_back(port, device); }});
    }

    QWidget window;
    app::ValueCheckBox* com4;
    app::ValueCheckBox* com3;
    RecordingBoard board;
    app::Dialogs dialogs;
    app::Cycle cycle;
    app::Actions actions;
    PortBoxes boxes;
    std::vector<boardlink::SerialDevice> devices;
    Chosen chosen;
    QStringList messages;
    QString typed;
    std::string asked;
};

TEST_F(PortBoxesTest, ABoxSetFromCodeRunsItsHandlerOnceBeforeReturning)
{
    boxes.open();
    const std::size_t before = board.calls().size();
    boxes.setBoxValue(boardlink::Box::Com3, 1);
    const std::vector<std::string> calls = board.calls();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<long>(before), calls.end()),
              (std::vector<std::string>{"CLOSECOM", "OPENCOM COM3:38400,N,8,1"}));
    EXPECT_EQ(com4->value(), 0);
    EXPECT_EQ(com3->value(), 1);
}

TEST_F(PortBoxesTest, ChoosingADeviceFromTheBoxMenuKeepsItWithoutOpening)
{
    devices = {{"/dev/serial/by-id/usb-Board-if00", "/dev/ttyUSB0", ""}, {"/dev/ttyS0", "", "permission denied"}};
    const std::size_t before = board.calls().size();
    const QStringList entries =
        PickFromContextMenu(com4, QStringLiteral("/dev/serial/by-id/usb-Board-if00 \u2192 /dev/ttyUSB0"));
    EXPECT_EQ(entries,
              (QStringList{"/dev/serial/by-id/usb-Board-if00 \u2192 /dev/ttyUSB0", "/dev/ttyS0", "Other device\u2026",
                           "Default", "Reopen when the device returns"}));
    PickFromContextMenu(com4, QStringLiteral("Default"));
    EXPECT_EQ(chosen, (Chosen{{4, "/dev/serial/by-id/usb-Board-if00"}, {4, ""}}));
    EXPECT_EQ(board.calls().size(), before) << "choosing opens nothing: checking the box does";
}

// The menu marks what the port leads to by the user's choice, else "Default".
TEST_F(PortBoxesTest, TheMenuMarksTheChoiceInUse)
{
    devices = {{"/dev/ttyUSB0", "", ""}, {"/dev/ttyUSB1", "", ""}};
    const struct {
        const char* name;
        boardlink::PortState state;
        const char* checked;
    } rows[] = {
        {"the user's choice", {"/dev/ttyUSB1", "your choice", true, "", "", "", ""}, "/dev/ttyUSB1"},
        {"the default", {"/dev/ttyUSB1", "default", true, "", "", "", ""}, "Default"},
        {"the environment's", {"/dev/ttyUSB0", "ELEXS_COM3", false, "", "", "", ""}, "Default"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        board.states[3] = row.state;
        QStringList checked;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* a : menu->actions())
                if (a->isChecked() && a->text() != QLatin1String("Reopen when the device returns"))
                    checked << a->text();
            menu->close();
        });
        emit com3->customContextMenuRequested(QPoint(5, 5));
        EXPECT_EQ(checked, QStringList{QString::fromLatin1(row.checked)});
    }
}

TEST_F(PortBoxesTest, AnotherDeviceIsAPathCheckedBeforeItIsKept)
{
    QTemporaryDir dir;
    typed = dir.path();
    PickFromContextMenu(com3, QStringLiteral("Other device\u2026"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QLatin1String("is a directory"))) << messages[0].toStdString();
    EXPECT_TRUE(chosen.empty());
    typed = QStringLiteral("/dev/null"); // a character device
    PickFromContextMenu(com3, QStringLiteral("Other device\u2026"));
    EXPECT_EQ(chosen, (Chosen{{3, "/dev/null"}}));
    // An added menu's dialog: asked outside any operation, so "Auto" acquires while it waits.
    EXPECT_EQ(asked, "outside oneoutside one");
}

// Reopening is turned over from the box's menu and kept for the next start;
// once on, a device that went away is opened again when it is back, and the
// tooltips say so.
TEST_F(PortBoxesTest, ReopeningFromTheMenuIsKeptAndReopensALostDevice)
{
    const QString entry = QStringLiteral("Reopen when the device returns");
    PickFromContextMenu(com4, entry);
    EXPECT_TRUE(boxes.reopens());
    EXPECT_TRUE(app::StoredReopen());

    board.gone = true;
    board.states[4] = {"/dev/ttyUSB0", "default", true, "COM4:38400,N,8,2", "", "", "back at 12:03:15"};
    ASSERT_TRUE(QTest::qWaitFor([&] { return board.reopens == 1; }, 5000));
    EXPECT_FALSE(board.gone);
    EXPECT_TRUE(com4->toolTip().contains(QLatin1String("back at 12:03:15"))) << com4->toolTip().toStdString();

    PickFromContextMenu(com4, entry);
    EXPECT_FALSE(boxes.reopens());
    EXPECT_FALSE(app::StoredReopen());
}

// A click on a box during a cycle switches after it, as an operation.
TEST_F(PortBoxesTest, AClickDuringACycleSwitchesAfterIt)
{
    boxes.open();
    board.holdCycles();
    cycle.start();
    com3->click();
    EXPECT_EQ(board.count("CLOSECOM"), 0) << "the switch waits for the cycle";
    board.releaseCycle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !cycle.running(); }, 5000));
    const std::vector<std::string> calls = board.calls();
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"CLOSECOM", "OPENCOM COM3:38400,N,8,1"}));
    EXPECT_EQ(com4->value(), 0);
}

} // namespace
