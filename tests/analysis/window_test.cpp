// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window on its own, fed frames as the scope's frame signal feeds it.

#include "analysis/qt/chart_view.h"
#include "analysis/qt/window.h"
#include "files/reference_file.h"
#include "files/settings.h"
#include "tests/analysis/frames.h"
#include "tests/analysis/heard.h"
#include "tests/analysis/layout_requests.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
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
        window.takeFrame(FrameOf(std::chrono::system_clock::now(), ++number, frame, suspect));
    }
    AnalysisWindow window;
    long number = 0;
};

// Then, after a blank line, the statistics of the frames shown: here the
// minimum's of two frames, 50 and 60.
TEST_F(AnalysisWindowTest, CopiesTheMeasurementsOfTheShownFrameThenTheStatistics)
{
    window.show();
    feed(sineFrame(100, 40, 64));
    feed(sineFrame(100, 50, 64));
    QApplication::clipboard()->clear();
    QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);
    const QString whole = QApplication::clipboard()->text();
    const QString copied = window.measurementsText();
    ASSERT_TRUE(whole.startsWith(copied + QLatin1Char('\n')))
        << "the measurements first, as they were: " << whole.toStdString();
    const QStringList statistics = whole.mid(copied.size() + 1).split(QLatin1Char('\n'));
    ASSERT_EQ(statistics.size(), 11) << "the heads, a line a quantity, then the last line's end";
    EXPECT_EQ(statistics[0], QLatin1String("statistics\tcurrent\tmin\tmax\tmean\tstandard deviation\tn\tunit"));
    EXPECT_EQ(statistics[1], QLatin1String("min\t50.0000\t50.0000\t60.0000\t55.0000\t7.0711\t2/2\tcounts"))
        << "deviation: 5 a frame from the mean, sqrt(50 / 1)";
    const QStringList lines = copied.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 14) << "three head lines, ten readings, then the last line's end: " << copied.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("frame\t%1").arg(number)) << "the frame shown";
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("time\t20"))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], QLatin1String("trigger\tTrigger off"));
    EXPECT_EQ(lines[3], QLatin1String("min\t50\tcounts"));
    EXPECT_TRUE(copied.contains(QLatin1String("\nperiod\t64.0"))) << copied.toStdString();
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

// Frames change the labels under the charts and the cells of the tables
// (the measurements', or the statistics' on their tab), not the window's
// layout: each new text repaints its label or cell alone.
TEST_F(AnalysisWindowTest, NewFramesChangeTheTextsWithoutLayingTheWindowOut)
{
    window.resize(900, 640);
    window.show();
    feed(sineFrame(128, 60, 64));
    auto* tabs = window.findChild<QTabWidget*>(QStringLiteral("MeasurementTabs"));
    ASSERT_NE(tabs, nullptr);
    for (const int tab : {0, 1}) {
        SCOPED_TRACE(tabs->tabText(tab).toStdString());
        // Another tab is laid out from its table up, a level a pass, before
        // the window is asked: settled once no widget asks any more.
        tabs->setCurrentIndex(tab);
        LayoutRequests(*QApplication::instance()).settle();
        // The window, and the column of panels it scrolls: a request to lay
        // out a panel ends there.
        QWidget* panels = window.findChild<QWidget*>(QStringLiteral("AnalysisPanels"));
        ASSERT_NE(panels, nullptr);
        LayoutRequests requests(window);
        LayoutRequests panelRequests(*panels);
        requests.settle(); // shown: laid out panel by panel, then whole
        panelRequests.settle();
        requests.count = panelRequests.count = 0;
        feed(sineFrame(128, 40, 32));
        feed(sineFrame(100, 20, 16));
        requests.settle();
        panelRequests.settle();
        EXPECT_EQ(requests.count, 0);
        EXPECT_EQ(panelRequests.count, 0);
    }
    const QString history = window.findChild<QLabel*>(QStringLiteral("HistoryText"))->text();
    EXPECT_TRUE(history.startsWith(QLatin1String("frame 5 (5 of 5), "))) << history.toStdString();
    const QString peaks = window.findChild<QLabel*>(QStringLiteral("Peaks"))->text();
    EXPECT_TRUE(peaks.startsWith(QLatin1String("Peaks: bin 32: "))) << peaks.toStdString() << ": 513 / 16 periods";
}

