// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/limit_entries.h"

#include "analysis/calibration_entries.h"
#include "analysis/limit_sections.h"
#include "analysis/setup.h"

#include <optional>

namespace analysis {
namespace {

std::string shown(const std::optional<double>& value, std::string_view point)
{
    return value ? EntryText(*value, point) : std::string();
}

// An entry as a setup file writes it: a number with ".", else as typed, for
// the setup's own reading to refuse in its own words. Whether it read.
bool asInFile(std::string_view typed, std::string_view point, std::string& out)
{
    const std::string_view text = Trimmed(typed);
    const std::optional<double> value = TypedNumber(text, point);
    out = value ? NumberText(*value) : std::string(text);
    return value || text.empty();
}

} // namespace

LimitEntries LimitEntriesOf(const Limits& limits, const MaskSettings& mask, std::string_view point)
{
    LimitEntries entries;
    for (std::size_t q = 0; q < kQuantities; ++q)
        entries.ranges[q] = {shown(limits[q].low, point), shown(limits[q].high, point)};
    entries.tolerance = shown(mask.tolerance, point);
    entries.inUnit = mask.inUnit;
    return entries;
}

std::variant<std::pair<Limits, MaskSettings>, LimitEntryProblem>
ReadLimitEntries(const LimitEntries& entries, std::string_view point, const Translator& tr)
{
    Setup setup;
    for (std::size_t q = 0; q < kQuantities; ++q) {
        std::string low, high;
        const bool lowRead = asInFile(entries.ranges[q][0], point, low);
        asInFile(entries.ranges[q][1], point, high);
        if (low.empty() && high.empty())
            continue;
        if (auto wrong = TakeLimitValue(setup, kLimitSections[0], kQuantityNames[q], low + ".." + high, tr))
            return LimitEntryProblem{2 * q + (lowRead ? 1 : 0), std::move(*wrong)};
    }
    if (std::string tolerance; !asInFile(entries.tolerance, point, tolerance) || !tolerance.empty())
        if (auto wrong = TakeLimitValue(setup, kLimitSections[1], "tolerance", tolerance, tr))
            return LimitEntryProblem{kToleranceEntry, std::move(*wrong)};
    setup.mask.inUnit = entries.inUnit;
    return std::pair{setup.limits, setup.mask};
}

} // namespace analysis
