// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/trigger.h"

#include <algorithm>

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

Aligned AlignOnTrigger(std::span<const std::int16_t> frame, const TriggerSettings& settings)
{
    const auto crossing = settings.mode == TriggerMode::Off
        ? std::nullopt
        : FindCrossing(frame, settings.edge, settings.level, settings.hysteresis);
    const long n = static_cast<long>(frame.size());
    if (!crossing)
        return {false, std::vector<std::int16_t>(frame.begin(), frame.end()), 0, frame.size()};
    const long shift = settings.position - *crossing;
    return {true, Align(frame, *crossing, settings.position), static_cast<std::size_t>(std::clamp(shift, 0L, n)),
            static_cast<std::size_t>(std::clamp(n + shift, 0L, n))};
}

void Trigger::setSettings(const TriggerSettings& settings)
{
    settings_ = settings;
    if (settings_.mode != TriggerMode::Single)
        armed_ = false;
}

TriggerDecision Trigger::accept(std::span<const std::int16_t> frame)
{
    Aligned aligned = AlignOnTrigger(frame, settings_);
    TriggerDecision d;
    switch (settings_.mode) {
    case TriggerMode::Off:
    case TriggerMode::Auto: d.show = true; break;
    case TriggerMode::Normal: d.show = aligned.triggered; break;
    case TriggerMode::Single:
        d.show = d.singleDone = armed_ && aligned.triggered;
        if (d.singleDone)
            armed_ = false;
        break;
    }
    if (d.show) {
        d.triggered = aligned.triggered;
        d.shown = std::move(aligned.shown);
        d.from = aligned.from;
        d.to = aligned.to;
    }
    return d;
}

} // namespace analysis
