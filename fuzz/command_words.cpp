// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command a failing frame runs, as the settings file holds it: refused
// in words, or split into words that, quoted again, split back the same.

#include "analysis/failure_choices.h"
#include "fuzz/require.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace {

// Each word between single quotes, a quote in it closed, escaped and opened again.
std::string Quoted(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words) {
        text += text.empty() ? "'" : " '";
        for (const char c : word)
            text += c == '\'' ? std::string("'\\''") : std::string(1, c);
        text += '\'';
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Require;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto split = analysis::SplitArguments(text);
    if (const auto* why = std::get_if<std::string>(&split)) {
        Require(!why->empty(), "a refusal says why");
        return 0;
    }
    const auto& words = std::get<std::vector<std::string>>(split);
    Require(!words.empty(), "a command taken has its program");
    std::size_t letters = 0;
    for (const std::string& word : words)
        letters += word.size();
    Require(letters <= text.size(), "a word is made of the text's own characters");
    const auto again = analysis::SplitArguments(Quoted(words));
    const auto* back = std::get_if<std::vector<std::string>>(&again);
    Require(back != nullptr && *back == words, "the words quoted again split back the same");
    return 0;
}
