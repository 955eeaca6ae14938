// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window on its own, fed frames as the scope's frame signal feeds it.

#include "analysis/chart_view.h"
#include "analysis/window.h"
#include "tests/analysis/frames.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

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
    EXPECT_TRUE(copied.startsWith(QLatin1String("min\t50\tcounts\n"))) << copied.toStdString();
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

// The line beside the history's slider is read beside it, not under the
// controls after it, however narrow the window; and a new frame repaints the
// line, not those controls.
TEST_F(AnalysisWindowTest, TheHistoryLineStandsClearOfTheControlsBesideIt)
{
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            count += event->type() == QEvent::Paint;
            return false;
        }
    };
    const char* beside[] = {"HistorySlider", "HistorySize", "ExportFrame", "ExportHistory"};
    auto placeOf = [this](const char* name) {
        const QWidget* w = window.findChild<QWidget*>(QLatin1String(name));
        return QRect(w->mapTo(&window, QPoint()), w->size());
    };
    const struct {
        const char* name;
        int width;
    } sizes[] = {{"the first size", 900}, {"as narrow as it goes", window.minimumSizeHint().width()}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        window.resize(size.width, 640);
        window.show();
        feed(sineFrame(128, 60, 64));
        QApplication::processEvents();
        QApplication::processEvents();
        const QRect line = placeOf("HistoryText");
        EXPECT_EQ(line.width(), 340);
        for (const char* name : beside)
            EXPECT_FALSE(line.intersects(placeOf(name))) << name;

        Paints paints;
        for (const char* name : beside)
            for (QWidget* w : window.findChild<QWidget*>(QLatin1String(name))->findChildren<QWidget*>() +
                     QList<QWidget*>{window.findChild<QWidget*>(QLatin1String(name))})
                if (QLatin1String(name) != QLatin1String("HistorySlider"))
                    w->installEventFilter(&paints);
        feed(sineFrame(128, 40, 32));
        QApplication::processEvents();
        EXPECT_EQ(paints.count, 0) << "the spin box and the buttons after the line";
        EXPECT_TRUE(
            window.findChild<QLabel*>(QStringLiteral("HistoryText"))->text().startsWith(QLatin1String("frame ")));
    }
}

// Each frame repaints only what it changes: after any run of frames and
// changes, the window shows what it shows when drawn afresh.
TEST_F(AnalysisWindowTest, WhatAFrameRepaintsLooksAsTheWindowDrawnAfresh)
{
    window.resize(900, 640);
    window.show();
    QApplication::processEvents();
    const unsigned seed = 4242;
    std::mt19937 random(seed);
    auto some = [&random](int from, int to) { return from + static_cast<int>(random() % (to - from + 1)); };
    const char* steps[] = {"a sine",          "a narrow band high up", "a narrow band low down",
                           "samples missing", "the full range",        "zoomed in",
                           "shown all again", "a sample rate",         "counts, not dB",
                           "looking back",    "the newest again"};
    for (int round = 0; round < 40; ++round) {
        const int step = round < 11 ? round : some(0, 10);
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", round " << round << ": " << steps[step]);
        switch (step) {
        case 0: feed(sineFrame(some(60, 190), some(5, 60), some(8, 200))); break;
        case 1: feed(sineFrame(230, 3, some(8, 64), some(0, 6))); break;
        case 2: feed(sineFrame(20, 4, some(8, 64), some(0, 6))); break;
        case 3: {
            auto frame = sineFrame(128, some(10, 100), 50);
            for (int k = some(0, 400), end = k + some(1, 100); k < end; ++k)
                frame[static_cast<std::size_t>(k)] = -1;
            feed(frame);
            break;
        }
        case 4: feed(squareFrame(0, 255, some(10, 100), some(1, 9))); break;
        case 5: window.traceView()->xAxis()->setRange(some(0, 200), some(300, 512)); break;
        case 6: window.traceView()->showAll(); break;
        case 7: window.setSampleRate(some(0, 1) * 1000.0); break;
        case 8: window.setSpectrumSettings({WindowFunction::Hann, random() % 2 == 0, random() % 2 == 0}); break;
        case 9: QTest::keyClick(&window, Qt::Key_Left); break;
        default: QTest::keyClick(&window, Qt::Key_End); break;
        }
        QApplication::processEvents();
        QApplication::processEvents();
        const QImage shown =
            window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_TRUE(shown == window.grab().toImage().convertToFormat(QImage::Format_RGB32));
    }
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

