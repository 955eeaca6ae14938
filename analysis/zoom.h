// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace analysis {

// One axis' visible range.
struct AxisSpan {
    double min = 0, max = 0;
    bool operator==(const AxisSpan&) const = default;
};

// The span scaled by `factor` round `at`: the value under the pointer stays
// under it (below 1 zooms in, above 1 out).
AxisSpan ZoomedAround(const AxisSpan& span, double at, double factor);

// Which axes a turn of the wheel zooms: both, or with Ctrl or Shift held the
// time only, as a bench scope's horizontal knob does.
struct WheelZoom {
    bool time = true, value = true;
};
WheelZoom WheelZoomFor(bool control, bool shift);

} // namespace analysis
