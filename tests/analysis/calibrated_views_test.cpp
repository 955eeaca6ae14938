// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window with a calibration, as a person sees it: the trace's
// value axis, the cursors' line and the spectrum in the unit, set through
// "Calibration…" and kept by "Save setup…".

#include "analysis/calibration_dialog.h"
#include "analysis/chart_view.h"
#include "analysis/polyline_item.h"
#include "analysis/window.h"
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
#include <QTableWidget>
#include <QTemporaryDir>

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
    };
    const auto frame = sineFrame(128, 100, 64);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QLocale::setDefault(row.russian ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c());
        window.setCalibration(row.calibration);
        window.takeFrame(std::chrono::system_clock::now(), 1, frame, 0);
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
        window.takeFrame(std::chrono::system_clock::now(), 1, sineFrame(128, 50, 64), 0);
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
    loading.takeFrame(std::chrono::system_clock::now(), 1, sineFrame(128, 100, 64), 0);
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
        window.takeFrame(std::chrono::system_clock::now(), 1, sineFrame(128, 100, 64), 0);
        EXPECT_EQ(child<QTableWidget>("Measurements")->item(0, 1)->text(), QLatin1String(row.off ? "counts" : "V"));
    }
}

} // namespace
