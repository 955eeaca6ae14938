// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window on its own, fed frames as the scope's frame signal feeds it.

#include "analysis/chart_view.h"
#include "analysis/window.h"
#include "tests/analysis/frames.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace analysis;

class AnalysisWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
        window.setTriggerSettings({TriggerMode::Off});
        window.setSampleRate(0);
    }
    void feed(const std::vector<std::int16_t>& frame, int suspect = 0)
    {
        window.takeFrame(std::chrono::system_clock::now(), ++number, frame, suspect);
    }
    AnalysisWindow window;
    long number = 0;
};

TEST_F(AnalysisWindowTest, CopiesTheMeasurementsOfTheShownFrame)
{
    window.show();
    feed(sineFrame(100, 50, 64));
    QApplication::clipboard()->clear();
    QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith(QLatin1String("min\t50.000\tcounts\n"))) << copied.toStdString();
    EXPECT_TRUE(copied.contains(QLatin1String("\nperiod\t64.0"))) << copied.toStdString();
    EXPECT_EQ(copied.count(QLatin1Char('\n')), 10);
    EXPECT_EQ(window.spectrum().peaks.at(0).bin, 8) << "513 / 64 periods: bin 8";
}

TEST_F(AnalysisWindowTest, NormalKeepsTheLastTriggeredFrameAndHistoryStepsBack)
{
    const auto first = sineFrame(128, 100, 100);
    const auto flat = std::vector<std::int16_t>(513, 90);
    window.setTriggerSettings({TriggerMode::Normal, Edge::Rising, 128, 3, 200});
    feed(first);
    EXPECT_TRUE(window.shownTriggered());
    EXPECT_EQ(window.shownFrame()[200], first[100]) << "the crossing at the trigger position";
    EXPECT_TRUE(window.measurementsText().endsWith(QLatin1String("missing\t0\tsamples\n")))
        << "measured as it came: what the alignment shifted out is not missing";
    feed(flat);
    EXPECT_EQ(window.shownFrame()[200], first[100]) << "a frame without a crossing does not replace it";
    EXPECT_EQ(window.history().size(), 2u) << "but it is in the history";

    window.setTriggerSettings({TriggerMode::Off});
    QTest::keyClick(&window, Qt::Key_End);
    EXPECT_EQ(window.shownFrame(), flat) << "End: the newest";
    QTest::keyClick(&window, Qt::Key_Left);
    EXPECT_EQ(window.shownFrame(), first) << "Left: one back";
    feed(sineFrame(128, 20, 50));
    EXPECT_EQ(window.shownFrame(), first) << "stepped back, it stays where it is";
}

TEST_F(AnalysisWindowTest, CursorsGiveTheirDifferences)
{
    window.setSampleRate(1000);
    window.traceView()->setCursorX(0, 100);
    window.traceView()->setCursorX(1, 150);
    const QString text = window.findChild<QLabel*>(QStringLiteral("CursorText"))->text();
    EXPECT_TRUE(text.contains(QStringLiteral("\u0394t 50.0000 ms"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1/\u0394t 20.000 Hz"))) << text.toStdString();
}

// A frame whose answer was out of step is not valid to measure, as one with
// missing samples is not: greyed, with the reason on its line; stepping back
// to a whole one takes both away.
TEST_F(AnalysisWindowTest, AFrameOutOfStepIsGreyedAndSaysWhy)
{
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("Measurements"));
    auto* line = window.findChild<QLabel*>(QStringLiteral("HistoryText"));
    const QBrush grey(Qt::gray);
    feed(sineFrame(100, 50, 64));
    EXPECT_NE(table->item(0, 0)->foreground(), grey);
    EXPECT_FALSE(line->text().contains(QLatin1String("out of step"))) << line->text().toStdString();
    feed(sineFrame(100, 50, 64), 513);
    EXPECT_EQ(table->item(0, 0)->foreground(), grey) << "min, of a frame that may be two answers";
    EXPECT_TRUE(table->toolTip().contains(QLatin1String("out of step"))) << table->toolTip().toStdString();
    EXPECT_TRUE(line->text().endsWith(QLatin1String(", newest, answer out of step: not whole")))
        << line->text().toStdString();
    EXPECT_EQ(window.history().suspect(1), 513);
    QTest::keyClick(&window, Qt::Key_Left);
    EXPECT_NE(table->item(0, 0)->foreground(), grey) << "the whole frame before it";
    EXPECT_FALSE(line->text().contains(QLatin1String("out of step"))) << line->text().toStdString();
}

} // namespace