// The history's line is read whole, clear of the slider and the controls
// beside it, however narrow the window; and a new frame repaints the line,
// not those controls.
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
        const QLabel* said = window.findChild<QLabel*>(QStringLiteral("HistoryText"));
        EXPECT_GE(line.width(), said->fontMetrics().horizontalAdvance(said->text())) << "the line whole";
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
    // High enough for its panels whole whatever the steps show: where they
    // scroll, the scroll bar coming lays them out again over passes of events.
    window.resize(900, 700);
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
    EXPECT_TRUE(text.contains(QStringLiteral("\u0394t 50\u00a0ms"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1/\u0394t 20.0\u00a0Hz"))) << text.toStdString();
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
            exporting.takeFrame(FrameOf(std::chrono::system_clock::now(), static_cast<long>(n + 1), frames[n], 0));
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

namespace setups {

using namespace analysis;

// A window's setup written by "Save setup…" and read by "Load setup…" into
// another: the same trigger, calibration, spectrum, rate, averaging and
// reference, on its controls and under its trace too.
TEST(AnalysisSetups, SavedSetupLoadsIntoAnotherWindow)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.ini"));
    const QString referenceFile = dir.filePath(QStringLiteral("reference.csv"));
    const std::vector<std::int16_t> shape = sineFrame(90, 40, 32);
    const values::Frame reference = FrameOf(values::kNoTime, 0, shape);
    ASSERT_TRUE(files::WriteReference(referenceFile, reference).ok());
    // Its Calibration named: without it GCC 12 at -O3 warns falsely that its unit may be uninitialised.
    const analysis::Setup chosen{{TriggerMode::Normal, Edge::Falling, 90, 3, 300},
                                 Calibration{0.02, -2.5, "V"},
                                 {WindowFunction::BlackmanHarris, false, false},
                                 2000,
                                 16,
                                 referenceFile.toStdString()};
    AnalysisWindow saving;
    saving.applySetup(chosen);
    QStringList asked;
    saving.setFileChooser([&](const QString& title, const QString& suggested, const QString& filters) {
        asked << title << suggested << filters;
        return file;
    });
    saving.findChild<QPushButton*>(QStringLiteral("SaveSetup"))->click();
    EXPECT_EQ(asked, QStringList({"Save setup", "setup.ini", "Setup (*.ini)"}));

    AnalysisWindow loading;
    QStringList warnings;
    loading.setMessageSink([&](const QString& text) { warnings << text; });
    loading.setOpenFileChooser([&](const QString&, const QString&, const QString&) { return file; });
    loading.findChild<QPushButton*>(QStringLiteral("LoadSetup"))->click();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_EQ(loading.setup(), chosen);
    EXPECT_EQ(loading.findChild<QComboBox*>(QStringLiteral("TriggerMode"))->currentIndex(), 2);
    EXPECT_EQ(loading.findChild<QComboBox*>(QStringLiteral("TriggerEdge"))->currentIndex(), 1);
    EXPECT_EQ(loading.findChild<QSpinBox*>(QStringLiteral("TriggerLevel"))->value(), 90);
    EXPECT_EQ(loading.findChild<QSpinBox*>(QStringLiteral("TriggerPosition"))->value(), 300);
    EXPECT_EQ(loading.findChild<QDoubleSpinBox*>(QStringLiteral("SampleRate"))->value(), 2000);
    EXPECT_EQ(loading.findChild<QSpinBox*>(QStringLiteral("Average"))->value(), 16);
    ASSERT_TRUE(loading.overlays().reference().has_value());
    EXPECT_EQ(loading.overlays().reference()->frame.samples, reference.samples);
    loading.takeFrame(FrameOf(std::chrono::system_clock::now(), 1, sineFrame(128, 100, 64), 0));
    EXPECT_NE(loading.measurementsText().indexOf(QLatin1String("\nmin\t-1.94\tV\n")), -1)
        << "28 counts at 0.02 V from -2.5 V: " << loading.measurementsText().toStdString();
}

// A file with a wrong line is refused whole: the box names the file and the
// line, and the window keeps what it had, even the keys read before the line.
TEST(AnalysisSetups, WrongFileChangesNothingAndNamesItsLine)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wrong.ini"));
    const struct {
        const char* name;
        const char* text;
        int line;
    } rows[] = {
        {"a level past the board's", "[trigger]\nmode=normal\nlevel=300\n", 3},
        {"an unknown key after good ones", "[trigger]\nmode=single\n[display]\nrate=1000\nspeed=2\n", 5},
        {"a gain with a comma", "# bench\n[calibration]\nunit=V\ngain=1,5\n", 4},
    };
    const analysis::Setup before{{TriggerMode::Auto, Edge::Rising, 140, 3, 100}, {}, {}, 500, 0, {}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
        written.write(row.text);
        written.close();
        AnalysisWindow window;
        window.applySetup(before);
        QStringList warnings;
        window.setMessageSink([&](const QString& text) { warnings << text; });
        window.setOpenFileChooser([&](const QString&, const QString&, const QString&) { return file; });
        window.findChild<QPushButton*>(QStringLiteral("LoadSetup"))->click();
        ASSERT_EQ(warnings.size(), 1);
        EXPECT_TRUE(warnings[0].startsWith(QStringLiteral("%1:%2: ").arg(file).arg(row.line)))
            << warnings[0].toStdString();
        EXPECT_EQ(window.setup(), before);
        EXPECT_EQ(window.findChild<QComboBox*>(QStringLiteral("TriggerMode"))->currentIndex(), 1);
        EXPECT_EQ(window.findChild<QDoubleSpinBox*>(QStringLiteral("SampleRate"))->value(), 500);
    }
}

} // namespace setups

namespace trigger_states {

using namespace analysis;
using Clock = std::chrono::system_clock;

// The line over the trace says what the trigger is doing after each step a
// person takes or a frame makes.
TEST(AnalysisTriggerState, TheStatusLineFollowsTheTrigger)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    const auto crossing = sineFrame(128, 100, 64);
    const auto flat = std::vector<std::int16_t>(513, 90);
    enum Step { SetMode, Arm, Frame, Halt, Run }; // Halt, Run: the scope's "Auto" stops, starts
    const struct {
        const char* name;
        TriggerMode mode;
        std::vector<std::pair<Step, const std::vector<std::int16_t>*>> steps;
        const char* shown;
    } rows[] = {
        {"off", TriggerMode::Off, {{SetMode, nullptr}, {Frame, &crossing}}, "Trigger off"},
        {"normal before a frame", TriggerMode::Normal, {{SetMode, nullptr}}, "Armed"},
        {"normal with nothing acquiring", TriggerMode::Normal, {{Halt, nullptr}, {SetMode, nullptr}}, "Not acquiring"},
        {"normal, no crossing yet", TriggerMode::Normal, {{SetMode, nullptr}, {Frame, &flat}}, "Waiting for trigger"},
        {"normal, no crossing, then auto stops",
         TriggerMode::Normal,
         {{SetMode, nullptr}, {Frame, &flat}, {Halt, nullptr}},
         "Not triggered"},
        {"normal, crossed", TriggerMode::Normal, {{SetMode, nullptr}, {Frame, &crossing}}, "Triggered"},
        {"auto without a crossing", TriggerMode::Auto, {{SetMode, nullptr}, {Frame, &flat}}, "Not triggered"},
        {"single chosen without Arm, auto stopped",
         TriggerMode::Single,
         {{Halt, nullptr}, {SetMode, nullptr}, {Frame, &crossing}},
         "Stopped: press Arm"},
        {"single chosen without Arm while auto runs",
         TriggerMode::Single,
         {{Run, nullptr}, {SetMode, nullptr}, {Frame, &crossing}},
         "Not armed: press Arm"},
        {"single armed", TriggerMode::Single, {{Halt, nullptr}, {SetMode, nullptr}, {Arm, nullptr}}, "Armed"},
        {"single armed, crossed",
         TriggerMode::Single,
         {{SetMode, nullptr}, {Arm, nullptr}, {Run, nullptr}, {Frame, &crossing}, {Halt, nullptr}},
         "Stopped"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AnalysisWindow window;
        window.setTriggerSettings({TriggerMode::Off});
        long number = 0;
        for (const auto& [step, frame] : row.steps) {
            if (step == SetMode)
                window.setTriggerSettings({row.mode, Edge::Rising, 128, 3, 200});
            else if (step == Arm)
                window.findChild<QPushButton*>(QStringLiteral("ArmSingle"))->click();
            else if (step == Halt || step == Run)
                window.setAutoRunning(step == Run);
            else
                window.takeFrame(FrameOf(Clock::now(), ++number, *frame, 0));
        }
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("TriggerStatus"))->text(), QLatin1String(row.shown));
    }
}

