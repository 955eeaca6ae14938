// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/data_dir.h"
#include "mqtt/url.h"
#include "remote/address.h"
#include "values/stores.h"

#include <QObject>

#include <functional>
#include <optional>

class QAction;
class QPoint;
namespace plot {
class PlotWidget;
}

namespace app {

class Actions;
class Recorder;
struct Dialogs;

// Picture1's context menu: the picture saved or copied (Ctrl+C on the plot),
// the analysis window, the numbers on the plot exported, every frame recorded,
// the data folder opened.
class PictureMenu : public QObject {
    Q_OBJECT
public:
    // What is on the plot besides the picture: the stores, and whether the
    // last drawing ended with a spectrum.
    struct Plot {
        plot::PlotWidget* picture = nullptr;
        const values::Stores* stores = nullptr;
        std::function<bool()> spectrumShown;
    };

    // `analysis` is the window's own entry, put in this menu as it is.
    PictureMenu(Plot plot, const files::DataDir& dataDir, Recorder& recorder, Actions& actions, const Dialogs& dialogs,
                QAction* analysis, QObject* parent = nullptr);

    void show(const QPoint& at);

    // Publishing every frame to an MQTT broker: where to now (empty: not
    // publishing), and starting and stopping it.
    struct Publishing {
        std::function<QString()> shown;
        std::function<void(const mqtt::BrokerUrl&)> start;
        std::function<void()> stop;
    };
    void setPublishing(Publishing publishing) { publishing_ = std::move(publishing); }

    // The remote control: where it listens now (empty: off), and starting it
    // there (why it cannot, else empty) and stopping it.
    struct Remote {
        std::function<QString()> shown;
        std::function<QString(const remote::Address&)> start;
        std::function<void()> stop;
    };
    void setRemote(Remote remote) { remote_ = std::move(remote); }

private:
    void makeEntries(Actions& actions);
    void savePicture();
    void copyPicture();
    void exportData();
    void chooseRecording();
    void openDataFolder();
    void choosePublishing();
    void chooseRemote(); // picture_menu_remote.cpp

    Plot plot_;
    const files::DataDir& dataDir_;
    Recorder& recorder_;
    Actions& actions_;
    const Dialogs& dialogs_;
    QAction* analysis_ = nullptr;
    QAction* save_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* export_ = nullptr;
    QAction* record_ = nullptr;
    QAction* stopRecording_ = nullptr;
    QAction* openFolder_ = nullptr;
    QAction* publish_ = nullptr;
    QAction* stopPublishing_ = nullptr;
    Publishing publishing_;
    QAction* remoteOn_ = nullptr;
    QAction* remoteOff_ = nullptr;
    Remote remote_;
};

// The remote control stopped, and no longer started by the next run.
void StopRemote(const PictureMenu::Remote& remote);
// Where "Remote control…" last started it and it was not stopped since: the
// next run listens there too. None: off, as it is unless asked for.
std::optional<remote::Address> KeptRemoteAddress();

} // namespace app
