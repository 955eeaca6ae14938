// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/window.h"
#include "app/check_box.h"
#include "app/controls.h"
#include "app/failure_actions.h"
#include "app/scope_window.h"
#include "app/translation.h"
#include "link/devices.h"
#include "plot/grid.h"
#include "plot/widget.h"
#include "tests/support/context_menu.h"
#include "tests/support/qt_print.h"
#include "tests/support/recording_board.h"
#include "tests/support/stepped_ticker.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace {

using app::ScopeWindow;
using app::ValueCheckBox;
using values::DynamicValue;
using values::Stores;

class ScopeWindowTest : public ::testing::Test {
protected:
    // Where "Auto"'s ticks come from: the test's steps, or the program's Timer1.
    enum class Ticks { Stepped, Timer1 };

    // Builds and loads the window the way the program does, with the given ports failing.
    void startWindow(std::map<std::string, std::int16_t> openResult = {}, Ticks ticks = Ticks::Stepped)
    {
        window.reset();
        board.clearCalls();
        board.openResult = std::move(openResult);
        auto stepped = ticks == Ticks::Stepped ? std::make_unique<SteppedTicker>() : nullptr;
        ticker = stepped.get();
        window = std::make_unique<ScopeWindow>(board, board, dir.path(), nullptr, std::move(stepped));
        window->setMessageSink([this](const QString& m, const QString& d) {
            messages << m;
            details << d;
        });
        window->load();
    }

    template <typename T = QWidget> T* find(const char* name) const
    {
        auto* w = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    int value(const char* box) const { return find<ValueCheckBox>(box)->value(); }
    // Opens a widget's context menu and triggers the entry with this text.
    QStringList pick(QWidget* on, const QString& entry) { return PickFromContextMenu(on, entry); }
    // A cycle's reads run off the window's thread: wait until it is drawn (and
    // what was held meanwhile has run).
    void waitForCycle()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->cycleRunning(); }, 5000));
    }
    // Lets the held cycle under way end, and waits until it has.
    void endCycle()
    {
        board.releaseCycle();
        waitForCycle();
    }
    void click(const char* name) { find<QAbstractButton>(name)->click(); }
    std::vector<std::string> callsSince(std::size_t from) const
    {
        const std::vector<std::string> all = board.calls();
        return {all.begin() + static_cast<long>(from), all.end()};
    }

    QTemporaryDir dir;
    RecordingBoard board;
    std::unique_ptr<ScopeWindow> window;
    SteppedTicker* ticker = nullptr; // the window's, when its ticks are stepped
    QStringList messages;
    QStringList details;
};

TEST_F(ScopeWindowTest, ControlsSitWhereTheTablePutsThem)
{
    startWindow();
    EXPECT_EQ(window->windowTitle(), QLatin1String("Korvane Scope"));
    EXPECT_EQ(window->size(), QSize(696, 418));

    QStringList tabOrder;
    for (const app::Control& c : app::kControls) {
        SCOPED_TRACE(c.name);
        QWidget* w = find(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), QRect(c.left / 15, c.top / 15, c.width / 15, c.height / 15));
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            EXPECT_EQ(b->text(), QLatin1String(c.caption));
        }
        EXPECT_EQ(w->font().bold(), c.boldPoints > 0);
        if (c.boldPoints > 0) {
            EXPECT_DOUBLE_EQ(w->font().pointSizeF(), c.boldPoints);
        }
        tabOrder << QLatin1String(c.name);
    }

    // Resizing moves nothing.
    window->resize(900, 600);
    EXPECT_EQ(find("Command9")->geometry(), QRect(592, 120, 81, 49));

    // Tab order follows the table.
    QStringList order;
    QWidget* w = find("Picture1");
    for (int i = 0; i < 60 && order.size() < tabOrder.size(); ++i, w = w->nextInFocusChain())
        if (tabOrder.contains(w->objectName()) && !order.contains(w->objectName()))
            order << w->objectName();
    EXPECT_EQ(order, tabOrder);
}

TEST(ControlTable, DumpedForScriptsAsTheWindowPlacesThem)
{
    const QJsonObject dump = QJsonDocument::fromJson(app::ControlsJson()).object();
    EXPECT_EQ(dump.value("width").toInt(), 696);
    EXPECT_EQ(dump.value("height").toInt(), 418);
    const QJsonArray controls = dump.value("controls").toArray();
    ASSERT_EQ(controls.size(), static_cast<int>(app::kControls.size()));
    const QJsonObject start = controls.at(1).toObject();
    EXPECT_EQ(start.value("name").toString(), QLatin1String("Command1"));
    EXPECT_EQ(start.value("caption").toString(), QLatin1String("Start"));
    const QJsonObject r = start.value("rect").toObject();
    EXPECT_EQ(QRect(r.value("x").toInt(), r.value("y").toInt(), r.value("width").toInt(), r.value("height").toInt()),
              QRect(16, 304, 73, 25));
    const QJsonObject inner = controls.at(0).toObject().value("inner").toObject();
    EXPECT_EQ(inner.value("x").toInt(), 18) << "Picture1's drawing area starts inside its border";
    EXPECT_EQ(inner.value("y").toInt(), 10);
}

TEST_F(ScopeWindowTest, InitialStateWithTheBoardOnCom4)
{
    startWindow({}, Ticks::Timer1);
    EXPECT_EQ(board.calls(), std::vector<std::string>{"OPENCOM COM4:38400,N,8,2"});
    EXPECT_EQ(value("Check1"), 1);
    EXPECT_EQ(value("Check2"), 0);
    EXPECT_EQ(find<QLineEdit>("Text1")->text(), QLatin1String("Text1"));
    EXPECT_EQ(find<QLabel>("Label1")->text(), QLatin1String("Label1"));
    EXPECT_EQ(find<QComboBox>("Combo1")->currentText(), QLatin1String("Combo1"));
    EXPECT_EQ(find<QComboBox>("Combo1")->count(), 0);
    auto* timer = window->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_TRUE(messages.isEmpty());
    for (int i = 0; i < 1025; ++i)
        ASSERT_TRUE(window->stores().ValueTexts[i].isEmpty());
}

// Label1 shows data files' lines: markup in one is its characters, on the
// label's one line, never a heading or a picture.
TEST_F(ScopeWindowTest, Label1ShowsAFilesMarkupAsItsCharacters)
{
    startWindow({}, Ticks::Timer1);
    auto* label = find<QLabel>("Label1");
    label->setText(QStringLiteral("<x>512-7</x>"));
    const int plainHeight = label->sizeHint().height();
    label->setText(QStringLiteral("<h1>512-7</h1>"));
    EXPECT_EQ(label->sizeHint().height(), plainHeight) << "no heading";
    EXPECT_EQ(label->text(), QLatin1String("<h1>512-7</h1>"));
}

