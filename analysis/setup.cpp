// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/setup.h"

#include "analysis/limit_sections.h"
#include "analysis/setup_keys.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace analysis {
namespace {

// The lines of a file one by one into a setup, each key once.
class Parser {
public:
    Parser(const std::string& file, const Translator& tr)
        : file_(file),
          tr_(tr)
    {
    }
    std::optional<SetupError> line(int number, std::string_view text);
    BenchSettings setup;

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
    const auto keys = SetupKeys();
    if (std::none_of(keys.begin(), keys.end(), [name](const SetupKey& k) { return k.section && name == k.section; }) &&
        std::find(kLimitSections.begin(), kLimitSections.end(), name) == kLimitSections.end()) {
        std::string sections;
        for (const SetupKey& k : keys)
            // Appended, not added to a literal in front: GCC 12 at -O3 warns falsely (-Wrestrict) on that.
            if (const std::string s = k.section ? std::string("[").append(k.section) + "]" : std::string();
                !s.empty() && sections.find(s) == std::string::npos)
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
    const SetupKey* key = SetupKeyOf(section_, name);
    if (!key && !IsLimitKey(section_, name))
        return error(number, Fill(tr_.translate("analysis::Setup", "unknown key '%1' in [%2]"), {name, section_}));
    const auto [first, fresh] = given_.emplace(section_ + "." + std::string(name), number);
    if (!fresh)
        return error(number,
                     Fill(tr_.translate("analysis::Setup", "%1 is given twice (first on line %2)"),
                          {name, std::to_string(first->second)}));
    if (std::optional<std::string> p =
            key ? key->take(value, setup, tr_) : TakeLimitValue(setup, section_, name, value, tr_))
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
    return static_cast<Setup>(parser.setup);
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
    const SetupKey* k = SetupKeyOf(section, key);
    return k ? k->written(BenchSettings{setup}) : LimitValue(setup, section, key);
}

std::optional<std::string> TakeSetupValue(Setup& setup, std::string_view section, std::string_view key,
                                          std::string_view value, const Translator& tr)
{
    const SetupKey* k = SetupKeyOf(section, key);
    if (!k)
        return TakeLimitValue(setup, section, key, value, tr);
    BenchSettings taken{setup};
    if (std::optional<std::string> p = k->take(Trimmed(value), taken, tr))
        return p;
    setup = taken;
    return std::nullopt;
}

std::string SetupText(const Setup& setup)
{
    const BenchSettings s{setup};
    std::string text = "# The analysis window's setup: korvane-scope --setup FILE\n";
    std::string_view section;
    for (const SetupKey& key : SetupKeys()) {
        if (!key.section)
            continue;
        if (section != key.section)
            text += "\n[" + std::string(section = key.section) + "]\n";
        text += std::string(key.name) + "=" + key.written(s) + "\n";
    }
    return text + LimitSectionsText(setup);
}

namespace {

// A key's value as the settings file keeps it, from a setup's text of it.
SettingsStore::Value storedOf(const SetupKey& key, const std::string& written)
{
    switch (key.kept) {
    case Kept::Index: {
        std::size_t i = 0;
        while (key.word(i) && written != key.word(i))
            ++i;
        return static_cast<int>(i);
    }
    case Kept::Flag: return written == key.word(0);
    // Within what the settings file takes back: the mean "off" as its 1.
    case Kept::Integer: return static_cast<int>(std::clamp(ReadNumber(written).value_or(0), key.low, key.high));
    case Kept::Number: return ReadNumber(written).value_or(0);
    case Kept::Text:
    case Kept::No: break;
    }
    return written;
}

// A setup's text of what the settings file holds under the key, or of the
// default where it holds nothing it could have written; none for text it does not hold.
std::optional<std::string> storedText(const SetupKey& key, const SettingsStore& store, const BenchSettings& defaults)
{
    const SettingsStore::Value fallback = storedOf(key, key.written(defaults));
    const auto low = static_cast<int>(key.low), high = static_cast<int>(key.high);
    switch (key.kept) {
    case Kept::Index: {
        int count = 0;
        while (key.word(static_cast<std::size_t>(count)))
            ++count;
        return key.word(static_cast<std::size_t>(store.whole(key.stored, 0, count - 1, std::get<int>(fallback))));
    }
    case Kept::Flag: return key.word(store.flag(key.stored, std::get<bool>(fallback)) ? 0 : 1);
    case Kept::Integer: return std::to_string(store.whole(key.stored, low, high, std::get<int>(fallback)));
    case Kept::Number: return NumberText(store.number(key.stored, key.low, key.high, std::get<double>(fallback)));
    case Kept::Text: return store.text(key.stored);
    case Kept::No: break;
    }
    return std::nullopt;
}

} // namespace

BenchSettings ReadBenchSettings(const SettingsStore& store)
{
    const BenchSettings defaults;
    BenchSettings read = defaults;
    std::vector<std::pair<const SetupKey*, std::string>> texts;
    bool whole = true;
    for (const SetupKey& key : SetupKeys()) {
        if (key.kept == Kept::No)
            continue;
        const std::optional<std::string> value = storedText(key, store, defaults);
        if (key.kept == Kept::Text && value)
            texts.emplace_back(&key, *value);
        else if (key.kept == Kept::Text)
            whole = false;
        else if (value)
            key.take(*value, read, {}); // within its range already
    }
    BenchSettings withTexts = read;
    for (const auto& [key, value] : texts)
        whole = whole && !key->take(Trimmed(value), withTexts, {});
    return whole ? withTexts : read;
}

void WriteBenchSettings(const BenchSettings& settings, SettingsStore& store)
{
    for (const SetupKey& key : SetupKeys())
        if (key.kept != Kept::No)
            store.keep(key.stored, storedOf(key, key.written(settings)));
}

} // namespace analysis
