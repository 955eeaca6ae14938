// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window's files: frames exported (a CSV table or a sigrok
// session), recordings and sessions opened into the history, references saved
// and loaded.

#include "analysis/qt/axes.h"
#include "analysis/qt/recording_loader.h"
#include "analysis/qt/session_options.h"
#include "analysis/qt/status_row.h"
#include "analysis/qt/views_bar.h"
#include "analysis/qt/window.h"
#include "files/formats.h"
#include "files/recording.h"
#include "files/reference_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>

namespace analysis {

void AnalysisWindow::exportFrames(bool all)
{
    const Viewer::Range range = viewer().exported(all);
    if (range.from == range.to)
        return;
    const QString path =
        chooseFile_(all ? tr("Export history") : tr("Export frame"),
                    startingAt(exportName(all ? QStringLiteral("history.csv") : QStringLiteral("frame.csv"))),
                    files::WriteFilters());
    if (path.isEmpty())
        return;
    chosen(path);
    writeFrames(path, range);
}

void AnalysisWindow::writeFrames(const QString& path, const Viewer::Range& range)
{
    files::WriteOptions options{SessionOptionsFor(viewer().calibration(), viewer().sampleRate())};
    if (!source().isEmpty())
        options.channel.channel = source(); // the board the frames came from, named as the readers show a channel
    const std::unique_ptr<files::FrameWriter> writer = files::FormatOfName(path)->writer();
    panel::Outcome done = writer->open(path, options);
    const History& history = viewer().history();
    for (std::size_t i = range.from; done.ok() && i < range.to; ++i)
        done = writer->append(history.frame(i));
    if (done.ok())
        done = writer->close();
    if (!done.ok())
        message_(done.message());
}

void AnalysisWindow::chooseRecording()
{
    const QString path = chooseOpen_(tr("Open recording"), dataFolder_, files::ReadFilters());
    if (!path.isEmpty())
        openRecording(path);
}

void AnalysisWindow::openRecording(const QString& path, bool setupBeside)
{
    if (!loader_)
        loader_ = std::make_unique<RecordingLoader>(RecordingLoader::Calls{
            [this](const std::vector<values::Frame>& frames) { framesRead(frames); },
            [this](qint64 done, qint64 total) {
                QProgressBar* progress = viewsBar_->progress();
                progress->setValue(total > 0 ? static_cast<int>(done * progress->maximum() / total) : 0);
            },
            [this](bool opened, const QStringList& notes) { loadFinished(opened, notes); },
            [this](const std::vector<values::Frame>& frames) {
                const Bench::Batch batch(bench_);
                for (const values::Frame& f : frames)
                    bench_.trendAlone(f);
            }});
    besideNote_.clear();
    if (setupBeside)
        applySetupBeside(path);
    firstRead_ = true;
    viewsBar_->progress()->setValue(0);
    viewsBar_->progress()->show();
    statusRow_->say(tr("Opening %1\u2026").arg(path));
    loader_->start(path, history().capacity());
}

// A recording made under a calibration has the setup in force beside it, so
// that it reads in its unit again; a setup there that cannot be read is said,
// and the frames open in what is in force.
void AnalysisWindow::applySetupBeside(const QString& path)
{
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
void AnalysisWindow::framesRead(const std::vector<values::Frame>& frames)
{
    if (frames.empty())
        return;
    const Bench::Batch batch(bench_);
    if (firstRead_)
        bench_.clearHistory();
    for (const values::Frame& f : frames)
        bench_.keep(f);
    if (firstRead_) {
        firstRead_ = false;
        bench_.show(0);
    }
}

void AnalysisWindow::loadFinished(bool read, const QStringList& notes)
{
    viewsBar_->progress()->hide();
    if (read) {
        bench_.historyRead();
        // A file without a frame leaves the history as it was.
        const int opened = firstRead_ ? 0 : static_cast<int>(history().size());
        // English has no plural forms of its own loaded: its one frame is a text of its own.
        const QString done = opened == 1 ? tr("1 frame opened") : tr("%n frames opened", nullptr, opened);
        statusRow_->say(besideNote_.isEmpty() ? done : done + QStringLiteral("; ") + besideNote_);
    } else {
        statusRow_->say(QString());
    }
    if (!notes.isEmpty())
        message_(notes.join(QLatin1Char('\n')));
    emit recordingOpened(read);
}

void AnalysisWindow::saveReference()
{
    const auto& reference = overlays().reference();
    if (!reference) {
        message_(tr("No reference is kept: \"Keep as reference\" keeps the frame shown."));
        return;
    }
    const QString path = chooseFile_(tr("Save reference"), QDir(dataFolder_).filePath(QStringLiteral("reference.csv")),
                                     tr("CSV table (*.csv)"));
    if (path.isEmpty())
        return;
    if (const panel::Outcome written = files::WriteReference(path, reference->frame); !written.ok())
        message_(written.message());
    else
        bench_.setReferencePath(path.toStdString());
}

void AnalysisWindow::loadReference()
{
    const QString path = chooseOpen_(tr("Load reference"), dataFolder_, files::ReadFilters());
    if (path.isEmpty())
        return;
    QString why;
    // A file that cannot be read leaves the reference there was.
    if (std::optional<Reference> read = readReference(path, why))
        bench_.setReference(std::move(read));
    else
        message_(why);
}

std::optional<Reference> AnalysisWindow::readReference(const QString& path, QString& why) const
{
    Reference reference{{}, path.toStdString()};
    if (const panel::Outcome read = files::ReadReference(path, reference.frame); !read.ok()) {
        why = read.message();
        return std::nullopt;
    }
    return reference;
}

} // namespace analysis
