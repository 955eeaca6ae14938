// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"
#include "analysis/measure.h"
#include "analysis/spectrum.h"
#include "analysis/texts.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace analysis {

// A measurement as a person reads it and as Ctrl+C copies it.
struct Reading {
    std::string name; // min, max, mean, peak-to-peak, RMS, AC RMS, period, frequency, duty cycle, missing
    std::string value; // with the digits its resolution gives; "-" when there is none
    std::string unit;
};

// How readings are written: the decimal mark, and whether times and
// frequencies take the unit that keeps them short (ms, kHz) or stay in s and Hz.
struct ReadingFormat {
    std::string point = ".";
    bool scaled = true;
};
// What Ctrl+C copies for the programs that read it: "." and s and Hz.
inline const ReadingFormat kCopiedFormat{".", false};

// The measurements in that order: the levels in the calibration's unit
// (counts without one), period and frequency in samples (1/sample) or, with a
// sample rate in Hz, in time and frequency, the duty cycle in %, missing
// samples. Each value to the digits its resolution gives: a count (in the
// unit) for min, max and peak-to-peak, a count over the values measured for
// the mean and the RMS, a sample over the periods measured for the period.
std::vector<Reading> Readings(const Measurements& m, double sampleRateHz, const Calibration& calibration = {},
                              const ReadingFormat& format = {});

// What goes ahead of copied measurements: which frame, when it came (none
// while no frame is shown), and the trigger's state as the window says it.
struct CopiedHead {
    std::optional<long> frame;
    std::optional<std::chrono::system_clock::time_point> time;
    std::string trigger;
    std::string board; // where the frame came from; empty: the window's own board, and no line
};

// One line a reading: name, a tab, the value, a tab, the unit; with a head,
// its lines first: "frame", "time" (local, ISO 8601 with milliseconds; empty
// for a frame without one, values::kNoTime) and "trigger", each a tab and its
// value (empty when there is none), and "board" when the frame came from elsewhere.
std::string ReadingsText(const std::vector<Reading>& readings, const std::optional<CopiedHead>& head = std::nullopt);

// Local time, ISO 8601 with milliseconds: "2026-12-14T12:03:07.412", as the recordings write it.
std::string IsoLocalTime(std::chrono::system_clock::time_point time);

// Where bin k of an n-point spectrum lies: "bin 12", or "140.6 Hz" with a
// rate, with the decimal mark given and the words in the translator's language.
std::string BinText(int bin, int points, double sampleRateHz, std::string_view point = ".",
                    const Translator& translator = {});

// Where the trace's two vertical and two horizontal cursors are: x in samples, y in counts.
struct Cursors {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// What the line under the trace says of the cursors: their places and their
// difference across (t1, t2, Δt and 1/Δt in s and Hz, or ms and kHz..., with
// a rate; else x1, x2 and Δx in samples), then on a second line up (y1, y2
// and Δy in the calibration's unit, counts without one). Each to the digits
// that mean something: one sample (1/rate s) across, one count (|gain| units)
// up; with the decimal mark given, the units in the translator's language,
// and a number tied to its unit by a space that does not break.
std::string CursorText(const Cursors& cursors, double sampleRateHz, const Calibration& calibration,
                       std::string_view point = ".", const Translator& translator = {});

} // namespace analysis
