// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/setup_keys.h"

#include "analysis/averaging.h"
#include "analysis/quantities.h"
#include "analysis/trend.h"
#include "values/record.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <span>
#include <system_error>

namespace analysis {

std::optional<double> ReadNumber(std::string_view text)
{
    if (text.size() > 1 && text[0] == '+' && text[1] != '-')
        text.remove_prefix(1);
    double v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::string NumberText(double v)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

namespace {

// A choice's words in the file, for reading and writing alike.
template <typename T> struct Word {
    const char* word;
    T value;
};
constexpr Word<TriggerMode> kModes[] = {{"off", TriggerMode::Off},
                                        {"auto", TriggerMode::Auto},
                                        {"normal", TriggerMode::Normal},
                                        {"single", TriggerMode::Single}};
constexpr Word<Edge> kEdges[] = {{"rising", Edge::Rising}, {"falling", Edge::Falling}};
constexpr Word<WindowFunction> kWindows[] = {{"rectangular", WindowFunction::Rectangular},
                                             {"hann", WindowFunction::Hann},
                                             {"hamming", WindowFunction::Hamming},
                                             {"blackman-harris", WindowFunction::BlackmanHarris}};
constexpr Word<bool> kScales[] = {{"db", true}, {"linear", false}}; // SpectrumSettings::decibels
constexpr Word<bool> kDc[] = {{"removed", true}, {"kept", false}}; // SpectrumSettings::removeDc
constexpr Word<bool> kOnOff[] = {{"on", true}, {"off", false}}; // the views that only the settings file keeps

// A choice whose words another table has, word i for value i.
template <typename T, std::size_t N>
constexpr std::array<Word<T>, N> WordsOf(const std::array<const char*, N>& words, const std::array<T, N>& values)
{
    std::array<Word<T>, N> out{};
    for (std::size_t i = 0; i < N; ++i)
        out[i] = {words[i], values[i]};
    return out;
}
constexpr auto kQuantityWords = WordsOf(kQuantityNames, kAllQuantities);
constexpr auto kSpanWords = WordsOf(kTrendSpanWords, kTrendSpans);

// The i-th word of a choice: its place is what the settings file keeps of it.
template <const auto& Words> const char* wordAt(std::size_t i)
{
    return i < std::size(Words) ? Words[i].word : nullptr;
}

template <typename T> std::string wordOf(std::span<const Word<T>> words, T value)
{
    const auto w = std::find_if(words.begin(), words.end(), [value](const Word<T>& w) { return w.value == value; });
    return w != words.end() ? w->word : "";
}

// What is wrong with a value, in words; none when it is taken.
using Problem = std::optional<std::string>;

template <typename T>
Problem choose(std::string_view key, std::string_view value, std::span<const Word<T>> words, T& out,
               const Translator& tr)
{
    std::string list;
    for (const Word<T>& w : words) {
        if (value == w.word) {
            out = w.value;
            return std::nullopt;
        }
        list += (list.empty() ? "" : ", ") + std::string(w.word);
    }
    return Fill(tr.translate("analysis::Setup", "%1 takes one of %2, not '%3'"), {key, list, value});
}

// A bound of a range as a person reads it: whole numbers in full up to ten digits.
std::string bound(double v)
{
    if (std::abs(v) >= 1e10 || v != std::floor(v))
        return NumberText(v);
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v, std::chars_format::fixed).ptr);
}

} // namespace

std::optional<std::string> TakeNumber(std::string_view key, std::string_view value, double low, double high,
                                      double& out, const Translator& tr)
{
    const std::optional<double> v = ReadNumber(value);
    if (!v)
        return Fill(tr.translate("analysis::Setup", "%1 takes a number, not '%2'"), {key, value});
    if (*v < low || *v > high)
        return Fill(tr.translate("analysis::Setup", "%1 must be from %2 to %3, not %4"),
                    {key, bound(low), bound(high), value});
    out = *v;
    return std::nullopt;
}