// Normal waiting shows the last frame that crossed: the frame's line, the
// slider and Ctrl+C name that one, not the newest kept; before any crossed,
// Ctrl+C still begins with its three head lines, frame and time empty.
TEST(AnalysisTriggerState, TheLineAndCtrlCNameTheFrameShown)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    const auto crossing = sineFrame(128, 100, 64);
    const auto flat = std::vector<std::int16_t>(513, 90);
    AnalysisWindow window;
    window.setAverage(0);
    window.setTriggerSettings({TriggerMode::Normal, Edge::Rising, 128, 3, 200});
    auto* line = window.findChild<QLabel*>(QStringLiteral("HistoryText"));
    window.takeFrame(FrameOf(Clock::now(), 61, flat, 0));
    EXPECT_EQ(line->text(), QLatin1String("no frame shown yet, 1 kept"));
    EXPECT_TRUE(window.measurementsText().startsWith(QLatin1String("frame\t\ntime\t\ntrigger\tWaiting for trigger\n")))
        << window.measurementsText().toStdString();
    window.takeFrame(FrameOf(Clock::now(), 62, crossing, 0));
    EXPECT_TRUE(line->text().startsWith(QLatin1String("frame 62 (2 of 2), "))) << line->text().toStdString();
    EXPECT_TRUE(line->text().endsWith(QLatin1String(", newest"))) << line->text().toStdString();
    for (long n = 63; n <= 65; ++n)
        window.takeFrame(FrameOf(Clock::now(), n, flat, 0));
    EXPECT_TRUE(line->text().startsWith(QLatin1String("frame 62 (2 of 5), "))) << line->text().toStdString();
    EXPECT_FALSE(line->text().contains(QLatin1String("newest"))) << line->text().toStdString();
    EXPECT_EQ(window.findChild<QSlider*>(QStringLiteral("HistorySlider"))->value(), 1)
        << "the slider at the frame shown";
    EXPECT_TRUE(window.measurementsText().startsWith(QLatin1String("frame\t62\ntime\t")));
    EXPECT_TRUE(window.measurementsText().contains(QLatin1String("\ntrigger\tWaiting for trigger (")));
    EXPECT_EQ(window.shownFrame()[200], crossing[64]) << "the trace draws frame 62, aligned";
}

