// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/autoset.h"
#include "analysis/overlays.h"
#include "analysis/setup.h"
#include "analysis/statistics.h"
#include "analysis/trend.h"
#include "analysis/verdicts.h"
#include "analysis/viewer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace analysis {

// The parts of a bench that a change touched.
class Changes {
public:
    static const Changes kTrigger; // its settings
    static const Changes kTriggerState; // what it is doing: the line over the trace
    static const Changes kSpectrum; // the spectrum's settings
    static const Changes kCalibration;
    static const Changes kRate;
    static const Changes kShown; // the frame shown, its measurements, spectrum and difference from the reference
    static const Changes kHistory; // the frames kept, how many are, where among them the frame shown is
    static const Changes kAverage; // how many frames the mean is of
    static const Changes kPersistence; // on or off, or what it gathered
    static const Changes kReference; // the reference kept, or the file it is in
    static const Changes kWaterfallRow; // a new row at the top of the waterfall
    static const Changes kWaterfall; // the waterfall made again, or its colours' scale
    static const Changes kWaterfallShown;
    static const Changes kSource;
    // A frame taken judged (lastVerdict() its verdict); or the limits, the
    // mask, their counts or the frames' marks otherwise changed (lastVerdict()
    // then none until the next frame taken).
    static const Changes kVerdict;
    static const Changes kStatistics; // a frame in the measurements' statistics, or the statistics begun again
    static const Changes kTrend; // the trend drawn: a new bucket, the last one's values, the quantity, span or units
    static const Changes kEverything;

    constexpr Changes() = default;
    constexpr Changes operator|(Changes other) const { return Changes(bits_ | other.bits_); }
    Changes& operator|=(Changes other)
    {
        bits_ |= other.bits_;
        return *this;
    }
    // Whether any of `parts` is among them.
    constexpr bool touch(Changes parts) const { return (bits_ & parts.bits_) != 0; }
    constexpr bool none() const { return bits_ == 0; }
    bool operator==(const Changes&) const = default;

private:
    constexpr explicit Changes(unsigned bits)
        : bits_(bits)
    {
    }
    unsigned bits_ = 0;
};

inline constexpr Changes Changes::kTrigger{1u << 0};
inline constexpr Changes Changes::kTriggerState{1u << 1};
inline constexpr Changes Changes::kSpectrum{1u << 2};
inline constexpr Changes Changes::kCalibration{1u << 3};
inline constexpr Changes Changes::kRate{1u << 4};
inline constexpr Changes Changes::kShown{1u << 5};
inline constexpr Changes Changes::kHistory{1u << 6};
inline constexpr Changes Changes::kAverage{1u << 7};
inline constexpr Changes Changes::kPersistence{1u << 8};
inline constexpr Changes Changes::kReference{1u << 9};
inline constexpr Changes Changes::kWaterfallRow{1u << 10};
inline constexpr Changes Changes::kWaterfall{1u << 11};
inline constexpr Changes Changes::kWaterfallShown{1u << 12};
inline constexpr Changes Changes::kSource{1u << 13};
inline constexpr Changes Changes::kStatistics{1u << 14};
inline constexpr Changes Changes::kVerdict{1u << 15};
inline constexpr Changes Changes::kTrend{1u << 16};
inline constexpr Changes Changes::kEverything{(1u << 17) - 1};

// Whoever shows a bench, or acts on what it does: told once a change, after it.
class BenchListener {
public:
    virtual ~BenchListener() = default;
    virtual void benchChanged(Changes changes) = 0;
};

// What the last autoset, "Level to 50 %" or undo of one did, for the window
// to show: told as a change of the trigger.
struct AutosetNote {
    unsigned serial = 0; // one more each time: the window zooms once for each
    std::string said;
    std::optional<SampleSpan> zoom; // the trace zoomed to it
    bool zoomBack = false; // an undo: the trace's zoom before the autoset undone put back
};

// The analysis window's bench, whatever shows it or drives it: the frames and
// what is shown of them (`Viewer`), the trigger, the spectrum's settings, the
// calibration, the rate, how many frames are kept, and the bench views (the
// mean, the persistence, the reference and the waterfall, `Overlays`). Each
// change is one call with a whole value, and its listeners are told once
// what it touched.
class Bench {
public:
    explicit Bench(std::size_t frames = 1000);