namespace {

Problem whole(std::string_view key, std::string_view value, int low, int high, int& out, const Translator& tr)
{
    int v = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        return Fill(tr.translate("analysis::Setup", "%1 takes a whole number, not '%2'"), {key, value});
    if (v < low || v > high)
        return Fill(tr.translate("analysis::Setup", "%1 must be from %2 to %3, not %4"),
                    {key, std::to_string(low), std::to_string(high), value});
    out = v;
    return std::nullopt;
}

Problem gain(std::string_view value, double& out, const Translator& tr)
{
    double v = 0;
    if (Problem p = TakeNumber("gain", value, -kMostGain, kMostGain, v, tr))
        return p;
    if (std::abs(v) < kLeastGain)
        return Fill(tr.translate("analysis::Setup", "gain must be at least %1 either side of 0, not %2"),
                    {bound(kLeastGain), value});
    out = v;
    return std::nullopt;
}

// The characters of UTF-8 text without control characters (C0, DEL and C1);
// none when it is not such text: a byte that begins no character, a character
// cut short or written longer than it need be, a surrogate, or past U+10FFFF.
std::optional<std::size_t> plainCharacters(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t more = lead < 0x80 ? 0
            : lead >= 0xC2 && lead < 0xE0    ? 1
            : lead >= 0xE0 && lead < 0xF0    ? 2
            : lead >= 0xF0 && lead < 0xF5    ? 3
                                             : 4;
        if (more > 3 || i + more >= text.size())
            return std::nullopt;
        char32_t code = more == 0 ? lead : lead & (0x3F >> more);
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            code = code << 6 | (next & 0x3F);
        }
        constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000}; // the first that needs that many bytes
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        if (control || code < kLeast[more] || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF)
            return std::nullopt; // a tab, a line's end, another control character, or no UTF-8
        i += more + 1;
    }
    return count;
}

} // namespace

bool UnitTaken(std::string_view unit)
{
    const std::optional<std::size_t> characters = plainCharacters(unit);
    return characters && *characters > 0 && *characters <= kMostUnitCharacters;
}

