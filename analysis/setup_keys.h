// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/setup.h"
#include "analysis/texts.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace analysis {

// How the settings file keeps a key's value between runs.
enum class Kept {
    No, // it does not
    Index, // a choice, by its place among its words
    Integer, // a whole number from low to high
    Number, // a number from low to high
    Flag, // true for the first of its two words, false for the second
    Text, // as a setup file writes it
};

// One key of the bench, in the one table of them that setup files and the
// settings file are both read and written through.
struct SetupKey {
    const char* section = nullptr; // its [section] in a setup file; null: setups do not hold it
    const char* name = nullptr; // its key there, and its name in what is said of its value
    // Its value from a setup's text into the settings; what is wrong with it, the settings left as they were.
    std::optional<std::string> (*take)(std::string_view value, BenchSettings& settings, const Translator& tr) = nullptr;
    std::string (*written)(const BenchSettings& settings) = nullptr; // as a setup file writes it
    const char* stored = nullptr; // its key in the settings file; null: Kept::No
    Kept kept = Kept::No;
    double low = 0, high = 0; // Kept::Integer and Kept::Number
    const char* (*word)(std::size_t i) = nullptr; // Kept::Index and Kept::Flag: the i-th word, null past the last
};

// A number from low to high as `key` takes it (ReadNumber); what is wrong
// with it, in the words every key's problems are said in, `out` left as it was.
std::optional<std::string> TakeNumber(std::string_view key, std::string_view value, double low, double high,
                                      double& out, const Translator& tr);

// Every key, setups' in the order a setup file is written.
std::span<const SetupKey> SetupKeys();
// The key of that name in that section of a setup file; none when setups have no such key.
const SetupKey* SetupKeyOf(std::string_view section, std::string_view name);

} // namespace analysis
