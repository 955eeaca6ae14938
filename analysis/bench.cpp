// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/bench.h"

#include <algorithm>
#include <utility>

namespace analysis {

Bench::Bench(std::size_t frames)
    : viewer_(frames)
{
}

void Bench::listen(BenchListener* listener)
{
    listeners_.push_back(listener);
}

void Bench::stopListening(BenchListener* listener)
{
    std::erase(listeners_, listener);
}

Bench::Batch::Batch(Bench& bench)
    : bench_(bench)
{
    ++bench_.held_;
}

Bench::Batch::~Batch()
{
    --bench_.held_;
    bench_.changed({});
}

void Bench::changed(Changes changes)
{
    pending_ |= changes;
    if (held_ > 0)
        return;
    // Once a change, however many of the check's terms it set.
    if (std::exchange(recheck_, false))
        pending_ |= followCheck();
    if (pending_.none())
        return;
    const Changes told = std::exchange(pending_, {});
    // A listener may stop listening when told: the others are told all the same.
    for (BenchListener* listener : std::vector<BenchListener*>(listeners_))
        listener->benchChanged(told);
}

Setup Bench::setup() const
{
    const auto& reference = overlays_.reference();
    Setup setup{viewer_.triggerSettings(), viewer_.calibration(),       viewer_.spectrumSettings(),
                viewer_.sampleRate(),      viewer_.averager().frames(), reference ? reference->path : std::string()};
    setup.limits = limits_;
    setup.mask = mask_;
    return setup;
}

BenchSettings Bench::settings() const
{
    BenchSettings kept{setup(), static_cast<int>(viewer_.history().capacity()), overlays_.persistenceOn(),
                       waterfallShown_};
    kept.trend = trendShown_;
    kept.trendQuantity = trends_.quantity();
    kept.trendSpan = trends_.span();
    return kept;
}

void Bench::setTrigger(const TriggerSettings& trigger)
{
    const bool other = trigger != viewer_.triggerSettings();
    viewer_.setTriggerSettings(trigger);
    recheck_ = true;
    changed(Changes::kTrigger | Changes::kTriggerState | (other ? restartStatistics() : Changes{}));
}

// Armed again on Single, the statistics go on over the shots.
void Bench::armSingle()
{
    const bool other = viewer_.triggerSettings().mode != TriggerMode::Single;
    viewer_.armSingle();
    recheck_ = true;
    changed(Changes::kTrigger | Changes::kTriggerState | (other ? restartStatistics() : Changes{}));
}

// The waterfall's rows are the spectra by these settings: made again when they are others.
void Bench::setSpectrum(const SpectrumSettings& spectrum)
{
    const bool other = spectrum != viewer_.spectrumSettings();
    viewer_.setSpectrumSettings(spectrum);
    if (other)
        refillWaterfall();
    changed(Changes::kSpectrum | (other ? Changes::kWaterfall | restartStatistics() : Changes{}));
}

// The waterfall's legend reads in the unit: it is made again with it.
void Bench::setCalibration(const Calibration& calibration)
{
    const bool other = calibration != viewer_.calibration();
    viewer_.setCalibration(calibration);
    recheck_ = true;
    refillWaterfall();
    changed(Changes::kCalibration | Changes::kWaterfall | (other ? restartStatistics() : Changes{}) |
            trendUnitsChanged());
}

void Bench::setRate(double hz)
{
    const bool other = hz != viewer_.sampleRate();
    viewer_.setSampleRate(hz);
    recheck_ = true;
    changed(Changes::kRate | (other ? restartStatistics() : Changes{}) | trendUnitsChanged());
}

void Bench::setHistorySize(int frames)
{
    const bool moved = viewer_.setCapacity(static_cast<std::size_t>(std::max(frames, kFewestHistory)));
    verdicts_.fit(viewer_.history().size());
    changed(Changes::kHistory | (moved ? shownChanged() : Changes{}));
}

void Bench::setAverage(int frames)
{
    const bool other = frames != viewer_.averager().frames();
    viewer_.setAverage(frames);
    changed(Changes::kAverage | (other ? restartStatistics() : Changes{}));
}

void Bench::setPersistence(bool on)
{
    overlays_.setPersistence(on);
    refillPersistence();
    changed(Changes::kPersistence);
}

void Bench::clearPersistence()
{
    overlays_.clearPersistence();
    changed(Changes::kPersistence);
}

void Bench::setWaterfallShown(bool on)
{
    waterfallShown_ = on;
    changed(Changes::kWaterfallShown);
}

void Bench::keepReference()
{
    if (!viewer_.haveFrame())
        return;
    Reference kept;
    values::Frame& frame = kept.frame;
    frame.at = viewer_.shownTime();
    frame.number = viewer_.shownNumber();
    const std::vector<std::int16_t>& drawn = viewer_.drawn();
    std::copy_n(drawn.begin(), std::min(drawn.size(), frame.samples.size()), frame.samples.begin());
    // Drawn, a missing sample and one the alignment left outside are both -1: both are missing in the file.
    frame.missing = Measure(frame.samples).missing;
    setReference(std::move(kept));
}

void Bench::setReference(std::optional<Reference> reference)
{
    if (reference)
        overlays_.keepReference(std::move(*reference));
    else
        overlays_.dropReference();
    recheck_ = true;
    changed(Changes::kReference);
}

void Bench::setReferencePath(const std::string& path)
{
    overlays_.setReferencePath(path);
    changed(Changes::kReference);
}

void Bench::applySetup(const Setup& setup, std::optional<Reference> named)
{
    const Batch whole(*this);
    applyAllButTheReference(setup);
    // Kept as the setup gave them, so that saving it again loses none of it.
    if (setup.limits != limits_ || setup.mask != mask_) {
        limits_ = setup.limits;
        mask_ = setup.mask;
        recheck_ = true;
        changed(Changes::kVerdict);
    }
    if (setup.reference.empty())
        setReference(std::nullopt);
    else if (named)
        setReference(std::move(named));
}

void Bench::applySettings(const BenchSettings& settings)
{
    const Batch whole(*this);
    applyAllButTheReference(settings);
    setHistorySize(settings.history);
    setPersistence(settings.persistence);
    setWaterfallShown(settings.waterfall);
    setTrendQuantity(settings.trendQuantity);
    setTrendSpan(settings.trendSpan);
    setTrendShown(settings.trend);
}

void Bench::applyAllButTheReference(const Setup& setup)
{
    setTrigger(setup.trigger);
    const bool other = setup.calibration != viewer_.calibration() || setup.spectrum != viewer_.spectrumSettings();
    viewer_.setCalibration(setup.calibration);
    viewer_.setSpectrumSettings(setup.spectrum);
    refillWaterfall(); // once, for the calibration and the spectrum both
    setRate(setup.rateHz);
    setAverage(setup.average);
    changed(Changes::kCalibration | Changes::kSpectrum | Changes::kWaterfall |
            (other ? restartStatistics() : Changes{}));
}

void Bench::setAutoRunning(bool runs)
{
    viewer_.setAutoRunning(runs);
    changed(Changes::kTriggerState);
}

void Bench::setSource(const std::string& source)
{
    viewer_.setSource(source);
    changed(Changes::kSource);
}

// The waterfall gets its row, the trend and the check the frame's values (the
// spectrum and measurements already computed when it is the frame shown as it
// came), the frame shown its persistence and difference.
Viewer::Taken Bench::take(const values::Frame& frame)
{
    const Viewer::Taken taken = viewer_.take(frame);
    const bool asItCame = taken.shown && !viewer_.averaged();
    overlays_.taken(frame.samples, asItCame ? &viewer_.spectrum() : nullptr, viewer_.spectrumSettings());
    const Measurements measured = asItCame ? viewer_.measurements() : MeasureFrame(frame.samples, frame.suspect);
    Changes changes = Changes::kHistory | Changes::kTriggerState | Changes::kWaterfallRow | trendTaken(frame, measured);
    if (verdicts_.taken(frame, measured, viewer_, asItCame))
        changes |= Changes::kVerdict;
    if (taken.shown) {
        overlays_.shown(viewer_.drawn());
        // Live frames after a recording's: the statistics are the live ones' from now on.
        statisticsOfHistory_ = false;
        statistics_.take(viewer_.measurements());
        changes |=
            Changes::kShown | Changes::kStatistics | (overlays_.persistenceOn() ? Changes::kPersistence : Changes{});
    } else if (taken.changed) {
        changes |= shownChanged();
    }
    changed(changes);
    return taken;
}

bool Bench::show(std::size_t i)
{
    return stepped(viewer_.show(i));
}

bool Bench::showNewest()
{
    return stepped(viewer_.showNewest());
}

bool Bench::showOlder()
{
    return stepped(viewer_.showOlder());
}

bool Bench::showNewer()
{
    return stepped(viewer_.showNewer());
}

// A step through the history, when there was one to take: another frame shown, another place in the history.
bool Bench::stepped(bool taken)
{
    if (taken)
        changed(Changes::kHistory | shownChanged());
    return taken;
}

// The waterfall is drawn again once the file is read (historyRead).
void Bench::clearHistory()
{
    viewer_.clearHistory();
    verdicts_.clear();
    overlays_.clearWaterfall();
    statisticsOfHistory_ = true;
    changed(Changes::kHistory | restartStatistics() | trendCleared());
}

void Bench::keep(const values::Frame& frame)
{
    viewer_.keep(frame);
    verdicts_.keptUnjudged(viewer_.history().size());
    changed(Changes::kHistory | trendTaken(frame));
}

void Bench::historyRead()
{
    refillWaterfall();
    refillPersistence();
    changed(Changes::kWaterfall | Changes::kPersistence | Changes::kHistory |
            (statisticsOfHistory_ ? restartStatistics() : Changes{}) | judgedWhole());
}

void Bench::restart()
{
    viewer_.restart();
    verdicts_.clear();
    overlays_.clearPersistence();
    statisticsOfHistory_ = false;
    changed(Changes::kHistory | Changes::kTriggerState | Changes::kPersistence | shownChanged() | restartStatistics() |
            trendCleared());
}

void Bench::retake(const values::Frame& frame)
{
    Changes changes = Changes::kHistory | Changes::kTriggerState | trendTaken(frame);
    const bool shown = viewer_.take(frame).shown;
    verdicts_.keptUnjudged(viewer_.history().size());
    if (shown) {
        overlays_.shown(viewer_.drawn());
        statistics_.take(viewer_.measurements());
        changes |= Changes::kShown | Changes::kPersistence | Changes::kStatistics;
    }
    changed(changes);
}

void Bench::retaken()
{
    refillWaterfall();
    changed(Changes::kWaterfall | judgedWhole());
}

void Bench::resetStatistics()
{
    statisticsOfHistory_ = false;
    changed(restartStatistics());
}

// In the rate and calibration in force; a recording's frames measured as a
// frame picked from the history is, as they came.
Changes Bench::restartStatistics()
{
    statistics_.reset(viewer_.sampleRate(), viewer_.calibration());
    const History& history = viewer_.history();
    for (std::size_t i = 0; statisticsOfHistory_ && i < history.size(); ++i)
        statistics_.take(MeasureFrame(history.samples(i), history.suspect(i)));
    return Changes::kStatistics;
}

// Whatever frame is shown now, against the reference.
Changes Bench::shownChanged()
{
    overlays_.compare(viewer_.drawn());
    return Changes::kShown;
}

// From the newest frames of the history, oldest first.
void Bench::refillWaterfall()
{
    overlays_.clearWaterfall();
    const History& history = viewer_.history();
    const auto rows = static_cast<std::size_t>(overlays_.waterfall().rows());
    for (std::size_t i = history.size() > rows ? history.size() - rows : 0; i < history.size(); ++i)
        overlays_.taken(history.samples(i), nullptr, viewer_.spectrumSettings());
}

// Switched on, or a recording opened: from the newest frames of the history
// (aligned as a live frame is drawn), not blank.
void Bench::refillPersistence()
{
    if (!overlays_.persistenceOn())
        return;
    overlays_.clearPersistence();
    const History& history = viewer_.history();
    const auto frames = std::min(history.size(), static_cast<std::size_t>(overlays_.persistence().framesThatShow()));
    for (std::size_t i = history.size() - frames; i < history.size(); ++i)
        overlays_.addToPersistence(AlignOnTrigger(history.samples(i), viewer_.triggerSettings()).shown);
}

} // namespace analysis