TEST_F(ScopeWindowTest, StartupOpening)
{
    const struct {
        const char* name;
        int com4, com3;
        std::vector<std::string> calls;
        int check1, check2;
        QStringList messages;
    } rows[] = {
        {"COM4 opens", 1, 1, {"OPENCOM COM4:38400,N,8,2"}, 1, 0, {}},
        {"COM3 opens", 0, 1, {"OPENCOM COM4:38400,N,8,2", "OPENCOM COM3:38400,N,8,2"}, 0, 2, {}},
        {"neither opens",
         0,
         0,
         {"OPENCOM COM4:38400,N,8,2", "OPENCOM COM3:38400,N,8,2"},
         0,
         2,
         {"COM Interface Error"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        board.clearCalls();
        messages.clear();
        startWindow({{"COM4", row.com4}, {"COM3", row.com3}});
        EXPECT_EQ(board.calls(), row.calls);
        EXPECT_EQ(value("Check1"), row.check1);
        EXPECT_EQ(value("Check2"), row.check2);
        EXPECT_EQ(messages, row.messages);
    }
}

TEST_F(ScopeWindowTest, SwitchingPortsByTheBoxes)
{
    const struct {
        const char* what;
        bool com4AtStart;
        const char* clicked;
        int com3Result;
        std::vector<std::string> calls;
        int check1, check2;
        QStringList messages;
    } rows[] = {
        {"check COM3, it opens", true, "Check2", 1, {"CLOSECOM", "OPENCOM COM3:38400,N,8,1"}, 0, 1, {}},
        {"check COM3, it fails",
         true,
         "Check2",
         0,
         {"CLOSECOM", "OPENCOM COM3:38400,N,8,1"},
         0,
         0,
         {"COM3 not available"}},
        {"uncheck COM4", true, "Check1", 1, {}, 0, 0, {}},
        {"grayed COM3 clicked: checks it and switches",
         false,
         "Check2",
         1,
         {"CLOSECOM", "OPENCOM COM3:38400,N,8,1"},
         0,
         1,
         {}},
    };
    for (const auto& row : rows) {
        board.clearCalls();
        messages.clear();
        startWindow({{"COM4", std::int16_t(row.com4AtStart ? 1 : 0)}});
        board.openResult["COM3"] = static_cast<std::int16_t>(row.com3Result);
        const std::size_t before = board.calls().size();
        click(row.clicked);
        EXPECT_EQ(callsSince(before), row.calls) << row.what;
        EXPECT_EQ(value("Check1"), row.check1) << row.what;
        EXPECT_EQ(value("Check2"), row.check2) << row.what;
        EXPECT_EQ(messages, row.messages) << row.what;
    }
}

TEST_F(ScopeWindowTest, GrayedBoxLeftUncheckedByAClickDoesNothing)
{
    startWindow({{"COM4", 0}});
    auto* box = find<ValueCheckBox>("Check2");
    box->showValue(2);
    const std::size_t before = board.calls().size();
    box->click(); // grayed -> checked, switches
    box->click(); // checked -> unchecked: nothing happens
    EXPECT_EQ(callsSince(before), (std::vector<std::string>{"CLOSECOM", "OPENCOM COM3:38400,N,8,1"}));
    EXPECT_EQ(box->value(), 0);
}

TEST_F(ScopeWindowTest, StartRunsOneCycleEvenWithNoPortOpen)
{
    for (bool portOpens : {true, false}) {
        board.clearCalls();
        startWindow({{"COM4", std::int16_t(portOpens)}, {"COM3", 0}});
        for (int i = 0; i < 513; ++i)
            board.bytes.push_back(static_cast<std::int16_t>(i % 256));
        const std::size_t before = board.calls().size();
        click("Command1");
        waitForCycle();
        EXPECT_EQ(callsSince(before), RecordingBoard::cycleCalls());

        const Stores& s = window->stores();
        for (int i = 0; i < 513; ++i)
            ASSERT_EQ(s.AcquiredSamples[i], DynamicValue(static_cast<std::int16_t>(i % 256))) << i;
        for (int i = 513; i < 1025; ++i)
            ASSERT_TRUE(s.AcquiredSamples[i].isEmpty()) << i;
        EXPECT_TRUE(s.ValueTexts[1].isEmpty());
        EXPECT_EQ(find<QLineEdit>("Text1")->text(), QLatin1String("Text1"));
        EXPECT_EQ(find<QLabel>("Label1")->text(), QLatin1String("Label1"));
    }
}

// Timer1 itself: the one test on the wall clock.
TEST_F(ScopeWindowTest, AutoTicksEvery500MsAndASecondPressChangesNothing)
{
    startWindow({}, Ticks::Timer1);
    auto* timer = window->findChild<QTimer*>(QStringLiteral("Timer1"));
    click("Command2");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(board.calls().size(), 1u) << "no cycle at the press itself";
    QTest::qWait(150);
    const int left = timer->remainingTime();
    click("Command2");
    EXPECT_LE(timer->remainingTime(), left) << "the second press did not restart the interval";
    EXPECT_EQ(timer->interval(), 500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return board.calls().size() > 1; }, 2000));
    EXPECT_EQ(board.calls()[1], "TIMEINIT");
}

TEST_F(ScopeWindowTest, TicksNeverRunInsideAnotherOperation)
{
    startWindow();
    // A failed "OPEN" (no data files) waits at its message box while ticks fall due.
    int boxes = 0, cyclesDuringBox = 0;
    window->setMessageSink([&](const QString&, const QString&) {
        ++boxes;
        ticker->step();
        ticker->step();
        cyclesDuringBox += window->cycleRunning();
    });
    click("Command2");
    click("Command3");
    ASSERT_EQ(boxes, 1);
    EXPECT_EQ(cyclesDuringBox, 0);
    EXPECT_EQ(board.calls().size(), 1u);
    ticker->step();
    EXPECT_TRUE(window->cycleRunning()) << "ticks go on afterwards";
    waitForCycle();
    EXPECT_EQ(board.count("TIMEINIT"), 1);
}

