// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/waterfall.h"

#include <algorithm>
#include <cmath>

namespace analysis {

int WaterfallColour(double level, const WaterfallRange& range)
{
    const int last = std::max(range.colours, 1) - 1;
    if (!(range.high > range.low) || std::isnan(level))
        return 0;
    const double f = (level - range.low) / (range.high - range.low);
    return std::clamp(static_cast<int>(std::floor(f * (last + 1))), 0, last);
}

Waterfall::Waterfall(int rows)
{
    setRows(rows);
}

void Waterfall::setRows(int rows)
{
    ring_.assign(static_cast<std::size_t>(std::max(rows, 1)), {});
    newest_ = 0;
    held_ = 0;
}

void Waterfall::clear()
{
    setRows(rows());
}

void Waterfall::push(std::span<const std::int16_t> samples, const SpectrumSettings& settings)
{
    if (static_cast<int>(samples.size()) != analyser_.points())
        return; // the analyser's plan is for a whole frame
    push(analyser_.compute(samples, settings));
}

// The slot of the oldest row is taken over, its memory kept.
void Waterfall::push(const FrameSpectrum& spectrum)
{
    newest_ = (newest_ + ring_.size() - 1) % ring_.size();
    ring_[newest_].assign(spectrum.level.begin(), spectrum.level.end());
    held_ = std::min(held_ + 1, rows());
}

const std::vector<double>& Waterfall::levels(int row) const
{
    return ring_[(newest_ + static_cast<std::size_t>(row)) % ring_.size()];
}

std::vector<std::uint8_t> Waterfall::colours(int row, const WaterfallRange& range) const
{
    const std::vector<double>& level = levels(row);
    std::vector<std::uint8_t> out(level.size());
    for (std::size_t i = 0; i < level.size(); ++i)
        out[i] = static_cast<std::uint8_t>(std::min(WaterfallColour(level[i], range), 255));
    return out;
}

} // namespace analysis
