// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// An instrument for the remote control's tests: it keeps what it is given,
// shows what the test puts in it, and logs every call that changes something,
// in order, as "setTrigger mode=1 edge=0 level=128 position=128".

#include "remote/instrument.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class FakeInstrument : public remote::Instrument {
public:
    // What the test shows; changed freely.
    analysis::TriggerSettings trigger_;
    int average_ = 0;
    analysis::Calibration calibration_;
    analysis::SpectrumSettings spectrumSettings_;
    double rate_ = 0;
    long frames_ = 0;
    bool pending_ = false;
    std::string status_ = "Stopped";
    std::optional<values::Frame> frame_;
    std::optional<analysis::Measurements> measurements_;
    std::optional<analysis::FrameSpectrum> spectrum_;
    std::optional<remote::Statistics> statistics_;
    mutable std::string statisticsAsked_;
    analysis::Setup setup_;
    std::optional<std::string> recordingRefusal_;
    std::size_t history_ = 0;
    std::optional<std::size_t> historyFrame_;
    std::vector<std::string> log_;

    // A frame of the given samples (values::kSamples of them; 0 past fewer).
    static values::Frame MakeFrame(const std::vector<std::int16_t>& samples, long number = 1, int suspect = 0)
    {
        values::Frame f;
        f.number = number;
        f.suspect = suspect;
        std::copy_n(samples.begin(), std::min(samples.size(), f.samples.size()), f.samples.begin());
        f.missing = values::MissingSamples(f.samples);
        return f;
    }

    remote::Identity identity() const override { return {"Korvane", "Korvane Scope", "/dev/ttyUSB0", "0.1"}; }
    analysis::TriggerSettings trigger() const override { return trigger_; }
    void setTrigger(const analysis::TriggerSettings& t) override
    {
        trigger_ = t;
        log_.push_back("setTrigger mode=" + std::to_string(static_cast<int>(t.mode)) +
                       " edge=" + std::to_string(static_cast<int>(t.edge)) + " level=" + analysis::NumberText(t.level) +
                       " position=" + std::to_string(t.position));
    }
    int average() const override { return average_; }
    void setAverage(int frames) override
    {
        average_ = frames;
        log_.push_back("setAverage " + std::to_string(frames));
    }
    analysis::Calibration calibration() const override { return calibration_; }
    void setCalibration(const analysis::Calibration& c) override
    {
        calibration_ = c;
        log_.push_back("setCalibration gain=" + analysis::NumberText(c.gain) +
                       " offset=" + analysis::NumberText(c.offset) + " unit=" + c.unit);
    }
    analysis::SpectrumSettings spectrumSettings() const override { return spectrumSettings_; }
    void setSpectrumSettings(const analysis::SpectrumSettings& s) override
    {
        spectrumSettings_ = s;
        log_.push_back("setSpectrumSettings window=" + std::to_string(static_cast<int>(s.window)) +
                       " decibels=" + std::to_string(s.decibels) + " removeDc=" + std::to_string(s.removeDc));
    }
    double rateHz() const override { return rate_; }
    void setRateHz(double rate) override
    {
        rate_ = rate;
        log_.push_back("setRateHz " + analysis::NumberText(rate));
    }
    void run() override { log_.push_back("run"); }
    void stop() override { log_.push_back("stop"); }
    void single() override { log_.push_back("single"); }
    void digitize() override
    {
        pending_ = true;
        log_.push_back("digitize");
    }
    bool operationPending() const override { return pending_; }
    long framesAcquired() const override { return frames_; }
    std::string triggerStatus() const override { return status_; }
    std::optional<values::Frame> frame() const override { return frame_; }
    std::optional<analysis::Measurements> measurements() const override { return measurements_; }
    std::optional<analysis::FrameSpectrum> spectrum() const override { return spectrum_; }
    std::optional<remote::Statistics> statistics(std::string_view reading) const override
    {
        statisticsAsked_ = reading;
        return statistics_;
    }
    void resetStatistics() override { log_.push_back("resetStatistics"); }
    analysis::Setup setup() const override { return setup_; }
    void applySetup(const analysis::Setup& s) override
    {
        setup_ = s;
        log_.push_back("applySetup");
    }
    std::optional<std::string> startRecording(const std::string& file) override
    {
        log_.push_back("startRecording " + file);
        return recordingRefusal_;
    }
    void stopRecording() override { log_.push_back("stopRecording"); }
    std::size_t historyCount() const override { return history_; }
    std::optional<std::size_t> historyFrame() const override { return historyFrame_; }
    void selectHistoryFrame(std::optional<std::size_t> index) override
    {
        historyFrame_ = index;
        log_.push_back("selectHistoryFrame " + (index ? std::to_string(*index) : std::string("newest")));
    }
};