// With the trigger, a mean leaves out what lies outside its aligned frames:
// it is measured over the samples it has, not greyed, and the frame's line
// says how many were left out; samples the board did not send still grey it.
TEST(AnalysisTriggerState, AMeanSaysWhatTheAlignmentLeftOut)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    const auto sine = sineFrame(128, 100, 100); // rising through 128 at 100: drawn at 200
    auto gapped = sine;
    std::fill(gapped.begin() + 300, gapped.begin() + 305, std::int16_t{-1});
    const struct {
        const char* name;
        TriggerMode mode;
        int average;
        const std::vector<std::int16_t>& frame;
        bool grey;
        const char* missing; // Ctrl+C's line
        const char* leftOut; // the end of the frame's line; "": nothing said
    } rows[] = {
        {"off, averaged", TriggerMode::Off, 4, sine, false, "missing\t0\tsamples", ""},
        {"normal, a frame", TriggerMode::Normal, 0, sine, false, "missing\t0\tsamples", ""},
        {"normal, averaged", TriggerMode::Normal, 16, sine, false, "missing\t0\tsamples",
         ", 100 samples outside the frame"},
        {"normal, averaged, samples missing", TriggerMode::Normal, 16, gapped, true, "missing\t5\tsamples",
         ", 100 samples outside the frame"},
        {"normal, a frame with samples missing", TriggerMode::Normal, 0, gapped, true, "missing\t5\tsamples", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AnalysisWindow window;
        window.setCalibration(Calibration{});
        window.setTriggerSettings({row.mode, Edge::Rising, 128, 3, 200});
        window.setAverage(row.average);
        for (long n = 1; n <= 3; ++n)
            window.takeFrame(FrameOf(Clock::now(), n, row.frame, 0));
        auto* table = window.findChild<QTableWidget*>(QStringLiteral("Measurements"));
        EXPECT_EQ(table->item(0, 0)->foreground() == QBrush(Qt::gray), row.grey) << "min";
        EXPECT_EQ(table->item(0, 0)->text(), QLatin1String("28"));
        const QString copied = window.measurementsText();
        EXPECT_TRUE(copied.contains(QLatin1String("\n") + QLatin1String(row.missing) + QLatin1String("\n")))
            << copied.toStdString();
        const QString line = window.findChild<QLabel*>(QStringLiteral("HistoryText"))->text();
        EXPECT_TRUE(line.endsWith(QLatin1String(", newest") + QLatin1String(row.leftOut))) << line.toStdString();
        EXPECT_EQ(table->toolTip().contains(QLatin1String("missing")), row.grey) << table->toolTip().toStdString();
        window.setAverage(0);
    }
}