    void listen(BenchListener* listener);
    void stopListening(BenchListener* listener);
    // Changes made while one is held are told once, together, when the last one held goes.
    class Batch {
    public:
        explicit Batch(Bench& bench);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        Bench& bench_;
    };

    const Viewer& viewer() const { return viewer_; }
    const Overlays& overlays() const { return overlays_; }
    bool waterfallShown() const { return waterfallShown_; }
    // The limits and the mask in force, with the rate, calibration and
    // reference they read in; its counts are of the frames judged since
    // they were reset or the check changed (the frames kept then judged
    // again). Nothing is judged while no limit is set and the mask holds
    // frames to no reference.
    const LimitCheck& limitCheck() const { return verdicts_.check(); }
    // The newest frame taken's verdict, judged as it came (a frame of the
    // mean's, not the mean); none before one, while nothing is judged, and
    // after the check changed or its counts were reset, until the next frame.
    const std::optional<Verdict>& lastVerdict() const { return verdicts_.last(); }
    // The frame shown's verdict by the check in force (the newest frame's
    // while a mean is shown); none without a frame or while nothing is judged.
    std::optional<Verdict> shownVerdict() const;
    // The history's failing frames (0 the oldest), and the nearest failing
    // one before and after the frame shown (where the history is at).
    std::vector<std::size_t> failingFrames() const { return verdicts_.failing(); }
    std::optional<std::size_t> previousFailure() const;
    std::optional<std::size_t> nextFailure() const;
    // The statistics of the measurements of each frame shown as it comes (as
    // the window measures it: the mean, when there is one), or of a recording
    // opened, its frames as they are kept. They begin again, in the rate and
    // calibration then in force, when the trigger, the calibration, the mean,
    // the spectrum's settings or the rate become others, and when another
    // source is followed or a recording opened.
    const MeasurementStatistics& statistics() const { return statistics_; }
    // Nothing in them, until the next frame shown.
    void resetStatistics();
    // The trends of the frames taken or kept since the units last changed, and the one drawn.
    const Trends& trends() const { return trends_; }
    bool trendShown() const { return trendShown_; }
    // The trigger, calibration, spectrum, rate, mean and reference in force, as a setup file holds them.
    Setup setup() const;
    // The same with what the settings file keeps beside it.
    BenchSettings settings() const;

    // From the next frame shown on; the frame on show stays as it was aligned.
    void setTrigger(const TriggerSettings& trigger);
    // Single, waiting for the next frame that crosses the level.
    void armSingle();
    void setSpectrum(const SpectrumSettings& spectrum);
    void setCalibration(const Calibration& calibration);
    // Hz; 0: none, times in samples.
    void setRate(double hz);
    void setHistorySize(int frames);
    // The mean of the last `frames` frames shown; 0 or 1: off.
    void setAverage(int frames);
    // Switched on, it starts from the newest frames kept, aligned as a frame is drawn.
    void setPersistence(bool on);
    void clearPersistence();
    void setWaterfallShown(bool on);
    // The trend drawn, over the span kept (narrower: what is older is
    // dropped; wider: what was dropped stays so), and whether it is shown.
    // Every quantity's trend is kept all along, so that another one chosen
    // has its past.
    void setTrendQuantity(Quantity q);
    void setTrendSpan(TrendSpan span);
    void setTrendShown(bool on);
    // What frames are judged by, each change judging the frames kept again.
    void setLimits(const Limits& limits);
    void setMask(const MaskSettings& mask);
    void resetLimitCounts();
    // The frame shown, as it is drawn, becomes the reference; nothing without a frame.
    void keepReference();
    // The mean shown, as it is drawn, becomes the reference the mask holds
    // frames to; nothing while no mean is shown (averaging off, or a frame
    // picked from the history).
    bool maskFromMean();
    // A reference read from a file or handed over whole; none: no reference.
    void setReference(std::optional<Reference> reference);
    // The reference was saved to `path`: the file a setup names.
    void setReferencePath(const std::string& path);
    // A setup in force whole, and with it the reference it names, read by the
    // caller (`named`); none named or read: the reference there was stays, but
    // a setup that names none drops it.
    void applySetup(const Setup& setup, std::optional<Reference> named = std::nullopt);
    // What the settings file kept from the last run; the reference stays.
    void applySettings(const BenchSettings& settings);
    void setAutoRunning(bool runs);
    void setSource(const std::string& source);

