// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Autoset in the analysis window: its key and buttons, the zoom on the trace,
// what the status line says, and the undo.

#include "analysis/qt/chart_view.h"
#include "analysis/qt/window.h"
#include "tests/analysis/frames.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace analysis;

class AutosetWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
        window.setTriggerSettings({TriggerMode::Off, Edge::Falling, 30, 3, 400});
        window.setSpectrumSettings({WindowFunction::Rectangular, true, true});
        window.setSampleRate(0);
        window.setCalibration({});
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "the keys are the window's";
    }
    void TearDown() override { window.setTriggerSettings({TriggerMode::Off}); }
    void feed(const std::vector<std::int16_t>& frame)
    {
        window.takeFrame(FrameOf(std::chrono::system_clock::now(), ++number, frame));
    }
    template <typename T> T* child(const char* name) const { return window.findChild<T*>(QLatin1String(name)); }
    QString status() const { return child<QLabel>("TriggerStatus")->text(); }
    std::pair<double, double> across() const { return {trace()->xAxis()->min(), trace()->xAxis()->max()}; }
    std::pair<double, double> up() const { return {trace()->yAxis()->min(), trace()->yAxis()->max()}; }
    TraceView* trace() const { return window.traceView(); }

    AnalysisWindow window;
    long number = 0;
};

// F9 sets the trigger, the spectrum's window and the zoom, and says so; the
// next frame is drawn with its crossing a tenth in; Ctrl+Z puts it all back.
TEST_F(AutosetWindowTest, TheKeySetsTheTriggerAndTheZoomAndCtrlZPutsThemBack)
{
    for (int i = 0; i < 4; ++i)
        feed(sineFrame(128, 60, 64, i));
    trace()->xAxis()->setRange(100, 200);
    trace()->yAxis()->setRange(50, 100);
    const analysis::Setup before = window.setup();

    // A button's key clicks it as a mouse would, a moment later.
    QTest::keyClick(&window, Qt::Key_F9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.setup().trigger.mode == TriggerMode::Auto; }));
    EXPECT_EQ(child<QComboBox>("TriggerMode")->currentText(), QLatin1String("Auto"));
    EXPECT_EQ(child<QComboBox>("TriggerEdge")->currentText(), QLatin1String("Rising"));
    EXPECT_EQ(child<QSpinBox>("TriggerLevel")->value(), 128);
    EXPECT_EQ(child<QSpinBox>("TriggerPosition")->value(), 51);
    EXPECT_EQ(child<QComboBox>("WindowFunction")->currentText(), QLatin1String("Hann"));
    // Three periods of 64 samples, from three tenths of one before the crossing; every count up.
    EXPECT_NEAR(across().first, 51 - 0.3 * 64, 0.5);
    EXPECT_NEAR(across().second - across().first, 3 * 64, 1.5);
    EXPECT_EQ(up(), (std::pair<double, double>{0, 255}));
    const QString said = QStringLiteral("Autoset: Auto, rising, level 128 counts at 10 %, three periods of ");
    EXPECT_TRUE(status().contains(said)) << status().toStdString();
    EXPECT_EQ(child<QLabel>("TriggerStatus")->toolTip(), status()) << "all of it, where the line is cut";
    feed(sineFrame(128, 60, 64, 1.0));
    EXPECT_TRUE(window.shownTriggered());
    EXPECT_GE(window.shownFrame()[51], 128);
    EXPECT_LT(window.shownFrame()[50], 128);
    EXPECT_TRUE(status().contains(said)) << "said while it stands: " << status().toStdString();

    QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window.setup(), before);
    EXPECT_EQ(child<QComboBox>("TriggerMode")->currentText(), QLatin1String("Off"));
    EXPECT_EQ(child<QComboBox>("WindowFunction")->currentText(), QLatin1String("Rectangular"));
    EXPECT_EQ(across(), (std::pair<double, double>{100, 200})) << "the zoom before";
    EXPECT_EQ(up(), (std::pair<double, double>{50, 100}));
    EXPECT_TRUE(status().contains(QLatin1String("Autoset undone"))) << status().toStdString();
    EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("UndoAutoset"))->isEnabled());
}

// "Level to 50 %" moves the level alone; the right-click menu of "Autoset"
// holds the undo, enabled while there is one.
TEST_F(AutosetWindowTest, LevelToMiddleAloneAndTheUndoInTheMenu)
{
    auto* undo = window.findChild<QAction*>(QStringLiteral("UndoAutoset"));
    ASSERT_NE(undo, nullptr);
    EXPECT_TRUE(child<QPushButton>("Autoset")->actions().contains(undo));
    EXPECT_FALSE(undo->isEnabled());
    child<QPushButton>("LevelToMiddle")->click();
    EXPECT_TRUE(status().endsWith(QLatin1String("Level to 50 %: no frame to look at"))) << status().toStdString();
    EXPECT_FALSE(undo->isEnabled());

    feed(squareFrame(30, 230, 40, 10));
    trace()->xAxis()->setRange(100, 200);
    child<QPushButton>("LevelToMiddle")->click();
    EXPECT_EQ(window.setup().trigger, (TriggerSettings{TriggerMode::Off, Edge::Falling, 130, 3, 400}));
    EXPECT_EQ(child<QSpinBox>("TriggerLevel")->value(), 130);
    EXPECT_EQ(across(), (std::pair<double, double>{100, 200})) << "the zoom stays";
    EXPECT_TRUE(status().endsWith(QLatin1String("Trigger level at 50 %: 130 counts"))) << status().toStdString();
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(window.setup().trigger.level, 30);
    EXPECT_EQ(across(), (std::pair<double, double>{100, 200}));
}

} // namespace
