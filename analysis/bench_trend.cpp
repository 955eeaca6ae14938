// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bench's trend: what it keeps of each frame, and when it begins again.

#include "analysis/bench.h"

namespace analysis {

void Bench::setTrendQuantity(Quantity q)
{
    trends_.setQuantity(q);
    changed(Changes::kTrend);
}

void Bench::setTrendSpan(TrendSpan span)
{
    trends_.setSpan(span);
    changed(Changes::kTrend);
}

void Bench::setTrendShown(bool on)
{
    trendShown_ = on;
    changed(Changes::kTrend);
}

void Bench::trendAlone(const values::Frame& frame)
{
    changed(trendTaken(frame));
}

Changes Bench::trendTaken(const values::Frame& frame)
{
    return trends_.take(frame) ? Changes::kTrend : Changes{};
}

Changes Bench::trendTaken(const values::Frame& frame, const Measurements& measured)
{
    return trends_.take(frame, measured) ? Changes::kTrend : Changes{};
}

Changes Bench::trendCleared()
{
    trends_.reset(trends_.sampleRate(), trends_.calibration());
    return Changes::kTrend;
}

// Values in other units cannot stand beside the old ones: the frames still
// kept are all the trend can be made again from.
Changes Bench::trendUnitsChanged()
{
    if (trends_.inUnits(viewer_.sampleRate(), viewer_.calibration()))
        return {};
    trends_.reset(viewer_.sampleRate(), viewer_.calibration());
    const History& history = viewer_.history();
    for (std::size_t i = 0; i < history.size(); ++i)
        trends_.take(history.frame(i));
    return Changes::kTrend;
}

} // namespace analysis
