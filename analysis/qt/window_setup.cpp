// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window's setup: what is in force as a setup file holds it, the
// files "Save setup…" and "Load setup…" write and read, and the calibration
// its dialog sets.

#include "analysis/qt/axes.h"
#include "analysis/qt/calibration_dialog.h"
#include "analysis/qt/level_box.h"
#include "analysis/qt/window.h"
#include "files/export.h"
#include "files/settings.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>

namespace analysis {

std::vector<QWidget*> AnalysisWindow::buildSetupButtons()
{
    auto* calibration =
        Button(tr("Calibration\u2026"), "Calibration",
               tr("The counts in a unit of your own (gain, offset and unit) for the trace, the cursors, the "
                  "measurements and the spectrum; a setup keeps it"));
    auto* saveSetup = Button(tr("Save setup\u2026"), "SaveSetup",
                             tr("Writes the trigger, calibration, spectrum and sample rate to an INI file"));
    auto* loadSetup = Button(tr("Load setup\u2026"), "LoadSetup",
                             tr("Sets the trigger, calibration, spectrum and sample rate from an INI file, whole or "
                                "not at all"));
    connect(calibration, &QPushButton::clicked, this, [this] { chooseCalibration(); });
    connect(saveSetup, &QPushButton::clicked, this, [this] { saveSetupFile(); });
    connect(loadSetup, &QPushButton::clicked, this, [this] { loadSetupFile(); });
    askCalibration_ = [this](const Calibration& current) -> std::optional<Calibration> {
        CalibrationDialog dialog(current, this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.calibration();
    };
    return {calibration, saveSetup, loadSetup};
}

Setup AnalysisWindow::setup() const
{
    return {viewer_.triggerSettings(), viewer_.calibration(),       viewer_.spectrumSettings(),
            viewer_.sampleRate(),      viewer_.averager().frames(), referencePath_.toStdString()};
}

void AnalysisWindow::applySetup(const Setup& setup)
{
    setTriggerSettings(setup.trigger);
    setCalibration(setup.calibration);
    setSampleRate(setup.rateHz);
    setSpectrumSettings(setup.spectrum);
    setAverage(std::max(setup.average, Averager::kFewest - 1));
    if (setup.reference.empty())
        clearReference();
    else
        loadReferenceFrom(QString::fromStdString(setup.reference));
}

// Everything that reads a level follows: the trace's value axis, the cursors,
// the measurements, the trigger's level, the reference's differences, the
// spectrum's linear scale and the waterfall's legend. The trace stays in counts.
void AnalysisWindow::setCalibration(const Calibration& calibration)
{
    viewer_.setCalibration(calibration);
    scale_->setItemText(1, AxisTitle(tr("linear"), calibration.unit));
    level_->setCalibration(calibration);
    labelTraceAxes();
    refillWaterfall();
    redraw();
}

namespace {

// The calibration's keys in the settings are the setup file's, and read as a setup reads them.
constexpr const char* kCalibrationKeys[] = {"gain", "offset", "unit"};

} // namespace

// Kept whole or not at all: a gain without its unit would read wrong.
void AnalysisWindow::loadCalibrationSetting()
{
    QSettings s = files::OpenSettings();
    s.beginGroup(QStringLiteral("analysis/calibration"));
    Setup read;
    for (const char* key : kCalibrationKeys) {
        const QVariant stored = s.value(QLatin1String(key));
        if (!stored.isValid() ||
            TakeSetupValue(read, "calibration", key, files::StoredText(stored).toStdString()).has_value())
            return;
    }
    setCalibration(read.calibration);
}

void AnalysisWindow::saveCalibrationSetting() const
{
    QSettings s = files::OpenSettings();
    s.beginGroup(QStringLiteral("analysis/calibration"));
    for (const char* key : kCalibrationKeys)
        s.setValue(QLatin1String(key), QString::fromStdString(SetupValue(setup(), "calibration", key)));
}

void AnalysisWindow::chooseCalibration()
{
    if (const std::optional<Calibration> chosen = askCalibration_(viewer_.calibration()))
        setCalibration(*chosen);
}

void AnalysisWindow::saveSetupFile()
{
    const QString path = chooseFile_(tr("Save setup"), startingAt(QStringLiteral("setup.ini")), tr("Setup (*.ini)"));
    if (path.isEmpty())
        return;
    chosen(path);
    if (const panel::Outcome written = files::WriteExport(path, QByteArray::fromStdString(SetupText(setup())));
        !written.ok())
        message_(written.message());
}

// A file with a wrong line changes nothing: the box names the line.
void AnalysisWindow::loadSetupFile()
{
    const QString path = chooseOpen_(tr("Load setup"), startingAt(QString()), tr("Setup (*.ini)"));
    if (path.isEmpty())
        return;
    chosen(path);
    const auto read = ReadSetupFile(QFile::encodeName(path).toStdString(), WindowTranslator());
    if (const auto* wrong = std::get_if<SetupError>(&read)) {
        message_(QString::fromStdString(wrong->text));
        return;
    }
    applySetup(std::get<Setup>(read));
}

} // namespace analysis
