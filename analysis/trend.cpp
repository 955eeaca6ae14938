// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/trend.h"

#include "analysis/measure.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace analysis {
namespace {

// Two neighbours as one, the older first.
TrendBucket Merged(const TrendBucket& older, const TrendBucket& newer)
{
    TrendBucket m = older;
    m.to = newer.to;
    m.frames += newer.frames;
    m.valued += newer.valued;
    if (newer.valued > 0) {
        m.min = older.valued > 0 ? std::min(older.min, newer.min) : newer.min;
        m.max = older.valued > 0 ? std::max(older.max, newer.max) : newer.max;
        m.last = newer.last;
    }
    return m;
}

} // namespace

Trend::Trend(double firstWidth, double longestPause, std::optional<double> span)
    : firstWidth_(firstWidth),
      width_(firstWidth),
      longestPause_(longestPause),
      span_(span)
{
}

bool Trend::add(double at, std::optional<double> value)
{
    if (buckets_.empty()) {
        origin_ = at;
        width_ = firstWidth_;
    }
    at = buckets_.empty() ? at : std::max(at, buckets_.back().to);
    const auto index = static_cast<std::int64_t>(std::floor((at - origin_) / width_));
    const bool fresh = buckets_.empty() || index > buckets_.back().index;
    if (fresh)
        buckets_.push_back({index, at, at, 0, 0, 0, 0, 0});
    TrendBucket& b = buckets_.back();
    const TrendBucket before = b;
    b.to = at;
    ++b.frames;
    if (value) {
        b.min = b.valued > 0 ? std::min(b.min, *value) : *value;
        b.max = b.valued > 0 ? std::max(b.max, *value) : *value;
        b.last = *value;
        ++b.valued;
    }
    const bool drawnOtherwise = fresh || (b.valued > 0) != (before.valued > 0) || b.min != before.min ||
        b.max != before.max || b.last != before.last;
    while (buckets_.size() > kMostBuckets)
        coarsen();
    dropOlder();
    return drawnOtherwise;
}

void Trend::setSpan(std::optional<double> span)
{
    span_ = span;
    dropOlder();
}

// Twice as wide: the buckets that now share a place become one.
void Trend::coarsen()
{
    width_ *= 2;
    std::deque<TrendBucket> merged;
    for (TrendBucket b : buckets_) {
        b.index /= 2; // never below 0: no frame is placed before the first
        if (!merged.empty() && merged.back().index == b.index)
            merged.back() = Merged(merged.back(), b);
        else
            merged.push_back(b);
    }
    buckets_ = std::move(merged);
}

void Trend::dropOlder()
{
    if (!span_ || buckets_.empty())
        return;
    const double oldest = buckets_.back().to - *span_;
    while (buckets_.front().to < oldest)
        buckets_.pop_front();
}

bool Trend::joined(std::size_t i) const
{
    if (i == 0 || i >= buckets_.size())
        return false;
    const TrendBucket &before = buckets_[i - 1], &b = buckets_[i];
    return before.valued > 0 && b.valued > 0 && b.from - before.to <= std::max(longestPause_, 2 * width_);
}

std::optional<std::pair<double, double>> Trend::range() const
{
    std::optional<std::pair<double, double>> r;
    for (const TrendBucket& b : buckets_)
        if (b.valued > 0)
            r = r ? std::pair(std::min(r->first, b.min), std::max(r->second, b.max)) : std::pair(b.min, b.max);
    return r;
}

Trends::Trends(double sampleRateHz, const Calibration& calibration)
{
    reset(sampleRateHz, calibration);
}

void Trends::reset(double sampleRateHz, const Calibration& calibration)
{
    rate_ = sampleRateHz;
    calibration_ = calibration;
    timed_.reset();
    newest_ = 0;
    trends_.fill(Trend());
}

std::optional<double> Trends::spanSeconds() const
{
    if (!timed() || span_ == TrendSpan::All)
        return std::nullopt;
    return HoursOf(span_) * 3600.0;
}

void Trends::setSpan(TrendSpan span)
{
    span_ = span;
    for (Trend& t : trends_)
        t.setSpan(spanSeconds());
}

bool Trends::take(const values::Frame& frame)
{
    return take(frame, frame.whole() ? MeasureFrame(frame.samples, frame.suspect) : Measurements{});
}

bool Trends::take(const values::Frame& frame, const Measurements& measured)
{
    const bool hasTime = frame.at != values::kNoTime;
    if (!timed_) {
        timed_ = hasTime;
        const Trend fresh = *timed_ ? Trend(kFirstWidth, kLongestPause) : Trend(1);
        trends_.fill(fresh);
        setSpan(span_);
        newest_ = hasTime ? 0 : -1;
    }
    if (*timed_ && hasTime)
        newest_ = std::chrono::duration<double>(frame.at.time_since_epoch()).count();
    else if (!*timed_)
        newest_ += 1;
    QuantityValues v{};
    if (frame.whole())
        v = ValuesOf(measured, rate_, calibration_);
    bool changed = false;
    for (Quantity q : kAllQuantities) {
        const bool drawn = trends_[IndexOf(q)].add(newest_, v[IndexOf(q)]);
        changed = q == quantity_ ? drawn : changed;
    }
    return changed;
}

std::size_t Trends::buckets() const
{
    std::size_t n = 0;
    for (const Trend& t : trends_)
        n += t.buckets().size();
    return n;
}

} // namespace analysis
