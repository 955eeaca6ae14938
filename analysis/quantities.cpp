// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/quantities.h"

#include "analysis/numbers.h"

#include <algorithm>
#include <cmath>

namespace analysis {

std::optional<Quantity> QuantityNamed(std::string_view name)
{
    const auto at = std::find(kQuantityNames.begin(), kQuantityNames.end(), name);
    if (at == kQuantityNames.end())
        return std::nullopt;
    return kAllQuantities[static_cast<std::size_t>(at - kQuantityNames.begin())];
}

std::optional<Quantity> QuantityShortNamed(std::string_view name)
{
    const auto at = std::find(kQuantityShortNames.begin(), kQuantityShortNames.end(), name);
    if (at == kQuantityShortNames.end())
        return std::nullopt;
    return kAllQuantities[static_cast<std::size_t>(at - kQuantityShortNames.begin())];
}

QuantityList ReadQuantityList(std::string_view text)
{
    QuantityList list;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string_view item = text.substr(from, comma - from);
        from = comma + 1;
        const std::optional<Quantity> q = QuantityShortNamed(item);
        if (!q) {
            list.unknown = std::string(item);
            return list;
        }
        if (std::find(list.quantities.begin(), list.quantities.end(), *q) != list.quantities.end()) {
            list.twice = std::string(item);
            return list;
        }
        list.quantities.push_back(*q);
    }
    return list;
}

std::string ShortNamesText()
{
    std::string text;
    for (const char* name : kQuantityShortNames)
        text += (text.empty() ? "" : ", ") + std::string(name);
    return text;
}

QuantityValues ValuesOf(const Measurements& m, double rate, const Calibration& cal)
{
    QuantityValues v;
    const auto set = [&v](Quantity q, double value) { v[IndexOf(q)] = value; };
    if (m.counted > 0) {
        const double low = cal.value(m.min), high = cal.value(m.max), mean = cal.value(m.mean);
        const double ac = cal.size(m.acRms);
        set(Quantity::Min, std::min(low, high)); // a negative gain turns the counts' order round
        set(Quantity::Max, std::max(low, high));
        set(Quantity::Mean, mean);
        set(Quantity::PeakToPeak, cal.size(m.peakToPeak));
        set(Quantity::Rms, std::sqrt(mean * mean + ac * ac));
        set(Quantity::AcRms, ac);
    }
    if (m.period) {
        const bool timed = rate > 0;
        set(Quantity::Period, timed ? *m.period / rate : *m.period);
        set(Quantity::Frequency, timed ? rate / *m.period : 1 / *m.period);
    }
    if (m.dutyCycle)
        set(Quantity::DutyCycle, 100 * *m.dutyCycle);
    return v;
}

std::string UnitOf(Quantity q, double rate, const Calibration& cal)
{
    const bool timed = rate > 0;
    switch (q) {
    case Quantity::Period: return timed ? kSeconds.name : kSampleUnit.name;
    case Quantity::Frequency: return timed ? kHertz.name : "1/sample";
    case Quantity::DutyCycle: return "%";
    default: return cal.unit;
    }
}

ShownUnit ShownUnitOf(Quantity q, double largest, double rate, const Calibration& cal, bool scaled)
{
    if (!scaled || !(rate > 0) || !Timed(q))
        return {UnitOf(q, rate, cal), 1};
    const Unit unit = q == Quantity::Period ? TimeUnit(largest) : FrequencyUnit(largest);
    return {unit.name, unit.scale};
}

} // namespace analysis
