// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/waterfall_axes.h"

#include "analysis/readout.h"

#include <chrono>

namespace analysis {

double RowCycleSeconds(std::span<const History::Time> times)
{
    if (times.size() < 2)
        return 0;
    for (std::size_t i = 1; i < times.size(); ++i)
        if (times[i - 1] == History::kNoTime || times[i] <= times[i - 1])
            return 0;
    const std::chrono::duration<double> span = times.back() - times.front();
    return span.count() / static_cast<double>(times.size() - 1);
}

Axis WaterfallTimeAxis(int rows, double cycleSeconds, int target)
{
    if (cycleSeconds > 0) {
        const double seconds = rows * cycleSeconds;
        const Unit unit = TimeUnit(seconds);
        return {unit, unit.scale / cycleSeconds, NiceTicks(0, seconds / unit.scale, target)};
    }
    return {kFramesBackUnit, 1, NiceTicks(0, rows, target)};
}

std::string WaterfallPointText(const WaterfallPoint& at, const Calibration& calibration, std::string_view point,
                               const Translator& tr)
{
    const std::string where = BinText(at.bin, at.points, at.rateHz, point, tr);
    const std::string frame = at.back == 0
        ? Fill(tr.translate("analysis::Readings", "frame %1 (newest)"), {std::to_string(at.frame)})
        : Fill(tr.translate("analysis::Readings", "frame %1 (%2 back)"),
               {std::to_string(at.frame), std::to_string(at.back)});
    const std::string level = at.decibels
        ? Fixed(at.level, 1, point) + " " + tr.translate("analysis::Readings", "dB")
        : Rounded(calibration.size(at.level), calibration.size(0.1), point) + " " + UnitText(calibration.unit, tr);
    return Fill(tr.translate("analysis::Readings", "%1, %2: %3"), {where, frame, level});
}

} // namespace analysis
