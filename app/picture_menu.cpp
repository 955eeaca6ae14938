// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/picture_menu.h"

#include "app/actions.h"
#include "app/dialogs.h"
#include "app/recorder.h"
#include "files/export.h"
#include "files/settings.h"
#include "plot/widget.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>

namespace app {

PictureMenu::PictureMenu(Plot plot, const files::DataDir& dataDir, Recorder& recorder, Actions& actions,
                         const Dialogs& dialogs, QAction* analysis, QObject* parent)
    : QObject(parent),
      plot_(std::move(plot)),
      dataDir_(dataDir),
      recorder_(recorder),
      actions_(actions),
      dialogs_(dialogs),
      analysis_(analysis)
{
    makeEntries(actions);
    plot_.picture->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(plot_.picture, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { show(plot_.picture->mapToGlobal(at)); });
}

// Every entry is held like a click during a cycle. One that asks at a dialog
// asks outside any operation, so "Auto" acquires meanwhile; what it then does
// is held again, after the cycle that may have started while it asked.
void PictureMenu::makeEntries(Actions& actions)
{
    save_ = actions.add(tr("Save picture\u2026"), Actions::Held, [this] { savePicture(); });
    copy_ = actions.add(tr("Copy picture"), Actions::Held, [this] { copyPicture(); });
    Actions::bindKey(copy_, QKeySequence::Copy, plot_.picture, Qt::WidgetShortcut);
    export_ = actions.add(tr("Export data\u2026"), Actions::Held, [this] { exportData(); });
    record_ = actions.add(tr("Record\u2026"), Actions::Held, [this] { chooseRecording(); });
    stopRecording_ = actions.add(QString(), Actions::Held, [this] { recorder_.stop(); });
    openFolder_ = actions.add(tr("Open data folder"), Actions::Held, [this] { openDataFolder(); });
    publish_ = actions.add(tr("Publish to MQTT\u2026"), Actions::Held, [this] { choosePublishing(); });
    stopPublishing_ = actions.add(QString(), Actions::Held, [this] {
        if (publishing_.stop)
            publishing_.stop();
    });
    remoteOn_ = actions.add(tr("Remote control\u2026"), Actions::Held, [this] { chooseRemote(); });
    remoteOff_ = actions.add(QString(), Actions::Held, [this] { StopRemote(remote_); });
}

// The address asked for, checked, and kept (without its password) to be
// offered the next time; publishing itself is never started by a setting.
void PictureMenu::choosePublishing()
{
    QSettings settings = files::OpenSettings();
    const QString last = settings.value(QStringLiteral("mqtt/publish")).toString();
    const QString given =
        dialogs_.askText(tr("Publish to MQTT"),
                         tr("Publish every frame to (mqtt://[user[:password]@]host[:port]/BASE, or mqtts://)") +
                             (last.isEmpty() ? QString() : QLatin1Char('\n') + tr("Last time: %1").arg(last)));
    if (given.trimmed().isEmpty())
        return;
    const auto url = mqtt::ParseBrokerUrl(given.trimmed(), mqtt::Use::Publish);
    if (const QString* wrong = std::get_if<QString>(&url)) {
        dialogs_.message(*wrong, QString());
        return;
    }
    settings.setValue(QStringLiteral("mqtt/publish"), mqtt::Shown(std::get<mqtt::BrokerUrl>(url)));
    actions_.run(Actions::Held, [this, to = std::get<mqtt::BrokerUrl>(url)] {
        if (publishing_.start)
            publishing_.start(to);
    });
}

void PictureMenu::show(const QPoint& at)
{
    QMenu menu(plot_.picture->window()); // inside the window: input to it waits during a cycle
    menu.setObjectName(QStringLiteral("PictureMenu"));
    menu.addActions({save_, copy_, analysis_, export_});
    menu.addSeparator();
    if (recorder_.recording()) {
        stopRecording_->setText(tr("Stop recording (%1 frames in %2)")
                                    .arg(QString::number(recorder_.rows()), QFileInfo(recorder_.path()).fileName()));
        menu.addAction(stopRecording_);
    } else {
        menu.addAction(record_);
    }
    if (publishing_.shown && !publishing_.shown().isEmpty()) {
        stopPublishing_->setText(tr("Stop publishing to %1").arg(publishing_.shown()));
        menu.addAction(stopPublishing_);
    } else if (publishing_.start) {
        menu.addAction(publish_);
    }
    if (remote_.shown && !remote_.shown().isEmpty()) {
        remoteOff_->setText(tr("Stop remote control (%1)").arg(remote_.shown()));
        menu.addAction(remoteOff_);
    } else if (remote_.start) {
        menu.addAction(remoteOn_);
    }
    menu.addSeparator();
    menu.addAction(openFolder_);
    menu.exec(at);
}

void PictureMenu::openDataFolder()
{
    if (!dialogs_.openFolder(dataDir_.path()))
        dialogs_.message(tr("No file manager could be started for the data folder. It is %1").arg(dataDir_.path()),
                         QString());
}

void PictureMenu::savePicture()
{
    const QString path =
        dialogs_.chooseFile(tr("Save picture"), QDir(dataDir_.path()).filePath(QStringLiteral("scope.png")),
                            tr("PNG image (*.png);;SVG drawing (*.svg)"));
    if (path.isEmpty())
        return;
    actions_.run(Actions::Held, [this, path] {
        QString error;
        if (!plot_.picture->savePicture(path, &error))
            dialogs_.message(tr("Could not write %1: %2.").arg(path, error), QString());
    });
}

void PictureMenu::copyPicture()
{
    QGuiApplication::clipboard()->setImage(plot_.picture->picture());
}

// The numbers of what is on the plot: the spectrum once "BPF" or "BPF-1" drew
// it, else the samples of the last acquisition.
void PictureMenu::exportData()
{
    const bool spectrum = plot_.spectrumShown();
    const QString suggested = spectrum ? QStringLiteral("spectrum.csv") : QStringLiteral("samples.csv");
    const QString path =
        dialogs_.chooseFile(tr("Export data"), QDir(dataDir_.path()).filePath(suggested), tr("CSV table (*.csv)"));
    if (path.isEmpty())
        return;
    actions_.run(Actions::Held, [this, path, spectrum] {
        const values::Stores& stores = *plot_.stores;
        dialogs_.report(files::WriteExport(path, spectrum ? files::SpectrumCsv(stores) : files::SamplesCsv(stores)));
    });
}

void PictureMenu::chooseRecording()
{
    const QString path =
        dialogs_.chooseFile(tr("Record every frame to"),
                            QDir(dataDir_.path()).filePath(QStringLiteral("recording.csv")), tr("CSV table (*.csv)"));
    if (!path.isEmpty())
        actions_.run(Actions::Held, [this, path] { dialogs_.report(recorder_.start(path)); });
}

} // namespace app

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_picture_menu.cpp"