namespace {

Problem unit(std::string_view value, std::string& out, const Translator& tr)
{
    if (!UnitTaken(value))
        return Fill(tr.translate("analysis::Setup",
                                 "unit takes 1 to %1 characters, none of them a tab or another control character"),
                    {std::to_string(kMostUnitCharacters)});
    out = value;
    return std::nullopt;
}

// A file's name as the line gives it (empty: none), without a tab or another
// control character: it must read back from the line it is written on.
Problem referenceFile(std::string_view value, std::string& out, const Translator& tr)
{
    if (!value.empty() && !plainCharacters(value))
        return Fill(tr.translate("analysis::Setup",
                                 "reference takes a file's name, without a tab or another control character"),
                    {});
    out = value;
    return std::nullopt;
}

// Each key: where it goes in the settings, what it takes, how it is written,
// and how the settings file keeps it; setups' in the order written.
const SetupKey kKeys[] = {
    {"trigger", "mode",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         return choose<TriggerMode>("mode", v, kModes, s.trigger.mode, tr);
     },
     [](const BenchSettings& s) { return wordOf<TriggerMode>(kModes, s.trigger.mode); }, "trigger", Kept::Index, 0, 0,
     wordAt<kModes>},
    {"trigger", "edge",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         return choose<Edge>("edge", v, kEdges, s.trigger.edge, tr);
     },
     [](const BenchSettings& s) { return wordOf<Edge>(kEdges, s.trigger.edge); }, "edge", Kept::Index, 0, 0,
     wordAt<kEdges>},
    {"trigger", "level",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         int level = 0;
         Problem p = whole("level", v, 0, kMostLevel, level, tr);
         s.trigger.level = p ? s.trigger.level : level;
         return p;
     },
     [](const BenchSettings& s) { return NumberText(s.trigger.level); }, "level", Kept::Integer, 0, kMostLevel},
    {"trigger", "position",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         return whole("position", v, 0, values::kSamples - 1, s.trigger.position, tr);
     },
     [](const BenchSettings& s) { return std::to_string(s.trigger.position); }, "position", Kept::Integer, 0,
     values::kSamples - 1},
    {"calibration", "gain",
     [](std::string_view v, BenchSettings& s, const Translator& tr) { return gain(v, s.calibration.gain, tr); },
     [](const BenchSettings& s) { return NumberText(s.calibration.gain); }, "calibration/gain", Kept::Text},
    {"calibration", "offset",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         return TakeNumber("offset", v, -kMostOffset, kMostOffset, s.calibration.offset, tr);
     },
     [](const BenchSettings& s) { return NumberText(s.calibration.offset); }, "calibration/offset", Kept::Text},
    {"calibration", "unit",
     [](std::string_view v, BenchSettings& s, const Translator& tr) { return unit(v, s.calibration.unit, tr); },
     [](const BenchSettings& s) { return s.calibration.unit; }, "calibration/unit", Kept::Text},
    {"spectrum", "window",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         return choose<WindowFunction>("window", v, kWindows, s.spectrum.window, tr);
     },
     [](const BenchSettings& s) { return wordOf<WindowFunction>(kWindows, s.spectrum.window); }, "window", Kept::Index,
     0, 0, wordAt<kWindows>},
    {"spectrum", "scale",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         return choose<bool>("scale", v, kScales, s.spectrum.decibels, tr);
     },
     [](const BenchSettings& s) { return wordOf<bool>(kScales, s.spectrum.decibels); }, "decibels", Kept::Flag, 0, 0,
     wordAt<kScales>},
    {"spectrum", "dc",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         return choose<bool>("dc", v, kDc, s.spectrum.removeDc, tr);
     },
     [](const BenchSettings& s) { return wordOf<bool>(kDc, s.spectrum.removeDc); }, "removeDc", Kept::Flag, 0, 0,
     wordAt<kDc>},
    {"display", "rate",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         return TakeNumber("rate", v, 0, kMostSampleRateHz, s.rateHz, tr);
     },
     [](const BenchSettings& s) { return NumberText(s.rateHz); }, "sampleRate", Kept::Number, 0, kMostSampleRateHz},
    {"display", "average",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         return whole("average", v, 0, Averager::kMost, s.average, tr);
     },
     // The settings file keeps "off" as 1, the least its box showed.
     [](const BenchSettings& s) { return std::to_string(s.average); }, "average", Kept::Integer, Averager::kFewest - 1,
     Averager::kMost},
    {"display", "reference",
     [](std::string_view v, BenchSettings& s, const Translator& tr) { return referenceFile(v, s.reference, tr); },
     [](const BenchSettings& s) { return s.reference; }},
    // Only the settings file keeps these.
    {nullptr, "history",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         return whole("history", v, kFewestHistory, kMostHistory, s.history, tr);
     },
     [](const BenchSettings& s) { return std::to_string(s.history); }, "history", Kept::Integer, kFewestHistory,
     kMostHistory},
    {nullptr, "persistence",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         return choose<bool>("persistence", v, kOnOff, s.persistence, tr);
     },
     [](const BenchSettings& s) { return wordOf<bool>(kOnOff, s.persistence); }, "persistence", Kept::Flag, 0, 0,
     wordAt<kOnOff>},
    {nullptr, "waterfall",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         return choose<bool>("waterfall", v, kOnOff, s.waterfall, tr);
     },
     [](const BenchSettings& s) { return wordOf<bool>(kOnOff, s.waterfall); }, "waterfall", Kept::Flag, 0, 0,
     wordAt<kOnOff>},
    {nullptr, "trend",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         return choose<bool>("trend", v, kOnOff, s.trend, tr);
     },
     [](const BenchSettings& s) { return wordOf<bool>(kOnOff, s.trend); }, "trend", Kept::Flag, 0, 0, wordAt<kOnOff>},
    {nullptr, "trend quantity",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         return choose<Quantity>("trend quantity", v, kQuantityWords, s.trendQuantity, tr);
     },
     [](const BenchSettings& s) { return wordOf<Quantity>(kQuantityWords, s.trendQuantity); }, "trendQuantity",
     Kept::Index, 0, 0, wordAt<kQuantityWords>},
    {nullptr, "trend span",
     [](std::string_view v, BenchSettings& s, const Translator& tr) {
         return choose<TrendSpan>("trend span", v, kSpanWords, s.trendSpan, tr);
     },
     [](const BenchSettings& s) { return wordOf<TrendSpan>(kSpanWords, s.trendSpan); }, "trendSpan", Kept::Index, 0, 0,
     wordAt<kSpanWords>},
};

} // namespace

std::span<const SetupKey> SetupKeys()
{
    return kKeys;
}

const SetupKey* SetupKeyOf(std::string_view section, std::string_view name)
{
    const auto key = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const SetupKey& k) {
        return k.section && section == k.section && name == k.name;
    });
    return key != std::end(kKeys) ? key : nullptr;
}

} // namespace analysis
