// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/bench.h"
#include "link/port_status.h"
#include "remote/instrument.h"
#include "remote/server.h"
#include "values/frame_sink.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace analysis {
class AnalysisWindow;
}

namespace app {

// What a script drives besides the bench: the acquisition, as the scope's own
// buttons drive it (the same actions, held the same way), and the recording.
// An empty one is what does not apply where the frames come from (a recording
// viewed, a board watched elsewhere).
struct RemoteHooks {
    std::function<void()> run; // "Auto", unless it runs already
    std::function<void()> stop; // Escape
    std::function<void()> start; // one frame, "Start"
    // What is wrong with the file named, when the recording is refused.
    std::function<std::optional<QString>(const QString& file)> startRecording;
    std::function<void()> stopRecording;
    std::function<remote::Identity()> identity;
};

// The scope as a script drives it: the analysis window's bench (what the
// window shows, set with the same whole values) and the hooks above.
class BenchInstrument : public remote::Instrument, private analysis::BenchListener {
public:
    BenchInstrument(analysis::AnalysisWindow& window, RemoteHooks hooks);
    ~BenchInstrument() override;

    // A frame acquired: counted, and a :DIGitize waiting on it is done.
    void frameTaken();
    // Told when what a waiting client looks at may have changed.
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    remote::Identity identity() const override;
    analysis::TriggerSettings trigger() const override;
    void setTrigger(const analysis::TriggerSettings& trigger) override;
    int average() const override;
    void setAverage(int frames) override;
    analysis::Calibration calibration() const override;
    void setCalibration(const analysis::Calibration& calibration) override;
    analysis::SpectrumSettings spectrumSettings() const override;
    void setSpectrumSettings(const analysis::SpectrumSettings& settings) override;
    double rateHz() const override;
    void setRateHz(double rateHz) override;
    void run() override;
    void stop() override;
    void single() override;
    void digitize() override;
    bool operationPending() const override { return digitizing_; }
    long framesAcquired() const override { return frames_; }
    std::string triggerStatus() const override;
    std::optional<values::Frame> frame() const override;
    std::optional<analysis::Measurements> measurements() const override;
    std::optional<analysis::FrameSpectrum> spectrum() const override;
    std::optional<remote::Statistics> statistics(std::string_view reading) const override;
    void resetStatistics() override;
    analysis::Setup setup() const override;
    void applySetup(const analysis::Setup& setup) override;
    std::optional<std::string> startRecording(const std::string& file) override;
    void stopRecording() override;
    std::size_t historyCount() const override;
    std::optional<std::size_t> historyFrame() const override;
    void selectHistoryFrame(std::optional<std::size_t> index) override;

private:
    void benchChanged(analysis::Changes changes) override;
    const analysis::Viewer& viewer() const;

    analysis::AnalysisWindow& window_;
    analysis::Bench& bench_;
    RemoteHooks hooks_;
    std::function<void()> changed_;
    long frames_ = 0;
    bool digitizing_ = false;
};

// What *IDN? says: the program, and the port it reads the board on (none
// without a link: a recording viewed, a board watched elsewhere).
remote::Identity RemoteIdentity(const boardlink::PortStatus* status);

// "Remote control": the server over the bench, told of each frame.
class RemoteControl : public QObject, public values::FrameSink {
    Q_OBJECT
public:
    RemoteControl(analysis::AnalysisWindow& window, RemoteHooks hooks, QObject* parent = nullptr);

    // Empty once it listens; else why it cannot, for the person.
    QString listen(const remote::Address& address);
    void takeFrame(const values::Frame&) override { instrument_.frameTaken(); }
    // "127.0.0.1:5025" once it listens.
    QString where() const { return where_; }
    remote::Server& server() { return server_; }

private:
    BenchInstrument instrument_;
    remote::Server server_;
    QString where_;
};

} // namespace app
