// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/setup.h"
#include "app/actions.h"
#include "app/cycle.h"
#include "app/dialogs.h"
#include "app/frame_feed.h"
#include "app/port_boxes.h"
#include "app/ticker.h"
#include "files/data_dir.h"
#include "link/answer_watch.h"
#include "link/board.h"
#include "link/port_status.h"
#include "mqtt/url.h"
#include "panel/outcome.h"
#include "remote/address.h"
#include "values/frame.h"
#include "values/stores.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

class QAction;
class QLineEdit;
class QPushButton;
namespace plot {
class PlotWidget;
}
namespace analysis {
class AnalysisWindow;
}

namespace app {

class FailureActions;
class FramePublishing;
class PanelControls;
class RemoteControl;
class PictureMenu;
class Recorder;
class ValueCheckBox;

// The scope's one window. It builds the controls from the table and wires
// each event to its command; the cycle, the actions' rules, the port boxes,
// the picture's menu and the recorder are pieces of their own, and the
// operations themselves live in link/, plot/, files/ and spectrum/.
class ScopeWindow : public QWidget {
    Q_OBJECT
public:
    using MessageSink = Dialogs::MessageSink;
    using TextAsker = Dialogs::TextAsker;
    using FileChooser = Dialogs::FileChooser;
    using PortChoices = app::PortChoices;

    // The board is driven through `board`; what the window, the boxes' tooltips
    // and the frames say of the port comes from `status`, the same link's.
    // Ticks come from Timer1, unless a ticker is given (a test steps its own).
    ScopeWindow(boardlink::Board& board, boardlink::PortStatus& status, const QString& dataDir,
                QWidget* parent = nullptr, std::unique_ptr<Ticker> ticker = nullptr);
    ~ScopeWindow() override;

    void setMessageSink(MessageSink sink) { dialogs_.message = std::move(sink); }
    // Where lines for the log go (standard error by default).
    void setLog(std::function<void(const QString&)> log) { dialogs_.log = std::move(log); }
    void setTextAsker(TextAsker asker) { dialogs_.askText = std::move(asker); }
    void setFolderOpener(std::function<bool(const QString& path)> opener) { dialogs_.openFolder = std::move(opener); }
    void setFileChooser(FileChooser chooser) { dialogs_.chooseFile = std::move(chooser); }
    void setPortChoices(PortChoices choices);

    // The load event: opens the board link. Runs once, before the window is shown.
    void load();

    const values::Stores& stores() const { return stores_; }

    // Whether a cycle is waiting on the board right now (its reads run off the
    // window's thread; everything else of it runs here).
    bool cycleRunning() const { return cycle_->running(); }

    // Reopening the open port's device by itself once it is back after it went
    // away (off unless asked for: the port opens at load and on a click).
    void setReopen(bool on);
    bool reopens() const;

    // Appends every frame acquired from now on to a recording (CSV) until
    // stopRecording(); false, with its message shown, when it cannot start.
    bool startRecording(const QString& path);
    void stopRecording();
    bool recording() const;
    long recordedFrames() const;

    // Publishes every frame acquired from now on to an MQTT broker (the
    // connection and its retries on a thread of their own) until
    // stopPublishing(); how it goes is shown over the plot and in the log.
    void startPublishing(const mqtt::BrokerUrl& url);
    void stopPublishing();
    bool publishing() const { return publishing_ != nullptr; }

    // Scripts drive the scope by SCPI at `address` from now on, through the
    // analysis window's bench (opened with it) and the scope's own actions;
    // why it cannot listen, in words, else empty. A second call moves it.
    QString startRemote(const remote::Address& address);
    void stopRemote();
    RemoteControl* remote() const { return remote_.get(); }

    // The analysis window (made the first time), shown and raised.
    analysis::AnalysisWindow* showAnalysis();
    // A setup for the analysis window (--setup FILE): put in force over its
    // stored settings when it is made, or at once when it is already there.
    void setAnalysisSetup(const analysis::Setup& setup);
    // What a frame that fails the analysis window's limits or mask sets off
    // (beep, "Auto" stopped with the frame shown, saved, a command, an alarm),
    // chosen in its "On failure…".
    FailureActions& failureActions() { return *failureActions_; }

signals:
    // A cycle has drawn its samples, sent the board its bytes and given the
    // frame to the window's own sinks: the frame as the board sent it, for
    // anything else that follows the acquisitions.
    void frameAcquired(const values::Frame& frame);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setDefaultDialogs();
    std::optional<QString> startRemoteRecording(const QString& file);
    void startAutoUnlessRunning();
    void buildControls();
    void setTabOrder();
    void makeParts(std::unique_ptr<Ticker> ticker);
    void addButtonActions();
    void addButton(const char* name, Actions::Flags flags, std::function<void()> handler);
    void addKeyActions();
    void connectAnalysis();
    void wireFailureActions(); // scope_window_failure.cpp
    void placeAnalysis();
    void raiseAnalysis();
    void showRecording();

    void draw(const values::Samples& samples, const std::function<void()>& afterSegment);
    void noteFrame(const values::Frame& frame);

    // Shows what a file or spectrum command left in Label1 and Text1, and its failure.
    void showOutcome(const panel::Outcome& outcome);
    // The plot now shows a trace; or, when the command went well, a spectrum.
    panel::Outcome traceDrawn(const panel::Outcome& outcome);
    panel::Outcome spectrumDrawn(const panel::Outcome& outcome);
    void unload();

    boardlink::Board& board_;
    boardlink::PortStatus& status_;
    files::DataDir dataDir_;
    values::Stores stores_;
    Dialogs dialogs_;
    bool spectrumShown_ = false; // what the plot shows: the last drawing ended with a spectrum
    boardlink::AnswerWatch answers_;
    // Where the cycle's frames go: the recorder, the analysis window, the publisher, the remote control.
    FrameFeed feed_;
    // A window of its own, not a child: its input never waits for a cycle.
    std::unique_ptr<analysis::AnalysisWindow> analysis_;
    std::optional<analysis::Setup> analysisSetup_;

    plot::PlotWidget* picture_ = nullptr;
    ValueCheckBox* com4Box_ = nullptr;
    ValueCheckBox* com3Box_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QPushButton* autoButton_ = nullptr;
    QAction* stopAuto_ = nullptr;

    std::unique_ptr<Cycle> cycle_;
    std::unique_ptr<Actions> actions_;
    std::unique_ptr<PanelControls> panel_;
    std::unique_ptr<PortBoxes> ports_;
    std::unique_ptr<Recorder> recorder_;
    std::unique_ptr<PictureMenu> pictureMenu_;
    std::unique_ptr<FramePublishing> publishing_; // made only when asked for: no connection otherwise
    std::map<std::string_view, QAction*> buttonActions_; // each button's action, by its name
    std::unique_ptr<RemoteControl> remote_; // made only when asked for: no port listened on otherwise
    std::unique_ptr<FailureActions> failureActions_;
};

} // namespace app
