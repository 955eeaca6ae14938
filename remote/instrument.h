// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"
#include "analysis/measure.h"
#include "analysis/setup.h"
#include "analysis/spectrum.h"
#include "analysis/trigger.h"
#include "values/frame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace remote {

// What *IDN? names: maker, model, the board's serial number or the port it is
// on, the program's version. Commas and control characters are left out of
// the answer: they would split or end it.
struct Identity {
    std::string maker;
    std::string model;
    std::string serial;
    std::string version;
};

// A reading's statistics over the frames measured since they were last
// cleared, in the unit its reading is copied in (analysis::Readings): of the
// `count` whole frames that had one (mean, min and max none without), among
// the `frames` measured.
struct Statistics {
    double mean = 0, min = 0, max = 0;
    std::optional<double> deviation; // the standard deviation, of two or more
    long count = 0;
    long frames = 0;
};

// What the remote control drives: the same settings and state the analysis
// window shows, so that what a script sets the window shows at once and the
// other way round. Every setting is got and set whole, as the window sets it.
// Called on the thread the server runs on; none of the calls may wait on the
// board: a frame asked for comes later, and the server is then told
// (Server::instrumentChanged).
class Instrument {
public:
    virtual ~Instrument() = default;

    virtual Identity identity() const = 0;

    virtual analysis::TriggerSettings trigger() const = 0;
    virtual void setTrigger(const analysis::TriggerSettings& trigger) = 0;
    // The frames in the mean shown: 0 (or 1) off, else 2..analysis::Averager::kMost.
    virtual int average() const = 0;
    virtual void setAverage(int frames) = 0;
    virtual analysis::Calibration calibration() const = 0;
    virtual void setCalibration(const analysis::Calibration& calibration) = 0;
    virtual analysis::SpectrumSettings spectrumSettings() const = 0;
    virtual void setSpectrumSettings(const analysis::SpectrumSettings& settings) = 0;
    // The sample rate in Hz; 0: none, times in samples.
    virtual double rateHz() const = 0;
    virtual void setRateHz(double rateHz) = 0;

    // "Auto" on, as its button; off; a single shot armed (the trigger's
    // Single, and "Auto" until it has its frame).
    virtual void run() = 0;
    virtual void stop() = 0;
    virtual void single() = 0;
    // One frame acquired, whatever the trigger says; operationPending() until it is in.
    virtual void digitize() = 0;
    virtual bool operationPending() const = 0;
    // The frames acquired so far.
    virtual long framesAcquired() const = 0;
    // The trigger's state as the line over the trace says it ("Triggered").
    virtual std::string triggerStatus() const = 0;

    // The frame shown (the newest, or the one picked from the history) as it
    // came, its number the scope's own count; none before the first.
    virtual std::optional<values::Frame> frame() const = 0;
    // The measurements and the spectrum of what is shown (the mean, when
    // averaging), in counts and samples as analysis measures them; the
    // spectrum's levels as the window has them. None while nothing is shown.
    virtual std::optional<analysis::Measurements> measurements() const = 0;
    virtual std::optional<analysis::FrameSpectrum> spectrum() const = 0;
    // The statistics of one reading, by its name in analysis::Readings
    // ("frequency", "peak-to-peak"); none while the window keeps none.
    virtual std::optional<Statistics> statistics(std::string_view reading) const = 0;
    // Every reading's begun again from the next frame, as "Reset statistics" does.
    virtual void resetStatistics() = 0;

    // The setup in force, and one put in force whole (as --setup does).
    virtual analysis::Setup setup() const = 0;
    virtual void applySetup(const analysis::Setup& setup) = 0;

    // A recording started into the file named, through the same checks as a
    // recording from the window; what is wrong with the name when refused.
    virtual std::optional<std::string> startRecording(const std::string& file) = 0;
    virtual void stopRecording() = 0;

    // The frames in the history, and which one is shown: 0 the oldest kept;
    // none, the newest as it comes.
    virtual std::size_t historyCount() const = 0;
    virtual std::optional<std::size_t> historyFrame() const = 0;
    virtual void selectHistoryFrame(std::optional<std::size_t> index) = 0;
};

} // namespace remote
