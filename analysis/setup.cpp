// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/setup.h"

#include "analysis/averaging.h"
#include "analysis/limit_sections.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <system_error>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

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

Problem number(std::string_view key, std::string_view value, double low, double high, double& out, const Translator& tr)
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
    if (Problem p = number("gain", value, -kMostGain, kMostGain, v, tr))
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

// Each key the file may give: where it goes in the setup, what it takes, and
// how it is written, in the order written.
struct Key {
    const char* section;
    const char* name;
    Problem (*take)(std::string_view value, Setup& setup, const Translator& tr);
    std::string (*written)(const Setup& setup);
};
const Key kKeys[] = {
    {"trigger", "mode",
     [](std::string_view v, Setup& s, const Translator& tr) {
         return choose<TriggerMode>("mode", v, kModes, s.trigger.mode, tr);
     },
     [](const Setup& s) { return wordOf<TriggerMode>(kModes, s.trigger.mode); }},
    {"trigger", "edge",
     [](std::string_view v, Setup& s, const Translator& tr) {
         return choose<Edge>("edge", v, kEdges, s.trigger.edge, tr);
     },
     [](const Setup& s) { return wordOf<Edge>(kEdges, s.trigger.edge); }},
    {"trigger", "level",
     [](std::string_view v, Setup& s, const Translator& tr) {
         int level = 0;
         Problem p = whole("level", v, 0, kMostLevel, level, tr);
         s.trigger.level = p ? s.trigger.level : level;
         return p;
     },
     [](const Setup& s) { return NumberText(s.trigger.level); }},
    {"trigger", "position",
     [](std::string_view v, Setup& s, const Translator& tr) {
         return whole("position", v, 0, values::kSamples - 1, s.trigger.position, tr);
     },
     [](const Setup& s) { return std::to_string(s.trigger.position); }},
    {"calibration", "gain",
     [](std::string_view v, Setup& s, const Translator& tr) { return gain(v, s.calibration.gain, tr); },
     [](const Setup& s) { return NumberText(s.calibration.gain); }},
    {"calibration", "offset",
     [](std::string_view v, Setup& s, const Translator& tr) {
         return number("offset", v, -kMostOffset, kMostOffset, s.calibration.offset, tr);
     },
     [](const Setup& s) { return NumberText(s.calibration.offset); }},
    {"calibration", "unit",
     [](std::string_view v, Setup& s, const Translator& tr) { return unit(v, s.calibration.unit, tr); },
     [](const Setup& s) { return s.calibration.unit; }},
    {"spectrum", "window",
     [](std::string_view v, Setup& s, const Translator& tr) {
         return choose<WindowFunction>("window", v, kWindows, s.spectrum.window, tr);
     },
     [](const Setup& s) { return wordOf<WindowFunction>(kWindows, s.spectrum.window); }},
    {"spectrum", "scale",
     [](std::string_view v, Setup& s, const Translator& tr) {
         return choose<bool>("scale", v, kScales, s.spectrum.decibels, tr);
     },
     [](const Setup& s) { return wordOf<bool>(kScales, s.spectrum.decibels); }},
    {"spectrum", "dc",
     [](std::string_view v, Setup& s, const Translator& tr) {
         return choose<bool>("dc", v, kDc, s.spectrum.removeDc, tr);
     },
     [](const Setup& s) { return wordOf<bool>(kDc, s.spectrum.removeDc); }},
    {"display", "rate",
     [](std::string_view v, Setup& s, const Translator& tr) {
         return number("rate", v, 0, kMostSampleRateHz, s.rateHz, tr);
     },
     [](const Setup& s) { return NumberText(s.rateHz); }},
    {"display", "average",
     [](std::string_view v, Setup& s, const Translator& tr) {
         return whole("average", v, 0, Averager::kMost, s.average, tr);
     },
     [](const Setup& s) { return std::to_string(s.average); }},
    {"display", "reference",
     [](std::string_view v, Setup& s, const Translator& tr) { return referenceFile(v, s.reference, tr); },
     [](const Setup& s) { return s.reference; }},
};

// The key of that name in that section; none when setups have no such key.
const Key* keyOf(std::string_view section, std::string_view name)
{
    const auto key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                  [&](const Key& k) { return section == k.section && name == k.name; });
    return key != std::end(kKeys) ? key : nullptr;
}

// The lines of a file one by one into a setup, each key once.
class Parser {
public:
    Parser(const std::string& file, const Translator& tr)
        : file_(file),
          tr_(tr)
    {
    }
    std::optional<SetupError> line(int number, std::string_view text);
    Setup setup;

private:
    SetupError error(int number, const std::string& what) const
    {
        return {file_ + ":" + std::to_string(number) + ": " + what, number};
    }
    std::optional<SetupError> section(int number, std::string_view text);
    std::optional<SetupError> keyValue(int number, std::string_view text);

    const std::string& file_;
    const Translator& tr_;
    std::string section_;
    std::map<std::string, int, std::less<>> given_; // "section.key": its line
};

std::optional<SetupError> Parser::line(int number, std::string_view text)
{
    text = Trimmed(text);
    if (text.empty() || text.front() == '#' || text.front() == ';')
        return std::nullopt;
    return text.front() == '[' ? section(number, text) : keyValue(number, text);
}

