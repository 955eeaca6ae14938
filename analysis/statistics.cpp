// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/statistics.h"

#include "analysis/numbers.h"

#include <algorithm>
#include <cmath>

namespace analysis {

MeasurementStatistics::MeasurementStatistics(double rate, const Calibration& calibration)
    : rate_(rate),
      calibration_(calibration)
{
}

void MeasurementStatistics::take(const Measurements& m)
{
    ++frames_;
    for (Running& r : running_)
        r.current.reset();
    if (!m.valid)
        return;
    ++whole_;
    const QuantityValues values = ValuesOf(m, rate_, calibration_);
    for (std::size_t q = 0; q < kQuantities; ++q) {
        if (!values[q])
            continue;
        // -0 and +0 are one value: the first of them to come must not decide which the extremes say.
        const double v = *values[q] + 0.0;
        Running& r = running_[q];
        r.current = v;
        r.min = r.kept == 0 ? v : std::min(r.min, v);
        r.max = r.kept == 0 ? v : std::max(r.max, v);
        ++r.kept;
        r.sum.add(v);
        r.squares.addProduct(v, v);
    }
}

void MeasurementStatistics::reset()
{
    frames_ = whole_ = 0;
    running_ = {};
}

void MeasurementStatistics::reset(double rate, const Calibration& calibration)
{
    rate_ = rate;
    calibration_ = calibration;
    reset();
}

// The deviation from the exact sums: the squares about the mean (rounded),
// sum of x^2 - 2 mean sum of x + n mean^2, are summed exactly too but for the
// sum's own bits past 104, so that a large mean does not take the spread's
// digits with it, and every step depends on the sums alone.
QuantityStatistics MeasurementStatistics::of(Quantity q) const
{
    const Running& r = running_[IndexOf(q)];
    QuantityStatistics s;
    s.current = r.current;
    s.kept = r.kept;
    if (r.kept == 0)
        return s;
    const auto n = static_cast<double>(r.kept);
    s.min = r.min;
    s.max = r.max;
    s.mean = r.sum.value() / n;
    if (r.kept < 2)
        return s;
    const ExactSum::Split sum = r.sum.split();
    ExactSum about = r.squares;
    about.addProduct(-2 * s.mean, sum.hi);
    about.addProduct(-2 * s.mean, sum.lo);
    const double square = s.mean * s.mean, squareLost = std::fma(s.mean, s.mean, -square);
    about.addProduct(n, square);
    about.addProduct(n, squareLost);
    s.deviation = std::sqrt(std::max(about.value(), 0.0) / (n - 1));
    return s;
}

namespace {

// Six digits of the largest number in a row, and the same decimals for every number in it.
constexpr int kRowDigits = 6;

StatisticsRow rowOf(Quantity q, const MeasurementStatistics& st, const ReadingFormat& format)
{
    const QuantityStatistics s = st.of(q);
    double largest = std::abs(s.current.value_or(0));
    if (s.kept > 0)
        largest = std::max({largest, std::abs(s.min), std::abs(s.max), std::abs(s.mean)});
    const ShownUnit unit = ShownUnitOf(q, largest, st.sampleRate(), st.calibration(), format.scaled);
    const int decimals = SignificantDecimals(largest / unit.scale, kRowDigits);
    const auto text = [&](std::optional<double> v) {
        return v ? Fixed(*v / unit.scale, decimals, format.point) : std::string("-");
    };
    const auto kept = [&](double v) { return s.kept > 0 ? std::optional<double>(v) : std::nullopt; };
    return {NameOf(q),
            text(s.current),
            text(kept(s.min)),
            text(kept(s.max)),
            text(kept(s.mean)),
            text(s.deviation),
            std::to_string(s.kept) + "/" + std::to_string(st.frames()),
            unit.name};
}

} // namespace

std::vector<StatisticsRow> StatisticsRows(const MeasurementStatistics& statistics, const ReadingFormat& format)
{
    std::vector<StatisticsRow> rows;
    for (Quantity q : kAllQuantities)
        rows.push_back(rowOf(q, statistics, format));
    return rows;
}

std::array<std::string, 8> StatisticsHeads(const Translator& tr)
{
    // min, max and mean in the words the readings have for them.
    return {
        tr.translate("analysis::Statistics", "statistics"), tr.translate("analysis::Statistics", "current"),
        tr.translate("analysis::Readings", "min"),          tr.translate("analysis::Readings", "max"),
        tr.translate("analysis::Readings", "mean"),         tr.translate("analysis::Statistics", "standard deviation"),
        tr.translate("analysis::Statistics", "n"),          tr.translate("analysis::Statistics", "unit")};
}

std::string StatisticsText(const MeasurementStatistics& statistics)
{
    std::string text;
    for (const std::string& head : StatisticsHeads())
        text += (text.empty() ? "" : "\t") + head;
    text += '\n';
    for (const StatisticsRow& r : StatisticsRows(statistics, kCopiedFormat))
        for (const std::string* cell : {&r.name, &r.current, &r.min, &r.max, &r.mean, &r.deviation, &r.count, &r.unit})
            text += *cell + (cell == &r.unit ? "\n" : "\t");
    return text;
}

} // namespace analysis
