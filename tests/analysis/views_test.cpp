// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window's bench views as a person sees them: the trace drawn,
// the persistence's ink, the reference line, the waterfall's rows and the
// files opened and written.

#include "analysis/qt/chart_view.h"
#include "analysis/qt/density_item.h"
#include "analysis/qt/polyline_item.h"
#include "analysis/qt/waterfall_view.h"
#include "analysis/qt/window.h"
#include "analysis/waterfall_axes.h"
#include "files/recording.h"
#include "files/recording_reader.h"
#include "tests/analysis/frames.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace {

using namespace analysis;

class ViewsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
        window.setTriggerSettings({TriggerMode::Off});
        window.setSampleRate(0);
        window.setMessageSink([this](const QString& text) { said << text; });
    }
    void feed(const std::vector<std::int16_t>& frame)
    {
        window.takeFrame(FrameOf(std::chrono::system_clock::now(), ++number, frame, 0));
    }
    template <typename T> T* child(const char* name) { return window.findChild<T*>(QLatin1String(name)); }

    AnalysisWindow window;
    long number = 0;
    QStringList said;
};

std::vector<std::int16_t> flat(int level)
{
    return std::vector<std::int16_t>(513, static_cast<std::int16_t>(level));
}

// The y of each point of a line, NaN kept.
std::vector<double> ys(const PolylineItem* line)
{
    std::vector<double> out;
    for (const QPointF& p : line->points())
        out.push_back(p.y());
    return out;
}