// However many of its fields change, the trigger set on the window is one
// change to its bench, and the bench never holds three new fields with an
// old one; a box a person changes sends the whole trigger with that field.
TEST(AnalysisTriggerState, TheTriggerGoesToTheBenchWhole)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    AnalysisWindow window;
    window.setTriggerSettings({TriggerMode::Off});
    const Heard heard(window.bench());
    const TriggerSettings whole{TriggerMode::Normal, Edge::Falling, 90, 3, 300};
    window.setTriggerSettings(whole);
    EXPECT_EQ(heard.triggers, std::vector<TriggerSettings>{whole});
    auto* mode = window.findChild<QComboBox*>(QStringLiteral("TriggerMode"));
    auto* edge = window.findChild<QComboBox*>(QStringLiteral("TriggerEdge"));
    EXPECT_EQ(mode->currentText(), QLatin1String("Normal"));
    EXPECT_EQ(edge->currentText(), QLatin1String("Falling"));
    EXPECT_EQ(window.findChild<QSpinBox*>(QStringLiteral("TriggerLevel"))->value(), 90);
    EXPECT_EQ(window.findChild<QSpinBox*>(QStringLiteral("TriggerPosition"))->value(), 300);

    const struct {
        const char* name;
        std::function<void()> person;
        TriggerSettings sent;
    } rows[] = {
        {"the position",
         [&] { window.findChild<QSpinBox*>(QStringLiteral("TriggerPosition"))->setValue(100); },
         {TriggerMode::Normal, Edge::Falling, 90, 3, 100}},
        {"the edge",
         [&] { edge->setCurrentIndex(edge->findText(QStringLiteral("Rising"))); },
         {TriggerMode::Normal, Edge::Rising, 90, 3, 100}},
        {"the mode",
         [&] { mode->setCurrentIndex(mode->findText(QStringLiteral("Auto"))); },
         {TriggerMode::Auto, Edge::Rising, 90, 3, 100}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Heard person(window.bench());
        row.person();
        EXPECT_EQ(person.triggers, std::vector<TriggerSettings>{row.sent});
    }
    window.setTriggerSettings({TriggerMode::Off});
}

// While Normal waits, the line counts the time since the last crossing.
TEST(AnalysisTriggerState, WaitingCountsTheTimeSinceTheLastCrossing)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    AnalysisWindow window;
    window.setTriggerSettings({TriggerMode::Normal, Edge::Rising, 128, 3, 200});
    window.takeFrame(FrameOf(Clock::now() - std::chrono::seconds(12), 1, sineFrame(128, 100, 64), 0));
    window.takeFrame(FrameOf(Clock::now(), 2, std::vector<std::int16_t>(513, 90), 0));
    const QString said = window.findChild<QLabel*>(QStringLiteral("TriggerStatus"))->text();
    const QRegularExpressionMatch seconds =
        QRegularExpression(QStringLiteral("^Waiting for trigger \\((\\d+) s\\)$")).match(said);
    ASSERT_TRUE(seconds.hasMatch()) << said.toStdString();
    EXPECT_GE(seconds.captured(1).toInt(), 12);
    EXPECT_LE(seconds.captured(1).toInt(), 20);
}

// Single kept from the last run opens waiting for "Arm", not for a crossing.
TEST(AnalysisTriggerState, SingleKeptFromTheLastRunOpensStopped)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    {
        AnalysisWindow last;
        last.setTriggerSettings({TriggerMode::Single, Edge::Rising, 128, 3, 200});
        last.close();
    }
    AnalysisWindow window;
    EXPECT_EQ(window.findChild<QComboBox*>(QStringLiteral("TriggerMode"))->currentIndex(), 3);
    window.setAutoRunning(false); // as the scope opens it, "Auto" not running
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("TriggerStatus"))->text(), QLatin1String("Stopped: press Arm"));
    window.setAutoRunning(true);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("TriggerStatus"))->text(), QLatin1String("Not armed: press Arm"))
        << "\"Auto\" runs: nothing is stopped, Single waits for Arm";
    window.setTriggerSettings({TriggerMode::Off});
    window.close();
}

} // namespace trigger_states

