// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window's files beyond the CSV export: recordings and sessions
// opened into the history, sessions exported, the bench views' settings.

#include "analysis/qt/axes.h"
#include "analysis/qt/recording_loader.h"
#include "analysis/qt/session_options.h"
#include "analysis/qt/waterfall_view.h"
#include "analysis/qt/window.h"
#include "files/session.h"
#include "files/settings.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSpinBox>

namespace analysis {

void AnalysisWindow::chooseRecording()
{
    const QString path = chooseOpen_(tr("Open recording"), dataFolder_, RecordingFilters());
    if (!path.isEmpty())
        openRecording(path);
}

void AnalysisWindow::openRecording(const QString& path)
{
    if (!loader_)
        loader_ = std::make_unique<RecordingLoader>(RecordingLoader::Calls{
            [this](std::vector<files::RecordedFrame> frames) { framesRead(std::move(frames)); },
            [this](qint64 done, qint64 total) {
                progress_->setValue(total > 0 ? static_cast<int>(done * progress_->maximum() / total) : 0);
            },
            [this](bool opened, const QStringList& notes) { loadFinished(opened, notes); }});
    applySetupBeside(path);
    firstRead_ = true;
    progress_->setValue(0);
    progress_->show();
    status_->setText(tr("Opening %1\u2026").arg(path));
    loader_->start(path, viewer_.history().capacity());
}

// A recording made under a calibration has the setup in force beside it, so
// that it reads in its unit again; a setup there that cannot be read is said,
// and the frames open in what is in force.
void AnalysisWindow::applySetupBeside(const QString& path)
{
    besideNote_.clear();
    const QString beside = path + QStringLiteral(".setup.ini");
    if (!QFileInfo(beside).isFile())
        return;
    const auto read = ReadSetupFile(QFile::encodeName(beside).toStdString(), WindowTranslator());
    if (const auto* wrong = std::get_if<SetupError>(&read)) {
        message_(QString::fromStdString(wrong->text));
        return;
    }
    applySetup(std::get<Setup>(read));
    besideNote_ = tr("setup from %1").arg(QFileInfo(beside).fileName());
    emit setupBesideRead(beside);
}

bool AnalysisWindow::loading() const
{
    return loader_ && loader_->running();
}

// The file's frames replace the history; the first is shown as soon as it
// is here, and stays shown while the rest come.
void AnalysisWindow::framesRead(std::vector<files::RecordedFrame> frames)
{
    if (frames.empty())
        return;
    if (firstRead_) {
        viewer_.clearHistory();
        overlays_.clearWaterfall();
    }
    for (const files::RecordedFrame& f : frames)
        viewer_.keep(f.at, f.number, f.samples, f.suspect.value_or(0));
    if (firstRead_) {
        firstRead_ = false;
        viewer_.show(0);
        redraw();
    }
    historyMoved();
}

void AnalysisWindow::loadFinished(bool read, const QStringList& notes)
{
    progress_->hide();
    if (read) {
        refillWaterfall();
        refillPersistence();
        drawViews();
        // A file without a frame leaves the history as it was.
        const int opened = firstRead_ ? 0 : static_cast<int>(viewer_.history().size());
        // English has no plural forms of its own loaded: its one frame is a text of its own.
        const QString done = opened == 1 ? tr("1 frame opened") : tr("%n frames opened", nullptr, opened);
        status_->setText(besideNote_.isEmpty() ? done : done + QStringLiteral("; ") + besideNote_);
    } else {
        status_->clear();
    }
    historyMoved();
    if (!notes.isEmpty())
        message_(notes.join(QLatin1Char('\n')));
    emit recordingOpened(read);
}

bool AnalysisWindow::exportSession(const QString& path, const Viewer::Range& range)
{
    files::SessionWriter writer;
    files::SessionOptions options = SessionOptionsFor(viewer_.calibration(), viewer_.sampleRate());
    if (!source_.isEmpty())
        options.channel = source_; // the board the frames came from, named as the readers show a channel
    panel::Outcome done = writer.open(path, options);
    const History& history = viewer_.history();
    for (std::size_t i = range.from; done.ok() && i < range.to; ++i)
        done = writer.append(history.samples(i));
    if (done.ok())
        done = writer.close();
    if (!done.ok())
        message_(done.message());
    return done.ok();
}

void AnalysisWindow::loadViewSettings()
{
    QSettings s = files::OpenSettings();
    s.beginGroup(QStringLiteral("analysis"));
    average_->setValue(files::StoredInteger(s.value(QStringLiteral("average")), average_->minimum(),
                                            average_->maximum(), average_->minimum()));
    persistenceBox_->setChecked(files::StoredFlag(s.value(QStringLiteral("persistence")), false));
    waterfallBox_->setChecked(files::StoredFlag(s.value(QStringLiteral("waterfall")), false));
    viewer_.setAverage(average_->value());
    overlays_.setPersistence(persistenceBox_->isChecked());
    refillWaterfall();
}

void AnalysisWindow::saveViewSettings() const
{
    QSettings s = files::OpenSettings();
    s.beginGroup(QStringLiteral("analysis"));
    s.setValue(QStringLiteral("average"), average_->value());
    s.setValue(QStringLiteral("persistence"), persistenceBox_->isChecked());
    s.setValue(QStringLiteral("waterfall"), waterfallBox_->isChecked());
}

} // namespace analysis
