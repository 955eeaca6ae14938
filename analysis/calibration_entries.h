// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"
#include "analysis/texts.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace analysis {

// What the calibration dialog's entries say, as typed.
struct CalibrationEntries {
    bool on = false; // off: counts
    std::string gain, offset, unit;
    bool operator==(const CalibrationEntries&) const = default;
};

// The entries that show a calibration: off for none (counts), with gain 1 and
// offset 0 to start from; the numbers as short as they read back the same,
// with the decimal mark given.
CalibrationEntries EntriesOf(const Calibration& calibration, std::string_view point = ".");

// A number as a person types it: with the decimal mark given or with ".",
// spaces round it dropped, and nothing else after it.
std::optional<double> TypedNumber(std::string_view text, std::string_view point = ".");
// A number as an entry shows it: the shortest text that reads back the same,
// with the decimal mark given.
std::string EntryText(double value, std::string_view point = ".");

// Which entry is wrong, and what is wrong with it in the translator's language.
struct EntryProblem {
    enum Entry { Gain, Offset, Unit } entry = Gain;
    std::string text;
};

// The calibration the entries give (counts when off, whatever they hold), within
// what a setup file takes: |gain| from kLeastGain to kMostGain, offset within
// ±kMostOffset, a unit of 1 to kMostUnitCharacters characters without a control
// character. The numbers take the decimal mark given or "."; spaces round an
// entry are dropped.
std::variant<Calibration, EntryProblem> ReadEntries(const CalibrationEntries& entries, std::string_view point = ".",
                                                    const Translator& translator = {});

} // namespace analysis
