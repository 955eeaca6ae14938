// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window's setup: what is in force as a setup file holds it, the
// files "Save setup…" and "Load setup…" write and read, and the calibration
// its dialog sets, and the limits and mask theirs.

#include "analysis/qt/axes.h"
#include "analysis/qt/calibration_dialog.h"
#include "analysis/qt/controls.h"
#include "analysis/qt/limits_dialog.h"
#include "analysis/qt/window.h"
#include "files/export.h"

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
    auto* onFailure = Button(tr("On failure\u2026"), "OnFailure",
                             tr("What a frame that fails a limit or the mask sets off: a beep, \"Auto\" stopped, "
                                "the frame saved, a command run, an alarm published"));
    connect(onFailure, &QPushButton::clicked, this, &AnalysisWindow::failureActionsAsked);
    connect(calibration, &QPushButton::clicked, this, [this] { chooseCalibration(); });
    connect(saveSetup, &QPushButton::clicked, this, [this] { saveSetupFile(); });
    connect(loadSetup, &QPushButton::clicked, this, [this] { loadSetupFile(); });
    askCalibration_ = [this](const Calibration& current) -> std::optional<Calibration> {
        CalibrationDialog dialog(current, this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.calibration();
    };
    askLimits_ = [this](const Bench& bench) -> std::optional<LimitsChoice> {
        LimitsDialog dialog(bench, this);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.choice();
    };
    return {calibration, saveSetup, loadSetup, onFailure};
}

Setup AnalysisWindow::setup() const
{
    return bench_.setup();
}

// The reference the setup names is read before the rest is in force, and
// what was wrong with it said after: one change to the bench.
void AnalysisWindow::applySetup(const Setup& setup)
{
    QString why;
    std::optional<Reference> named;
    if (!setup.reference.empty())
        named = readReference(QString::fromStdString(setup.reference), why);
    bench_.applySetup(setup, std::move(named));
    if (!why.isEmpty())
        message_(why);
}

// Everything that reads a level follows: the trace's value axis, the cursors,
// the measurements, the trigger's level, the reference's differences, the
// spectrum's linear scale and the waterfall's legend. The trace stays in counts.
void AnalysisWindow::setCalibration(const Calibration& calibration)
{
    bench_.setCalibration(calibration);
}

void AnalysisWindow::chooseCalibration()
{
    if (const std::optional<Calibration> chosen = askCalibration_(viewer().calibration()))
        setCalibration(*chosen);
}

// One change: the frames kept are judged once, by all of it.
void AnalysisWindow::chooseLimits()
{
    const std::optional<LimitsChoice> chosen = askLimits_(bench_);
    if (!chosen)
        return;
    const Bench::Batch whole(bench_);
    if (chosen->fromMean)
        bench_.maskFromMean();
    bench_.setLimits(chosen->limits);
    bench_.setMask(chosen->mask);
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
