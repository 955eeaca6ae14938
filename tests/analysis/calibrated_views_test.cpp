// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window with a calibration, as a person sees it: the trace's
// value axis, the cursors' line, the spectrum, the trigger's level, the
// reference's differences and the waterfall's legend in the unit, set through
// "Calibration…", kept by "Save setup…" and between runs, and read again with
// a recording made under it.

#include "analysis/qt/calibration_dialog.h"
#include "analysis/qt/chart_view.h"
#include "analysis/qt/polyline_item.h"
#include "analysis/qt/waterfall_view.h"
#include "analysis/qt/window.h"
#include "files/recording.h"
#include "files/settings.h"
#include "tests/analysis/frames.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGraphicsScene>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace analysis;

class CalibratedViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
        window.setTriggerSettings({TriggerMode::Off});
        window.setSampleRate(0);
        window.resize(900, 640);
        window.show();
        settle();
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    // Laid out, then labelled for the room it has.
    static void settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }
    QCategoryAxis* valueAxis() const { return qobject_cast<QCategoryAxis*>(window.traceView()->yAxis()); }
    template <typename T> T* child(const char* name) const { return window.findChild<T*>(QLatin1String(name)); }
    PolylineItem* spectrumLine() const
    {
        for (QGraphicsItem* item : child<QChartView>("Spectrum")->scene()->items())
            if (auto* line = dynamic_cast<PolylineItem*>(item))
                return line;
        return nullptr;
    }

    AnalysisWindow window;
};

// The labels of the value axis as drawn: 1-2-5 steps of the unit its title
// names, each at the count whose value it says; the trace stays in counts.
TEST_F(CalibratedViews, TheValueAxisSaysTheUnitAtTheCountsWhereItsValuesFall)
{
    const struct {
        const char* name;
        Calibration calibration;
        double low, high; // the counts shown
        bool russian;
        const char* title;
    } rows[] = {
        {"counts", {}, 0, 255, false, "value (counts)"},
        {"volts from -2.5 V at count 0", {0.02, -2.5, "V"}, 0, 255, false, "value (V)"},
        {"a gain below 0", {-0.5, 100, "\u00b0C"}, 0, 255, false, "value (\u00b0C)"},
        {"zoomed into two counts, with the locale's comma", {0.02, -2.5, "V"}, 100, 102, true, "value (V)"},
        {"an offset far out, zoomed", {1e-3, 1e6, "mV"}, 50, 60, false, "value (mV)"},
        // The title is rich text, and a unit comes from a setup file: its characters are shown, never its markup.
        {"a unit that looks like markup", {1, 0, "<img src=x>&"}, 0, 255, false, "value (&lt;img src=x&gt;&amp;)"},
    };
    const auto frame = sineFrame(128, 100, 64);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QLocale::setDefault(row.russian ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c());
        window.setCalibration(row.calibration);
        window.takeFrame(FrameOf(std::chrono::system_clock::now(), 1, frame, 0));
        window.traceView()->yAxis()->setRange(row.low, row.high);
        settle();
        QCategoryAxis* y = valueAxis();
        ASSERT_NE(y, nullptr);
        EXPECT_EQ(y->titleText(), QString::fromUtf8(row.title));
        const QStringList labels = y->categoriesLabels();
        ASSERT_GE(labels.size(), 2) << labels.join(' ').toStdString();
        std::vector<double> said;
        for (const QString& label : labels) {
            bool ok = false;
            said.push_back(QLocale().toDouble(label, &ok));
            ASSERT_TRUE(ok) << label.toStdString();
            EXPECT_EQ(label.contains(QLatin1Char(',')), row.russian) << label.toStdString();
            const double count = y->endValue(label);
            EXPECT_GE(count, row.low - 1e-9);
            EXPECT_LE(count, row.high + 1e-9);
            const double value = row.calibration.offset + row.calibration.gain * count;
            EXPECT_NEAR(said.back(), value, 1e-9 * std::max(1.0, std::abs(value))) << label.toStdString();
        }
        const double step = std::abs(said[1] - said[0]);
        const double mantissa = step / std::pow(10, std::floor(std::log10(step) + 1e-9));
        EXPECT_TRUE(std::abs(mantissa - 1) < 1e-6 || std::abs(mantissa - 2) < 1e-6 || std::abs(mantissa - 5) < 1e-6)
            << step;
        for (std::size_t i = 1; i < said.size(); ++i)
            EXPECT_NEAR(std::abs(said[i] - said[i - 1]), step, 1e-6 * step);
        const std::vector<QPointF>& drawn = window.traceView()->trace()->points();
        ASSERT_EQ(drawn.size(), frame.size());
        EXPECT_EQ(drawn[16].y(), frame[16]) << "drawn in counts";
    }
}

