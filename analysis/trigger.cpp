// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/trigger.h"

namespace analysis {

std::optional<int> FindCrossing(std::span<const std::int16_t> samples, Edge edge, double level, double hysteresis)
{
    // Rising: first below level - hysteresis, then at or above level.
    const double sign = edge == Edge::Rising ? 1.0 : -1.0;
    bool primed = false;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] < 0) {
            primed = false;
            continue;
        }
        const double past = sign * (samples[i] - level); // >= 0: at or past the level
        if (past <= -hysteresis)
            primed = true;
        else if (primed && past >= 0)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

std::vector<std::int16_t> Align(std::span<const std::int16_t> samples, int crossing, int position)
{
    const int n = static_cast<int>(samples.size());
    std::vector<std::int16_t> out(samples.size(), -1);
    for (int i = 0; i < n; ++i) {
        const int from = i - position + crossing;
        if (from >= 0 && from < n)
            out[static_cast<std::size_t>(i)] = samples[static_cast<std::size_t>(from)];
    }
    return out;
}

void Trigger::setSettings(const TriggerSettings& settings)
{
    settings_ = settings;
    if (settings_.mode != TriggerMode::Single)
        armed_ = false;
}

TriggerDecision Trigger::accept(std::span<const std::int16_t> frame)
{
    TriggerDecision d;
    const std::vector<std::int16_t> plain(frame.begin(), frame.end());
    if (settings_.mode == TriggerMode::Off) {
        d.show = true;
        d.shown = plain;
        return d;
    }
    const auto crossing = FindCrossing(frame, settings_.edge, settings_.level, settings_.hysteresis);
    switch (settings_.mode) {
    case TriggerMode::Off: break;
    case TriggerMode::Auto:
        d.show = true;
        d.triggered = crossing.has_value();
        d.shown = crossing ? Align(frame, *crossing, settings_.position) : plain;
        break;
    case TriggerMode::Normal:
        if (crossing) {
            d.show = d.triggered = true;
            d.shown = Align(frame, *crossing, settings_.position);
        }
        break;
    case TriggerMode::Single:
        if (armed_ && crossing) {
            d.show = d.triggered = d.singleDone = true;
            d.shown = Align(frame, *crossing, settings_.position);
            armed_ = false;
        }
        break;
    }
    return d;
}

} // namespace analysis
