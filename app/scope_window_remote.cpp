// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The scope driven from a script: the remote control over the analysis
// window's bench and the scope's own actions.

#include "analysis/qt/window.h"
#include "app/actions.h"
#include "app/cycle.h"
#include "app/recorder.h"
#include "app/remote_control.h"
#include "app/scope_window.h"

#include <QDir>
#include <QFileInfo>

namespace app {

QString ScopeWindow::startRemote(const remote::Address& address)
{
    stopRemote();
    showAnalysis();
    RemoteHooks hooks;
    hooks.run = [this] { startAutoUnlessRunning(); };
    hooks.stop = [this] { actions_->run(Actions::Held, [this] { cycle_->stopAuto(); }); };
    hooks.start = [this] { actions_->run(Actions::Held, [this] { cycle_->start(); }); };
    hooks.startRecording = [this](const QString& file) { return startRemoteRecording(file); };
    hooks.stopRecording = [this] { stopRecording(); };
    hooks.identity = [this] { return RemoteIdentity(&status_); };
    auto control = std::make_unique<RemoteControl>(*analysis_, std::move(hooks));
    if (QString refused = control->listen(address); !refused.isEmpty())
        return refused;
    remote_ = std::move(control);
    // After the analysis window has taken the frame (queued the same way, and added first).
    feed_.add(*remote_, FrameFeed::Delivery::Queued);
    return {};
}

void ScopeWindow::stopRemote()
{
    if (remote_)
        feed_.remove(*remote_);
    remote_.reset();
}

// A script records into the data folder only, and only to a CSV table: a
// name it sends never leads anywhere else, nor onto one of the data files.
std::optional<QString> ScopeWindow::startRemoteRecording(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    if (name != file || name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return tr("a recording from a script goes into the data folder: give a file name, not a path");
    if (!name.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return tr("a recording is a CSV table: its name ends in .csv");
    const panel::Outcome opened = recorder_->start(QDir(dataDir_.path()).filePath(name));
    if (!opened.ok())
        return opened.message();
    return std::nullopt;
}

} // namespace app