// Where the cursors are, in the unit, rounded to a count, with the locale's mark.
TEST_F(CalibratedViews, TheCursorLineReadsTheValuesInTheUnit)
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    window.setSampleRate(1000);
    window.setCalibration({0.02, -2.5, "V"});
    window.traceView()->setCursorX(0, 100);
    window.traceView()->setCursorX(1, 150.3);
    window.traceView()->setCursorY(0, 64);
    window.traceView()->setCursorY(1, 192.2);
    EXPECT_EQ(child<QLabel>("CursorText")->text(),
              QStringLiteral("t1 100\u00a0ms, t2 150\u00a0ms, \u0394t 50\u00a0ms, 1/\u0394t 19,9\u00a0Hz\n"
                             "y1 -1,22\u00a0V, y2 1,34\u00a0V, \u0394y 2,56\u00a0V"));
    window.setCalibration({});
    EXPECT_EQ(child<QLabel>("CursorText")->text(),
              QStringLiteral("t1 100\u00a0ms, t2 150\u00a0ms, \u0394t 50\u00a0ms, 1/\u0394t 19,9\u00a0Hz\n"
                             "y1 64\u00a0counts, y2 192\u00a0counts, \u0394y 128\u00a0counts"))
        << "off: counts";
}

// The linear spectrum's amplitudes in the unit, drawn and said; dB stay
// against full scale, whatever the unit.
TEST_F(CalibratedViews, TheLinearSpectrumIsInTheUnit)
{
    const struct {
        const char* name;
        bool decibels;
        Calibration calibration;
        double factor; // what a count of amplitude is drawn as
        const char* title;
        const char* scale; // the scale's choice
        const char* peakUnit;
        int decimals; // a tenth of a count's
    } rows[] = {
        {"counts", false, {}, 1, "amplitude (counts)", "linear (counts)", "counts", 1},
        {"volts", false, {0.02, -2.5, "V"}, 0.02, "amplitude (V)", "linear (V)", "V", 3},
        {"a gain below 0: amplitudes stay above 0",
         false,
         {-0.5, 100, "deg"},
         0.5,
         "amplitude (deg)",
         "linear (deg)",
         "deg",
         2},
        {"dB against full scale", true, {0.02, -2.5, "V"}, 1, "level (dB)", "linear (V)", "dB", 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        window.setSpectrumSettings({WindowFunction::Hann, row.decibels, true});
        window.setCalibration(row.calibration);
        window.takeFrame(FrameOf(std::chrono::system_clock::now(), 1, sineFrame(128, 50, 64), 0));
        settle();
        const FrameSpectrum& counts = window.spectrum(); // as transformed: in counts (or dB)
        const PolylineItem* line = spectrumLine();
        ASSERT_NE(line, nullptr);
        ASSERT_EQ(line->points().size(), counts.level.size());
        for (std::size_t k = 0; k < counts.level.size(); ++k)
            ASSERT_DOUBLE_EQ(line->points()[k].y(), counts.level[k] * row.factor) << "bin " << k;
        ASSERT_FALSE(counts.peaks.empty());
        const Peak& peak = counts.peaks.front();
        auto* chart = child<QChartView>("Spectrum")->chart();
        auto* marks = qobject_cast<QScatterSeries*>(chart->series().value(0));
        ASSERT_NE(marks, nullptr);
        EXPECT_DOUBLE_EQ(marks->at(0).y(), peak.level * row.factor) << "the peak's mark";
        auto* level = chart->axes(Qt::Vertical).value(0);
        EXPECT_EQ(level->titleText(), QLatin1String(row.title));
        if (!row.decibels) {
            EXPECT_DOUBLE_EQ(qobject_cast<QValueAxis*>(level)->max(), 130 * row.factor) << "a full-scale sine fits";
            const QString amplitude = QString::number(peak.level * row.factor, 'f', row.decimals);
            EXPECT_TRUE(child<QLabel>("Peaks")->text().startsWith(
                QStringLiteral("Peaks: bin 8: %1 %2").arg(amplitude, QLatin1String(row.peakUnit))))
                << child<QLabel>("Peaks")->text().toStdString();
        }
        EXPECT_EQ(child<QComboBox>("SpectrumScale")->itemText(1), QLatin1String(row.scale));
    }
}

// "Calibration…" asks through the dialog, which refuses a gain of 0 and says
// why; what it takes is in force, and "Save setup…" writes it for "Load
// setup…" to put in force in another window.
TEST_F(CalibratedViews, ACalibrationSetInTheDialogIsSavedWithTheSetup)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.ini"));
    QStringList refused;
    window.setCalibrationAsker([&](const Calibration& current) -> std::optional<Calibration> {
        CalibrationDialog dialog(current);
        const auto typeAndOk = [&](const char* gain) {
            dialog.findChild<QCheckBox*>(QStringLiteral("CalibrationOn"))->setChecked(true);
            dialog.findChild<QLineEdit*>(QStringLiteral("CalibrationGain"))->setText(QLatin1String(gain));
            dialog.findChild<QLineEdit*>(QStringLiteral("CalibrationOffset"))->setText(QStringLiteral("-2.5"));
            dialog.findChild<QLineEdit*>(QStringLiteral("CalibrationUnit"))->setText(QStringLiteral("V"));
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        };
        typeAndOk("0");
        if (dialog.result() == QDialog::Accepted)
            return dialog.calibration();
        refused << dialog.findChild<QLabel*>(QStringLiteral("CalibrationProblem"))->text();
        typeAndOk("0.0195");
        return dialog.result() == QDialog::Accepted ? std::optional(dialog.calibration()) : std::nullopt;
    });
    child<QPushButton>("Calibration")->click();
    EXPECT_EQ(refused, QStringList{QStringLiteral("Gain must be from 1e-12 to 1e+12 either side of 0, not 0.")});
    EXPECT_EQ(window.setup().calibration, (Calibration{0.0195, -2.5, "V"}));
    EXPECT_EQ(valueAxis()->titleText(), QLatin1String("value (V)"));

    window.setFileChooser([&](const QString&, const QString&, const QString&) { return file; });
    child<QPushButton>("SaveSetup")->click();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("\n[calibration]\ngain=0.0195\noffset=-2.5\nunit=V\n"));

    AnalysisWindow loading;
    loading.setOpenFileChooser([&](const QString&, const QString&, const QString&) { return file; });
    loading.findChild<QPushButton*>(QStringLiteral("LoadSetup"))->click();
    EXPECT_EQ(loading.setup(), window.setup());
    loading.takeFrame(FrameOf(std::chrono::system_clock::now(), 1, sineFrame(128, 100, 64), 0));
    EXPECT_NE(loading.measurementsText().indexOf(QLatin1String("\nmin\t-1.95\tV\n")), -1)
        << "28 counts at 0.0195 V from -2.5 V: " << loading.measurementsText().toStdString();
    EXPECT_EQ(qobject_cast<QCategoryAxis*>(loading.traceView()->yAxis())->titleText(), QLatin1String("value (V)"));
}

