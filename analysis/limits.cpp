// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/limits.h"

#include "analysis/calibration_entries.h"
#include "analysis/numbers.h"
#include "analysis/reference.h"
#include "analysis/setup.h"

#include <algorithm>
#include <cmath>

namespace analysis {
namespace {

// The differences are whole counts: a tolerance in the unit that lands within
// a billionth of a count of one (0.7 V at 0.1 V a count: 6.999... in doubles) is that count.
constexpr double kCountSlack = 1e-9;
// The digits a failure's numbers are said to.
constexpr int kFailureDigits = 6;

} // namespace

LimitCheck::LimitCheck(const Limits& limits, const MaskSettings& mask, double rate, const Calibration& calibration)
    : limits_(limits),
      mask_(mask),
      rate_(rate),
      calibration_(calibration)
{
}

Verdict LimitCheck::judge(const Measurements& m, std::span<const std::int16_t> samples)
{
    Verdict verdict = verdictOf(m, samples);
    ++(verdict.tested ? tested_ : untested_);
    failed_ += verdict.failed();
    return verdict;
}

Verdict LimitCheck::judgeAsDrawn(const Measurements& m, std::span<const std::int16_t> samples,
                                 const TriggerSettings& trigger)
{
    if (!masking())
        return judge(m, {});
    return judge(m, AlignOnTrigger(samples, trigger).shown);
}

Verdict LimitCheck::verdictOf(const Measurements& m, std::span<const std::int16_t> samples) const
{
    Verdict verdict;
    if (!m.valid)
        return verdict;
    verdict.tested = true;
    const QuantityValues values = ValuesOf(m, rate_, calibration_);
    for (Quantity q : kAllQuantities) {
        const Bounds& bounds = limits_[IndexOf(q)];
        const std::optional<double> value = values[IndexOf(q)];
        if (bounds.set() && (!value || (bounds.low && *value < *bounds.low) || (bounds.high && *value > *bounds.high)))
            verdict.failures.push_back({q, bounds, value});
    }
    if (std::optional<Failure> mask = maskFailure(samples))
        verdict.failures.push_back(*mask);
    return verdict;
}

bool LimitCheck::limited() const
{
    return std::any_of(limits_.begin(), limits_.end(), [](const Bounds& b) { return b.set(); });
}

bool LimitCheck::judging() const
{
    return masking() || limited();
}

bool LimitCheck::sameTerms(const LimitCheck& other) const
{
    if (limits_ != other.limits_ || mask_ != other.mask_)
        return false;
    const bool inUnit = mask_.tolerance && mask_.inUnit;
    return (!limited() || rate_ == other.rate_) && (!(limited() || inUnit) || calibration_ == other.calibration_) &&
        (!mask_.tolerance || reference_ == other.reference_);
}

std::optional<Failure> LimitCheck::maskFailure(std::span<const std::int16_t> samples) const
{
    if (!mask_.tolerance || reference_.empty())
        return std::nullopt;
    const double tolerance = mask_.inUnit ? *mask_.tolerance / calibration_.size(1) : *mask_.tolerance;
    const std::vector<double> delta = ReferenceMinusLive(reference_, samples);
    Failure f;
    for (std::size_t i = 0; i < delta.size(); ++i) {
        const double past = std::abs(delta[i]) - tolerance; // NaN where either has no sample: never past
        if (!(past > kCountSlack))
            continue;
        ++f.outside;
        if (past > f.beyond) {
            f.beyond = past;
            f.sample = static_cast<int>(i);
        }
    }
    if (f.outside == 0)
        return std::nullopt;
    f.value = calibration_.value(samples[static_cast<std::size_t>(f.sample)]);
    return f;
}

namespace {

std::string spacedWithUnit(const std::string& number, std::string_view unit, const Translator& tr)
{
    return number + " " + UnitText(unit, tr);
}

std::string measured(double value, std::string_view point)
{
    return Fixed(value, SignificantDecimals(std::abs(value), kFailureDigits), point);
}

std::string maskText(const Failure& f, const MaskSettings& mask, const Calibration& cal, std::string_view point,
                     const Translator& tr)
{
    const std::string unit = mask.inUnit ? cal.unit : "counts";
    const double beyond = mask.inUnit ? cal.size(f.beyond) : f.beyond;
    return Fill(tr.translate("analysis::Limits",
                             "mask: outside \u00b1%2 at %1 of the samples, the furthest %3 past it at sample %4"),
                {std::to_string(f.outside), spacedWithUnit(EntryText(mask.tolerance.value_or(0), point), unit, tr),
                 spacedWithUnit(measured(beyond, point), unit, tr), std::to_string(f.sample)});
}

} // namespace

std::string FailureText(const Failure& f, const MaskSettings& mask, double rate, const Calibration& cal,
                        std::string_view point, const Translator& tr)
{
    if (!f.quantity)
        return maskText(f, mask, cal, point, tr);
    const std::string name = tr.translate("analysis::Readings", NameOf(*f.quantity));
    const std::string unit = UnitOf(*f.quantity, rate, cal);
    if (!f.value)
        return Fill(tr.translate("analysis::Limits", "%1: none measured"), {name});
    const std::string value = spacedWithUnit(measured(*f.value, point), unit, tr);
    if (f.bounds.low && *f.value < *f.bounds.low)
        return Fill(tr.translate("analysis::Limits", "%1 %2 is below %3"),
                    {name, value, spacedWithUnit(EntryText(*f.bounds.low, point), unit, tr)});
    return Fill(tr.translate("analysis::Limits", "%1 %2 is above %3"),
                {name, value, spacedWithUnit(EntryText(f.bounds.high.value_or(0), point), unit, tr)});
}

} // namespace analysis
