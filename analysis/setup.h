// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"
#include "analysis/limits.h"
#include "analysis/spectrum.h"
#include "analysis/texts.h"
#include "analysis/trend.h"
#include "analysis/trigger.h"
#include "values/record.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace analysis {

// What a setup file sets in the analysis window, whole: a key the file leaves
// out has the value the window starts with the first time.
struct Setup {
    TriggerSettings trigger{TriggerMode::Off, Edge::Rising, values::kMidscale};
    Calibration calibration;
    SpectrumSettings spectrum;
    double rateHz = 0; // 0: none, times in samples
    int average = 0; // [display] average: the frames in the mean shown; 0 (or 1): off
    std::string reference; // [display] reference: the file of the reference trace; empty: none
    Limits limits{}; // [limits] (limit_sections.h): none set, none checked
    MaskSettings mask{}; // [mask]
    bool operator==(const Setup&) const = default;
};

// All the bench is set to: its setup, and what the program's settings file
// keeps beside it between runs, which no setup holds.
struct BenchSettings : Setup {
    int history = 1000; // the frames kept
    bool persistence = false;
    bool waterfall = false; // shown beside the spectrum
    bool trend = false; // shown under the trace
    Quantity trendQuantity = Quantity::PeakToPeak;
    TrendSpan trendSpan = TrendSpan::All;
    bool operator==(const BenchSettings&) const = default;
};

// What is wrong with a setup file, said as "FILE:LINE: what" (or "FILE:
// what" for the file as a whole), in the translator's language.
struct SetupError {
    std::string text;
    int line = 0; // 0: the file as a whole
};

// A setup file's text (INI: [section] lines, key=value lines, comments on
// lines of their own starting with # or ;). The first unknown section or key,
// key given twice, or value out of its range (a number that is not one, not
// finite, or with anything after it) is an error: a file is taken whole or not at all.
std::variant<Setup, SetupError> ParseSetup(std::string_view text, const std::string& fileName,
                                           const Translator& translator = {});
// The same, read from a file.
std::variant<Setup, SetupError> ReadSetupFile(const std::string& path, const Translator& translator = {});

// Every key of the setup, as ParseSetup reads it back the same, numbers with "." whatever the locale.
std::string SetupText(const Setup& setup);

// One key of a setup as its file writes it ("calibration", "gain": "0.02");
// empty for a key setups do not have. For whoever reads or sets one key at a
// time (a remote control's command).
std::string SetupValue(const Setup& setup, std::string_view section, std::string_view key);
// One key's value into a setup, taken as its file takes it; what is wrong
// with it, the setup left as it was, when it is refused.
std::optional<std::string> TakeSetupValue(Setup& setup, std::string_view section, std::string_view key,
                                          std::string_view value, const Translator& translator = {});

// The program's settings file, as the bench's part of it is read and written.
// The window gives one over the settings of files/settings.h.
class SettingsStore {
public:
    using Value = std::variant<int, double, bool, std::string>;
    virtual ~SettingsStore() = default;
    // What the file holds under `key` when it is a value the program could
    // have written there (a whole number or a number from low to high, "true"
    // or "false"), else `fallback`.
    virtual int whole(const std::string& key, int low, int high, int fallback) const = 0;
    virtual double number(const std::string& key, double low, double high, double fallback) const = 0;
    virtual bool flag(const std::string& key, bool fallback) const = 0;
    // What the file holds under `key` as text; none when it holds nothing there.
    virtual std::optional<std::string> text(const std::string& key) const = 0;
    virtual void keep(const std::string& key, const Value& value) = 0;
};

// The bench as the settings file keeps it, each value under the key the
// table of setups' keys gives it there: a value the file does not hold, or
// holds out of its range, is the one the bench starts with; the calibration
// is taken whole or not at all (a gain without its unit would read wrong).
// The reference is not kept between runs.
BenchSettings ReadBenchSettings(const SettingsStore& store);
void WriteBenchSettings(const BenchSettings& settings, SettingsStore& store);

// The most of a setup file read; anything longer is no setup.
inline constexpr std::size_t kMostSetupBytes = 64 * 1024;
// A calibration's unit: at most this many characters.
inline constexpr std::size_t kMostUnitCharacters = 16;
// The ranges a setup's numbers are taken from: the board's counts, the
// frame's samples, and as far as a double keeps the counts' steps apart.
inline constexpr int kMostLevel = 255;
inline constexpr double kMostSampleRateHz = 1e9;
inline constexpr double kLeastGain = 1e-12, kMostGain = 1e12;
inline constexpr double kMostOffset = 1e15;
// The frames the history keeps, at least and at most.
inline constexpr int kFewestHistory = 1, kMostHistory = 100000;

// How a setup reads and writes its numbers and takes a unit, for whoever else
// takes a calibration (the window's dialog): a finite number and nothing after
// it ("+" allowed before it), "." its decimal mark;
std::optional<double> ReadNumber(std::string_view text);
// the shortest text that reads back the same;
std::string NumberText(double value);
// a unit of 1 to kMostUnitCharacters characters of UTF-8, none of them a tab or another control character.
bool UnitTaken(std::string_view unit);

} // namespace analysis