// The added menus ask outside any operation: a tick while their dialog waits
// starts a cycle, as "Auto" runs; what the entry then does waits for that
// cycle's end (the scope's own commands keep theirs: the test above).
TEST_F(ScopeWindowTest, AutoAcquiresWhileAnAddedMenusDialogWaits)
{
    const struct {
        const char* name;
        std::function<void()> open; // opens the dialog, through the window as a person does
        const char* file; // what choosing it writes
        bool heldUntilTheCycleEnds;
    } rows[] = {
        {"Save picture", [this] { pick(find("Picture1"), QStringLiteral("Save picture\u2026")); }, "shot.png", true},
        {"Export data", [this] { pick(find("Picture1"), QStringLiteral("Export data\u2026")); }, "samples.csv", true},
        {"Record", [this] { pick(find("Picture1"), QStringLiteral("Record\u2026")); }, "frames.csv", true},
        {"the analysis window's Save setup",
         [this] { window->showAnalysis()->findChild<QAbstractButton*>(QStringLiteral("SaveSetup"))->click(); },
         "setup.ini", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        startWindow();
        board.holdCycles(); // each cycle waits for the test to let it end
        click("Command2");
        endCycle();
        const QString path = dir.filePath(QLatin1String(row.file));
        bool cycleDuringDialog = false;
        window->setFileChooser([&](const QString&, const QString&, const QString&) {
            ticker->step();
            cycleDuringDialog = window->cycleRunning();
            return path;
        });
        row.open();
        EXPECT_TRUE(cycleDuringDialog) << "a tick while the dialog waited started no cycle";
        EXPECT_TRUE(window->cycleRunning());
        EXPECT_EQ(QFileInfo::exists(path), !row.heldUntilTheCycleEnds);
        endCycle();
        EXPECT_TRUE(QFileInfo::exists(path)) << "done once the cycle ended";
        EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
        window.reset();
        QFile::remove(path);
    }
}

TEST_F(ScopeWindowTest, ClosingClosesTheLinkOnceAndStopsTheTimer)
{
    startWindow({{"COM4", 0}, {"COM3", 0}});
    click("Command2");
    window->show();
    window->close();
    const std::size_t after = board.calls().size();
    EXPECT_EQ(board.calls().back(), "CLOSECOM");
    EXPECT_FALSE(ticker->isActive());
    emit ticker->ticked(); // one that was already due
    EXPECT_FALSE(window->cycleRunning());
    EXPECT_EQ(board.calls().size(), after) << "no tick after the window closed";
    window.reset();
    EXPECT_EQ(board.count("CLOSECOM"), 1);
}

TEST_F(ScopeWindowTest, OnlyTheUsersEditsOfCombo1RunTheListEdit)
{
    startWindow();
    auto* combo = find<QComboBox>("Combo1");
    combo->setEditText(QStringLiteral("typed by code"));
    click("Command4"); // "SAVE" fills the list from code
    ASSERT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
    EXPECT_EQ(combo->count(), 512);
    combo->setCurrentIndex(3);
    EXPECT_EQ(combo->count(), 512);
    EXPECT_EQ(window->stores().ValueTexts[1].text(), QLatin1String("0"));

    QTest::keyClicks(combo->lineEdit(), QStringLiteral("7")); // one keystroke: one list edit
    EXPECT_EQ(combo->count(), 1024);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->currentText(), QLatin1String("0"));
    EXPECT_EQ(window->stores().ValueTexts[1].text(), QLatin1String("0.000"));
    EXPECT_EQ(combo->itemText(512), QLatin1String("0.000"));
}

TEST_F(ScopeWindowTest, SaveWritesWhatText1ShowsNotWhatWasTyped)
{
    startWindow();
    for (int i = 0; i < 513; ++i)
        board.bytes.push_back(static_cast<std::int16_t>(100 + i % 7));
    click("Command1");
    waitForCycle();
    find<QLineEdit>("Text1")->setText(QStringLiteral("typed by the user"));
    click("Command4");
    QFile f(dir.filePath(QStringLiteral("index.dat")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("1-101\r\n2-102\r\n"));
    EXPECT_TRUE(bytes.endsWith("511-100\r\n512-101\r\n"));
    EXPECT_FALSE(bytes.contains("typed"));
    EXPECT_EQ(find<QLabel>("Label1")->text(), QLatin1String("512-101"));
    EXPECT_EQ(find<QLineEdit>("Text1")->text(), QLatin1String("512-101"));
}

// While a cycle waits on the board the window stays live; what a person
// starts meanwhile runs after it, in the order given.
TEST_F(ScopeWindowTest, CommandsGivenDuringACycleRunAfterItInOrder)
{
    startWindow();
    window->show();
    board.holdCycles();
    board.bytes.assign(513, 7);
    const std::size_t before = board.calls().size();
    click("Command1");
    ASSERT_TRUE(window->cycleRunning());

    QTest::mouseClick(find<QPushButton>("Command4"), Qt::LeftButton); // "SAVE"
    QTest::mouseClick(find<QPushButton>("Command3"), Qt::LeftButton); // "OPEN"
    QTest::keyClicks(find<QLineEdit>("Text1"), QStringLiteral("xy"));
    EXPECT_EQ(find<QLineEdit>("Text1")->text(), QLatin1String("Text1xy")) << "typing shows at once";
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("index.dat")))) << "\"SAVE\" waits for the cycle";

    endCycle();
    EXPECT_EQ(callsSince(before), RecordingBoard::cycleCalls());
    EXPECT_TRUE(messages.isEmpty()) << "\"OPEN\" ran after \"SAVE\" had written its files: "
                                    << messages.join(' ').toStdString();
    QFile index(dir.filePath(QStringLiteral("index.dat")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    EXPECT_TRUE(index.readAll().startsWith("1-7\r\n2-7\r\n")) << "\"SAVE\" saw this cycle's samples";
    EXPECT_EQ(find<QLabel>("Label1")->text(), QLatin1String("512-7"));
    EXPECT_TRUE(find<QLineEdit>("Text1")->text().startsWith(QLatin1String("1-7\r\n"))) << "\"OPEN\" ran last";
}

TEST_F(ScopeWindowTest, Combo1KeysDuringACycleAreReplayedAsEdits)
{
    startWindow();
    window->show();
    board.holdCycles();
    click("Command1");
    auto* combo = find<QComboBox>("Combo1");
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("ab"));
    EXPECT_EQ(combo->count(), 0) << "no list edit inside the cycle";
    endCycle();
    EXPECT_EQ(combo->count(), 1024) << "one list edit for each key, after the cycle";
}

TEST_F(ScopeWindowTest, ClosingDuringACycleClosesAfterItAndThePortOnce)
{
    startWindow();
    window->show();
    board.holdCycles();
    click("Command1");
    window->close();
    EXPECT_TRUE(window->isVisible()) << "the cycle ends first";
    EXPECT_EQ(board.count("CLOSECOM"), 0);
    endCycle();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(board.calls().back(), "CLOSECOM") << "after the cycle's bytes";
    window.reset();
    EXPECT_EQ(board.count("CLOSECOM"), 1);
}

TEST_F(ScopeWindowTest, PortFailuresCarryTheirDetailsBesideTheSameMessage)
{
    board.failures = {"COM4: /dev/ttyS3: not present", "COM3: /dev/ttyS2: permission denied: join dialout"};
    startWindow({{"COM4", 0}, {"COM3", 0}});
    EXPECT_EQ(messages, QStringList{"COM Interface Error"}) << "the text stays as it is";
    ASSERT_EQ(details.size(), 1);
    EXPECT_EQ(details[0],
              QLatin1String("COM4: /dev/ttyS3: not present\nCOM3: /dev/ttyS2: permission denied: join dialout"));
}

