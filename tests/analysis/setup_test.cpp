// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Setup files: read whole or refused with the line that is wrong, and written
// so that they read back the same in any locale.

#include "analysis/setup.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <string>

#include <sys/stat.h>

namespace {

using namespace analysis;

analysis::Setup parsed(const std::string& text)
{
    const auto read = ParseSetup(text, "setup.ini");
    if (const SetupError* wrong = std::get_if<SetupError>(&read))
        ADD_FAILURE() << "refused: " << wrong->text;
    return std::get_if<analysis::Setup>(&read) ? std::get<analysis::Setup>(read) : analysis::Setup{};
}

TEST(SetupFile, EveryKeyIsRead)
{
    const std::string text = "\xEF\xBB\xBF# A bench setup\r\n"
                             "[trigger]\r\n"
                             "mode = single\r\n"
                             "edge=falling\n"
                             "  level=40\n"
                             "position=500\n"
                             "\n"
                             "; volts at the probe\n"
                             "[ calibration ]\n"
                             "gain=-0.0195\n"
                             "offset=+2.5\n"
                             "unit=deg C\n"
                             "[spectrum]\n"
                             "window=blackman-harris\n"
                             "scale=linear\n"
                             "dc=kept\n"
                             "[display]\n"
                             "rate=48e3\n"
                             "average=64\n"
                             "reference=/bench/ref 1.csv";
    analysis::Setup expected;
    expected.trigger = {TriggerMode::Single, Edge::Falling, 40, expected.trigger.hysteresis, 500};
    expected.calibration = {-0.0195, 2.5, "deg C"};
    expected.spectrum = {WindowFunction::BlackmanHarris, false, false};
    expected.rateHz = 48000;
    expected.average = 64;
    expected.reference = "/bench/ref 1.csv";
    EXPECT_EQ(parsed(text), expected);
}

// A key left out has the value the window starts with the first time.
TEST(SetupFile, WhatAFileLeavesOutIsTheWindowsFirstValue)
{
    const analysis::Setup empty = parsed("");
    EXPECT_EQ(empty.trigger.mode, TriggerMode::Off);
    EXPECT_EQ(empty.trigger.edge, Edge::Rising);
    EXPECT_EQ(empty.trigger.level, values::kMidscale);
    EXPECT_EQ(empty.trigger.position, 128);
    EXPECT_EQ(empty.calibration, (Calibration{1, 0, "counts"}));
    EXPECT_EQ(empty.spectrum, (SpectrumSettings{WindowFunction::Hann, true, true}));
    EXPECT_EQ(empty.rateHz, 0);
    analysis::Setup onlyRate;
    onlyRate.rateHz = 1000;
    EXPECT_EQ(parsed("[display]\nrate=1000\n"), onlyRate);
}

TEST(SetupFile, AWrongLineIsNamedAndNothingIsTaken)
{
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } rows[] = {
        {"an unknown section", "[trigger]\nmode=auto\n[sound]\n",
         "setup.ini:3: unknown section: a setup has [trigger], [calibration], [spectrum], [display], [limits], [mask]"},
        {"a key for later", "[display]\nrate=100\nzoom=4\n", "setup.ini:3: unknown key 'zoom' in [display]"},
        {"averaging past the most", "[display]\naverage=257\n", "setup.ini:2: average must be from 0 to 256, not 257"},
        {"a negative average", "[display]\naverage=-2\n", "setup.ini:2: average must be from 0 to 256, not -2"},
        {"an average between frames", "[display]\naverage=2.5\n",
         "setup.ini:2: average takes a whole number, not '2.5'"},
        {"a tab in the reference's name", "[display]\nreference=a\tb.csv\n",
         "setup.ini:2: reference takes a file's name, without a tab or another control character"},
        {"a key of another section", "[trigger]\nrate=100\n", "setup.ini:2: unknown key 'rate' in [trigger]"},
        {"a key before any section", "mode=auto\n", "setup.ini:1: a key comes before any [section]"},
        {"no equals sign", "[trigger]\nmode auto\n", "setup.ini:2: expected [section] or key=value"},
        {"a section not closed", "[trigger\n", "setup.ini:1: expected [section] or key=value"},
        {"a key twice", "[trigger]\nmode=auto\n\n[trigger]\nmode=normal\n",
         "setup.ini:5: mode is given twice (first on line 2)"},
        {"an unknown mode", "[trigger]\nmode=fast\n",
         "setup.ini:2: mode takes one of off, auto, normal, single, not 'fast'"},
        {"a mode in capitals", "[trigger]\nmode=Auto\n",
         "setup.ini:2: mode takes one of off, auto, normal, single, not 'Auto'"},
        {"an unknown window", "[spectrum]\nwindow=kaiser\n",
         "setup.ini:2: window takes one of rectangular, hann, hamming, blackman-harris, not 'kaiser'"},
        {"not a number", "[display]\nrate=nan\n", "setup.ini:2: rate takes a number, not 'nan'"},
        {"infinite", "[display]\nrate=inf\n", "setup.ini:2: rate takes a number, not 'inf'"},
        {"too large for a double", "[display]\nrate=1e999\n", "setup.ini:2: rate takes a number, not '1e999'"},
        {"past the rates", "[display]\nrate=2e9\n", "setup.ini:2: rate must be from 0 to 1000000000, not 2e9"},
        {"a negative rate", "[display]\nrate=-1\n", "setup.ini:2: rate must be from 0 to 1000000000, not -1"},
        {"a unit after the number", "[display]\nrate=48000 Hz\n", "setup.ini:2: rate takes a number, not '48000 Hz'"},
        {"a comment after the number", "[display]\nrate=100 # Hz\n",
         "setup.ini:2: rate takes a number, not '100 # Hz'"},
        {"a decimal comma", "[calibration]\ngain=0,5\n", "setup.ini:2: gain takes a number, not '0,5'"},
        {"hexadecimal", "[calibration]\ngain=0x10\n", "setup.ini:2: gain takes a number, not '0x10'"},
        {"two signs", "[calibration]\noffset=+-1\n", "setup.ini:2: offset takes a number, not '+-1'"},
        {"no value", "[calibration]\ngain=\n", "setup.ini:2: gain takes a number, not ''"},
        {"no gain", "[calibration]\ngain=0\n", "setup.ini:2: gain must be at least 1e-12 either side of 0, not 0"},
        {"past the offsets", "[calibration]\noffset=-2e15\n",
         "setup.ini:2: offset must be from -1e+15 to 1e+15, not -2e15"},
        {"a level past the counts", "[trigger]\nlevel=256\n", "setup.ini:2: level must be from 0 to 255, not 256"},
        {"a level between counts", "[trigger]\nlevel=127.5\n", "setup.ini:2: level takes a whole number, not '127.5'"},
        {"a position past the frame", "[trigger]\nposition=513\n",
         "setup.ini:2: position must be from 0 to 512, not 513"},
        {"no unit", "[calibration]\nunit=\n",
         "setup.ini:2: unit takes 1 to 16 characters, none of them a tab or another control character"},
        {"a unit of 17 characters", "[calibration]\nunit=abcdefghijklmnopq\n",
         "setup.ini:2: unit takes 1 to 16 characters, none of them a tab or another control character"},
        {"a tab in the unit", "[calibration]\nunit=m\tV\n",
         "setup.ini:2: unit takes 1 to 16 characters, none of them a tab or another control character"},
        {"a unit that is not UTF-8", "[calibration]\nunit=\xB5V\n",
         "setup.ini:2: unit takes 1 to 16 characters, none of them a tab or another control character"},
        {"a unit with U+0085, a control character", "[calibration]\nunit=m\xC2\x85V\n",
         "setup.ini:2: unit takes 1 to 16 characters, none of them a tab or another control character"},
        {"a unit with U+009F, the last control character", "[calibration]\nunit=\xC2\x9FV\n",
         "setup.ini:2: unit takes 1 to 16 characters, none of them a tab or another control character"},
        {"a unit with DEL", "[calibration]\nunit=m\x7FV\n",
         "setup.ini:2: unit takes 1 to 16 characters, none of them a tab or another control character"},
        {"a unit with a lone surrogate", "[calibration]\nunit=\xED\xA0\x80V\n",
         "setup.ini:2: unit takes 1 to 16 characters, none of them a tab or another control character"},
        {"a unit with a surrogate pair as two characters", "[calibration]\nunit=\xED\xA0\xBD\xED\xB8\x80\n",
         "setup.ini:2: unit takes 1 to 16 characters, none of them a tab or another control character"},
        {"a unit with a slash written long", "[calibration]\nunit=m\xE0\x80\xAFV\n",
         "setup.ini:2: unit takes 1 to 16 characters, none of them a tab or another control character"},
        {"a unit past U+10FFFF", "[calibration]\nunit=\xF4\x90\x80\x80\n",
         "setup.ini:2: unit takes 1 to 16 characters, none of them a tab or another control character"},
        {"a unit cut short", "[calibration]\nunit=V\xE2\x84\n",
         "setup.ini:2: unit takes 1 to 16 characters, none of them a tab or another control character"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read = ParseSetup(row.text, "setup.ini");
        ASSERT_TRUE(std::holds_alternative<SetupError>(read)) << "taken";
        EXPECT_EQ(std::get<SetupError>(read).text, row.says);
    }
    // Sixteen characters are sixteen however many bytes each takes.
    EXPECT_EQ(
        parsed("[calibration]\nunit=\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5\u00b5"
               "\u00b5\u00b5V\n")
            .calibration.unit.size(),
        31u);
}

// The characters next to those refused are taken: the first after the C1
// controls, the last before the surrogates and after them, four bytes.
TEST(SetupFile, UnitsOfPrintableCharactersAreTaken)
{
    const struct {
        const char* name;
        const char* unit;
    } rows[] = {
        {"U+00A0, after the controls", "\xC2\xA0V"},       {"micro and ohm", "\xC2\xB5\xE2\x84\xA6"},
        {"U+D7FF, before the surrogates", "\xED\x9F\xBF"}, {"U+E000, after them", "\xEE\x80\x80"},
        {"an emoji of four bytes", "\xF0\x9F\x98\x80"},    {"U+10FFFF, the last", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(parsed(std::string("[calibration]\nunit=") + row.unit + "\n").calibration.unit, row.unit) << row.name;
}

// A file that is not a setup is named with the line that is wrong, and
// nothing of its lines: it may be one whose reader should not see them.
TEST(SetupFile, NothingOfAnotherFileIsSaidBack)
{
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } rows[] = {
        {"a password file", "root:$6$s3cr3tHash:19000:0:99999:7:::\n", "other:1: expected [section] or key=value"},
        {"a shell's variables", "PASSWORD=s3cr3t\n", "other:1: a key comes before any [section]"},
        {"another program's INI", "[s3cr3t]\npassword=x\n",
         "other:1: unknown section: a setup has [trigger], [calibration], [spectrum], [display], [limits], [mask]"},
        {"a section left open", "[s3cr3t\n", "other:1: expected [section] or key=value"},
    };
    for (const auto& row : rows) {
        const auto read = ParseSetup(row.text, "other");
        ASSERT_TRUE(std::holds_alternative<SetupError>(read)) << row.name;
        EXPECT_EQ(std::get<SetupError>(read).text, row.says) << row.name;
    }
}

TEST(SetupFile, ErrorsAreTranslatedWhole)
{
    const Translator brackets([](const char*, const char* text) { return "[" + std::string(text) + "]"; });
    const auto read = ParseSetup("[display]\nzoom=4\n", "a.ini", brackets);
    ASSERT_TRUE(std::holds_alternative<SetupError>(read));
    EXPECT_EQ(std::get<SetupError>(read).text, "a.ini:2: [unknown key 'zoom' in [display]]");
    EXPECT_EQ(std::get<SetupError>(read).line, 2);
}

TEST(SetupFile, WrittenWithEveryKeyInTheOrderReadBack)
{
    analysis::Setup s;
    s.trigger = {TriggerMode::Normal, Edge::Falling, 100, 3, 256};
    s.calibration = {0.0195, -2.5, "V"};
    s.spectrum = {WindowFunction::Hamming, false, true};
    s.rateHz = 44100;
    s.average = 16;
    s.reference = "/data/ref.csv";
    EXPECT_EQ(SetupText(s),
              "# The analysis window's setup: korvane-scope --setup FILE\n"
              "\n[trigger]\nmode=normal\nedge=falling\nlevel=100\nposition=256\n"
              "\n[calibration]\ngain=0.0195\noffset=-2.5\nunit=V\n"
              "\n[spectrum]\nwindow=hamming\nscale=linear\ndc=removed\n"
              "\n[display]\nrate=44100\naverage=16\nreference=/data/ref.csv\n");
}

// Any setup the window can hold reads back the same, the numbers to their last bit.
TEST(SetupFile, WrittenSetupsReadBackTheSame)
{
    const std::string cLocale = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // a decimal comma, when the machine has it
    const unsigned seed = 20261214;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> level(0, kMostLevel), position(0, 512), choice(0, 3), coin(0, 1);
    std::uniform_real_distribution<double> exponent(-12, 12), offset(-1e15, 1e15), rate(0, kMostSampleRateHz);
    const char* units[] = {"counts", "V", "\u00b5V", "\u00b0C", "deg C", "m/s\u00b2", "=", "#1"};
    for (int run = 0; run < 500; ++run) {
        analysis::Setup s;
        s.trigger = {static_cast<TriggerMode>(choice(random)), static_cast<Edge>(coin(random)),
                     static_cast<double>(level(random)), s.trigger.hysteresis, position(random)};
        s.calibration = {(coin(random) ? -1 : 1) * std::pow(10, exponent(random)), offset(random),
                         units[run % std::size(units)]};
        s.spectrum = {static_cast<WindowFunction>(choice(random)), coin(random) == 1, coin(random) == 1};
        s.rateHz = run % 3 ? rate(random) : run % 2 * 0.1;
        s.average = run % 4 == 0 ? 0 : level(random) % 257;
        s.reference = run % 5 == 0 ? std::string() : std::string("/data/") + units[run % std::size(units)] + ".csv";
        const std::string text = SetupText(s);
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run) + ":\n" + text);
        EXPECT_EQ(text.find(','), std::string::npos);
        EXPECT_EQ(parsed(text), s);
    }
    std::setlocale(LC_ALL, cLocale.c_str());
}