// "Export frame…" writes the frame the history is at, "Export history…" every
// frame kept, each a row of the recording's table; where to goes through the
// file chooser and a failure through the warning, both replaced here.
TEST_F(AnalysisWindowTest, ExportWritesTheFramesAskedForWhereTheChooserSays)
{
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("out.csv"));
    const QString nowhere = folder.filePath(QStringLiteral("no such folder/out.csv"));
    const struct {
        const char* name;
        const char* button;
        bool lookBack; // Home: the oldest
        const QString& chosen; // empty: cancelled
        QString title, suggested;
        std::vector<long> rows; // the frames' numbers in the file; none: no file
        bool warned;
    } cases[] = {
        {"the frame shown, following the newest", "ExportFrame", false, file, "Export frame", "frame.csv", {3}, false},
        {"the frame shown, looking back", "ExportFrame", true, file, "Export frame", "frame.csv", {1}, false},
        {"every frame", "ExportHistory", true, file, "Export history", "history.csv", {1, 2, 3}, false},
        {"cancelled", "ExportHistory", false, QString(), "Export history", "history.csv", {}, false},
        {"a folder that is not there", "ExportFrame", false, nowhere, "Export frame", "frame.csv", {}, true},
    };
    const std::vector<std::vector<std::int16_t>> frames = {sineFrame(100, 50, 64), sineFrame(128, 20, 30),
                                                           std::vector<std::int16_t>(513, 7)};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        QFile::remove(file);
        AnalysisWindow exporting;
        exporting.setTriggerSettings({TriggerMode::Off});
        QStringList asked, warnings;
        exporting.setFileChooser([&](const QString& title, const QString& suggested, const QString& filters) {
            asked << title << suggested << filters;
            return row.chosen;
        });
        exporting.setMessageSink([&](const QString& text) { warnings << text; });
        for (std::size_t n = 0; n < frames.size(); ++n)
            exporting.takeFrame(std::chrono::system_clock::now(), static_cast<long>(n + 1), frames[n], 0);
        if (row.lookBack)
            QTest::keyClick(&exporting, Qt::Key_Home);
        exporting.findChild<QPushButton*>(QLatin1String(row.button))->click();

        EXPECT_EQ(asked,
                  QStringList({row.title, row.suggested, QStringLiteral("CSV table (*.csv);;sigrok session (*.sr)")}));
        EXPECT_EQ(warnings.size(), row.warned ? 1 : 0);
        if (row.warned) {
            EXPECT_TRUE(warnings.value(0).startsWith(QStringLiteral("Could not write %1: ").arg(nowhere)))
                << warnings.value(0).toStdString();
        }
        QFile written(file);
        if (row.rows.empty()) {
            EXPECT_FALSE(written.exists());
            continue;
        }
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = written.readAll().split('\n');
        ASSERT_EQ(lines.size(), static_cast<qsizetype>(row.rows.size()) + 2) << "the header, the rows, an empty end";
        EXPECT_TRUE(lines.front().startsWith("time,frame,missing,s0,s1,"));
        for (std::size_t r = 0; r < row.rows.size(); ++r) {
            const QList<QByteArray> cells = lines[static_cast<qsizetype>(r + 1)].split(',');
            ASSERT_EQ(cells.size(), 3 + 513 + 1) << "the suspect count last";
            EXPECT_EQ(cells[1].toLong(), row.rows[r]);
            const auto& frame = frames[static_cast<std::size_t>(row.rows[r] - 1)];
            for (std::size_t k = 0; k < frame.size(); ++k)
                ASSERT_EQ(cells[static_cast<qsizetype>(3 + k)].toInt(), frame[k]) << "sample " << k;
        }
    }
}

// Keeping fewer frames than the history holds drops the oldest; the frame
// picked, the slider and the line beside it stay on one frame.
TEST_F(AnalysisWindowTest, KeepingFewerFramesLeavesTheSliderOnTheFrameShown)
{
    for (long n = 1; n <= 5; ++n)
        feed(std::vector<std::int16_t>(513, static_cast<std::int16_t>(n)));
    auto* slider = window.findChild<QSlider*>(QStringLiteral("HistorySlider"));
    auto* keep = window.findChild<QSpinBox*>(QStringLiteral("HistorySize"));
    auto* line = window.findChild<QLabel*>(QStringLiteral("HistoryText"));
    const struct {
        const char* name;
        Qt::Key key;
        int keep;
        int value, maximum; // the slider's
        std::int16_t shown; // the frame's number, in each of its samples
        QString line;
    } rows[] = {
        {"the frame picked kept", Qt::Key_Left, 3, 1, 2, 4, "frame 4 (2 of 3), "},
        {"the frame picked dropped: the oldest kept", Qt::Key_Home, 1, 0, 0, 5, "frame 5 (1 of 1), "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTest::keyClick(&window, row.key);
        keep->setValue(row.keep);
        EXPECT_EQ(slider->value(), row.value);
        EXPECT_EQ(slider->maximum(), row.maximum);
        EXPECT_EQ(window.shownFrame(), std::vector<std::int16_t>(513, row.shown));
        EXPECT_TRUE(line->text().startsWith(row.line)) << line->text().toStdString();
        EXPECT_FALSE(line->text().endsWith(QLatin1String(", newest"))) << "looking back";
    }
}

} // namespace