TEST_F(ViewsTest, TheTraceShownIsTheMeanOfTheLastFramesAndTheStatusSaysHowMany)
{
    const std::vector<std::vector<std::int16_t>> frames = {sineFrame(100, 40, 64), sineFrame(130, 20, 30),
                                                           squareFrame(20, 220, 50, 20), sineFrame(90, 60, 100, 1),
                                                           flat(7)};
    const struct {
        const char* name;
        int average;
        std::size_t meanOf; // the last this many frames
    } rows[] = {
        {"off: the newest as it came", 1, 1},
        {"two", 2, 2},
        {"four", 4, 4},
        {"more than came: all of them", 64, 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AnalysisWindow averaging;
        averaging.setTriggerSettings({TriggerMode::Off});
        averaging.findChild<QSpinBox*>(QStringLiteral("Average"))->setValue(row.average);
        for (const auto& f : frames)
            averaging.takeFrame(FrameOf(std::chrono::system_clock::now(), 1, f, 0));
        std::vector<double> mean(513);
        for (std::size_t i = 0; i < mean.size(); ++i) {
            double sum = 0;
            for (std::size_t k = frames.size() - row.meanOf; k < frames.size(); ++k)
                sum += frames[k][i];
            mean[i] = sum / static_cast<double>(row.meanOf);
        }
        const std::vector<double> drawn = ys(averaging.traceView()->trace());
        ASSERT_EQ(drawn.size(), mean.size());
        for (std::size_t i = 0; i < mean.size(); ++i)
            ASSERT_NEAR(drawn[i], mean[i], 1e-9) << "sample " << i;
        const QString mentioned = QStringLiteral("average of %1").arg(row.meanOf);
        EXPECT_EQ(averaging.statusText().contains(mentioned), row.average > 1) << averaging.statusText().toStdString();
        // Measured what is shown: its mean, to the counts the frame is rounded to.
        double meanOfMean = 0;
        for (double v : mean)
            meanOfMean += std::lround(v);
        meanOfMean /= static_cast<double>(mean.size());
        const QString copied = averaging.measurementsText();
        const QRegularExpressionMatch said =
            QRegularExpression(QStringLiteral("\nmean\t([-0-9.]+)\t")).match(QLatin1Char('\n') + copied);
        ASSERT_TRUE(said.hasMatch()) << copied.toStdString();
        EXPECT_NEAR(said.captured(1).toDouble(), meanOfMean, 0.005) << copied.toStdString();
    }
}

// Ink where the frames went, none where none did; the older fainter.
TEST_F(ViewsTest, ThePersistenceHasInkWhereTheFramesWentAndOlderPathsFainter)
{
    child<QCheckBox>("Persistence")->setChecked(true);
    feed(flat(50));
    for (int n = 0; n < 5; ++n)
        feed(flat(200));
    const QImage& image = window.densityItem()->image();
    ASSERT_EQ(image.size(), QSize(513, 256));
    auto ink = [&image](int sample, int level) { return qAlpha(image.pixel(sample, 255 - level)); };
    for (int sample : {0, 256, 512}) {
        SCOPED_TRACE(sample);
        EXPECT_GT(ink(sample, 200), 0);
        EXPECT_GT(ink(sample, 50), 0) << "the first frame still shows";
        EXPECT_LT(ink(sample, 50), ink(sample, 200)) << "older and rarer: fainter";
        EXPECT_EQ(ink(sample, 120), 0) << "no frame went there";
    }
    child<QPushButton>("ClearPersistence")->click();
    EXPECT_EQ(ink(256, 200), 0) << "cleared";
    feed(flat(120));
    EXPECT_GT(ink(256, 120), 0);
    child<QCheckBox>("Persistence")->setChecked(false);
    EXPECT_TRUE(window.densityItem()->image().isNull()) << "off: nothing under the trace";
    feed(flat(30));
    child<QCheckBox>("Persistence")->setChecked(true);
    ASSERT_FALSE(window.densityItem()->image().isNull());
    for (int level : {50, 200, 120, 30})
        EXPECT_GT(ink(256, level), 0) << "on again, from the frames the history holds: " << level;
    EXPECT_EQ(ink(256, 90), 0);
}

// Ticked before the window is shown or after, the waterfall stands under the
// spectrum with a good part of its height, its picture across the spectrum's
// plot area so that each bin lies under the spectrum's.
TEST(ViewsLayout, TheWaterfallStandsUnderTheSpectrumOnItsBins)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    for (const bool before : {true, false}) {
        SCOPED_TRACE(before ? "ticked before shown" : "ticked after");
        AnalysisWindow window;
        auto* box = window.findChild<QCheckBox*>(QStringLiteral("WaterfallShown"));
        box->setChecked(false);
        box->setChecked(before);
        window.resize(1000, 700);
        window.show();
        QApplication::processEvents();
        box->setChecked(true);
        window.takeFrame(FrameOf(std::chrono::system_clock::now(), 1, sineFrame(128, 60, 8), 0));
        for (int i = 0; i < 2; ++i)
            QApplication::processEvents();
        const WaterfallView* view = window.waterfallView();
        auto* spectrum = window.findChild<QChartView*>(QStringLiteral("Spectrum"));
        const QRect spectrumBox(spectrum->mapTo(&window, QPoint(0, 0)), spectrum->size());
        const QRect waterfallBox(view->mapTo(&window, QPoint(0, 0)), view->size());
        // In the column of panels (scrolled to, where the window is lower than they need).
        const QWidget* panels = window.findChild<QWidget*>(QStringLiteral("AnalysisPanels"));
        EXPECT_TRUE(QRect(panels->mapTo(&window, QPoint(0, 0)), panels->size()).contains(waterfallBox));
        EXPECT_GE(waterfallBox.top(), spectrumBox.bottom()) << "under the spectrum";
        EXPECT_GE(view->imageRect().height(), Overlays::kWaterfallRows) << "a pixel line a row";
        const QRectF area = spectrum->chart()->plotArea();
        const int left = spectrum->mapTo(&window, spectrum->mapFromScene(area.topLeft())).x();
        const int right = spectrum->mapTo(&window, spectrum->mapFromScene(area.topRight())).x();
        EXPECT_NEAR(view->mapTo(&window, view->imageRect().topLeft()).x(), left, 1);
        EXPECT_NEAR(view->mapTo(&window, view->imageRect().topRight()).x() + 1, right, 1);
    }
}