// Switched off in the dialog, the window reads counts again; cancelled, it keeps what it had.
TEST_F(CalibratedViews, OffIsCountsAndCancelKeepsTheCalibration)
{
    window.setCalibration({0.02, -2.5, "V"});
    const struct {
        const char* name;
        bool off; // else cancelled
        Calibration after;
        const char* title;
    } rows[] = {
        {"cancelled", false, {0.02, -2.5, "V"}, "value (V)"},
        {"switched off", true, {}, "value (counts)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        window.setCalibrationAsker([&](const Calibration& current) -> std::optional<Calibration> {
            CalibrationDialog dialog(current);
            dialog.findChild<QCheckBox*>(QStringLiteral("CalibrationOn"))->setChecked(!row.off);
            dialog.findChild<QDialogButtonBox*>()
                ->button(row.off ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
            return dialog.result() == QDialog::Accepted ? std::optional(dialog.calibration()) : std::nullopt;
        });
        child<QPushButton>("Calibration")->click();
        EXPECT_EQ(window.setup().calibration, row.after);
        EXPECT_EQ(valueAxis()->titleText(), QLatin1String(row.title));
        window.takeFrame(FrameOf(std::chrono::system_clock::now(), 1, sineFrame(128, 100, 64), 0));
        EXPECT_EQ(child<QTableWidget>("Measurements")->item(0, 1)->text(), QLatin1String(row.off ? "counts" : "V"));
    }
}

