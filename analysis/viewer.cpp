// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/viewer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace analysis {

Viewer::Viewer(std::size_t capacity)
    : analyser_(values::kSamples),
      history_(capacity)
{
    compute();
}

Viewer::Taken Viewer::take(const values::Frame& frame)
{
    const std::size_t before = history_.size();
    history_.push(frame);
    const std::size_t dropped = before + 1 - history_.size();
    // The trigger sees every frame, followed or not: Single takes its shot
    // while a person looks back through the history.
    TriggerDecision d = trigger_.accept(frame.samples);
    status_.frame(frame.at, d.triggered);
    Taken taken;
    taken.singleDone = d.singleDone;
    if (live_ && d.show) {
        raw_.assign(frame.samples.begin(), frame.samples.end());
        rawSuspect_ = frame.suspect;
        shown_ = std::move(d.shown);
        triggered_ = d.triggered;
        haveFrame_ = true;
        averageShown(d.from, d.to);
        shownNumber_ = frame.number;
        shownAt_ = frame.at;
        index_ = history_.size() - 1;
        compute();
        taken.shown = taken.changed = true;
        taken.triggered = d.triggered;
    } else {
        taken.changed = followDropped(dropped);
    }
    return taken;
}

void Viewer::keep(const values::Frame& frame)
{
    const std::size_t before = history_.size();
    history_.push(frame);
    followDropped(before + 1 - history_.size());
}

void Viewer::clearHistory()
{
    history_.clear();
    live_ = true;
    index_.reset();
}

void Viewer::restart()
{
    clearHistory();
    averager_.clear();
    status_ = TriggerStatus{};
    status_.setMode(trigger_.settings().mode);
    if (trigger_.armed())
        status_.arm();
    averaged_ = false;
    haveFrame_ = false;
    shownNumber_ = 0;
    shownAt_ = {};
    raw_.clear();
    rawSuspect_ = 0;
    shown_.clear();
    triggered_ = false;
    compute();
}

void Viewer::setAverage(int frames)
{
    if (frames != averager_.frames())
        averager_.setFrames(frames);
}

// The frames are averaged as drawn, aligned on the trigger, so that a mean of
// a repeating signal keeps its shape; the mean is then also what is measured.
// What the alignment put outside a frame is no sample missing: the mean keeps
// the two apart, so that it measures the samples it has.
void Viewer::averageShown(std::size_t from, std::size_t to)
{
    averaged_ = averager_.on();
    if (!averaged_)
        return;
    std::vector<std::int16_t> marked = shown_;
    for (std::size_t i = 0; i < marked.size(); ++i)
        if (i < from || i >= to)
            marked[i] = kOutsideSample;
    const std::vector<double>& mean = averager_.push(marked);
    raw_.resize(mean.size());
    for (std::size_t i = 0; i < mean.size(); ++i)
        raw_[i] = mean[i] < 0 ? static_cast<std::int16_t>(mean[i]) : static_cast<std::int16_t>(std::lround(mean[i]));
    shown_ = raw_;
    std::replace(shown_.begin(), shown_.end(), kOutsideSample, kMissingSample);
}

bool Viewer::show(std::size_t i)
{
    if (history_.size() == 0)
        return false;
    live_ = false;
    load(std::min(i, history_.size() - 1));
    return true;
}

bool Viewer::showNewest()
{
    if (history_.size() == 0)
        return false;
    live_ = true;
    load(history_.size() - 1);
    return true;
}

bool Viewer::showOlder()
{
    const auto at = position();
    return at && show(*at == 0 ? 0 : *at - 1);
}

bool Viewer::showNewer()
{
    const auto at = position();
    if (!at)
        return false;
    return *at + 2 >= history_.size() ? showNewest() : show(*at + 1);
}

std::optional<std::size_t> Viewer::position() const
{
    if (history_.size() == 0)
        return std::nullopt;
    return index_ ? *index_ : history_.size() - 1;
}

Viewer::Range Viewer::exported(bool all) const
{
    if (all)
        return {0, history_.size()};
    return index_ ? Range{*index_, *index_ + 1} : Range{};
}

void Viewer::setTriggerSettings(const TriggerSettings& settings)
{
    trigger_.setSettings(settings);
    // Frames aligned another way would blur the mean.
    averager_.clear();
    status_.setMode(settings.mode);
}

void Viewer::armSingle()
{
    TriggerSettings single = trigger_.settings();
    single.mode = TriggerMode::Single;
    setTriggerSettings(single);
    trigger_.arm();
    status_.arm();
}

void Viewer::setSpectrumSettings(const SpectrumSettings& settings)
{
    spectrumSettings_ = settings;
    compute();
}

bool Viewer::setCapacity(std::size_t frames)
{
    const std::size_t before = history_.size();
    history_.setCapacity(frames);
    return followDropped(before - history_.size());
}

// Frame i from the history, aligned as the trigger's settings say now.
void Viewer::load(std::size_t i)
{
    raw_ = history_.samples(i);
    rawSuspect_ = history_.suspect(i);
    Aligned aligned = AlignOnTrigger(raw_, trigger_.settings());
    shown_ = std::move(aligned.shown);
    triggered_ = aligned.triggered;
    haveFrame_ = true;
    averaged_ = false;
    shownNumber_ = history_.number(i);
    shownAt_ = history_.at(i);
    index_ = i;
    compute();
}

// The frame shown keeps its place among the frames as the oldest go. When it
// goes itself, a frame picked gives way to the oldest kept (true then); the
// last one the trigger let through stays shown, out of the history.
bool Viewer::followDropped(std::size_t dropped)
{
    if (!index_ || *index_ >= dropped) {
        if (index_)
            *index_ -= dropped;
        return false;
    }
    if (live_) {
        index_.reset();
        return false;
    }
    load(0);
    return true;
}

std::vector<Reading> Viewer::readings(const ReadingFormat& format) const
{
    std::vector<Reading> r = Readings(measurements_, rate_, calibration_, format);
    if (!haveFrame_)
        for (Reading& reading : r)
            reading.value.assign(1, '-'); // not = "-": GCC 12 warns of an overlap that is not there
    return r;
}

std::string Viewer::copiedText(History::Time now) const
{
    CopiedHead head{std::nullopt, std::nullopt, status_.text(now), source_};
    if (haveFrame_) {
        head.frame = shownNumber_;
        head.time = shownAt_;
    }
    return ReadingsText(readings(kCopiedFormat), head);
}

// A frame itself is measured as it came: the samples the alignment shifted
// out are no fault of the board's. A mean is measured as drawn, over the
// samples it has.
void Viewer::compute()
{
    measurements_ = MeasureFrame(raw_, rawSuspect_);
    spectrum_ = haveFrame_ ? analyser_.compute(raw_, spectrumSettings_) : FrameSpectrum{};
}

} // namespace analysis
