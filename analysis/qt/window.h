// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"
#include "analysis/placement.h"
#include "analysis/qt/limits_dialog.h"
#include "analysis/qt/run_bar.h"
#include "analysis/setup.h"
#include "values/frame_sink.h"

#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace analysis {

class DensityItem;
class HistoryBar;
class MeasurementLog;
class PolylineItem;
class RecordingLoader;
class ScrolledPanels;
class SpectrumPanel;
class StatusRow;
class TracePanel;
class TraceView;
class TrendView;
class TriggerBar;
class ViewsBar;
class WaterfallView;

// "Korvane Scope – Analysis": the frames of the acquisition with a trigger,
// measurements, cursors, zoom, a spectrum and a way back through the last
// frames. It only listens: nothing of the main window changes with it. What it
// shows is its bench's (bench.h); its panels draw what the bench says and send
// it each change a person makes, and the window places them, wires them, and
// reads and writes the files.
class AnalysisWindow : public QWidget, public values::FrameSink, private BenchListener {
    Q_OBJECT
public:
    explicit AnalysisWindow(QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    // A frame as acquired (Start or Auto).
    void takeFrame(const values::Frame& frame) override;

    // What Ctrl+C copies: the frame, its time (empty without one) and the
    // trigger's state, then one measurement a line, in English with "."
    // whatever the window shows.
    QString measurementsText() const;
    // What Ctrl+C copies: that, a blank line, then the statistics (StatisticsText).
    QString copiedText() const;
    // What the window shows, and where whatever else drives it (a setup, a
    // script) makes its changes: each a whole value, shown at once.
    Bench& bench() { return bench_; }
    const Bench& bench() const { return bench_; }
    const Viewer& viewer() const { return bench_.viewer(); }
    const FrameSpectrum& spectrum() const { return viewer().spectrum(); }
    const std::vector<std::int16_t>& shownFrame() const { return viewer().drawn(); }
    const History& history() const { return viewer().history(); }
    bool shownTriggered() const { return viewer().triggered(); }
    void setTriggerSettings(const TriggerSettings& settings);
    void setSpectrumSettings(const SpectrumSettings& settings);
    void setSampleRate(double hz);
    // The trigger, calibration, spectrum and rate in force, as a setup file
    // holds them; and a setup put in force whole.
    Setup setup() const;
    void applySetup(const Setup& setup);
    // The counts in a unit of the person's own (Calibration{}: counts), as a
    // setup sets it: the trace's value axis, the cursors' line, the
    // measurements and the spectrum's linear scale read in it.
    void setCalibration(const Calibration& calibration);
    // Asks for a calibration ("Calibration…"), starting from the one in force; none: cancelled.
    using CalibrationAsker = std::function<std::optional<Calibration>(const Calibration& current)>;
    void setCalibrationAsker(CalibrationAsker asker) { askCalibration_ = std::move(asker); }
    // Asks for limits and a mask ("Limits…"), starting from the bench's; none: cancelled.
    using LimitsAsker = std::function<std::optional<LimitsChoice>(const Bench& bench)>;
    void setLimitsAsker(LimitsAsker asker) { askLimits_ = std::move(asker); }
    TraceView* traceView() const;
    // Beside the scope the first time, else where it was left (kept within
    // reach of the screens there are now). `unframed`: the frame the window
    // manager is expected to give it, while it has given none yet.
    void placeBeside(const ScopeLayout& scope, std::span<const Rect> screens, const Margins& unframed = {});
    // Its own area as small as it can be made (lower than its panels need,
    // they scroll); as narrow as it goes and as low as it then shows them
    // whole (its rows that wrap, wrapped); and as low as it shows them whole
    // at another width.
    QSize leastSize() const;
    QSize wholeSize() const;
    int wholeHeightAt(int width) const;
    // Shows frame i of the history (0 the oldest), or the newest with -1.
    void showHistoryFrame(int index);
    // Shows the frame of the history that is this one (its number and time),
    // kept shown while new frames come; false when it has left the history.
    bool showFrame(const values::Frame& frame);
    // A line on the status line, until the trigger's state changes.
    void say(const QString& line);

    // Asks where to save a file (title, suggested path, name filters); empty: cancelled.
    using FileChooser = std::function<QString(const QString& title, const QString& suggested, const QString& filters)>;
    void setFileChooser(FileChooser chooser) { chooseFile_ = std::move(chooser); }
    // Asks which file to open (title, folder or file to start at, name filters); empty: cancelled.
    void setOpenFileChooser(FileChooser chooser) { chooseOpen_ = std::move(chooser); }
    // Whether the scope's "Auto" runs: the trigger's state says it (frames are
    // taken to be coming until told).
    void setAutoRunning(bool runs);
    // "Run", "Stop" and "Start" over the trigger: the scope's "Auto", its
    // Escape and its "Start", with their keys (F6, Escape, F5) here too.
    void setRunActions(const RunBar::Actions& actions);
    // What the status line says beside the trigger's state while the scope records ("REC 12"); empty: nothing.
    void setRecordingNote(const QString& note);
    // Where the choosers of references and recordings start.
    void setDataFolder(const QString& folder) { dataFolder_ = folder; }

    // The bench views: the mean of the last `frames` frames shown (0: off),
    // the persistence under the trace, a reference kept, the waterfall.
    void setAverage(int frames);
    void setPersistence(bool on);
    void setWaterfallShown(bool on);
    void keepReference();
    const Overlays& overlays() const { return bench_.overlays(); }
    PolylineItem* referenceLine() const;
    DensityItem* densityItem() const;
    WaterfallView* waterfallView() const;
    // "Log measurements…": a CSV row for every frame taken while it runs.
    MeasurementLog& measurementLog() const { return *log_; }
    QString statusText() const;
    QString differenceText() const;

    // Reads a recording (CSV) or session (.sr) into the history on a thread of
    // its own: the first frame is shown as soon as it is read, what was
    // skipped is said once at the end. recordingOpened() follows. The setup
    // beside it (FILE.setup.ini), when there is one, is put in force first,
    // unless `setupBeside` is false: the caller put another in its place.
    void openRecording(const QString& path, bool setupBeside = true);
    bool loading() const;

    // A warning with an OK button; returns once it is dismissed.
    using MessageSink = std::function<void(const QString& text)>;
    void setMessageSink(MessageSink sink) { message_ = std::move(sink); }
    // A row of the caller's above the controls: where the frames come from
    // when they come from elsewhere (the board chosen, its state).
    void setSourceBar(QWidget* bar);

    // Where the frames come from when they come from elsewhere ("lab/a"):
    // named on the history's line, in what Ctrl+C copies and in the names
    // the exports suggest. Empty: the window's own board.
    void setSource(const QString& name);
    QString source() const { return QString::fromStdString(viewer().source()); }
    // Begins again with `frames` (oldest first) as if they were the only ones
    // it ever took: the history, the mean, the persistence, the waterfall and
    // the trigger's state hold them alone; the newest the trigger lets through
    // is shown. Its settings stay.
    void startAfresh(std::span<const values::Frame> frames);
    // The reference kept and the file it came from, for another source to
    // have its own; none: no reference.
    const std::optional<Reference>& keptReference() const { return overlays().reference(); }
    void setKeptReference(const std::optional<Reference>& kept) { bench_.setReference(kept); }

signals:
    // Single armed while "Auto" is not running, and Single has its frame.
    void startAutoRequested();
    void stopAutoRequested();
    // "On failure…" was pressed.
    void failureActionsAsked();
    // A frame taken failed its limits or the mask (the bench's lastVerdict()).
    void frameFailed(const values::Frame& frame, const Verdict& verdict);
    // A recording opened by openRecording() is in the history (or could not be read).
    void recordingOpened(bool read);
    // The setup found beside a recording being opened (FILE.setup.ini) is in force.
    void setupBesideRead(const QString& setupPath);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static constexpr int kWidthStep = 8; // the widths tried for a low screen
    static constexpr int kLeastWidth = 600;
    static constexpr int kLeastHeight = 300; // lower, the panels scroll

    Size wholeFrame(std::span<const Rect> screens, const Margins& margins) const;
    void placePanels();
    void wirePanels();
    void benchChanged(Changes changes) override;
    void loadSettings();
    void saveSettings() const;
    void attachPictureMenus(); // window_pictures.cpp
    QString startingAt(const QString& name) const;
    QString exportName(const QString& name) const;
    void chosen(const QString& path);

    // The setup and the calibration (window_setup.cpp).
    std::vector<QWidget*> buildSetupButtons();
    void chooseCalibration();
    void chooseLimits();
    void saveSetupFile();
    void loadSetupFile();

    // Files: frames exported, recordings opened, references (window_files.cpp).
    void exportFrames(bool all);
    // The frames of the range to `path`, in the format of its name.
    void writeFrames(const QString& path, const Viewer::Range& range);
    void chooseRecording();
    void applySetupBeside(const QString& path);
    void framesRead(const std::vector<values::Frame>& frames);
    void loadFinished(bool opened, const QStringList& notes);
    void saveReference();
    void loadReference();
    // The reference in a file; none, with `why`, when it cannot be read.
    std::optional<Reference> readReference(const QString& path, QString& why) const;

    Bench bench_;
    FileChooser chooseFile_;
    FileChooser chooseOpen_;
    QString lastFolder_; // where the last file chosen is
    std::optional<Rect> remembered_; // its frame when it was last closed
    MessageSink message_;
    CalibrationAsker askCalibration_;
    LimitsAsker askLimits_;
    QString dataFolder_;

    ScrolledPanels* scroll_ = nullptr;
    RunBar* runBar_ = nullptr;
    TriggerBar* triggerBar_ = nullptr;
    ViewsBar* viewsBar_ = nullptr;
    StatusRow* statusRow_ = nullptr;
    TracePanel* tracePanel_ = nullptr;
    SpectrumPanel* spectrumPanel_ = nullptr;
    HistoryBar* historyBar_ = nullptr;
    MeasurementLog* log_ = nullptr;
    TrendView* trendView_ = nullptr;

    std::unique_ptr<RecordingLoader> loader_;
    bool firstRead_ = false;
    QString besideNote_; // the setup beside the recording opened, for the status line
};

} // namespace analysis
