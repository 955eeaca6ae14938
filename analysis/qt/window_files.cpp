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
    loader_->start(path, history().capacity());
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
    const Bench::Batch batch(bench_);
    if (firstRead_)
        bench_.clearHistory();
    for (const files::RecordedFrame& f : frames)
        bench_.keep(f.at, f.number, f.samples, f.suspect.value_or(0));
    if (firstRead_) {
        firstRead_ = false;
        bench_.show(0);
    }
}

void AnalysisWindow::loadFinished(bool read, const QStringList& notes)
{
    progress_->hide();
    if (read) {
        bench_.historyRead();
        // A file without a frame leaves the history as it was.
        const int opened = firstRead_ ? 0 : static_cast<int>(history().size());
        // English has no plural forms of its own loaded: its one frame is a text of its own.
        const QString done = opened == 1 ? tr("1 frame opened") : tr("%n frames opened", nullptr, opened);
        status_->setText(besideNote_.isEmpty() ? done : done + QStringLiteral("; ") + besideNote_);
    } else {
        status_->clear();
        historyMoved();
    }
    if (!notes.isEmpty())
        message_(notes.join(QLatin1Char('\n')));
    emit recordingOpened(read);
}

bool AnalysisWindow::exportSession(const QString& path, const Viewer::Range& range)
{
    files::SessionWriter writer;
    files::SessionOptions options = SessionOptionsFor(viewer().calibration(), viewer().sampleRate());
    if (!source().isEmpty())
        options.channel = source(); // the board the frames came from, named as the readers show a channel
    panel::Outcome done = writer.open(path, options);
    for (std::size_t i = range.from; done.ok() && i < range.to; ++i)
        done = writer.append(history().samples(i));
    if (done.ok())
        done = writer.close();
    if (!done.ok())
        message_(done.message());
    return done.ok();
}

} // namespace analysis