// Every level the window says beside the trace, in the unit: the trigger's
// level shown and typed (kept in counts), the reference's differences and
// the waterfall's legend; the arrows step a count, up in the unit.
TEST_F(CalibratedViews, TheTriggerLevelTheReferenceAndTheWaterfallReadInTheUnit)
{
    // Each row names its Calibration: without it GCC 12 at -O3 warns falsely that its unit may be uninitialised.
    const struct {
        const char* name;
        Calibration calibration;
        bool russian;
        const char* level; // the box at 150 counts
        const char* typed; // then typed into it
        int typedCounts;
        int steppedUp; // the counts after one step up from there
        const char* difference;
        QStringList legend;
    } rows[] = {
        {"counts",
         Calibration{},
         false,
         "150 counts",
         "90",
         90,
         91,
         "Reference: max |\u0394| 8.0 counts, RMS \u0394 0.35 counts",
         {"130 counts", "65 counts", "0 counts"}},
        {"volts",
         Calibration{0.02, -2.5, "V"},
         false,
         "0.50 V",
         "1",
         175,
         176,
         "Reference: max |\u0394| 0.160 V, RMS \u0394 0.0071 V",
         {"2.60 V", "1.30 V", "0.00 V"}},
        {"volts with the locale's comma",
         Calibration{0.02, -2.5, "V"},
         true,
         "0,50 V",
         "-1,5",
         50,
         51,
         "Reference: max |\u0394| 0,160 V, RMS \u0394 0,0071 V",
         {"2,60 V", "1,30 V", "0,00 V"}},
        {"a gain below 0: up in the unit is down in counts",
         Calibration{-0.5, 100, "deg"},
         false,
         "25.0 deg",
         "90",
         20,
         19,
         "Reference: max |\u0394| 4.00 deg, RMS \u0394 0.177 deg",
         {"65.0 deg", "32.5 deg", "0.0 deg"}},
    };
    const auto kept = sineFrame(128, 60, 64);
    auto live = kept;
    live[10] = static_cast<std::int16_t>(live[10] + 8);
    auto* box = child<QSpinBox>("TriggerLevel");
    auto* edit = box->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    window.setSpectrumSettings({WindowFunction::Hann, false, true});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QLocale::setDefault(row.russian ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c());
        window.setTriggerSettings({TriggerMode::Off, Edge::Rising, 150});
        window.setCalibration(row.calibration);
        EXPECT_EQ(box->text(), QString::fromUtf8(row.level));

        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(row.typed));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(box->value(), row.typedCounts);
        EXPECT_EQ(window.setup().trigger.level, row.typedCounts) << "the trigger and a setup keep counts";
        box->stepUp();
        EXPECT_EQ(window.setup().trigger.level, row.steppedUp);

        window.takeFrame(FrameOf(std::chrono::system_clock::now(), 1, kept, 0));
        child<QPushButton>("KeepReference")->click();
        window.takeFrame(FrameOf(std::chrono::system_clock::now(), 2, live, 0));
        EXPECT_EQ(window.differenceText(), QString::fromUtf8(row.difference));
        EXPECT_EQ(window.waterfallView()->legend(), row.legend);
    }
    window.setCalibration({});
}