namespace axes {

using namespace analysis;

// The time axis's labels, as drawn: steps of 1, 2 or 5, in the unit its
// title names, each at the sample whose time it says.
TEST(AnalysisAxes, TimeTicksSayTheTimeOfTheirSample)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    const struct {
        const char* name;
        double rate, low, high;
        const char* title;
        double unit; // seconds in one of the title's unit
    } rows[] = {
        {"no rate: samples", 0, 0, 512, "sample", 0},
        {"10 kHz, the whole frame: ms", 1e4, 0, 512, "time (ms)", 1e-3},
        {"10 kHz, zoomed to the first 6 samples: µs", 1e4, 0, 6, "time (\u00b5s)", 1e-6},
        {"10 kHz, zoomed to 6 samples 10 ms in: ms", 1e4, 100, 106, "time (ms)", 1e-3},
        {"1 Hz, the whole frame: s", 1, 0, 512, "time (s)", 1},
        {"50 Hz, panned 6 s in: s", 50, 300.5, 310.25, "time (s)", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AnalysisWindow window;
        window.resize(900, 640);
        window.show();
        window.setSampleRate(row.rate);
        window.traceView()->xAxis()->setRange(row.low, row.high);
        QApplication::processEvents();
        QApplication::processEvents(); // laid out, then labelled for the room it has
        auto* x = qobject_cast<QCategoryAxis*>(window.traceView()->xAxis());
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->titleText(), QString::fromUtf8(row.title));
        const QStringList labels = x->categoriesLabels();
        ASSERT_GE(labels.size(), 2);
        std::vector<double> said;
        for (const QString& label : labels) {
            bool ok = false;
            said.push_back(label.toDouble(&ok));
            ASSERT_TRUE(ok) << label.toStdString();
            const double sample = x->endValue(label);
            EXPECT_GE(sample, row.low);
            EXPECT_LE(sample, row.high);
            const double expected = row.rate > 0 ? sample / row.rate / row.unit : sample;
            EXPECT_NEAR(said.back(), expected, 1e-9 * std::max(1.0, std::abs(expected))) << label.toStdString();
        }
        const double step = said[1] - said[0];
        const double mantissa = step / std::pow(10, std::floor(std::log10(step) + 1e-9));
        EXPECT_TRUE(std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 || std::abs(mantissa - 5) < 1e-6)
            << step;
        for (std::size_t i = 1; i < said.size(); ++i)
            EXPECT_NEAR(said[i] - said[i - 1], step, 1e-9 * step);
    }
}

// On screen the locale's decimal mark; what Ctrl+C copies keeps ".".
TEST(AnalysisAxes, TheLocalesDecimalMarkOnScreenAndADotCopied)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    struct Back {
        ~Back() { QLocale::setDefault(QLocale::c()); }
    } back;
    AnalysisWindow window;
    window.setTriggerSettings({TriggerMode::Off});
    window.resize(900, 640);
    window.show();
    window.setSampleRate(1e3);
    window.traceView()->xAxis()->setRange(0, 1);
    QApplication::processEvents();
    QApplication::processEvents();
    window.takeFrame(FrameOf(std::chrono::system_clock::now(), 1, sineFrame(100, 50, 64), 0));
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("Measurements"));
    const QString mean = table->item(2, 0)->text();
    EXPECT_TRUE(mean.contains(QLatin1Char(',')) && !mean.contains(QLatin1Char('.'))) << mean.toStdString();
    const QString copied = window.measurementsText();
    EXPECT_NE(copied.indexOf(QStringLiteral("\nmean\t%1\t").arg(QString(mean).replace(',', '.'))), -1)
        << copied.toStdString();
    const QString statistic = window.findChild<QTableWidget*>(QStringLiteral("Statistics"))->item(2, 0)->text();
    EXPECT_TRUE(statistic.contains(QLatin1Char(',')) && !statistic.contains(QLatin1Char('.')))
        << "the statistics' too: " << statistic.toStdString();
    const QStringList labels = qobject_cast<QCategoryAxis*>(window.traceView()->xAxis())->categoriesLabels();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QString& l) { return l.contains(','); }))
        << labels.join(' ').toStdString() << ": 1 ms in steps below 1";
}

} // namespace axes

