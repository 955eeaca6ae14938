// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "values/record.h"

#include <array>
#include <cstdint>
#include <span>

namespace spectrum {

inline constexpr int kPoints = values::kEntries; // one position per entry
using values::kBins;

// Real and imaginary part per bin; bins 1..256 are the spectrum.
struct Spectrum {
    std::array<double, kBins + 1> re{};
    std::array<double, kBins + 1> im{};
};

// "BPF": direct correlation of values 1..512 (values[i], i = 1..512) for
// bins 0..256, with PI = 3.14159265 and the angle formed as
// ((2 * PI) * j) * i / 512, terms added in the order of i.
inline constexpr double kCorrelationPi = 3.14159265;
Spectrum Correlate(std::span<const double> values);

// "BPF-1": in-place radix-2 transform of 512 positions with P = 3.14159.
// Positions 1..511 take values 1..511 and position 0 takes value 512, so the
// positions hold one whole period in the correlation's alignment.
inline constexpr double kFastPi = 3.14159;
Spectrum FastTransform(std::span<const std::int16_t> values);

// The two passes of the fast transform, on positions 0..511 of the arrays.
void ExchangePass(std::span<double> re, std::span<double> im);
void ButterflyStages(std::span<double> re, std::span<double> im);

} // namespace spectrum
