// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"
#include "analysis/measure.h"
#include "analysis/quantities.h"
#include "analysis/texts.h"
#include "analysis/trigger.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace analysis {

// The range a quantity must keep to, ends included, in ValuesOf's units (the
// calibration's for levels, s and Hz with a rate); an end left open is no bound.
struct Bounds {
    std::optional<double> low, high;
    bool set() const { return low || high; }
    bool operator==(const Bounds&) const = default;
};
// A setup's limits: a range a quantity at most, by Quantity.
using Limits = std::array<Bounds, kQuantities>;

// A mask around the reference: every sample of a frame within `tolerance` of
// the reference's, in counts or in the calibration's unit.
struct MaskSettings {
    std::optional<double> tolerance; // none: no mask
    bool inUnit = false;
    bool operator==(const MaskSettings&) const = default;
};

// What failed in a frame: a limit (its quantity, its bounds, and the frame's
// value, none when it had none), or the mask (how many samples lay outside,
// and the one furthest out: where, its value in the unit, and how far past
// the tolerance it lay, in counts).
struct Failure {
    std::optional<Quantity> quantity; // none: the mask
    Bounds bounds;
    std::optional<double> value;
    int outside = 0;
    int sample = -1;
    double beyond = 0;
    bool operator==(const Failure&) const = default;
};

// A frame judged: a whole frame is tested and passes when nothing failed; a
// frame not whole is neither passed nor failed.
struct Verdict {
    bool tested = false;
    std::vector<Failure> failures; // in Quantity's order, the mask last
    bool failed() const { return tested && !failures.empty(); }
};

// The limits and the mask in force, with the units their numbers are in, and
// the frames judged since the counts were reset. Without a reference the mask
// has nothing to hold the frame to, and takes no part.
class LimitCheck {
public:
    LimitCheck() = default;
    LimitCheck(const Limits& limits, const MaskSettings& mask, double sampleRateHz, const Calibration& calibration);

    // The reference trace in counts (-1 where it has no sample); empty: none.
    void setReference(std::vector<std::int16_t> reference) { reference_ = std::move(reference); }
    const std::vector<std::int16_t>& reference() const { return reference_; }

    // A frame's measurements, and the samples the mask holds up to the reference (as drawn): counted.
    Verdict judge(const Measurements& m, std::span<const std::int16_t> samples);
    // The same from the samples as they came, aligned on `trigger` as they are
    // drawn only where the mask needs them.
    Verdict judgeAsDrawn(const Measurements& m, std::span<const std::int16_t> samples, const TriggerSettings& trigger);
    // The same, not counted: a frame looked at again.
    Verdict verdictOf(const Measurements& m, std::span<const std::int16_t> samples) const;
    // Whether the mask holds frames to a reference (a tolerance, and a reference to hold them to).
    bool masking() const { return mask_.tolerance && !reference_.empty(); }
    // Whether a frame can fail at all: a limit set, or the mask holding frames to a reference.
    bool judging() const;
    // Whether the other judges every frame as this one does (the counts aside):
    // the rate and calibration count only where a limit or the mask reads in them.
    bool sameTerms(const LimitCheck& other) const;

    long tested() const { return tested_; }
    long failed() const { return failed_; }
    long untested() const { return untested_; } // frames not whole
    void resetCounts() { tested_ = failed_ = untested_ = 0; }

    const Limits& limits() const { return limits_; }
    const MaskSettings& mask() const { return mask_; }
    double sampleRate() const { return rate_; }
    const Calibration& calibration() const { return calibration_; }

private:
    bool limited() const;
    std::optional<Failure> maskFailure(std::span<const std::int16_t> samples) const;

    Limits limits_{};
    MaskSettings mask_;
    double rate_ = 0;
    Calibration calibration_;
    std::vector<std::int16_t> reference_;
    long tested_ = 0, failed_ = 0, untested_ = 0;
};

// A failure in words, for the status line and an alarm: "frequency 1012.30 Hz
// is above 1005 Hz", "mask: outside ±5 counts at 12 of the samples, the
// furthest 3.00000 counts past it at sample 140"; numbers to six digits, with
// the decimal mark given.
std::string FailureText(const Failure& failure, const MaskSettings& mask, double sampleRateHz,
                        const Calibration& calibration, std::string_view point = ".",
                        const Translator& translator = {});

} // namespace analysis
