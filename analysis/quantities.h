// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"
#include "analysis/measure.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace analysis {

// The measurements of a frame that are numbers a person reads, in the order
// the readings give them: what statistics are kept of and limits are put on.
enum class Quantity { Min, Max, Mean, PeakToPeak, Rms, AcRms, Period, Frequency, DutyCycle };
inline constexpr std::size_t kQuantities = 9;
inline constexpr std::array<Quantity, kQuantities> kAllQuantities = {
    Quantity::Min,   Quantity::Max,    Quantity::Mean,      Quantity::PeakToPeak, Quantity::Rms,
    Quantity::AcRms, Quantity::Period, Quantity::Frequency, Quantity::DutyCycle};
// Their names, as the readings, the copied text and setup files write them.
inline constexpr std::array<const char*, kQuantities> kQuantityNames = {
    "min", "max", "mean", "peak-to-peak", "RMS", "AC RMS", "period", "frequency", "duty cycle"};

// Their short names, one word each, for a command line (--measure freq,vpp,duty)
// and the heads of a measurement table's columns.
inline constexpr std::array<const char*, kQuantities> kQuantityShortNames = {"min",   "max",    "mean", "vpp", "rms",
                                                                             "acrms", "period", "freq", "duty"};

inline std::size_t IndexOf(Quantity q)
{
    return static_cast<std::size_t>(q);
}
inline const char* NameOf(Quantity q)
{
    return kQuantityNames[IndexOf(q)];
}
inline const char* ShortNameOf(Quantity q)
{
    return kQuantityShortNames[IndexOf(q)];
}
// The quantity of that name; none for any other.
std::optional<Quantity> QuantityNamed(std::string_view name);
// The quantity of that short name; none for any other.
std::optional<Quantity> QuantityShortNamed(std::string_view name);

// A list of short names, comma-separated ("freq,vpp,duty"), in the order
// given; or the first item that is none of them, or is given twice (an
// empty item is none).
struct QuantityList {
    std::vector<Quantity> quantities;
    std::optional<std::string> unknown, twice;
};
QuantityList ReadQuantityList(std::string_view text);
// The short names, as a list to choose from: "min, max, mean, ...".
std::string ShortNamesText();

// A frame's measurements in the units a person reads them in: the levels in
// the calibration's unit (RMS of the values in it: their mean and AC RMS
// together), period in s and frequency in Hz with a sample rate (in samples
// and 1/sample without), duty cycle in %. None where the frame has none: no
// samples measured, no period, no whole period above the mean.
using QuantityValues = std::array<std::optional<double>, kQuantities>;
QuantityValues ValuesOf(const Measurements& m, double sampleRateHz, const Calibration& calibration);

// The unit of a quantity's values as ValuesOf gives them ("V", "s", "1/sample", "%").
std::string UnitOf(Quantity q, double sampleRateHz, const Calibration& calibration);
// Whether its values are times or frequencies: what a shorter unit (ms, kHz) may show.
inline bool Timed(Quantity q)
{
    return q == Quantity::Period || q == Quantity::Frequency;
}

// The unit values up to `largest` (in UnitOf's unit) are shown in, and its
// size in that unit: with `scaled` and a sample rate, times and frequencies
// in the one that keeps them short (ms, kHz); else UnitOf's own.
struct ShownUnit {
    std::string name;
    double scale = 1;
};
ShownUnit ShownUnitOf(Quantity q, double largest, double sampleRateHz, const Calibration& calibration, bool scaled);

} // namespace analysis
