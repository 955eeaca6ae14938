// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"
#include "remote/instrument.h"

#include <span>
#include <string>
#include <string_view>

namespace remote {

// What SCPI answers for a number that cannot be had: its "not a number".
inline constexpr std::string_view kNotANumber = "9.91E+37";

// An IEEE 488.2 definite-length block: #, the count of the length's digits,
// the length, the bytes ("#3513" and 513 bytes; "#10" for none).
std::string Block(std::string_view bytes);

// A number as an answer: the shortest text that reads back the same, "." its
// decimal mark; kNotANumber when it is none (not finite).
std::string NumberAnswer(double value);
// A string as an answer: in double quotes, a quote in it doubled.
std::string StringAnswer(std::string_view text);

// How :WAVeform:DATA? sends a frame's samples.
enum class WaveFormat {
    Byte, // a block of one byte a sample, the count (a missing sample: 0; the preamble counts them)
    Word, // a block of two bytes a sample, signed 16 bits, the low byte first; -1 for a missing sample
    Ascii, // the counts as decimal numbers, comma-separated; -1 for a missing sample
    Real, // a block of float32 a sample, little-endian, in the calibration's unit; NaN for a missing sample
};
std::string WaveformAnswer(std::span<const std::int16_t> samples, WaveFormat format,
                           const analysis::Calibration& calibration);

// :WAVeform:PREamble?: points, the time between samples in s (kNotANumber
// without a rate), the unit of one count and the value of count 0 (a sample's
// value is origin + increment × count), the frame's number, its missing and
// its suspect samples.
std::string PreambleAnswer(const Frame& frame, double rateHz, const analysis::Calibration& calibration);

} // namespace remote
