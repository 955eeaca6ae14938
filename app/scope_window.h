// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/data_dir.h"
#include "files/recording.h"
#include "link/acquisition.h"
#include "link/answer_watch.h"
#include "link/board.h"
#include "link/devices.h"
#include "link/port_selection.h"
#include "panel/outcome.h"
#include "panel/panel.h"
#include "values/stores.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
namespace plot {
class PlotWidget;
}
namespace analysis {
class AnalysisWindow;
}

namespace app {

class CycleWorker;
class HeldInput;
class ValueCheckBox;
class ValueListModel;

// The scope's one window. It owns the controls and the stores and wires each
// event to its operation; the operations themselves live in link/, plot/,
// files/ and spectrum/.
class ScopeWindow : public QWidget,
                    private panel::EntryDisplay,
                    private panel::ValueList,
                    public boardlink::PortControls {
    Q_OBJECT
public:
    // A modal message with an OK button, and details behind a button of their
    // own when there are any; returns once it is dismissed.
    using MessageSink = std::function<void(const QString& text, const QString& details)>;

    // Where the devices for a port's context menu come from, and where a
    // choice goes (an empty device: "Default"). No menu without them.
    struct PortChoices {
        std::function<std::vector<boardlink::SerialDevice>()> list;
        std::function<void(int port, const std::string& device)> choose;
    };

    // What the window is doing: nothing, waiting on the board for a cycle's
    // samples, running an operation (a message box or a file dialog may wait
    // inside it), or closed.
    enum class Mode { Idle, Cycle, Operation, Closed };

    ScopeWindow(boardlink::Board& board, const QString& dataDir, QWidget* parent = nullptr);
    ~ScopeWindow() override;

    void setMessageSink(MessageSink sink) { message_ = std::move(sink); }
    // Where lines for the log go (standard error by default).
    void setLog(std::function<void(const QString&)> log) { log_ = std::move(log); }
    // Asks for a line of text (title, label); empty: cancelled.
    using TextAsker = std::function<QString(const QString& title, const QString& label)>;
    void setTextAsker(TextAsker asker) { askText_ = std::move(asker); }
    // Opens a folder in the desktop's file manager; false when none started.
    void setFolderOpener(std::function<bool(const QString& path)> opener) { openFolder_ = std::move(opener); }

    // Asks where to save a file (title, suggested path, name filters); empty: cancelled.
    using FileChooser = std::function<QString(const QString& title, const QString& suggested, const QString& filters)>;
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    void setPortChoices(PortChoices choices) { choices_ = std::move(choices); }

    // The load event: opens the board link. Runs once, before the window is shown.
    void load();

    const values::Stores& stores() const { return stores_; }

    // Whether a cycle is waiting on the board right now (its reads run off the
    // window's thread; everything else of it runs here).
    bool cycleRunning() const { return mode_ == Mode::Cycle; }
    Mode mode() const { return mode_; }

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

    // The analysis window (made the first time), shown and raised.
    analysis::AnalysisWindow* showAnalysis();

signals:
    // A cycle has drawn its samples and sent the board its bytes: the frame as
    // the board sent it, for anything that follows the acquisitions.
    void frameAcquired(const boardlink::Frame& frame);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs a handler now, or after the cycle that is waiting on the board.
    void command(const std::function<void()>& handler);
    // Runs a piece of the window's own (a menu entry's file dialog and box) as
    // an operation: no tick starts a cycle while it waits.
    void operation(const std::function<void()>& body);
    void finishCycle(const boardlink::Samples& samples);
    void noteFrame(const boardlink::Frame& frame);
    void tryReopen();
    void chooseOtherDevice(int port);
    void record(const boardlink::Frame& frame);
    void chooseRecording();
    void openDataFolder();
    void updatePortToolTips();
    void showDeviceMenu(int port, const QPoint& at);
    void addKeysAndMenus();
    void showPictureMenu(const QPoint& at);
    void savePicture();
    void copyPicture();
    void exportData();
    void stopAuto();

    // Handlers of the event table.
    void start();
    void startAuto();
    void tick();
    void checkClicked(boardlink::Box box);
    void save();
    void open();
    void mute();
    void clearPlot();
    void inData();
    void listEdit();
    void correlate();
    void fastTransform();

    // Runs one operation with the window marked busy, and reports a failed file step.
    void run(const std::function<panel::Outcome()>& operation);
    void report(const panel::Outcome& outcome);
    void showPendingTexts();
    void unload();

    // panel::EntryDisplay
    void setLabel(const QString& text) override;
    void setText(const QString& text) override;
    QString text() const override;
    // panel::ValueList
    void append(const QStringList& texts) override;
    void selectFirst() override;
    // boardlink::PortControls
    int boxValue(boardlink::Box box) const override;
    void setBoxValue(boardlink::Box box, int value) override;
    void showMessage(const std::string& text) override;

    ValueCheckBox* box(boardlink::Box b) const;

    boardlink::Board& board_;
    files::DataDir dataDir_;
    values::Stores stores_;
    MessageSink message_;
    PortChoices choices_;
    FileChooser chooseFile_;
    std::function<void(const QString&)> log_;
    TextAsker askText_;
    std::function<bool(const QString&)> openFolder_;
    Mode mode_ = Mode::Idle;
    bool spectrumShown_ = false; // what the plot shows: the last drawing ended with a spectrum
    std::optional<int> lastMissing_; // samples the last cycle did not get
    std::optional<QString> pendingLabel_;
    std::optional<QString> pendingText_;
    boardlink::AnswerWatch answers_;
    std::unique_ptr<files::Recording> recording_;
    // A window of its own, not a child: its input never waits for a cycle.
    std::unique_ptr<analysis::AnalysisWindow> analysis_;
    long frames_ = 0;

    plot::PlotWidget* picture_ = nullptr;
    ValueCheckBox* com4Box_ = nullptr;
    ValueCheckBox* com3Box_ = nullptr;
    QLineEdit* text1_ = nullptr;
    QLabel* label1_ = nullptr;
    QComboBox* combo1_ = nullptr;
    ValueListModel* comboList_;
    QTimer* timer1_;
    QPushButton* autoButton_ = nullptr;
    QTimer* reopenTimer_;
    HeldInput* held_;
    CycleWorker* worker_;
};

} // namespace app