TEST_F(ScopeWindowTest, BoxToolTipsSayWhereThePortLeadsAndWhetherTheBoardAnswered)
{
    board.states[4] = {"/dev/ttyUSB0", "your choice", true, "COM4:38400,N,8,2", "", "", ""};
    board.states[3] = {"/dev/ttyS2", "default", false, "", "not present", "", ""};
    startWindow();
    const QString com4 = find("Check1")->toolTip(), com3 = find("Check2")->toolTip();
    EXPECT_TRUE(com4.startsWith(QLatin1String("COM4 is /dev/ttyUSB0 (your choice).\nOpen: COM4:38400,N,8,2.")))
        << com4.toStdString();
    EXPECT_TRUE(com3.contains(QLatin1String("Not open: not present."))) << com3.toStdString();

    click("Command1"); // a silent board: every READBYTE gives -1
    waitForCycle();
    EXPECT_TRUE(
        find("Check1")->toolTip().contains(QLatin1String("No answer in the last cycle: 513 of 513 samples missing.")))
        << find("Check1")->toolTip().toStdString();
    board.bytes.assign(513, 5);
    click("Command1");
    waitForCycle();
    EXPECT_TRUE(find("Check1")->toolTip().contains(QLatin1String("whole answer")));
}

// What people expect beyond the fixed window: each checked through the
// window, where a person would notice a fault.
class ScopeWindowExtras : public ScopeWindowTest {
protected:
    void showActive()
    {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// What the program installs for LANG=ru_RU.UTF-8: the texts it added (menus,
// tooltips, the link's reasons) are Russian; the window's captions, its title
// and the port messages are the same as in English.
TEST_F(ScopeWindowExtras, RussianTranslatesTheAddedTextsAndNoCaption)
{
    ASSERT_TRUE(app::InstallTranslation(QLocale(QStringLiteral("ru_RU"))));
    struct English {
        ~English() { app::InstallTranslation(QLocale::c()); } // for the tests after this one
    } restore;
    startWindow({{"COM3", 0}});
    click("Check2");
    EXPECT_EQ(messages, QStringList{"COM3 not available"});
    EXPECT_EQ(window->windowTitle(), "Korvane Scope");
    for (const app::Control& c : app::kControls) {
        if (!c.caption || c.kind == app::ControlKind::ComboBox)
            continue;
        QWidget* w = find(c.name);
        const QString shown = qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
            : qobject_cast<QLabel*>(w)                          ? qobject_cast<QLabel*>(w)->text()
            : qobject_cast<QLineEdit*>(w)                       ? qobject_cast<QLineEdit*>(w)->text()
                                                                : QString();
        EXPECT_EQ(shown, QString::fromLatin1(c.caption)) << c.name;
    }
    EXPECT_EQ(pick(find("Picture1"), QString()),
              (QStringList{"Сохранить изображение…", "Копировать изображение", "Анализ…", "Экспорт данных…", "Запись…",
                           "Публиковать в MQTT…", "Удалённое управление…", "Открыть папку данных"}));
    EXPECT_TRUE(find("Command1")->toolTip().startsWith("Start (F5)\nОдно измерение"))
        << find("Command1")->toolTip().toStdString();
    EXPECT_EQ(boardlink::NotADevice("ttyUSB0"), "устройство задаётся полным путём от /, например /dev/ttyUSB0");
    EXPECT_EQ(window->showAnalysis()->windowTitle(), "Korvane Scope – Анализ");

    app::InstallTranslation(QLocale::c());
    EXPECT_EQ(boardlink::NotADevice("ttyUSB0"), "a device is a whole path from /, such as /dev/ttyUSB0");
}

TEST_F(ScopeWindowExtras, ExportWritesTheNumbersOnThePlot)
{
    startWindow();
    QString asked;
    window->setFileChooser([&](const QString&, const QString& suggested, const QString&) {
        asked = suggested;
        return dir.filePath(QFileInfo(suggested).fileName());
    });
    for (int i = 0; i < 513; ++i)
        board.bytes.push_back(static_cast<std::int16_t>(100 + i % 50));
    click("Command1");
    waitForCycle();
    const QStringList entries = pick(find("Picture1"), QStringLiteral("Export data\u2026"));
    EXPECT_EQ(entries,
              (QStringList{"Save picture\u2026", "Copy picture", "Analysis\u2026", "Export data\u2026", "Record\u2026",
                           "Publish to MQTT\u2026", "Remote control\u2026", "Open data folder"}));
    const QList<QByteArray> rows = read(dir.filePath(QStringLiteral("samples.csv"))).split('\n');
    ASSERT_EQ(rows.size(), 1 + 513 + 1) << "a header, 513 rows, the last line's end";
    EXPECT_EQ(rows[0], "sample,value");
    EXPECT_EQ(rows[1], "0,100");
    EXPECT_EQ(rows[513], "512,112");

    click("Command4"); // "SAVE", then "BPF": the plot now ends with a spectrum
    click("Command8");
    ASSERT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
    pick(find("Picture1"), QStringLiteral("Export data\u2026"));
    EXPECT_TRUE(asked.endsWith(QLatin1String("spectrum.csv")));
    const QList<QByteArray> bins = read(dir.filePath(QStringLiteral("spectrum.csv"))).split('\n');
    ASSERT_EQ(bins.size(), 1 + 256 + 1);
    EXPECT_EQ(bins[0], "bin,magnitude");
    const QByteArray spektr = read(dir.filePath(QStringLiteral("SPEKTR-M.dat")));
    EXPECT_TRUE(spektr.startsWith("1-" + bins[1].mid(2) + "\r\n")) << "the magnitude of SPEKTR-M.dat, bin 1";
}

TEST_F(ScopeWindowExtras, SavedPicturesAreThePlotAsShown)
{
    startWindow();
    window->show();
    board.bytes.assign(513, 60);
    click("Command1");
    waitForCycle();
    QString path;
    window->setFileChooser([&](const QString&, const QString&, const QString&) { return path; });
    auto* plot = find<plot::PlotWidget>("Picture1");
    ASSERT_NE(plot, nullptr);

    path = dir.filePath(QStringLiteral("plot.png"));
    pick(plot, QStringLiteral("Save picture\u2026"));
    const QImage png(path);
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), plot->image().convertToFormat(QImage::Format_RGB32));

