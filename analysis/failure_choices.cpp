// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/failure_choices.h"

#include "analysis/limit_sections.h"

#include <cstdio>
#include <ctime>
#include <optional>

namespace analysis {
namespace {

// Each under the analysis window's group of the settings file.
constexpr const char* kBeepKey = "on-failure/beep";
constexpr const char* kStopKey = "on-failure/stop";
constexpr const char* kSaveKey = "on-failure/save";
constexpr const char* kFormatKey = "on-failure/format";
constexpr const char* kFolderKey = "on-failure/folder";
constexpr const char* kRunKey = "on-failure/run";
constexpr const char* kCommandKey = "on-failure/command";
constexpr const char* kTimeLimitKey = "on-failure/time-limit";
constexpr const char* kPublishKey = "on-failure/publish";

enum class SplitFault { None, Backslash, Single, Double };

bool Separates(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// One word from `at` on (past the separators before it); at the end of the
// text, none. `error` is set when the text cannot be split.
std::optional<std::string> NextWord(std::string_view text, std::size_t& at, SplitFault& fault)
{
    while (at < text.size() && Separates(text[at]))
        ++at;
    if (at == text.size())
        return std::nullopt;
    std::string word;
    char quote = 0;
    for (; at < text.size() && (quote != 0 || !Separates(text[at])); ++at) {
        const char c = text[at];
        if (quote == 0 && (c == '\'' || c == '"')) {
            quote = c;
        } else if (c == quote) {
            quote = 0;
        } else if (c == '\\' && quote != '\'') {
            const bool escapes = at + 1 < text.size() && (quote == 0 || text[at + 1] == '"' || text[at + 1] == '\\');
            if (quote == 0 && at + 1 == text.size()) {
                fault = SplitFault::Backslash;
                return std::nullopt;
            }
            word += escapes ? text[++at] : c;
        } else {
            word += c;
        }
    }
    if (quote != 0)
        fault = quote == '\'' ? SplitFault::Single : SplitFault::Double;
    return word;
}

} // namespace

FailureChoices ReadFailureChoices(const SettingsStore& store)
{
    const FailureChoices defaults;
    FailureChoices read;
    read.beep = store.flag(kBeepKey, defaults.beep);
    read.stopAuto = store.flag(kStopKey, defaults.stopAuto);
    read.save = store.flag(kSaveKey, defaults.save);
    read.format = store.text(kFormatKey).value_or(defaults.format);
    read.folder = store.text(kFolderKey).value_or(defaults.folder);
    read.run = store.flag(kRunKey, defaults.run);
    read.command = store.text(kCommandKey).value_or(defaults.command);
    read.timeLimit = store.whole(kTimeLimitKey, kShortestTimeLimit, kLongestTimeLimit, defaults.timeLimit);
    read.publish = store.flag(kPublishKey, defaults.publish);
    return read;
}

void WriteFailureChoices(const FailureChoices& choices, SettingsStore& store)
{
    store.keep(kBeepKey, choices.beep);
    store.keep(kStopKey, choices.stopAuto);
    store.keep(kSaveKey, choices.save);
    store.keep(kFormatKey, choices.format);
    store.keep(kFolderKey, choices.folder);
    store.keep(kRunKey, choices.run);
    store.keep(kCommandKey, choices.command);
    store.keep(kTimeLimitKey, choices.timeLimit);
    store.keep(kPublishKey, choices.publish);
}

const char* FailedLimitName(const Failure& failure)
{
    return failure.quantity ? NameOf(*failure.quantity) : kLimitSections[1];
}

std::string FailedFrameName(std::chrono::system_clock::time_point at, long number, std::string_view extension, int copy)
{
    const std::time_t seconds = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&seconds, &local);
    char when[32];
    std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &local);
    std::string name = "fail-" + std::string(when) + "-frame-" + std::to_string(number);
    if (copy > 1)
        name += "-" + std::to_string(copy);
    return name + std::string(extension);
}

std::variant<std::vector<std::string>, std::string> SplitArguments(std::string_view text, const Translator& tr)
{
    std::vector<std::string> words;
    std::size_t at = 0;
    SplitFault fault = SplitFault::None;
    while (std::optional<std::string> word = NextWord(text, at, fault)) {
        if (fault != SplitFault::None)
            break;
        words.push_back(std::move(*word));
    }
    switch (fault) {
    case SplitFault::None: break;
    case SplitFault::Backslash:
        return tr.translate("analysis::FailureChoices", "a backslash at the end of the command");
    case SplitFault::Single: return tr.translate("analysis::FailureChoices", "a single quote not closed");
    case SplitFault::Double: return tr.translate("analysis::FailureChoices", "a double quote not closed");
    }
    if (words.empty())
        return tr.translate("analysis::FailureChoices", "no program named");
    return words;
}

} // namespace analysis
