// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/limit_sections.h"

#include "analysis/setup_keys.h"

namespace analysis {
namespace {

constexpr std::string_view kRangeMark = "..";
constexpr const char* kTolerance = "tolerance";
constexpr const char* kToleranceIn = "tolerance-in";
// The words of tolerance-in: MaskSettings::inUnit.
constexpr const char* kInCounts = "counts";
constexpr const char* kInUnit = "unit";

using Problem = std::optional<std::string>;

bool isLimits(std::string_view section)
{
    return section == kLimitSections[0];
}
bool isMask(std::string_view section)
{
    return section == kLimitSections[1];
}

// One end of a range: none for an end left out.
Problem rangeEnd(std::string_view key, std::string_view text, std::optional<double>& out, const Translator& tr)
{
    text = Trimmed(text);
    if (text.empty())
        return std::nullopt;
    out = ReadNumber(text);
    if (!out)
        return Fill(tr.translate("analysis::Setup", "%1 takes a number, not '%2'"), {key, text});
    return std::nullopt;
}

Problem range(std::string_view key, std::string_view value, Bounds& out, const Translator& tr)
{
    const std::size_t mark = value.find(kRangeMark);
    Bounds b;
    if (mark == std::string_view::npos || value == kRangeMark)
        return Fill(tr.translate("analysis::Setup", "%1 takes low..high (a number at either end or both), not '%2'"),
                    {key, value});
    if (Problem p = rangeEnd(key, value.substr(0, mark), b.low, tr))
        return p;
    if (Problem p = rangeEnd(key, value.substr(mark + kRangeMark.size()), b.high, tr))
        return p;
    if (b.low && b.high && *b.low > *b.high)
        return Fill(tr.translate("analysis::Setup", "%1 must have its low end at or below its high end, not '%2'"),
                    {key, value});
    out = b;
    return std::nullopt;
}

Problem tolerance(std::string_view value, MaskSettings& out, const Translator& tr)
{
    double v = 0;
    Problem p = TakeNumber(kTolerance, value, 0, kMostOffset, v, tr);
    if (!p)
        out.tolerance = v;
    return p;
}

Problem toleranceIn(std::string_view value, MaskSettings& out, const Translator& tr)
{
    if (value != kInCounts && value != kInUnit)
        return Fill(tr.translate("analysis::Setup", "%1 takes one of %2, not '%3'"),
                    {kToleranceIn, std::string(kInCounts) + ", " + kInUnit, value});
    out.inUnit = value == kInUnit;
    return std::nullopt;
}

} // namespace

bool IsLimitKey(std::string_view section, std::string_view key)
{
    return (isLimits(section) && QuantityNamed(key)) || (isMask(section) && (key == kTolerance || key == kToleranceIn));
}

std::optional<std::string> TakeLimitValue(Setup& setup, std::string_view section, std::string_view key,
                                          std::string_view value, const Translator& tr)
{
    if (!IsLimitKey(section, key))
        return Fill(tr.translate("analysis::Setup", "unknown key '%1' in [%2]"), {key, section});
    value = Trimmed(value);
    if (isLimits(section))
        return range(key, value, setup.limits[IndexOf(*QuantityNamed(key))], tr);
    return key == kTolerance ? tolerance(value, setup.mask, tr) : toleranceIn(value, setup.mask, tr);
}

std::string LimitValue(const Setup& setup, std::string_view section, std::string_view key)
{
    if (!IsLimitKey(section, key))
        return {};
    if (isLimits(section)) {
        const Bounds& b = setup.limits[IndexOf(*QuantityNamed(key))];
        if (!b.set())
            return {};
        return (b.low ? NumberText(*b.low) : "") + std::string(kRangeMark) + (b.high ? NumberText(*b.high) : "");
    }
    // tolerance-in goes with a tolerance, or where it is not what it is without the key.
    if (key == kTolerance)
        return setup.mask.tolerance ? NumberText(*setup.mask.tolerance) : "";
    return setup.mask.tolerance || setup.mask.inUnit ? (setup.mask.inUnit ? kInUnit : kInCounts) : "";
}

std::string LimitSectionsText(const Setup& setup)
{
    std::string text;
    const auto section = [&](const char* name, auto keys) {
        std::string lines;
        for (const char* key : keys)
            if (const std::string value = LimitValue(setup, name, key); !value.empty())
                lines += std::string(key) + "=" + value + "\n";
        if (!lines.empty())
            text += "\n[" + std::string(name) + "]\n" + lines;
    };
    section(kLimitSections[0], kQuantityNames);
    section(kLimitSections[1], std::array{kTolerance, kToleranceIn});
    return text;
}

} // namespace analysis
