// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/limits.h"
#include "analysis/setup.h"
#include "analysis/texts.h"

#include <chrono>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace analysis {

// What a failing frame sets off, each chosen on or off ("On failure…"), as
// the settings file keeps it between runs: no setup holds it, for a command
// is this machine's.
struct FailureChoices {
    bool beep = false;
    bool stopAuto = false; // with the failing frame shown
    bool save = false;
    std::string format = "csv"; // the saved frame's format, by its word for --format
    std::string folder; // where frames are saved; empty: the data folder
    bool run = false;
    std::string command; // a program and its arguments, as SplitArguments reads them
    int timeLimit = 10; // s, after which the command is ended
    bool publish = false; // an alarm on BASE/alarm while the window publishes
    bool operator==(const FailureChoices&) const = default;
};

// The command's time limit, in whole seconds.
inline constexpr int kShortestTimeLimit = 1;
inline constexpr int kLongestTimeLimit = 3600;

// The choices the settings file holds under "on-failure/...", each checked
// as it is read (anything else, or nothing, gives the default).
FailureChoices ReadFailureChoices(const SettingsStore& store);
void WriteFailureChoices(const FailureChoices& choices, SettingsStore& store);

// The limit a failure is of, as setups name it: its quantity's name
// ("frequency"), or "mask".
const char* FailedLimitName(const Failure& failure);

// "fail-20270104-031502-frame-1234.csv": the local time the frame ended (to
// the second) and its number, ending in `extension` (".csv"); copy 2 and on,
// for a name already taken: "fail-20270104-031502-frame-1234-2.csv".
std::string FailedFrameName(std::chrono::system_clock::time_point at, long number, std::string_view extension,
                            int copy = 1);

// A command's words, split as a POSIX shell splits them and nothing more: no
// variable, pattern, pipe, redirection or ~ means anything here, so the
// program gets exactly the words a person sees.
//   - Spaces, tabs and line ends separate words.
//   - Outside quotes, a backslash makes the next character itself (a\ b is one word).
//   - Between single quotes every character is itself, a backslash too.
//   - Between double quotes, \" and \\ are " and \; any other backslash is itself.
//   - Parts side by side are one word ('a'"b"c is abc); '' or "" alone is an empty word.
// A quote not closed, a backslash at the very end, or no word at all is refused, in words.
std::variant<std::vector<std::string>, std::string> SplitArguments(std::string_view text,
                                                                   const Translator& translator = {});

} // namespace analysis