TEST_F(ViewsTest, TheReferenceLineIsTheFrameKeptAndTheDifferenceIsMeasuredAgainstIt)
{
    const auto kept = sineFrame(128, 60, 64);
    auto live = kept;
    live[10] = static_cast<std::int16_t>(live[10] + 8); // one sample 8 counts off, the rest equal
    feed(kept);
    child<QPushButton>("KeepReference")->click();
    feed(live);
    const std::vector<double> line = ys(window.referenceLine());
    ASSERT_EQ(line.size(), kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(line[i], kept[i]) << "sample " << i;
    const double rms = std::sqrt(64.0 / 513);
    EXPECT_EQ(window.differenceText(),
              QStringLiteral("Reference: max |\u0394| 8.0 counts, RMS \u0394 %1 counts").arg(rms, 0, 'f', 2));

    QTest::keyClick(&window, Qt::Key_Home);
    EXPECT_EQ(window.shownFrame(), kept);
    EXPECT_EQ(window.differenceText(), QStringLiteral("Reference: max |\u0394| 0.0 counts, RMS \u0394 0.00 counts"))
        << "the frame picked from the history is the one compared";

    // Saved and loaded again in another window: the same line.
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("ref.csv"));
    QStringList asked;
    window.setDataFolder(folder.path());
    window.setFileChooser([&](const QString&, const QString& suggested, const QString&) {
        asked << suggested;
        return file;
    });
    child<QPushButton>("SaveReference")->click();
    EXPECT_EQ(asked, QStringList{folder.filePath(QStringLiteral("reference.csv"))}) << "starts in the data folder";
    AnalysisWindow other;
    other.setOpenFileChooser([&](const QString&, const QString& start, const QString&) {
        asked << start;
        return file;
    });
    other.setDataFolder(folder.path());
    other.findChild<QPushButton*>(QStringLiteral("LoadReference"))->click();
    EXPECT_EQ(asked.value(1), folder.path());
    EXPECT_EQ(ys(other.referenceLine()), line);
}

TEST_F(ViewsTest, TheWaterfallTakesARowAFrameAndAClickShowsThatRowsFrame)
{
    child<QCheckBox>("WaterfallShown")->setChecked(true);
    window.show();
    const std::vector<std::vector<std::int16_t>> frames = {sineFrame(128, 60, 8), sineFrame(128, 60, 32),
                                                           sineFrame(128, 20, 4), flat(128)};
    WaterfallView* view = window.waterfallView();
    QByteArray top;
    for (std::size_t n = 0; n < frames.size(); ++n) {
        feed(frames[n]);
        const QImage& image = view->image();
        ASSERT_FALSE(image.isNull());
        const QByteArray row(reinterpret_cast<const char*>(image.constScanLine(0)), image.bytesPerLine());
        const QByteArray second(reinterpret_cast<const char*>(image.constScanLine(1)), image.bytesPerLine());
        EXPECT_NE(row, top) << "frame " << n << ": a new top row";
        if (n > 0) {
            EXPECT_EQ(second, top) << "the row before moved down by one";
        }
        const std::vector<std::uint8_t> colours = window.overlays().waterfall().colours(0, WaterfallRange{-100, 10});
        const QList<QRgb> palette = WaterfallPalette(256);
        ASSERT_EQ(static_cast<int>(colours.size()), image.width());
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, 0), palette[colours[static_cast<std::size_t>(x)]]) << "bin " << x;
        top = row;
    }
    const QRect area = view->imageRect();
    for (int k : {0, 2, 3}) {
        SCOPED_TRACE(k);
        ASSERT_GE(area.height(), view->image().height()) << "every row has a pixel line";
        int y = area.top();
        while (y <= area.bottom() && view->rowAt(QPoint(area.center().x(), y)) != k)
            ++y;
        ASSERT_LE(y, area.bottom()) << "row " << k << " has no pixel";
        const QPoint at(area.left() + area.width() / 8, y);
        const int bin = view->binAt(at);
        const long frame = number - k;
        const double level = window.overlays().waterfall().levels(k)[static_cast<std::size_t>(bin)];
        WaterfallPoint expected{bin, 512, 0, frame, k, level, true};
        EXPECT_EQ(view->textAt(at).toStdString(), WaterfallPointText(expected, {}, ".")) << "the pointer's tooltip";
        EXPECT_EQ(bin, (at.x() - area.left()) * 256 / area.width());
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(area.center().x(), y));
        EXPECT_EQ(window.shownFrame(), frames[frames.size() - 1 - static_cast<std::size_t>(k)]);
    }
}