    path = dir.filePath(QStringLiteral("plot.svg"));
    pick(plot, QStringLiteral("Save picture\u2026"));
    const QByteArray svg = read(path);
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_GE(svg.count("<polyline") + svg.count("<line") + svg.count("<path"), 1) << "lines as lines";
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ScopeWindowExtras, KeysRunTheirButtons)
{
    startWindow();
    showActive();
    QTest::keyClick(window.get(), Qt::Key_F5);
    EXPECT_TRUE(window->cycleRunning()) << "F5 is \"Start\"";
    waitForCycle();
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("index.dat")))) << "Ctrl+S is \"SAVE\"";

    find("Command6")->setFocus(); // "CLR", pressed with Return
    find<QLineEdit>("Text1")->setText(QStringLiteral("before"));
    QTest::keyClick(find("Command6"), Qt::Key_Return);
    EXPECT_TRUE(find<QLineEdit>("Text1")->text().startsWith(QLatin1String("1-"))) << "Return presses the button";
    find<QLineEdit>("Text1")->setText(QStringLiteral("before"));
    QTest::keyClick(find("Command6"), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(find<QLineEdit>("Text1")->text().startsWith(QLatin1String("1-"))) << "so does the keypad's Enter";

    EXPECT_TRUE(find("Command4")->toolTip().contains(QLatin1String("(Ctrl+S)")));
    EXPECT_TRUE(find("Command4")->toolTip().contains(QLatin1String("index.dat")));
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible()) << "Ctrl+Q closes the window";
    EXPECT_EQ(board.count("CLOSECOM"), 1);
}

// Tab and Shift+Tab walk the table's tab order, Picture1 first.
TEST_F(ScopeWindowExtras, TabFollowsTheTableBothWays)
{
    startWindow();
    showActive();
    auto focused = [] {
        QWidget* w = QApplication::focusWidget();
        while (w && w->objectName().isEmpty()) // Combo1's line edit is Combo1
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    };
    QStringList order;
    for (const app::Control& c : app::kControls)
        if (c.kind != app::ControlKind::Label)
            order << QLatin1String(c.name);
    EXPECT_EQ(focused(), order.first()) << "Return at start-up runs no cycle";
    QStringList forward{focused()}, backward;
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << focused();
    }
    EXPECT_EQ(forward, order);
    for (int i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward.prepend(focused());
    }
    backward << forward.last();
    EXPECT_EQ(backward, order);

    find("Picture1")->setFocus();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(find("Picture1"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull()) << "Ctrl+C copies the picture";
}

TEST_F(ScopeWindowExtras, EscapeStopsTheCyclesTheBoardSees)
{
    startWindow();
    showActive();
    auto* autoButton = find<QPushButton>("Command2");
    click("Command2");
    EXPECT_TRUE(autoButton->isChecked()) << "the button shows that Auto runs";
    click("Command2");
    EXPECT_TRUE(autoButton->isChecked()) << "a second click changes nothing";
    EXPECT_EQ(ticker->starts, 1) << "nor restarts the interval";
    board.holdCycles();
    ticker->step();
    ASSERT_TRUE(window->cycleRunning());
    QTest::keyClick(window.get(), Qt::Key_Escape); // during the cycle: after it
    ticker->step(); // falls due during the cycle too
    endCycle();
    ticker->step();
    EXPECT_FALSE(window->cycleRunning()) << "no cycle after Escape";
    EXPECT_EQ(board.count("TIMEINIT"), 1);
    EXPECT_FALSE(autoButton->isChecked());

    click("Command2"); // again, then "Stop Auto" from the button's menu
    ticker->step();
    ASSERT_TRUE(window->cycleRunning());
    EXPECT_TRUE(pick(autoButton, QStringLiteral("Stop Auto")).contains(QStringLiteral("Stop Auto")));
    endCycle();
    ticker->step();
    EXPECT_FALSE(window->cycleRunning()) << "no cycle after \"Stop Auto\"";
    EXPECT_EQ(board.count("TIMEINIT"), 2);
    EXPECT_FALSE(autoButton->isChecked());
}

TEST_F(ScopeWindowExtras, ReadoutShowsTheValueUnderThePointer)
{
    startWindow();
    showActive();
    for (int i = 0; i < 513; ++i)
        board.bytes.push_back(static_cast<std::int16_t>(i % 200));
    click("Command1");
    waitForCycle();
    auto* plot = find<plot::PlotWidget>("Picture1");
    // Sample 100 at x = 100 units: column 102 of the inner area, 2 px border in.
    QTest::mouseMove(plot, QPoint(2 + 102, 2 + 160));
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
    EXPECT_TRUE(QToolTip::text().contains(QLatin1String("sample 100: 100"))) << QToolTip::text().toStdString();
    EXPECT_TRUE(QToolTip::text().contains(QLatin1String("level at the pointer: 100")));
}

TEST_F(ScopeWindowExtras, GrayedBoxIsADimmedCheckMark)
{
    startWindow({{"COM4", 0}, {"COM3", 1}}); // COM3 opens: Check2 grayed
    ASSERT_EQ(value("Check2"), 2);
    window->show();
    auto darkest = [](const QImage& img) {
        int least = 255;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < std::min(img.width(), 20); ++x) // the indicator, left of the caption
                least = std::min(least, qGray(img.pixel(x, y)));
        return least;
    };
    auto* box = find<ValueCheckBox>("Check2");
    const QImage grayed = box->grab().toImage();
    box->showValue(1);
    const QImage checked = box->grab().toImage();
    box->showValue(0);
    const QImage unchecked = box->grab().toImage();
    auto inked = [](const QImage& img) { // pixels of a mark or fill inside the indicator
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < std::min(img.width(), 20); ++x)
                n += qGray(img.pixel(x, y)) < 200;
        return n;
    };
    EXPECT_NE(grayed, unchecked) << "a mark is drawn";
    EXPECT_GT(darkest(grayed), darkest(checked) + 40) << "in a dimmed colour";
    EXPECT_LE(inked(grayed), inked(checked)) << "a check mark, not a filled square";
    box->showValue(2);
    click("Check2");
    EXPECT_EQ(value("Check2"), 1) << "still clickable";
}