namespace markers {

using namespace analysis;

// Where a value of the trace lies in the view's viewport.
QPoint onScreen(TraceView* view, QPointF value)
{
    return view->mapFromScene(view->chart()->mapToScene(view->chart()->mapToPosition(value)));
}

void send(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, to->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held,
                      Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

// The level is drawn where it is and dragged to where the person lets it go;
// the position is marked on the time axis; neither is there with the trigger off.
TEST(AnalysisTriggerMarkers, TheLevelIsDraggedAndThePositionMarked)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    AnalysisWindow window;
    window.resize(900, 640);
    window.show();
    window.setTriggerSettings({TriggerMode::Normal, Edge::Rising, 100, 3, 300});
    QApplication::processEvents();
    TraceView* view = window.traceView();
    QLineSeries* level = nullptr;
    QLineSeries* levelMark = nullptr;
    QLineSeries* position = nullptr;
    const double left = view->xAxis()->min(), right = view->xAxis()->max();
    for (QAbstractSeries* s : view->chart()->series()) {
        auto* line = qobject_cast<QLineSeries*>(s);
        if (!line || line->count() != 2)
            continue;
        if (line->at(0).y() == 100 && line->at(1).y() == 100 && line->at(0).x() == left)
            (line->at(1).x() == right ? level : levelMark) = line;
        if (line->at(0).x() == 300 && line->at(1).x() == 300)
            position = line;
    }
    ASSERT_NE(level, nullptr) << "a line across the trace at the level";
    ASSERT_NE(levelMark, nullptr) << "a mark on the value axis at the level";
    ASSERT_NE(position, nullptr) << "a mark at the position";
    EXPECT_TRUE(level->isVisible() && levelMark->isVisible() && position->isVisible());
    EXPECT_EQ(position->at(0).y(), view->yAxis()->min()) << "standing on the time axis";
    EXPECT_LT(levelMark->at(1).x(), (left + right) / 2) << "a mark, not a second line across";

    const struct {
        const char* name;
        double grabAt; // counts, at sample 200
        double dropAt;
        int level; // after the drag
    } rows[] = {
        {"up to 180", 100, 180, 180},
        {"down past the bottom: 0", 180, -40, 0},
        {"a press off the line moves nothing", 60, 200, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* port = view->viewport();
        send(port, QEvent::MouseButtonPress, onScreen(view, {200, row.grabAt}), Qt::LeftButton);
        send(port, QEvent::MouseMove, onScreen(view, {220, row.dropAt}), Qt::LeftButton);
        send(port, QEvent::MouseButtonRelease, onScreen(view, {220, row.dropAt}), Qt::NoButton);
        // The pointer lands on a whole pixel: the level is the count there, within a pixel's worth.
        const double pixel = (view->yAxis()->max() - view->yAxis()->min()) / view->chart()->plotArea().height();
        const int set = window.findChild<QSpinBox*>(QStringLiteral("TriggerLevel"))->value();
        EXPECT_GE(set, 0);
        EXPECT_NEAR(set, row.level, std::max(1.0, pixel));
        EXPECT_EQ(window.viewer().triggerSettings().level, set);
        EXPECT_EQ(level->at(0).y(), set) << "the line follows";
        EXPECT_EQ(levelMark->at(0).y(), set) << "and so does its mark";
    }
    window.setTriggerSettings({TriggerMode::Off});
    EXPECT_FALSE(level->isVisible() || levelMark->isVisible() || position->isVisible());
}

// The wheel zooms round the pointer: both axes, or with Ctrl or Shift the time
// alone; a fresh window's cursors stand apart from the trigger's position mark.
TEST(AnalysisTriggerMarkers, TheWheelZoomsTimeAloneWithCtrlOrShift)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    AnalysisWindow window;
    window.resize(900, 640);
    window.show();
    QApplication::processEvents();
    TraceView* view = window.traceView();
    const int position = window.viewer().triggerSettings().position;
    EXPECT_NE(view->cursorX(0), position);
    EXPECT_NE(view->cursorX(1), position);

    const struct {
        const char* name;
        Qt::KeyboardModifiers held;
        bool valueZooms;
    } rows[] = {
        {"plain: both", Qt::NoModifier, true},
        {"Ctrl: time only", Qt::ControlModifier, false},
        {"Shift: time only", Qt::ShiftModifier, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        view->showAll();
        const double x0 = view->xAxis()->min(), x1 = view->xAxis()->max();
        const double y0 = view->yAxis()->min(), y1 = view->yAxis()->max();
        const QPointF under(100, 50);
        const QPoint at = onScreen(view, under);
        QWheelEvent turn(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, row.held,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &turn);
        EXPECT_LT(view->xAxis()->max() - view->xAxis()->min(), 0.9 * (x1 - x0)) << "time zoomed in";
        const QPointF still = view->chart()->mapToValue(view->chart()->mapFromScene(view->mapToScene(at)));
        EXPECT_NEAR(still.x(), under.x(), 1) << "round the pointer";
        if (row.valueZooms)
            EXPECT_LT(view->yAxis()->max() - view->yAxis()->min(), 0.9 * (y1 - y0));
        else
            EXPECT_EQ(std::pair(view->yAxis()->min(), view->yAxis()->max()), std::pair(y0, y1)) << "value as it was";
    }
}

} // namespace markers

namespace placing {

using namespace analysis;

// Beside the scope the first time; where it was left after that, brought
// whole onto a screen when that place is off every screen now; never smaller
// than it can be. The frame expected around it counts: its own area is put
// inside the frame placed.
TEST(AnalysisPlacement, BesideTheScopeFirstThenWhereItWasLeft)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    const std::vector<Rect> screens = {{0, 0, 1920, 1080}};
    const Rect scope{100, 100, 700, 500};
    // As it opens: no lower than it shows its panels whole, at that width
    // and at its least.
    const AnalysisWindow fresh;
    const QSize least = fresh.leastSize(),
                wanted = QSize(900, std::max(640, fresh.wholeHeightAt(900))).expandedTo(fresh.wholeSize());
    const Margins none, titled{1, 20, 1, 5};
    const QSize titles(2, 25);
    const struct {
        const char* name;
        std::optional<QRect> left; // where the window was closed; none: never opened
        Margins frame; // the frame its window manager is expected to give it
        QRect placed; // its frame
    } rows[] = {
        {"first time: right of the scope, level with its top", std::nullopt, none, {{800, 100}, wanted}},
        {"first time, with a title bar: its frame there", std::nullopt, titled, {{800, 100}, wanted + titles}},
        {"left on the screen: there",
         QRect({40, 300}, least + QSize(30, 40)),
         none,
         {{40, 300}, least + QSize(30, 40)}},
        {"left on the screen, with a title bar: its frame there",
         QRect({40, 300}, least + QSize(30, 40)),
         titled,
         {{40, 300}, least + QSize(30, 40)}},
        {"left smaller than it can be now: as small as it can be", QRect(40, 300, 200, 100), none, {{40, 300}, least}},
        {"left past the right edge: back on the screen whole",
         QRect({3000, 200}, least),
         none,
         {{1920 - least.width(), 200}, least}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        {
            QSettings s = files::OpenSettings();
            s.remove(QStringLiteral("analysis"));
        }
        if (row.left) {
            AnalysisWindow earlier;
            earlier.setGeometry(*row.left);
            earlier.close();
        }
        AnalysisWindow window;
        window.placeBeside({scope, {}}, screens, row.frame);
        const Margins& m = row.frame;
        EXPECT_EQ(window.geometry().adjusted(-m.left, -m.top, m.right, m.bottom), row.placed);
    }
    QSettings s = files::OpenSettings();
    s.remove(QStringLiteral("analysis"));
}

} // namespace placing

namespace folders {

using namespace analysis;

// The choosers start in the data folder, then where the last file was chosen.
TEST(AnalysisFolders, ChoosersStartInTheDataFolderThenTheLastOneUsed)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    QTemporaryDir data, elsewhere;
    AnalysisWindow window;
    window.setDataFolder(data.path());
    window.takeFrame(FrameOf(std::chrono::system_clock::now(), 1, sineFrame(100, 50, 64), 0));
    QStringList suggested;
    QString answer;
    window.setFileChooser([&](const QString&, const QString& start, const QString&) {
        suggested << start;
        return answer;
    });
    window.setOpenFileChooser([&](const QString&, const QString& start, const QString&) {
        suggested << start;
        return QString();
    });
    const struct {
        const char* name;
        const char* button;
        QString answer; // what the person chooses; empty: cancelled
        QString start;
    } rows[] = {
        {"the first export: the data folder", "ExportFrame", QString(), data.filePath("frame.csv")},
        {"cancelled: still the data folder", "ExportHistory", elsewhere.filePath("all.csv"),
         data.filePath("history.csv")},
        {"then where the last file went", "ExportFrame", QString(), elsewhere.filePath("frame.csv")},
        {"a setup too", "SaveSetup", QString(), elsewhere.filePath("setup.ini")},
        {"and a setup to load: the folder", "LoadSetup", QString(), elsewhere.filePath(QString())},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        suggested.clear();
        answer = row.answer;
        window.findChild<QPushButton*>(QLatin1String(row.button))->click();
        EXPECT_EQ(suggested, QStringList{row.start});
    }
}

// While the scope records, the status line says so beside the trigger's state.
TEST(AnalysisFolders, TheStatusLineSaysARecordingRuns)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    AnalysisWindow window;
    window.setTriggerSettings({TriggerMode::Off});
    auto* status = window.findChild<QLabel*>(QStringLiteral("TriggerStatus"));
    window.setRecordingNote(QStringLiteral("REC 12"));
    EXPECT_EQ(status->text(), QLatin1String("Trigger off   REC 12"));
    window.setRecordingNote(QString());
    EXPECT_EQ(status->text(), QLatin1String("Trigger off"));
}

} // namespace folders