std::optional<SetupError> Parser::section(int number, std::string_view text)
{
    // A line of another file is never said back: the file may be one its reader should not see.
    if (text.back() != ']')
        return error(number, tr_.translate("analysis::Setup", "expected [section] or key=value"));
    const std::string_view name = Trimmed(text.substr(1, text.size() - 2));
    if (std::none_of(std::begin(kKeys), std::end(kKeys), [name](const Key& k) { return name == k.section; }) &&
        std::find(kLimitSections.begin(), kLimitSections.end(), name) == kLimitSections.end()) {
        std::string sections;
        for (const Key& k : kKeys)
            // Appended, not added to a literal in front: GCC 12 at -O3 warns falsely (-Wrestrict) on that.
            if (const std::string s = std::string("[").append(k.section) + "]"; sections.find(s) == std::string::npos)
                sections += (sections.empty() ? "" : ", ") + s;
        for (const char* limits : kLimitSections)
            sections += ", [" + std::string(limits) + "]";
        return error(number, Fill(tr_.translate("analysis::Setup", "unknown section: a setup has %1"), {sections}));
    }
    section_ = name;
    return std::nullopt;
}

std::optional<SetupError> Parser::keyValue(int number, std::string_view text)
{
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos)
        return error(number, tr_.translate("analysis::Setup", "expected [section] or key=value"));
    const std::string_view name = Trimmed(text.substr(0, equals)), value = Trimmed(text.substr(equals + 1));
    if (section_.empty())
        return error(number, tr_.translate("analysis::Setup", "a key comes before any [section]"));
    const Key* key = keyOf(section_, name);
    if (!key && !IsLimitKey(section_, name))
        return error(number, Fill(tr_.translate("analysis::Setup", "unknown key '%1' in [%2]"), {name, section_}));
    const auto [first, fresh] = given_.emplace(section_ + "." + std::string(name), number);
    if (!fresh)
        return error(number,
                     Fill(tr_.translate("analysis::Setup", "%1 is given twice (first on line %2)"),
                          {name, std::to_string(first->second)}));
    if (Problem p = key ? key->take(value, setup, tr_) : TakeLimitValue(setup, section_, name, value, tr_))
        return error(number, *p);
    return std::nullopt;
}

} // namespace

std::variant<Setup, SetupError> ParseSetup(std::string_view text, const std::string& fileName, const Translator& tr)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3); // the mark some editors put before UTF-8
    Parser parser(fileName, tr);
    int number = 1;
    for (std::size_t from = 0; from <= text.size(); ++number) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        if (std::optional<SetupError> wrong = parser.line(number, text.substr(from, end - from)))
            return *wrong;
        from = end + 1;
    }
    return parser.setup;
}

std::variant<Setup, SetupError> ReadSetupFile(const std::string& path, const Translator& tr)
{
    const auto unreadable = [&](const std::string& why) {
        return SetupError{Fill(tr.translate("analysis::Setup", "%1: could not read it: %2"), {path, why})};
    };
    const auto tooLong = [&] {
        return SetupError{Fill(tr.translate("analysis::Setup", "%1: longer than a setup can be (%2 bytes at most)"),
                               {path, std::to_string(kMostSetupBytes)})};
    };
    // Never waiting on what is not a file on a disk: a FIFO without a writer
    // would hold up the open, a device or a file of /proc the reads.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return unreadable(std::error_code(errno, std::generic_category()).message());
    const struct Closed {
        int fd;
        ~Closed() { ::close(fd); }
    } closed{fd};
    struct stat st { };
    if (::fstat(fd, &st) != 0)
        return unreadable(std::error_code(errno, std::generic_category()).message());
    if (S_ISDIR(st.st_mode))
        return unreadable(std::make_error_code(std::errc::is_a_directory).message());
    if (!S_ISREG(st.st_mode))
        return unreadable(tr.translate("analysis::Setup", "it is not a regular file (a FIFO, a device or a folder)"));
    if (struct statfs fs{}; ::fstatfs(fd, &fs) == 0 && (fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC))
        return unreadable(tr.translate("analysis::Setup", "it is a file of the system (/proc or /sys), not a setup"));
    if (st.st_size > static_cast<off_t>(kMostSetupBytes))
        return tooLong();
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string text(kMostSetupBytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return unreadable(std::error_code(errno, std::generic_category()).message());
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    text.resize(got);
    if (text.size() > kMostSetupBytes)
        return tooLong();
    auto parsed = ParseSetup(text, path, tr);
    // A reference named without a folder is beside the setup, wherever the program was started.
    if (auto* setup = std::get_if<Setup>(&parsed); setup && !setup->reference.empty()) {
        const std::filesystem::path reference(setup->reference);
        if (reference.is_relative())
            setup->reference = (std::filesystem::path(path).parent_path() / reference).lexically_normal().string();
    }
    return parsed;
}

std::string SetupValue(const Setup& setup, std::string_view section, std::string_view key)
{
    const Key* k = keyOf(section, key);
    return k ? k->written(setup) : LimitValue(setup, section, key);
}

std::optional<std::string> TakeSetupValue(Setup& setup, std::string_view section, std::string_view key,
                                          std::string_view value, const Translator& tr)
{
    const Key* k = keyOf(section, key);
    if (!k)
        return TakeLimitValue(setup, section, key, value, tr);
    Setup taken = setup;
    if (Problem p = k->take(Trimmed(value), taken, tr))
        return p;
    setup = taken;
    return std::nullopt;
}

std::string SetupText(const Setup& s)
{
    std::string text = "# The analysis window's setup: korvane-scope --setup FILE\n";
    std::string_view section;
    for (const Key& key : kKeys) {
        if (section != key.section)
            text += "\n[" + std::string(section = key.section) + "]\n";
        text += std::string(key.name) + "=" + key.written(s) + "\n";
    }
    return text + LimitSectionsText(s);
}

} // namespace analysis
