// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/reference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace analysis {

ReferenceDifference CompareWithReference(std::span<const std::int16_t> reference, std::span<const std::int16_t> live)
{
    ReferenceDifference d;
    double squares = 0;
    const std::size_t n = std::min(reference.size(), live.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (reference[i] < 0 || live[i] < 0)
            continue;
        const int delta = reference[i] - live[i];
        ++d.compared;
        squares += static_cast<double>(delta) * delta;
        if (std::abs(delta) > d.maxAbs || d.worstSample < 0) {
            d.maxAbs = std::abs(delta);
            d.worstSample = static_cast<int>(i);
        }
    }
    if (d.compared > 0)
        d.rms = std::sqrt(squares / d.compared);
    return d;
}

std::vector<double> ReferenceMinusLive(std::span<const std::int16_t> reference, std::span<const std::int16_t> live)
{
    std::vector<double> delta(std::min(reference.size(), live.size()));
    for (std::size_t i = 0; i < delta.size(); ++i)
        delta[i] = reference[i] < 0 || live[i] < 0 ? std::numeric_limits<double>::quiet_NaN()
                                                   : static_cast<double>(reference[i] - live[i]);
    return delta;
}

} // namespace analysis