    // The frames autoset and "Level to 50 %" look at, the newest kept: a few,
    // so that one odd frame does not decide the period.
    static constexpr std::size_t kAutosetFrames = 4;
    // Autoset, or "Level to 50 %", from the newest frames kept, in one change:
    // the setup before kept for one undo, what it did in the note. No sample
    // among them: nothing changes, and the note says so.
    void autoset(std::string_view point = ".", const Translator& translator = {});
    void levelToMiddle(std::string_view point = ".", const Translator& translator = {});
    // The setup before the last of them back whole, its reference too; with
    // nothing to undo nothing changes, and the note says so.
    void undoAutoset(const Translator& translator = {});
    bool canUndoAutoset() const { return undo_.has_value(); }
    const AutosetNote& autosetNote() const { return note_; }
    // What the note says while the trigger and spectrum it left are in force; else nothing.
    std::string autosetSaid() const;

    // A frame acquired: into the history, the trigger, the mean, the views.
    Viewer::Taken take(const values::Frame& frame);
    // Frame i of the history (0 the oldest) shown, kept shown while new frames come.
    bool show(std::size_t i);
    bool showNewest();
    bool showOlder();
    bool showNewer();
    // The previousFailure() or nextFailure() shown; false when there is none.
    bool showPreviousFailure();
    bool showNextFailure();

    // A recording opened: the history emptied, its frames kept as they are
    // read (nothing shown until show()), and once all are in the views made
    // from them.
    void clearHistory();
    void keep(const values::Frame& frame);
    // One of its frames past those the history keeps: in the trend alone.
    void trendAlone(const values::Frame& frame);
    void historyRead();
    // Another source followed: nothing kept, shown or averaged (the settings
    // stay), its frames taken again one by one as they came, and the waterfall
    // made from them once they all are.
    void restart();
    void retake(const values::Frame& frame);
    void retaken();

private:
    void changed(Changes changes);
    void applyAllButTheReference(const Setup& setup);
    Changes shownChanged();
    bool stepped(bool taken);
    void refillWaterfall();
    void refillPersistence();
    Changes followCheck();
    Changes judgedWhole();
    Changes restartStatistics();
    std::vector<std::vector<std::int16_t>> newestFrames() const;
    void putInForce(const Autoset& autoset);
    void note(std::string said, std::optional<SampleSpan> zoom = std::nullopt, bool zoomBack = false);
    // In other units (bench_trend.cpp): the trends made again from the history.
    Changes trendUnitsChanged();
    Changes trendTaken(const values::Frame& frame);
    Changes trendTaken(const values::Frame& frame, const Measurements& measured);
    Changes trendCleared();

    Viewer viewer_;
    Overlays overlays_;
    bool waterfallShown_ = false;
    Trends trends_;
    bool trendShown_ = false;
    // A setup's limits and mask, as it gave them; the check reads them with
    // the rate, calibration and reference in force once the change is told.
    Limits limits_{};
    MaskSettings mask_{};
    Verdicts verdicts_;
    bool recheck_ = false; // the limits, mask, rate, calibration, reference or trigger set since the check was made
    MeasurementStatistics statistics_;
    // They are of a recording's frames as kept: begun again from them, not from none.
    bool statisticsOfHistory_ = false;
    // What an undo of the last autoset puts back; none: nothing to undo.
    struct BeforeAutoset {
        Setup setup;
        std::optional<Reference> reference;
        bool zoomed = false;
    };
    std::optional<BeforeAutoset> undo_;
    AutosetNote note_;
    TriggerSettings notedTrigger_; // in force when the note was made
    SpectrumSettings notedSpectrum_;
    std::vector<BenchListener*> listeners_;
    int held_ = 0; // batches
    Changes pending_;
};

} // namespace analysis