// The calibration is kept between runs with the other settings, under the
// setup file's keys and read as a setup reads them: whole, or counts.
TEST_F(CalibratedViews, TheCalibrationIsKeptBetweenRunsUnderTheSetupsKeys)
{
    window.setCalibration({0.0195, -2.5, "V"});
    window.close();
    {
        QSettings s = files::OpenSettings();
        s.beginGroup(QStringLiteral("analysis/calibration"));
        EXPECT_EQ(s.value(QStringLiteral("gain")).toString(), QStringLiteral("0.0195"));
        EXPECT_EQ(s.value(QStringLiteral("offset")).toString(), QStringLiteral("-2.5"));
        EXPECT_EQ(s.value(QStringLiteral("unit")).toString(), QStringLiteral("V"));
    }
    {
        AnalysisWindow next;
        EXPECT_EQ(next.setup().calibration, (Calibration{0.0195, -2.5, "V"}));
        EXPECT_EQ(next.findChild<QSpinBox*>(QStringLiteral("TriggerLevel"))->suffix(), QStringLiteral(" V"));
    }
    const struct {
        const char* name;
        const char *gain, *offset, *unit; // null: not in the file
        Calibration read;
    } rows[] = {
        {"as a person may write it", " 2e-2 ", "+1", "mV", {0.02, 1, "mV"}},
        {"counts", "1", "0", "counts", {}},
        {"no unit", "0.02", "-2.5", nullptr, {}},
        {"no gain", nullptr, "-2.5", "V", {}},
        {"a gain of 0", "0", "-2.5", "V", {}},
        {"a gain that is no number", "fast", "-2.5", "V", {}},
        {"a unit too long", "0.02", "-2.5", "abcdefghijklmnopq", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        {
            QSettings s = files::OpenSettings();
            s.beginGroup(QStringLiteral("analysis/calibration"));
            for (auto [key, value] : {std::pair{"gain", row.gain}, {"offset", row.offset}, {"unit", row.unit}})
                value ? s.setValue(QLatin1String(key), QString::fromUtf8(value)) : s.remove(QLatin1String(key));
        }
        AnalysisWindow next;
        EXPECT_EQ(next.setup().calibration, row.read);
    }
    files::OpenSettings().remove(QStringLiteral("analysis/calibration"));
}

// "Open recording…" reads FILE.setup.ini beside the recording, as a
// recording under a calibration is written, and says so; a setup there that
// cannot be read is said, and the frames open all the same.
TEST_F(CalibratedViews, ARecordingOpensInTheUnitOfTheSetupBesideIt)
{
    const struct {
        const char* name;
        const char* beside; // null: none
        Calibration read;
        const char* status;
        const char* said;
    } rows[] = {
        {"none beside", nullptr, {}, "1 frame opened", ""},
        {"a calibration beside",
         "[calibration]\ngain=0.02\noffset=-2.5\nunit=V\n",
         {0.02, -2.5, "V"},
         "1 frame opened; setup from bench.csv.setup.ini",
         ""},
        {"a setup beside that cannot be read",
         "[calibration]\ngain=0\n",
         {},
         "1 frame opened",
         "bench.csv.setup.ini:2: gain must be at least 1e-12 either side of 0, not 0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        AnalysisWindow opening;
        QStringList said;
        opening.setMessageSink([&](const QString& text) { said << text; });
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("bench.csv"));
        QFile csv(path);
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.write(files::RecordingHeader() +
                  files::RecordingRow(FrameOf(std::chrono::system_clock::now(), 1, sineFrame(128, 100, 64))));
        csv.close();
        if (row.beside) {
            QFile setup(path + QStringLiteral(".setup.ini"));
            ASSERT_TRUE(setup.open(QIODevice::WriteOnly));
            setup.write(row.beside);
        }
        opening.setOpenFileChooser([&](const QString&, const QString&, const QString&) { return path; });
        QSignalSpy opened(&opening, &AnalysisWindow::recordingOpened);
        QSignalSpy beside(&opening, &AnalysisWindow::setupBesideRead);
        opening.findChild<QPushButton*>(QStringLiteral("OpenRecording"))->click();
        ASSERT_TRUE(opened.wait(20000));
        EXPECT_EQ(opening.setup().calibration, row.read);
        EXPECT_EQ(opening.statusText(), QLatin1String(row.status));
        EXPECT_EQ(beside.size(), row.read == Calibration{} ? 0 : 1);
        ASSERT_EQ(said.size(), *row.said ? 1 : 0);
        if (*row.said) {
            EXPECT_TRUE(said[0].endsWith(QLatin1String(row.said))) << said[0].toStdString();
        }
        EXPECT_NE(opening.measurementsText().indexOf(row.read == Calibration{} ? QLatin1String("\nmin\t28\tcounts\n")
                                                                               : QLatin1String("\nmin\t-1.94\tV\n")),
                  -1)
            << opening.measurementsText().toStdString();
    }
}

} // namespace
