// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/zoom.h"

namespace analysis {

AxisSpan ZoomedAround(const AxisSpan& span, double at, double factor)
{
    return {at - (at - span.min) * factor, at + (span.max - at) * factor};
}

WheelZoom WheelZoomFor(bool control, bool shift)
{
    return {true, !(control || shift)};
}

} // namespace analysis
