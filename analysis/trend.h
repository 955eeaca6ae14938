// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"
#include "analysis/quantities.h"
#include "values/frame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

namespace analysis {

// How much of the past a trend keeps: the last hours before its newest frame, or all of it.
enum class TrendSpan { Hour, TwoHours, FourHours, EightHours, TwelveHours, Day, All };
inline constexpr std::size_t kTrendSpanCount = 7;
inline constexpr std::array<TrendSpan, kTrendSpanCount> kTrendSpans = {
    TrendSpan::Hour,        TrendSpan::TwoHours, TrendSpan::FourHours, TrendSpan::EightHours,
    TrendSpan::TwelveHours, TrendSpan::Day,      TrendSpan::All};
// Their hours (0: all) and their words in the settings file.
inline constexpr std::array<int, kTrendSpanCount> kTrendSpanHours = {1, 2, 4, 8, 12, 24, 0};
inline constexpr std::array<const char*, kTrendSpanCount> kTrendSpanWords = {"1h",  "2h",  "4h", "8h",
                                                                             "12h", "24h", "all"};
inline int HoursOf(TrendSpan span)
{
    return kTrendSpanHours[static_cast<std::size_t>(span)];
}

// The frames of one stretch of a trend's time: how many, how many of them had
// a value, and the least, the greatest and the last of those values, so that
// a glitch of one frame among thousands still shows in its bucket.
struct TrendBucket {
    std::int64_t index = 0; // its place on the trend's grid of buckets
    double from = 0, to = 0; // the times of its first and last frame
    long frames = 0;
    long valued = 0; // of them, with a value: none is a gap, drawn as one
    double min = 0, max = 0, last = 0; // of the values (0 while there are none)
    bool operator==(const TrendBucket&) const = default;
};

// One quantity over time, in room that does not grow with the frames: the
// time is cut into buckets of one width, and when there would be more than
// kMostBuckets of them the width doubles and neighbours merge pairwise, so
// that the trend is never finer than a chart can show and never larger than
// the bound. Only buckets a frame fell in are kept. With a span, buckets
// wholly older than that before the newest frame are dropped.
class Trend {
public:
    static constexpr std::size_t kMostBuckets = 1024;

    // `firstWidth`: the buckets' width while few; `longestPause`: the longest
    // time without a frame that the line still crosses (beside two buckets' width).
    explicit Trend(double firstWidth = 1, double longestPause = 0, std::optional<double> span = std::nullopt);

    // A frame at `at` with its value, none for a frame without one. A time
    // before the newest is taken as the newest's (a clock set back). Whether
    // what is drawn changed: a new bucket, or the last one's values.
    bool add(double at, std::optional<double> value);
    // Narrower, what is older is dropped at once; wider, only what is kept stays.
    void setSpan(std::optional<double> span);
    std::optional<double> span() const { return span_; }

    const std::deque<TrendBucket>& buckets() const { return buckets_; }
    bool empty() const { return buckets_.empty(); }
    double width() const { return width_; }
    // Whether the line runs from bucket i - 1 to bucket i: both have a value,
    // and no longer pause than the trend crosses lies between them.
    bool joined(std::size_t i) const;
    // The least and greatest values kept; none without one.
    std::optional<std::pair<double, double>> range() const;

private:
    void coarsen();
    void dropOlder();

    double firstWidth_, width_, longestPause_;
    std::optional<double> span_;
    double origin_ = 0; // the first frame's time: where bucket 0 begins
    std::deque<TrendBucket> buckets_;
};

// The trends of every quantity of the frames taken, one of them chosen to be
// drawn, in ValuesOf's units by the rate and calibration of the last reset
// (so switching quantities loses nothing). A frame not whole, or whole with
// no value of a quantity, is a gap in it, never a zero. Frames are placed by
// their times when the first frame since the reset has one: then a frame
// without a time is placed at the newest one's. When the first has none (a
// session read back), every frame is placed by the order it came in (0, 1,
// 2...) and the span keeps everything.
class Trends {
public:
    // The pause that breaks a timed trend's line: "Auto" stopped, not a slow board.
    static constexpr double kLongestPause = 10;
    // Seconds a bucket at first: finer than frames come.
    static constexpr double kFirstWidth = 1.0 / 16;

    explicit Trends(double sampleRateHz = 0, const Calibration& calibration = {});

    // Whether the chosen quantity's trend changed as drawn.
    bool take(const values::Frame& frame);
    // The same, the frame already measured as it came (MeasureFrame).
    bool take(const values::Frame& frame, const Measurements& measured);
    // Nothing kept, from now on in these units.
    void reset(double sampleRateHz, const Calibration& calibration);
    bool inUnits(double sampleRateHz, const Calibration& calibration) const
    {
        return sampleRateHz == rate_ && calibration == calibration_;
    }
    double sampleRate() const { return rate_; }
    const Calibration& calibration() const { return calibration_; }

    void setQuantity(Quantity q) { quantity_ = q; }
    Quantity quantity() const { return quantity_; }
    void setSpan(TrendSpan span);
    TrendSpan span() const { return span_; }

    const Trend& of(Quantity q) const { return trends_[IndexOf(q)]; }
    const Trend& chosen() const { return of(quantity_); }
    // Whether frames are placed by their times (seconds since the epoch), or by the order they came in.
    bool timed() const { return timed_.value_or(true); }
    // What all of them keep: the buckets of every quantity.
    std::size_t buckets() const;

private:
    std::optional<double> spanSeconds() const;

    double rate_;
    Calibration calibration_;
    Quantity quantity_ = Quantity::PeakToPeak;
    TrendSpan span_ = TrendSpan::All;
    std::optional<bool> timed_; // decided by the first frame
    double newest_ = 0; // the newest frame's place
    std::array<Trend, kQuantities> trends_;
};

} // namespace analysis
