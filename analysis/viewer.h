// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/averaging.h"
#include "analysis/calibration.h"
#include "analysis/history.h"
#include "analysis/measure.h"
#include "analysis/readout.h"
#include "analysis/spectrum.h"
#include "analysis/trigger.h"
#include "analysis/trigger_state.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace analysis {

// What the analysis window shows, whatever draws it: the frames kept, which
// one is shown (each new one the trigger lets through while it follows the
// newest, else the one picked from the history), that frame as it came (what
// is measured) and aligned on the trigger (what is drawn), and its
// measurements and spectrum.
class Viewer {
public:
    explicit Viewer(std::size_t capacity = 1000);

    // What a new frame did.
    struct Taken {
        bool shown = false; // it is the frame shown now
        bool triggered = false; // shown aligned on a crossing
        bool singleDone = false; // Single kept it: "Auto" stops
        // The frame shown is another one: the new one, or the oldest kept
        // when the one picked has just been dropped.
        bool changed = false;
    };
    Taken take(const values::Frame& frame);

    // Frame i of the history (0 the oldest; past the newest, the newest), kept
    // shown while new frames come. False when there are no frames.
    bool show(std::size_t i);
    // Frames read from a file, into the history as they are: nothing is shown
    // or computed for them (show() picks one). `clearHistory` starts afresh.
    void keep(const values::Frame& frame);
    void clearHistory();
    // Nothing kept or shown, the mean and the trigger's state begun again
    // (its settings stay): the window of another source, as if it had never
    // seen the frames before.
    void restart();
    // Where the frames come from, when they come from elsewhere ("lab/a"):
    // Ctrl+C's head names it. Empty: the window's own board.
    void setSource(std::string source) { source_ = std::move(source); }
    const std::string& source() const { return source_; }

    // The mean of the last `frames` frames shown live (aligned as drawn) is
    // what is shown, measured and transformed; 0 or 1: each frame itself. A
    // frame picked from the history is shown as it is.
    void setAverage(int frames);
    const Averager& averager() const { return averager_; }
    // The frame shown is a mean; `average()` is it as drawn (-1 missing), and
    // `drawn()` and `measured()` are it rounded to counts. What lies outside
    // every aligned frame in it is drawn as -1 and measured as kOutsideSample.
    bool averaged() const { return averaged_; }
    const std::vector<double>& average() const { return averager_.mean(); }

    // The newest, and from now on each new frame the trigger lets through.
    bool showNewest();
    // One frame back from where the history is at, stopping at the oldest.
    bool showOlder();
    // One frame on; onto the newest, it follows the newest again.
    bool showNewer();

    // Whether new frames replace the one shown.
    bool live() const { return live_; }
    // Where in the history the frame shown is; none when nothing is shown, or
    // when the frame shown (the last the trigger let through) has left the history.
    std::optional<std::size_t> shownIndex() const { return index_; }
    // Where in the history the window is: the frame shown, else (following
    // the newest, with none of the frames kept shown) the newest. None without frames.
    std::optional<std::size_t> position() const;
    // The frames "Export frame…" (the one shown, none when it is not in the
    // history) or "Export history…" (all) writes: [from, to) of the history.
    struct Range {
        std::size_t from = 0, to = 0;
    };
    Range exported(bool all) const;

    // The settings apply from the next frame shown; the frame on show stays
    // as it was aligned.
    void setTriggerSettings(const TriggerSettings& settings);
    const TriggerSettings& triggerSettings() const { return trigger_.settings(); }
    // Single, waiting for the next frame that crosses the level.
    void armSingle();
    bool armed() const { return trigger_.armed(); }
    // Whether "Auto" runs: what the trigger's state says with the frames.
    void setAutoRunning(bool runs) { status_.setAutoRunning(runs); }
    // What the trigger is doing, for the line over the trace.
    const TriggerStatus& triggerStatus() const { return status_; }
    void setSpectrumSettings(const SpectrumSettings& settings);
    const SpectrumSettings& spectrumSettings() const { return spectrumSettings_; }
    // Hz; 0: none, times in samples.
    void setSampleRate(double hz) { rate_ = hz; }
    double sampleRate() const { return rate_; }
    // The unit the levels are measured in.
    void setCalibration(const Calibration& calibration) { calibration_ = calibration; }
    const Calibration& calibration() const { return calibration_; }
    // True when the frame shown went with the frames dropped, and the oldest kept is shown instead.
    bool setCapacity(std::size_t frames);

    const History& history() const { return history_; }
    bool haveFrame() const { return haveFrame_; }
    // The frame shown as the board sent it.
    const std::vector<std::int16_t>& measured() const { return raw_; }
    // Its samples that came but may be another answer's.
    int measuredSuspect() const { return rawSuspect_; }
    // The same, aligned on the trigger.
    const std::vector<std::int16_t>& drawn() const { return shown_; }
    bool triggered() const { return triggered_; }
    const Measurements& measurements() const { return measurements_; }
    // The measurements in words; "-" for each without a frame.
    std::vector<Reading> readings(const ReadingFormat& format = {}) const;
    // The frame shown: its number and when it came.
    long shownNumber() const { return shownNumber_; }
    History::Time shownTime() const { return shownAt_; }
    // What Ctrl+C copies: the frame, its time (both empty without a frame) and
    // the trigger's state as it is `now`, then the measurements, in English
    // with "." and s and Hz.
    std::string copiedText(History::Time now) const;
    const FrameSpectrum& spectrum() const { return spectrum_; }
    int spectrumPoints() const { return analyser_.points(); }

private:
    void load(std::size_t i);
    bool followDropped(std::size_t dropped);
    void averageShown(std::size_t from, std::size_t to);
    void compute();

    Trigger trigger_;
    Averager averager_;
    bool averaged_ = false;
    TriggerStatus status_;
    SpectrumSettings spectrumSettings_;
    SpectrumAnalyser analyser_;
    History history_;
    double rate_ = 0;
    Calibration calibration_;
    bool live_ = true;
    std::optional<std::size_t> index_; // of the frame shown in the history
    bool haveFrame_ = false;
    long shownNumber_ = 0;
    History::Time shownAt_;
    std::vector<std::int16_t> raw_;
    int rawSuspect_ = 0; // its samples that may be another answer's
    std::vector<std::int16_t> shown_;
    bool triggered_ = false;
    Measurements measurements_;
    FrameSpectrum spectrum_;
    std::string source_;
};

} // namespace analysis
