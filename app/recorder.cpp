// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/recorder.h"

#include "app/dialogs.h"
#include "files/export.h"

namespace app {

Recorder::Recorder(const Dialogs& dialogs, QObject* parent)
    : QObject(parent),
      dialogs_(dialogs)
{
}

Recorder::~Recorder() = default;

panel::Outcome Recorder::start(const QString& path)
{
    auto recording = std::make_unique<files::Recording>();
    const panel::Outcome opened = recording->open(path);
    if (!opened.ok())
        return opened;
    recording_ = std::move(recording);
    dialogs_.log(tr("recording every frame to %1").arg(path));
    // The recording's own bytes stay counts; the unit goes in a file of its own.
    if (const QByteArray text = beside_ ? beside_() : QByteArray(); !text.isEmpty())
        dialogs_.report(files::WriteExport(path + QStringLiteral(".setup.ini"), text));
    emit changed();
    return opened;
}

void Recorder::stop()
{
    if (!recording_)
        return;
    dialogs_.log(
        tr("recording to %1 stopped after %2 frames").arg(recording_->path(), QString::number(recording_->rows())));
    recording_.reset();
    emit changed();
}

long Recorder::rows() const
{
    return recording_ ? recording_->rows() : 0;
}

QString Recorder::path() const
{
    return recording_ ? recording_->path() : QString();
}

void Recorder::takeFrame(const values::Frame& frame)
{
    if (!recording_)
        return;
    const panel::Outcome written = recording_->append(files::RecordingRow(frame));
    if (written.ok()) {
        emit changed();
        return;
    }
    recording_.reset();
    dialogs_.log(written.message());
    emit changed();
    emit failed(written);
}

} // namespace app

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_recorder.cpp"