// Each button through the real window, and what only its command leaves: the
// first line of Label1, Text1, indexCH2.dat and X.dat, whether a cycle ran or
// Timer1 started, and whether the plot is the bare grid. Two rows of the
// window's click table swapped fail here.
TEST_F(ScopeWindowExtras, EachButtonRunsItsOwnCommand)
{
    const struct {
        const char* button;
        const char* left; // cycle|timer|label|text|indexCH2.dat|X.dat|plot
    } rows[] = {
        {"Command1", "cycle|-|sentinel|512-150|1-9|-|drawn"},
        {"Command2", "-|timer|sentinel|512-150|1-9|-|drawn"},
        {"Command3", "-|-|512-150|1-9|1-9|-|drawn"}, // OPEN: walks, then shows indexCh2.dat
        {"Command4", "-|-|512-150|512-150|1-150|-|drawn"}, // SAVE: writes the files again
        {"Command5", "-|-|512-150|512-150|1-9|-|drawn"}, // MUTE: walks all 512
        {"Command6", "-|-|sentinel|1-9|1-9|-|grid"}, // CLR: the bare grid, indexCh2.dat shown
        {"Command7", "-|-|256-150|256-150|1-9|-|drawn"}, // IN-DATA: walks 256
        {"Command8", "-|-|*|*|1-9|1-17|drawn"}, // BPF: X.dat holds the values less 133
        {"Command9", "-|-|*|*|1-9|1-150|drawn"}, // BPF-1: X.dat holds the values
    };
    auto firstLine = [](const QString& text) { return text.left(text.indexOf(QLatin1Char('\r'))); };
    auto fileLine = [&](const char* name) {
        const QByteArray bytes = read(dir.filePath(QLatin1String(name)));
        return bytes == "<missing>" ? QStringLiteral("-") : firstLine(QString::fromLatin1(bytes));
    };
    plot::PlotWidget bare;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        for (const char* name : {"index.dat", "indexCH2.dat", "X.dat"})
            QFile::remove(dir.filePath(QLatin1String(name)));
        startWindow();
        bare.resize(find("Picture1")->size());
        plot::DrawGrid(bare);
        board.bytes.assign(513, 150);
        click("Command1");
        waitForCycle();
        click("Command4");
        QFile ch2(dir.filePath(QStringLiteral("indexCH2.dat")));
        ASSERT_TRUE(ch2.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ch2.write("1-9\r\n");
        ch2.close();
        find<QLabel>("Label1")->setText(QStringLiteral("sentinel"));
        board.bytes.assign(513, 100);
        const std::size_t before = board.calls().size();

        click(row.button);
        waitForCycle();
        const bool cycle = callsSince(before) == RecordingBoard::cycleCalls();
        const bool timer = ticker->isActive();
        const auto* picture = find<plot::PlotWidget>("Picture1");
        const bool grid = const_cast<plot::PlotWidget*>(picture)->image() == bare.image();
        QString label = find<QLabel>("Label1")->text(), text = firstLine(find<QLineEdit>("Text1")->text());
        if (QLatin1String(row.left).contains(QLatin1String("|*|*|")))
            label = text = QStringLiteral("*");
        const QString left =
            QStringList{cycle ? "cycle" : "-", timer ? "timer" : "-",  label, text, fileLine("indexCH2.dat"),
                        fileLine("X.dat"),     grid ? "grid" : "drawn"}
                .join(QLatin1Char('|'));
        EXPECT_EQ(left, QLatin1String(row.left));
        EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
        ticker->stop();
    }
}

// Input given during a cycle waits and runs after it, in order: shortcuts as
// much as clicks.
TEST_F(ScopeWindowExtras, AutoThenEscapeDuringACycleLeavesAutoStopped)
{
    startWindow();
    showActive();
    board.holdCycles();
    click("Command1");
    ASSERT_TRUE(window->cycleRunning());
    QTest::mouseClick(find("Command2"), Qt::LeftButton); // "Auto"
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(find<QPushButton>("Command2")->isChecked()) << "the click waits for the cycle";
    endCycle();
    EXPECT_EQ(ticker->starts, 1) << "the click ran after the cycle";
    EXPECT_FALSE(find<QPushButton>("Command2")->isChecked()) << "Auto, then Escape: stopped";
    EXPECT_FALSE(ticker->isActive());
}

TEST_F(ScopeWindowExtras, BoxClickedTwiceDuringACycleSwitchesAfterIt)
{
    startWindow();
    showActive();
    board.holdCycles();
    const std::size_t before = board.calls().size();
    click("Command1");
    ASSERT_TRUE(window->cycleRunning());
    QTest::mouseClick(find("Check2"), Qt::LeftButton); // checked: switch to COM3
    QTest::mouseClick(find("Check2"), Qt::LeftButton); // unchecked: nothing
    EXPECT_EQ(value("Check2"), 0) << "the clicks wait";
    endCycle();
    std::vector<std::string> expected = RecordingBoard::cycleCalls();
    expected.insert(expected.end(), {"CLOSECOM", "OPENCOM COM3:38400,N,8,1"});
    EXPECT_EQ(callsSince(before), expected);
    EXPECT_EQ(value("Check2"), 0) << "the second click unchecked it again";
    EXPECT_EQ(value("Check1"), 0);
}

// A right-click held during a cycle opens the plot's menu after it; a key to
// that menu during the next cycle (Auto keeps them coming) reaches it after
// that cycle, instead of waiting for the menu to close: it would never close.
TEST_F(ScopeWindowExtras, AMenuOpenedAfterACycleTakesWhatIsHeldDuringTheNext)
{
    startWindow();
    showActive();
    board.holdCycles();
    click("Command1");
    ASSERT_TRUE(window->cycleRunning());
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    QApplication::sendEvent(find("Picture1"), &right);
    board.releaseCycle();
    bool escaped = false, stuck = false;
    QTimer watch;
    watch.callOnTimeout([&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || escaped)
            return;
        escaped = true;
        click("Command1");
        ASSERT_TRUE(window->cycleRunning());
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_TRUE(menu->isVisible()) << "the key waits for the cycle";
        board.releaseCycle();
        QTimer::singleShot(3000, menu, [&stuck, menu] {
            stuck = true;
            menu->close();
        });
    });
    watch.start(10);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return escaped && !QApplication::activePopupWidget() && !window->cycleRunning(); }, 5000));
    EXPECT_FALSE(stuck) << "the Escape held during the second cycle reached the menu after it";
}