TEST(SetupFile, ReadFromAFile)
{
    QTemporaryDir dir;
    const std::string base = dir.path().toStdString();
    const auto write = [&base](const char* name, const std::string& text) {
        std::ofstream(base + "/" + name, std::ios::binary) << text;
        return base + "/" + name;
    };
    const auto good = ReadSetupFile(write("good.ini", "[display]\nrate=250\nreference=refs/../ref 1.csv\n"));
    ASSERT_TRUE(std::holds_alternative<analysis::Setup>(good));
    EXPECT_EQ(std::get<analysis::Setup>(good).rateHz, 250);
    EXPECT_EQ(std::get<analysis::Setup>(good).reference, base + "/ref 1.csv") << "beside the setup, not the program";
    const auto absolute = ReadSetupFile(write("absolute.ini", "[display]\nreference=/data/ref.csv\n"));
    EXPECT_EQ(std::get<analysis::Setup>(absolute).reference, "/data/ref.csv");

    const std::string fifo = base + "/pipe.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string bad = write("bad.ini", "[display]\nrate=fast\n");
    EXPECT_EQ(std::get<SetupError>(ReadSetupFile(bad)).text, bad + ":2: rate takes a number, not 'fast'");
    const struct {
        const char* name;
        std::string path;
        std::string says;
    } rows[] = {
        {"no such file", base + "/none.ini", base + "/none.ini: could not read it: No such file or directory"},
        {"a folder", base, base + ": could not read it: Is a directory"},
        {"longer than any setup", write("long.ini", std::string(kMostSetupBytes + 1, '#')),
         base + "/long.ini: longer than a setup can be (65536 bytes at most)"},
        // Refused before a byte is read: none of them would ever end (or open).
        {"a FIFO nobody writes to", fifo,
         fifo + ": could not read it: it is not a regular file (a FIFO, a device or a folder)"},
        {"a device that never ends", "/dev/zero",
         "/dev/zero: could not read it: it is not a regular file (a FIFO, a device or a folder)"},
        {"a file the kernel makes up", "/proc/self/status",
         "/proc/self/status: could not read it: it is a file of the system (/proc or /sys), not a setup"},
    };
    for (const auto& row : rows) {
        const auto start = std::chrono::steady_clock::now();
        const auto read = ReadSetupFile(row.path);
        const auto took =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        ASSERT_TRUE(std::holds_alternative<SetupError>(read)) << row.name;
        EXPECT_EQ(std::get<SetupError>(read).text, row.says) << row.name;
        EXPECT_LT(took.count(), 2000) << row.name;
        std::cout << row.name << ": refused in " << took.count() << " ms\n";
    }
    EXPECT_TRUE(
        std::holds_alternative<analysis::Setup>(ReadSetupFile(write("full.ini", std::string(kMostSetupBytes, '#')))))
        << "as long as a setup can be";
}

} // namespace