QString writeFrames(const QTemporaryDir& folder, int count)
{
    QByteArray csv = files::RecordingHeader();
    for (int n = 1; n <= count; ++n)
        csv += files::RecordingRow(FrameOf(std::chrono::system_clock::now(), n, flat(n * 10)));
    const QString path = folder.filePath(QStringLiteral("five.csv"));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(csv) == csv.size() ? path : QString();
}

TEST_F(ViewsTest, ARecordingLongerThanTheHistoryFillsItAndSaysSo)
{
    const QTemporaryDir folder;
    const QString path = writeFrames(folder, 5);
    ASSERT_FALSE(path.isEmpty());
    child<QSpinBox>("HistorySize")->setValue(3);
    child<QCheckBox>("Persistence")->setChecked(true);
    feed(flat(250));
    QSignalSpy opened(&window, &AnalysisWindow::recordingOpened);
    window.openRecording(path);
    ASSERT_TRUE(opened.wait(20000));
    ASSERT_EQ(window.history().size(), 3u) << "the frames before went; as many as it keeps";
    const QImage& image = window.densityItem()->image();
    for (std::size_t n = 0; n < 3; ++n) {
        EXPECT_EQ(window.history().samples(n), flat(static_cast<int>(n + 1) * 10));
        EXPECT_GT(qAlpha(image.pixel(256, 255 - static_cast<int>(n + 1) * 10)), 0) << "the persistence of the file";
    }
    EXPECT_EQ(qAlpha(image.pixel(256, 255 - 250)), 0) << "not of the frame before it";
    EXPECT_EQ(said,
              QStringList{QStringLiteral("%1 holds more than 3 frames: only the first 3 were opened.").arg(path)});
}

// The history keeps the first frames of a long recording; its trend is of all of them.
TEST_F(ViewsTest, ARecordingLongerThanTheHistoryIsTrendedWhole)
{
    const QTemporaryDir folder;
    const QString path = writeFrames(folder, 5);
    ASSERT_FALSE(path.isEmpty());
    child<QSpinBox>("HistorySize")->setValue(3);
    window.bench().setTrendQuantity(Quantity::Max);
    QSignalSpy opened(&window, &AnalysisWindow::recordingOpened);
    window.openRecording(path);
    ASSERT_TRUE(opened.wait(20000));
    ASSERT_EQ(window.history().size(), 3u);
    EXPECT_EQ(window.history().samples(2), flat(30)) << "the first frames, as ever";
    const Trend& trend = window.bench().trends().chosen();
    long frames = 0;
    for (const TrendBucket& b : trend.buckets())
        frames += b.frames;
    EXPECT_EQ(frames, 5) << "every frame of the file";
    ASSERT_FALSE(trend.empty());
    EXPECT_EQ(trend.buckets().back().last, 50) << "the file's last frame";
    EXPECT_EQ(window.bench().statistics().frames(), 3) << "the statistics are the history's";
    EXPECT_EQ(said,
              QStringList{QStringLiteral("%1 holds more than 3 frames: only the first 3 were opened.").arg(path)});
}

