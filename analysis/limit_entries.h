// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/limits.h"
#include "analysis/texts.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace analysis {

// What the limits dialog's entries say, as typed: each quantity's low and
// high end (empty: open), the mask's tolerance (empty: no mask) and whether
// it is in the calibration's unit.
struct LimitEntries {
    std::array<std::array<std::string, 2>, kQuantities> ranges;
    std::string tolerance;
    bool inUnit = false;
    bool operator==(const LimitEntries&) const = default;
};

// The entries that show the limits and mask, numbers with the decimal mark given.
LimitEntries LimitEntriesOf(const Limits& limits, const MaskSettings& mask, std::string_view point = ".");

// Which entry is wrong (2 × the quantity's index, + 1 for its high end; or
// kToleranceEntry), and what is wrong with it, in a setup file's words.
struct LimitEntryProblem {
    std::size_t entry = 0;
    std::string text;
    bool operator==(const LimitEntryProblem&) const = default;
};
inline constexpr std::size_t kToleranceEntry = 2 * kQuantities;

// The limits and mask the entries give, taken as a setup file takes them; the
// numbers take the decimal mark given or ".".
std::variant<std::pair<Limits, MaskSettings>, LimitEntryProblem>
ReadLimitEntries(const LimitEntries& entries, std::string_view point = ".", const Translator& translator = {});

} // namespace analysis