// A cycle that missed samples, or whose answer was out of step, says so over
// the plot; stores and trace keep the bytes as they came, and the frame counts
// them. A whole frame, or a redraw, takes the note away.
TEST_F(ScopeWindowExtras, MissingSamplesAreNotedOverThePlot)
{
    QStringList log;
    startWindow();
    window->setLog([&](const QString& line) { log << line; });
    board.states[4] = {"/dev/ttyUSB0", "default", true, "COM4:38400,N,8,2", "", "", ""};
    auto* picture = find<plot::PlotWidget>("Picture1");
    std::vector<values::Frame> frames;
    QObject::connect(window.get(), &ScopeWindow::frameAcquired, [&](const values::Frame& f) { frames.push_back(f); });

    const struct {
        const char* name;
        int bytes; // the board's answer: this many of 513
        bool inStep; // as the link saw it
        const char* note;
        int suspect;
    } rows[] = {
        {"no answer", 0, true, "No answer from COM4 (/dev/ttyUSB0): 513 of 513 samples missing", 0},
        {"cut short", 476, true, "COM4: 37 of 513 samples missing", 0},
        {"whole", 513, true, "", 0},
        {"out of step", 513, false, "COM4: answer out of step, frame not whole", 513},
        {"out of step and cut short", 476, false, "COM4: answer out of step, frame not whole", 476},
        {"whole again", 513, true, "", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        board.bytes.assign(static_cast<std::size_t>(row.bytes), 90);
        board.inStep = row.inStep;
        click("Command1");
        waitForCycle();
        EXPECT_EQ(picture->note(), QLatin1String(row.note));
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.back().missing, 513 - row.bytes);
        EXPECT_EQ(frames.back().suspect, row.suspect);
        EXPECT_EQ(frames.back().samples[512], row.bytes == 513 ? 90 : -1) << "the frame as the board sent it";
        EXPECT_EQ(window->stores().AcquiredSamples[512].toInt16(), frames.back().samples[512]);
    }
    EXPECT_EQ(frames.back().number, 6);
    ASSERT_EQ(log.size(), 4) << "one line a change, not one a cycle: " << log.join('|').toStdString();
    EXPECT_TRUE(log[0].startsWith(QLatin1String("COM4: no answer since ")));
    EXPECT_EQ(log[1], QLatin1String("COM4: answering again"));
    EXPECT_TRUE(log[2].startsWith(QLatin1String("COM4: no answer since "))) << "cut short";
    EXPECT_EQ(log[3], QLatin1String("COM4: answering again"));

    board.bytes.clear();
    click("Command1");
    waitForCycle();
    const QImage plain = picture->image().convertToFormat(QImage::Format_RGB32);
    const QImage shown = picture->picture().convertToFormat(QImage::Format_RGB32);
    EXPECT_NE(plain, shown) << "copied and saved pictures show the note";
    click("Command6"); // CLR redraws the plot
    EXPECT_EQ(picture->note(), QString());
}

// The picture menu's dialogs and boxes ask outside any operation: a tick while
// one waits starts a cycle, as "Auto" runs (the scope's own commands keep
// theirs: TicksNeverRunInsideAnotherOperation).
TEST_F(ScopeWindowExtras, MenuDialogsAndBoxesLetAutoAcquire)
{
    startWindow();
    bool opened = true;
    window->setFolderOpener([&](const QString&) { return opened; });
    int dialogs = 0, cyclesMeanwhile = 0;
    auto ticksFallDue = [&] {
        ++dialogs;
        ticker->step();
        ticker->step();
        cyclesMeanwhile += window->cycleRunning();
    };
    window->setFileChooser([&](const QString&, const QString&, const QString&) {
        ticksFallDue();
        return QString();
    });
    click("Command2");
    for (const QString& entry :
         {QStringLiteral("Export data\u2026"), QStringLiteral("Save picture\u2026"), QStringLiteral("Record\u2026")}) {
        pick(find("Picture1"), entry);
        waitForCycle();
    }
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(cyclesMeanwhile, 3);

    opened = false;
    window->setMessageSink([&](const QString& m, const QString&) {
        messages << m;
        ticksFallDue();
    });
    pick(find("Picture1"), QStringLiteral("Open data folder"));
    waitForCycle();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(dir.path())) << "says where the folder is";
    EXPECT_EQ(cyclesMeanwhile, 4);
    EXPECT_GE(board.count("TIMEINIT"), 4);
}

// Single arms the trigger, starts "Auto", keeps the first frame that crosses
// the level and stops "Auto" as Escape would; the scope's plot drew every frame.
TEST_F(ScopeWindowExtras, SingleInTheAnalysisWindowStopsAuto)
{
    startWindow();
    auto* analysis = window->showAnalysis();
    analysis->setTriggerSettings({analysis::TriggerMode::Single, analysis::Edge::Rising, 128, 3, 100});
    // Two flat frames, then a ramp that crosses 128.
    board.bytes.assign(2 * 513, 90);
    for (int i = 0; i < 513; ++i)
        board.bytes.push_back(static_cast<std::int16_t>(i % 256));
    EXPECT_EQ(analysis->statusText(), QLatin1String("Stopped: press Arm")) << "\"Auto\" not running, not armed";
    analysis->findChild<QPushButton*>(QStringLiteral("ArmSingle"))->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return find<QPushButton>("Command2")->isChecked(); }, 1000))
        << "Single starts Auto";
    EXPECT_EQ(analysis->statusText(), QLatin1String("Armed"));
    // Tick after tick, each frame reaching the analysis before the next tick.
    for (std::size_t frames = 1; ticker->isActive() && frames <= 5; ++frames) {
        ticker->step();
        waitForCycle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return analysis->history().size() == frames; }, 2000)) << frames;
    }
    EXPECT_FALSE(find<QPushButton>("Command2")->isChecked()) << "and stops it at the first crossing";
    EXPECT_EQ(board.count("TIMEINIT"), 3);
    EXPECT_EQ(analysis->statusText(), QLatin1String("Stopped"));
    EXPECT_TRUE(analysis->shownTriggered());
    EXPECT_EQ(analysis->shownFrame()[100], 128) << "the ramp's crossing at the trigger position";
    ticker->step();
    EXPECT_FALSE(window->cycleRunning()) << "no cycle after it";
    EXPECT_EQ(board.count("TIMEINIT"), 3);
    analysis->setTriggerSettings({analysis::TriggerMode::Normal, analysis::Edge::Rising, 128, 3, 100});
    EXPECT_EQ(analysis->statusText(), QLatin1String("Not acquiring")) << "Normal is not armed while nothing acquires";
}

// A frame that fails the analysis window's limits sets off what "On failure…"
// chose: here "Auto" stopped with that frame shown.
TEST_F(ScopeWindowExtras, AFailingFrameStopsAutoWhenChosen)
{
    startWindow();
    auto* analysis = window->showAnalysis();
    analysis->setTriggerSettings({analysis::TriggerMode::Off});
    analysis::FailureChoices stop;
    stop.stopAuto = true;
    window->failureActions().setChoices(stop);
    analysis::Setup limited = analysis->setup();
    limited.limits[analysis::IndexOf(analysis::Quantity::PeakToPeak)] = {50.0, std::nullopt};
    analysis->applySetup(limited);
    // Two ramps that pass, a flat frame that fails, a ramp after it.
    board.bytes.clear();
    for (const bool flat : {false, false, true, false})
        for (int i = 0; i < 513; ++i)
            board.bytes.push_back(static_cast<std::int16_t>(flat ? 90 : i % 256));
    find<QPushButton>("Command2")->click();
    for (std::size_t frames = 1; ticker->isActive() && frames <= 4; ++frames) {
        ticker->step();
        waitForCycle();
        ASSERT_TRUE(QTest::qWaitFor([&] { return analysis->history().size() == frames; }, 2000)) << frames;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return !find<QPushButton>("Command2")->isChecked(); }, 1000))
        << "stopped by the failing frame";
    EXPECT_EQ(analysis->history().size(), 3u) << "no frame after it";
    EXPECT_EQ(analysis->shownFrame(), std::vector<std::int16_t>(513, 90)) << "the failing frame shown";
}