// Rows that are no frames anywhere in a file, at random (a fixed seed,
// printed): the history holds exactly the frames written, in order, and the
// message counts exactly the rows left out.
TEST_F(ViewsTest, RandomBadRowsAreSkippedAndCountedAndTheFramesKept)
{
    const unsigned seed = 2912;
    std::mt19937 random(seed);
    const char* bad[] = {"1,2,3\n", "\n", "time,frame\n", "x,1,0,", "2026-01-01T00:00:00.000Z,1,0,999\n"};
    const QTemporaryDir folder;
    for (int run = 0; run < 5; ++run) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run));
        QByteArray csv = files::RecordingHeader();
        std::vector<std::vector<std::int16_t>> written;
        long skipped = 0;
        for (int row = 0; row < 60; ++row) {
            if (random() % 4 == 0) {
                QByteArray line = bad[random() % std::size(bad)];
                if (!line.endsWith('\n'))
                    line += '\n';
                csv += line;
                skipped += line != "\n"; // a blank line holds no row to lose: not counted
                continue;
            }
            written.push_back(sineFrame(128, static_cast<double>(random() % 100), 16 + static_cast<double>(row)));
            csv += files::RecordingRow(FrameOf(std::chrono::system_clock::now(), row, written.back()));
        }
        const QString path = folder.filePath(QStringLiteral("run%1.csv").arg(run));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(csv) == csv.size());
        file.close();
        said.clear();
        QSignalSpy opened(&window, &AnalysisWindow::recordingOpened);
        window.openRecording(path);
        ASSERT_TRUE(opened.wait(20000));
        ASSERT_EQ(window.history().size(), written.size());
        for (std::size_t n = 0; n < written.size(); ++n)
            ASSERT_EQ(window.history().samples(n), written[n]) << "frame " << n;
        if (skipped == 0) {
            EXPECT_TRUE(said.isEmpty());
        } else {
            ASSERT_EQ(said.size(), 1);
            const QString count =
                skipped == 1 ? QStringLiteral("1 row skipped: ") : QStringLiteral("%1 rows skipped: ").arg(skipped);
            EXPECT_TRUE(said[0].startsWith(count)) << said[0].toStdString();
        }
    }
}

TEST_F(ViewsTest, AFileThatIsNoRecordingIsSaidAndTheHistoryStays)
{
    const QTemporaryDir folder;
    feed(flat(33));
    QSignalSpy opened(&window, &AnalysisWindow::recordingOpened);
    window.openRecording(folder.filePath(QStringLiteral("none.csv")));
    ASSERT_TRUE(opened.wait(20000));
    EXPECT_FALSE(opened.at(0).at(0).toBool());
    EXPECT_EQ(said.size(), 1);
    ASSERT_EQ(window.history().size(), 1u);
    EXPECT_EQ(window.shownFrame(), flat(33));
}

// A name ending in .sr is a session; read back, the same frames.
TEST_F(ViewsTest, ExportToANameEndingInSrWritesASession)
{
    const QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("frames.sr"));
    window.setFileChooser([&](const QString&, const QString&, const QString&) { return file; });
    const std::vector<std::vector<std::int16_t>> frames = {sineFrame(100, 50, 64), flat(3), sineFrame(20, 10, 9)};
    for (const auto& f : frames)
        feed(f);
    child<QPushButton>("ExportHistory")->click();
    EXPECT_TRUE(said.isEmpty()) << said.join(QLatin1Char('\n')).toStdString();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(2) == "PK") << "a zip archive";
    std::vector<values::Frame> read;
    QStringList notes;
    ASSERT_TRUE(files::ReadRecording(file, 100, read, notes).ok());
    ASSERT_EQ(read.size(), frames.size());
    for (std::size_t n = 0; n < frames.size(); ++n)
        EXPECT_EQ(SampleVector(read[n]), frames[n]) << "frame " << n;

    // A session keeps no time: opened again, its frames say so in the frame
    // line and in what Ctrl+C copies, where the live frames gave theirs.
    const QRegularExpression clock(QStringLiteral("\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d"));
    const QRegularExpression copiedTime(
        QStringLiteral("^frame\\t3\\ntime\\t\\d{4}-\\d\\d-\\d\\dT[0-9:.]+\\ntrigger\\t"));
    EXPECT_TRUE(clock.match(child<QLabel>("HistoryText")->text()).hasMatch());
    EXPECT_TRUE(copiedTime.match(window.measurementsText()).hasMatch()) << window.measurementsText().toStdString();
    QSignalSpy opened(&window, &AnalysisWindow::recordingOpened);
    window.openRecording(file);
    ASSERT_TRUE(opened.wait(20000));
    const QString line = child<QLabel>("HistoryText")->text();
    EXPECT_TRUE(line.startsWith(QStringLiteral("frame 1 (1 of 3), no time kept"))) << line.toStdString();
    EXPECT_FALSE(clock.match(line).hasMatch()) << line.toStdString();
    const QString copied = window.measurementsText();
    EXPECT_TRUE(copied.startsWith(QStringLiteral("frame\t1\ntime\t\ntrigger\t"))) << copied.toStdString();
}

} // namespace