namespace analysis {

void PrintTo(const BenchSettings& s, std::ostream* out)
{
    *out << SetupText(s) << "history=" << s.history << " persistence=" << s.persistence << " waterfall=" << s.waterfall
         << " trend=" << s.trend << " trendQuantity=" << IndexOf(s.trendQuantity)
         << " trendSpan=" << static_cast<int>(s.trendSpan);
}

} // namespace analysis

namespace {

using namespace analysis;

// The settings file as the table reads and writes it, without Qt: each
// value as it was written (the checks of files/settings.h are those the
// window's store makes; here a value of another kind is no value).
class StoredValues : public SettingsStore {
public:
    std::map<std::string, Value> kept;

    int whole(const std::string& key, int low, int high, int fallback) const override
    {
        const int* v = find<int>(key);
        return v && *v >= low && *v <= high ? *v : fallback;
    }
    double number(const std::string& key, double low, double high, double fallback) const override
    {
        const double* v = find<double>(key);
        return v && *v >= low && *v <= high ? *v : fallback;
    }
    bool flag(const std::string& key, bool fallback) const override
    {
        const bool* v = find<bool>(key);
        return v ? *v : fallback;
    }
    std::optional<std::string> text(const std::string& key) const override
    {
        const std::string* v = find<std::string>(key);
        return v ? std::optional(*v) : std::nullopt;
    }
    void keep(const std::string& key, const Value& value) override { kept[key] = value; }

private:
    template <typename T> const T* find(const std::string& key) const
    {
        const auto at = kept.find(key);
        return at == kept.end() ? nullptr : std::get_if<T>(&at->second);
    }
};

using Kept = std::map<std::string, SettingsStore::Value>;

// The keys and the kinds of value the settings file has always had: a
// choice by its index, flags, whole numbers, the rate, the calibration as
// its setup's text; the reference not at all.
TEST(BenchSettingsFile, EachValueUnderItsKeyAsTheFileHasAlwaysHeldIt)
{
    BenchSettings set;
    set.trigger = {TriggerMode::Normal, Edge::Falling, 90, 3, 300};
    set.calibration = {0.0195, -2.5, "V"};
    set.spectrum = {WindowFunction::BlackmanHarris, false, false};
    set.rateHz = 48000.5;
    set.average = 16;
    set.reference = "/data/ref.csv";
    set.history = 250;
    set.persistence = true;
    set.waterfall = true;
    set.trend = true;
    set.trendQuantity = Quantity::Frequency;
    set.trendSpan = TrendSpan::Hour;
    const struct {
        const char* name;
        BenchSettings settings;
        Kept kept;
    } rows[] = {
        {"every value away from its first",
         set,
         {{"trigger", 2},
          {"edge", 1},
          {"level", 90},
          {"position", 300},
          {"calibration/gain", "0.0195"},
          {"calibration/offset", "-2.5"},
          {"calibration/unit", "V"},
          {"window", 3},
          {"decibels", false},
          {"removeDc", false},
          {"sampleRate", 48000.5},
          {"average", 16},
          {"history", 250},
          {"persistence", true},
          {"waterfall", true},
          {"trend", true},
          {"trendQuantity", 7},
          {"trendSpan", 0}}},
        {"the first values: the mean off as 1",
         BenchSettings{}, // spelled out: GCC 12 at -O3 takes {} here for members left uninitialised
         {{"trigger", 0},
          {"edge", 0},
          {"level", 133},
          {"position", 128},
          {"calibration/gain", "1"},
          {"calibration/offset", "0"},
          {"calibration/unit", "counts"},
          {"window", 1},
          {"decibels", true},
          {"removeDc", true},
          {"sampleRate", 0.0},
          {"average", 1},
          {"history", 1000},
          {"persistence", false},
          {"waterfall", false},
          {"trend", false},
          {"trendQuantity", 3},
          {"trendSpan", 6}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StoredValues file;
        WriteBenchSettings(row.settings, file);
        EXPECT_EQ(file.kept, row.kept);
        BenchSettings back = row.settings;
        back.reference.clear();
        back.average = std::max(back.average, 1); // "off" either way
        EXPECT_EQ(ReadBenchSettings(file), back);
    }
}

// A value the file holds out of its range, or of another kind, is the one the
// bench starts with, the others taken all the same; the calibration is taken
// whole or not at all.
TEST(BenchSettingsFile, WhatCannotBeTakenIsTheFirstValue)
{
    BenchSettings first;
    first.average = 1; // off, as the file keeps it
    const auto with = [&first](const std::function<void(BenchSettings&)>& change) {
        BenchSettings s = first;
        change(s);
        return s;
    };
    const struct {
        const char* name;
        Kept kept;
        BenchSettings read;
    } rows[] = {
        {"nothing kept", {}, first},
        {"a choice past the last", {{"trigger", 4}, {"edge", 1}}, with([](BenchSettings& s) {
             s.trigger.edge = Edge::Falling;
         })},
        {"a level past the board's", {{"level", 256}, {"position", 512}}, with([](BenchSettings& s) {
             s.trigger.position = 512;
         })},
        {"a position past the frame", {{"position", 513}}, first},
        {"a rate past the most", {{"sampleRate", 2e9}}, first},
        {"a history of none", {{"history", 0}, {"average", 257}}, first},
        {"a flag of another kind", {{"decibels", 0}, {"removeDc", false}}, with([](BenchSettings& s) {
             s.spectrum.removeDc = false;
         })},
        {"a calibration whole, as a person may write it",
         {{"calibration/gain", " 2e-2 "}, {"calibration/offset", "+1"}, {"calibration/unit", "mV"}},
         with([](BenchSettings& s) {
             s.calibration = {0.02, 1, "mV"};
         })},
        {"a quantity past the last", {{"trendQuantity", 9}, {"trendSpan", 3}}, with([](BenchSettings& s) {
             s.trendSpan = TrendSpan::EightHours;
         })},
        {"a calibration without its unit", {{"calibration/gain", "0.02"}, {"calibration/offset", "-2.5"}}, first},
        {"a calibration with a gain of 0",
         {{"calibration/gain", "0"}, {"calibration/offset", "-2.5"}, {"calibration/unit", "V"}},
         first},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        StoredValues file;
        file.kept = row.kept;
        EXPECT_EQ(ReadBenchSettings(file), row.read);
    }
}

} // namespace
