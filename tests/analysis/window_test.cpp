// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window on its own, fed frames as the scope's frame signal feeds it.

#include "analysis/chart_view.h"
#include "analysis/window.h"
#include "tests/analysis/frames.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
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
    void feed(const std::vector<std::int16_t>& frame)
    {
        window.takeFrame(std::chrono::system_clock::now(), ++number, frame);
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

// Frames change the labels under the charts, not the window's layout: each
// new text repaints its label alone.
TEST_F(AnalysisWindowTest, NewFramesChangeTheTextsWithoutLayingTheWindowOut)
{
    window.resize(900, 640);
    window.show();
    feed(sineFrame(128, 60, 64));
    QApplication::processEvents();
    struct LayoutRequests : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::LayoutRequest;
            return false;
        }
    } requests;
    window.installEventFilter(&requests);
    feed(sineFrame(128, 40, 32));
    feed(sineFrame(100, 20, 16));
    QApplication::processEvents();
    window.removeEventFilter(&requests);
    EXPECT_EQ(requests.count, 0);
    const QString history = window.findChild<QLabel*>(QStringLiteral("HistoryText"))->text();
    EXPECT_TRUE(history.startsWith(QLatin1String("frame 3 (3 of 3), "))) << history.toStdString();
    const QString peaks = window.findChild<QLabel*>(QStringLiteral("Peaks"))->text();
    EXPECT_TRUE(peaks.startsWith(QLatin1String("Peaks: bin 32: "))) << peaks.toStdString() << ": 513 / 16 periods";
}

// The charts keep pictures of their lines between frames; the window looks
// exactly as it does with every line drawn afresh.
TEST_F(AnalysisWindowTest, KeptPicturesLookAsTheLinesDrawnAfresh)
{
    window.resize(900, 640);
    window.show();
    feed(sineFrame(128, 60, 64));
    QApplication::processEvents();
    QApplication::processEvents(); // the charts are laid out, then their lines kept
    const QImage kept = window.grab().toImage();
    int keptItems = 0;
    for (QGraphicsView* view : window.findChildren<QGraphicsView*>())
        for (QGraphicsItem* item : view->scene()->items())
            if (item->cacheMode() != QGraphicsItem::NoCache) {
                ++keptItems;
                item->setCacheMode(QGraphicsItem::NoCache);
            }
    EXPECT_GT(keptItems, 20) << "the grid, ticks and axis lines of both charts";
    EXPECT_TRUE(window.grab().toImage() == kept);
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

} // namespace
