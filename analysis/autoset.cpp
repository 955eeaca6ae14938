// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/autoset.h"

#include "analysis/measure.h"
#include "analysis/numbers.h"
#include "analysis/quantities.h"
#include "analysis/unit_texts.h"

#include <algorithm>
#include <cmath>

namespace analysis {
namespace {

// How much a frame shifted by a period must still look like itself (the
// correlation of the two, 1 for a perfect repeat): a sine off by half a
// sample of a four-sample period still has 0.7, white noise about 0 +- 0.05.
constexpr double kLeastLikeness = 0.5;
// Crossings of the mean count past a tenth of the frame's swing either way
// (at least the measurements' own 2 counts), so that noise on a wave does not make extra ones.
constexpr double kHysteresisShare = 0.1;

struct Extremes {
    int low = 0, high = 0;
    bool any = false;
};

Extremes extremesOf(std::span<const std::vector<std::int16_t>> frames)
{
    Extremes e;
    for (const std::vector<std::int16_t>& frame : frames)
        for (std::int16_t s : frame) {
            if (s < 0)
                continue;
            e.low = e.any ? std::min<int>(e.low, s) : s;
            e.high = e.any ? std::max<int>(e.high, s) : s;
            e.any = true;
        }
    return e;
}

// The longest run of samples that came, without a gap.
std::span<const std::int16_t> longestRun(const std::vector<std::int16_t>& frame)
{
    std::size_t best = 0, bestLength = 0;
    for (std::size_t i = 0; i < frame.size();) {
        std::size_t end = i;
        while (end < frame.size() && frame[end] >= 0)
            ++end;
        if (end - i > bestLength) {
            best = i;
            bestLength = end - i;
        }
        i = end + 1;
    }
    return std::span(frame).subspan(best, bestLength);
}

// The correlation of the run with itself `lag` samples on.
double likeness(std::span<const std::int16_t> run, std::size_t lag)
{
    if (lag == 0 || lag >= run.size())
        return 0;
    double mean = 0;
    for (std::int16_t s : run)
        mean += s;
    mean /= static_cast<double>(run.size());
    double together = 0, apart = 0, shifted = 0;
    for (std::size_t i = 0; i + lag < run.size(); ++i) {
        const double a = run[i] - mean, b = run[i + lag] - mean;
        together += a * b;
        apart += a * a;
        shifted += b * b;
    }
    return apart > 0 && shifted > 0 ? together / std::sqrt(apart * shifted) : 0;
}

// The frame's period where its longest run repeats itself; none where it does not.
std::optional<double> periodOf(const std::vector<std::int16_t>& frame)
{
    const std::span<const std::int16_t> run = longestRun(frame);
    if (run.empty())
        return std::nullopt;
    const auto [low, high] = std::minmax_element(run.begin(), run.end());
    const Measurements m = Measure(run, std::max(2.0, kHysteresisShare * (*high - *low)));
    if (!m.period || likeness(run, static_cast<std::size_t>(std::lround(*m.period))) < kLeastLikeness)
        return std::nullopt;
    return m.period;
}

// The median of the periods the frames have: one odd frame does not decide.
std::optional<double> periodOf(std::span<const std::vector<std::int16_t>> frames)
{
    std::vector<double> periods;
    for (const std::vector<std::int16_t>& frame : frames)
        if (const std::optional<double> p = periodOf(frame))
            periods.push_back(*p);
    if (periods.empty())
        return std::nullopt;
    std::sort(periods.begin(), periods.end());
    return periods[periods.size() / 2];
}

// Three periods with the crossing a tenth in, as it is in the frame; the whole frame when they do not fit.
SampleSpan zoomFor(std::optional<double> period)
{
    const SampleSpan whole;
    const double across = period ? kAutosetPeriods * *period : whole.to + 1;
    if (across >= whole.to - whole.from)
        return whole;
    const double from = std::clamp(kAutosetPosition - across / 10, whole.from, whole.to - across);
    return {from, from + across};
}

std::string levelText(int level, const Calibration& cal, std::string_view point, const Translator& tr)
{
    return LevelNumber(level, cal, point) + " " + UnitText(cal.unit, tr);
}

std::string periodText(double period, double rate, std::string_view point, const Translator& tr)
{
    const double value = rate > 0 ? period / rate : period;
    const ShownUnit unit = ShownUnitOf(Quantity::Period, value, rate, {}, true);
    return Rounded(value / unit.scale, 0, point) + " " + UnitText(unit.name, tr);
}

int middleOf(const Extremes& e)
{
    return static_cast<int>(std::lround((e.low + e.high) / 2.0));
}

// The setup before, unchanged, and the frames' extremes: nothing looked at
// (and `none` said) when no sample came.
struct Look {
    Autoset answer;
    Extremes extremes;
};
Look lookAt(std::span<const std::vector<std::int16_t>> frames, const Setup& before, std::string none)
{
    const Extremes extremes = extremesOf(frames);
    return {{extremes.any, before, std::nullopt, std::nullopt, extremes.any ? std::string() : std::move(none)},
            extremes};
}

} // namespace

Autoset AutosetFrom(std::span<const std::vector<std::int16_t>> frames, const Setup& before, std::string_view point,
                    const Translator& tr)
{
    auto [a, extremes] = lookAt(frames, before, tr.translate("analysis::Autoset", "Autoset: no frame to look at"));
    if (!a.looked)
        return a;
    a.setup.trigger = {TriggerMode::Auto, Edge::Rising, static_cast<double>(middleOf(extremes)),
                       before.trigger.hysteresis, kAutosetPosition};
    a.setup.spectrum.window = WindowFunction::Hann;
    a.period = periodOf(frames);
    a.zoom = zoomFor(a.period);
    const std::string level = levelText(middleOf(extremes), before.calibration, point, tr);
    if (a.zoom != SampleSpan{})
        a.said = Fill(tr.translate("analysis::Autoset",
                                   "Autoset: Auto, rising, level %1 at 10 %, three periods of "
                                   "%2 across, Hann window"),
                      {level, periodText(*a.period, before.rateHz, point, tr)});
    else if (a.period)
        a.said = Fill(tr.translate("analysis::Autoset",
                                   "Autoset: Auto, rising, level %1 at 10 %, the whole frame "
                                   "across (a period of %2), Hann window"),
                      {level, periodText(*a.period, before.rateHz, point, tr)});
    else
        a.said = Fill(tr.translate("analysis::Autoset",
                                   "Autoset: Auto, rising, level %1 at 10 %, the whole frame "
                                   "across (no period found), Hann window"),
                      {level});
    return a;
}

Autoset LevelToMiddle(std::span<const std::vector<std::int16_t>> frames, const Setup& before, std::string_view point,
                      const Translator& tr)
{
    auto [a, extremes] =
        lookAt(frames, before, tr.translate("analysis::Autoset", "Level to 50 %: no frame to look at"));
    if (!a.looked)
        return a;
    a.setup.trigger.level = middleOf(extremes);
    a.said = Fill(tr.translate("analysis::Autoset", "Trigger level at 50 %: %1"),
                  {levelText(middleOf(extremes), before.calibration, point, tr)});
    return a;
}

} // namespace analysis
