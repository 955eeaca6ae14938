// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"
#include "analysis/reference.h"
#include "analysis/texts.h"
#include "analysis/waterfall.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace analysis {

// What the window says in the calibration's unit (counts without one) while
// it keeps counts underneath: the trigger's level, the reference's
// differences and the waterfall's legend.

// The trigger's level as its box shows it: the count's value in the unit,
// with the digits that tell one count from the next, so that it reads back to
// the same count (LevelCounts), with the decimal mark given; no unit.
std::string LevelNumber(int counts, const Calibration& calibration, std::string_view point = ".");
// The count whose value is nearest to a typed level (the decimal mark given
// or "."), within the board's counts (0 to kMostLevel); none when the text is
// no number or the value lies more than half a count beyond them.
std::optional<int> LevelCounts(std::string_view typed, const Calibration& calibration, std::string_view point = ".");

// The line under the measurements while a reference is kept: its largest and
// RMS difference from the frame shown, in the unit, to a tenth and a
// hundredth of a count; "nothing to compare" when no sample is in both.
std::string DifferenceText(const ReferenceDifference& difference, const Calibration& calibration,
                           std::string_view point = ".", const Translator& translator = {});

// The waterfall's legend for its range, highest first (the top, the middle,
// the bottom of its bar): dB on the dB scale, else the amplitudes (kept in
// counts) in the unit.
std::array<std::string, 3> WaterfallLegend(const WaterfallRange& range, bool decibels, const Calibration& calibration,
                                           std::string_view point = ".", const Translator& translator = {});

} // namespace analysis