// The setup of --setup is in force in the analysis window over what it kept
// from the last run, whether the window is made after it or was there before.
TEST_F(ScopeWindowExtras, TheCommandLinesSetupGoesToTheAnalysisWindow)
{
    startWindow();
    const analysis::Setup first{{analysis::TriggerMode::Normal, analysis::Edge::Falling, 70, 3, 40},
                                {0.5, 1, "mV"},
                                {analysis::WindowFunction::Hamming, false, true},
                                48000,
                                8,
                                {}};
    window->setAnalysisSetup(first);
    auto* analysis = window->showAnalysis();
    EXPECT_EQ(analysis->setup(), first) << "made after it";
    const analysis::Setup second{{analysis::TriggerMode::Auto}, {}, {}, 0, 0, {}};
    window->setAnalysisSetup(second);
    EXPECT_EQ(analysis->setup(), second) << "there before it";
}

// A recording started while a calibration is in force has the setup beside
// it, read back the same, so that its counts can be read in the unit later;
// without one, nothing beside it. The recording itself stays in counts.
TEST_F(ScopeWindowExtras, ARecordingWithACalibrationHasItsSetupBesideIt)
{
    startWindow();
    const analysis::Setup volts{{analysis::TriggerMode::Auto}, {0.02, -2.5, "V"}, {}, 1000, 0, {}};
    const struct {
        const char* name;
        std::optional<analysis::Setup> setup;
        bool analysisOpen;
        bool beside;
    } rows[] = {
        {"no calibration", std::nullopt, false, false},
        {"a calibration from --setup", volts, false, true},
        {"a calibration in the open analysis window", volts, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.setup)
            window->setAnalysisSetup(*row.setup);
        if (row.analysisOpen)
            window->showAnalysis();
        const QString path = dir.filePath(QStringLiteral("rec %1.csv").arg(row.name));
        ASSERT_TRUE(window->startRecording(path));
        window->stopRecording();
        EXPECT_TRUE(read(path).startsWith("time,frame,missing,s0,")) << "the recording as ever";
        EXPECT_EQ(QFile::exists(path + QStringLiteral(".setup.ini")), row.beside);
        if (row.beside) {
            const auto parsed = analysis::ParseSetup(read(path + QStringLiteral(".setup.ini")).toStdString(), "x");
            ASSERT_TRUE(std::holds_alternative<analysis::Setup>(parsed));
            EXPECT_EQ(std::get<analysis::Setup>(parsed), volts);
        }
    }
}

// A recording ends by the menu, or by itself when its file goes: then at the
// next frame, with the same words in the log and in a box, and the menu offers
// "Record…" again. The paths hold "%1" and "%2", which every text shows as
// they are.
TEST_F(ScopeWindowExtras, ARecordingWhoseFolderIsDeletedStopsAndSaysSo)
{
    startWindow();
    QStringList log;
    window->setLog([&](const QString& line) { log << line; });
    const QString folder = dir.filePath(QStringLiteral("frames %1 %2"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const auto recordEntry = [&] { return pick(find("Picture1"), QString()).value(4); };
    const auto cycle = [&] {
        board.bytes.assign(513, 60);
        click("Command1");
        waitForCycle();
    };

    const QString kept = folder + QStringLiteral("/kept %2.csv");
    ASSERT_TRUE(window->startRecording(kept));
    cycle();
    cycle();
    EXPECT_EQ(recordEntry(), QStringLiteral("Stop recording (2 frames in kept %2.csv)"));
    window->stopRecording();
    EXPECT_EQ(log,
              (QStringList{QStringLiteral("recording every frame to ") + kept,
                           QStringLiteral("recording to ") + kept + QStringLiteral(" stopped after 2 frames")}));

    log.clear();
    const QString path = folder + QStringLiteral("/run %2.csv");
    ASSERT_TRUE(window->startRecording(path));
    cycle();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_TRUE(window->recording()) << "noticed at the next frame";
    cycle();
    const QString said = QStringLiteral("The recording to ") + path + QStringLiteral(" stopped: its folder ") + folder +
        QStringLiteral(" was deleted. The 1 frames written before were lost with it.");
    EXPECT_EQ(messages, QStringList{said});
    EXPECT_EQ(log, (QStringList{QStringLiteral("recording every frame to ") + path, said}));
    EXPECT_FALSE(window->recording());
    EXPECT_EQ(recordEntry(), QStringLiteral("Record\u2026"));
    EXPECT_EQ(find<plot::PlotWidget>("Picture1")->badge(), QString()) << "no REC once it stopped";
    cycle();
    EXPECT_FALSE(QFileInfo::exists(folder)) << "nothing made again where it was";
    EXPECT_EQ(messages.size(), 1);
}

// While a recording runs, the plot says so where a person looks, and counts
// the rows; the badge is the screen's only: pictures and data never hold it.
TEST_F(ScopeWindowExtras, ARecordingShowsRecOverThePlotAndNowhereElse)
{
    startWindow();
    window->show();
    auto* plot = find<plot::PlotWidget>("Picture1");
    ASSERT_NE(plot, nullptr);
    const auto cycle = [&] {
        board.bytes.assign(513, 60);
        click("Command1");
        waitForCycle();
    };
    const auto redPixels = [](const QImage& image) {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        int red = 0;
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                red += rgb.pixel(x, y) == qRgb(0xC0, 0x00, 0x00) ? 1 : 0;
        return red;
    };
    cycle();
    const QImage before = plot->picture();
    EXPECT_EQ(plot->badge(), QString());

    ASSERT_TRUE(window->startRecording(dir.filePath(QStringLiteral("rec.csv"))));
    EXPECT_EQ(plot->badge(), QStringLiteral("REC 0"));
    cycle();
    cycle();
    EXPECT_EQ(plot->badge(), QStringLiteral("REC 2"));
    const QImage shown = plot->grab().toImage();
    const QRect corner(shown.width() / 2, 0, shown.width() / 2, shown.height() / 4);
    EXPECT_GT(redPixels(shown.copy(corner)), 50) << "drawn over the top-right corner";
    EXPECT_EQ(redPixels(shown.copy(QRect(0, shown.height() / 4, shown.width(), shown.height()))), 0);
    EXPECT_EQ(plot->picture().convertToFormat(QImage::Format_RGB32), before.convertToFormat(QImage::Format_RGB32))
        << "the same frame again, and no badge in the picture";

    window->stopRecording();
    EXPECT_EQ(plot->badge(), QString());
}

} // namespace
