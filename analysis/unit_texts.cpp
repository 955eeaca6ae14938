// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/unit_texts.h"

#include "analysis/calibration_entries.h"
#include "analysis/numbers.h"
#include "analysis/setup.h"

#include <algorithm>
#include <cmath>

namespace analysis {

std::string LevelNumber(int counts, const Calibration& cal, std::string_view point)
{
    // A count's size in decimals is mostly enough; where the rounding lands
    // on the next count's half (an offset of half a step), one more decimal is.
    constexpr int kMostDecimals = 17;
    const double value = cal.value(counts);
    std::string text;
    for (int decimals = Decimals(cal.size(1)); decimals <= kMostDecimals; ++decimals) {
        text = Fixed(value, decimals, point);
        if (LevelCounts(text, cal, point) == counts)
            break;
    }
    return text;
}

std::optional<int> LevelCounts(std::string_view typed, const Calibration& cal, std::string_view point)
{
    const std::optional<double> value = TypedNumber(typed, point);
    if (!value)
        return std::nullopt;
    const double counts = (*value - cal.offset) / cal.gain;
    if (!std::isfinite(counts) || counts < -0.5 || counts > kMostLevel + 0.5)
        return std::nullopt;
    return std::clamp(static_cast<int>(std::lround(counts)), 0, kMostLevel);
}

std::string DifferenceText(const ReferenceDifference& d, const Calibration& cal, std::string_view point,
                           const Translator& tr)
{
    if (d.compared == 0)
        return tr.translate("analysis::Readings", "Reference: nothing to compare");
    // The largest difference is whole counts; the RMS falls between them.
    return Fill(tr.translate("analysis::Readings", "Reference: max |\u0394| %1 %3, RMS \u0394 %2 %3"),
                {Fixed(cal.size(d.maxAbs), Decimals(cal.size(0.1)), point),
                 Fixed(cal.size(d.rms), Decimals(cal.size(0.01)), point), UnitText(cal.unit, tr)});
}

std::array<std::string, 3> WaterfallLegend(const WaterfallRange& range, bool decibels, const Calibration& cal,
                                           std::string_view point, const Translator& tr)
{
    const std::string unit = decibels ? tr.translate("analysis::Readings", "dB") : UnitText(cal.unit, tr);
    const auto said = [&](double level) {
        return (decibels ? Fixed(level, 0, point) : Rounded(cal.size(level), cal.size(1), point)) + " " + unit;
    };
    return {said(range.high), said((range.low + range.high) / 2), said(range.low)};
}

} // namespace analysis
