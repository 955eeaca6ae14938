// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/setup.h"
#include "analysis/texts.h"
#include "values/record.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace analysis {

// What the trace shows across: samples [from, to] of the frame as drawn.
struct SampleSpan {
    double from = 0, to = values::kSamples - 1;
    bool operator==(const SampleSpan&) const = default;
};

// Where autoset puts the trigger's crossing: a tenth into the frame, so that
// most of what is shown comes after it.
inline constexpr int kAutosetPosition = values::kSamples / 10;
// The periods autoset shows across.
inline constexpr int kAutosetPeriods = 3;

// What autoset (or "Level to 50 %") makes of the frames it looked at: the
// setup to put in force (the one before, with what it set changed: the one
// before is what an undo puts back), the span to zoom to, and what it did in
// words for the status line.
struct Autoset {
    bool looked = false; // false: no frame had a sample to look at, and nothing is set
    Setup setup;
    std::optional<SampleSpan> zoom; // none: the zoom is left as it is
    std::optional<double> period; // in samples: what the zoom follows; none when no period was found
    std::string said;
};

// From the newest few frames: the trigger on Auto, rising, at the middle of
// their lowest and highest sample and a tenth into the frame (its hysteresis
// kept); the zoom to about three periods from a little before the crossing,
// or the whole frame when none is found (or three are more than a frame); the
// spectrum through a Hann window. A period counts when the frame, shifted by
// it, still looks like itself, so that noise's crossings make none. A frame
// with samples missing is looked at where it runs longest without a gap.
// Numbers said with the decimal mark given, in the translator's language.
Autoset AutosetFrom(std::span<const std::vector<std::int16_t>> frames, const Setup& before,
                    std::string_view point = ".", const Translator& translator = {});

// "Level to 50 %" alone: the trigger's level at the middle of the frames'
// lowest and highest sample, the rest of the setup and the zoom as they are.
Autoset LevelToMiddle(std::span<const std::vector<std::int16_t>> frames, const Setup& before,
                      std::string_view point = ".", const Translator& translator = {});

} // namespace analysis
