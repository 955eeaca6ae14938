// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/traces.h"

#include "plot/grid.h"
#include "plot/scale.h"
#include "values/record.h"

#include <cassert>

namespace plot {
namespace {

using values::kBins;
using values::kEntries;

void drawChain(Surface& s, std::span<const double> v, int last, float xStep, double base,
               const std::function<void()>& afterSegment = {})
{
    assert(v.size() > static_cast<std::size_t>(last + 1));
    for (int i = 1; i <= last; ++i) {
        s.line(xStep * i, static_cast<float>(base - v[i]), xStep * (i + 1), static_cast<float>(base - v[i + 1]));
        if (afterSegment)
            afterSegment();
    }
}

} // namespace

void RedrawAcquisition(Surface& surface, std::span<const double> samples, const std::function<void()>& afterSegment)
{
    DrawGrid(surface);
    drawChain(surface, samples, kEntries, 1, kBottom, afterSegment);
}

void DrawValueListTrace(Surface& surface, std::span<const double> values)
{
    drawChain(surface, values, kEntries, 1, kBottom);
}

void DrawCentredTrace(Surface& surface, std::span<const double> centred)
{
    drawChain(surface, centred, kEntries - 1, 1, 100);
}

void DrawSpectrumTrace(Surface& surface, std::span<const double> magnitude)
{
    drawChain(surface, magnitude, kBins, kBinStep, 250);
}

} // namespace plot
