// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Limits and a mask on every whole frame: waves whose measurements the test
// knows from their making, glitches in known frames, what a failure says, and
// the [limits] and [mask] sections of a setup file.

#include "analysis/limit_entries.h"
#include "analysis/limit_sections.h"
#include "analysis/limits.h"
#include "analysis/measure.h"
#include "analysis/setup.h"
#include "tests/analysis/frames.h"
#include "tests/analysis/limit_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace analysis;

// Sines whose frequency and size are drawn from a seed, each inside or outside
// its limit by the draw: at 64,000 samples a second a period of 64 samples is
// 1000 Hz, and at 0.02 V a count an amplitude of A counts is 0.04 A V from
// peak to peak. The verdict must follow the draw.
TEST(LimitCheck, HiddenWavesPassOrFailAsTheirMakingSays)
{
    const unsigned seed = 37;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> near(-2, 2), far(20, 60), mean(100, 150), phase(0, 6.28);
    std::bernoulli_distribution coin(0.5);
    const Calibration volts{0.02, -2.5, "V"};
    LimitCheck check(LimitsOf({{Quantity::Frequency, {995, 1005}}, {Quantity::PeakToPeak, {2, std::nullopt}}}), {},
                     64000, volts);
    for (int f = 0; f < 200; ++f) {
        const bool frequencyOff = coin(random), tooSmall = coin(random);
        const double hz = 1000 + (frequencyOff ? (coin(random) ? 1 : -1) * far(random) : near(random));
        const double amplitude = tooSmall ? 40 : 60; // 1.6 V or 2.4 V from peak to peak
        const auto frame = sineFrame(mean(random), amplitude, 64000 / hz, phase(random));
        SCOPED_TRACE("frame " + std::to_string(f) + ": " + std::to_string(hz) + " Hz, amplitude " +
                     std::to_string(amplitude));
        const Verdict v = check.judge(Measure(frame), frame);
        EXPECT_TRUE(v.tested);
        std::set<Quantity> expected;
        if (frequencyOff)
            expected.insert(Quantity::Frequency);
        if (tooSmall)
            expected.insert(Quantity::PeakToPeak);
        EXPECT_EQ(FailedQuantities(v), expected);
        EXPECT_EQ(v.failed(), !expected.empty());
        for (const Failure& failure : v.failures) {
            ASSERT_TRUE(failure.value.has_value());
            const double want = failure.quantity == Quantity::Frequency ? hz : 0.04 * amplitude;
            const double within =
                failure.quantity == Quantity::Frequency ? 0.005 * hz : 0.041; // a count at either peak
            EXPECT_NEAR(*failure.value, want, within) << "the frame's value, in the calibration's unit";
        }
    }
    EXPECT_EQ(check.tested(), 200);
    EXPECT_EQ(check.untested(), 0);
}

// 120 frames of one sine with noise of up to 2 counts; a glitch of 12 counts
// over 1 to 3 samples in the frames the seed picks, some frames with a sample
// missing. Against the clean sine with a tolerance of 5 counts, exactly the
// whole glitched frames fail, each at its glitch.
TEST(LimitCheck, ExactlyTheGlitchedFramesFailTheMask)
{
    const unsigned seed = 2026;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-2, 2), at(0, 500), width(1, 3);
    std::bernoulli_distribution glitched(0.2), broken(0.1);
    const std::vector<std::int16_t> clean = sineFrame(128, 80, 64);
    for (const bool inUnit : {false, true}) {
        SCOPED_TRACE(inUnit ? "0.1 V at 0.02 V a count" : "5 counts");
        LimitCheck check({}, {inUnit ? 0.1 : 5, inUnit}, 0, {0.02, 0, "V"});
        check.setReference(clean);
        long glitches = 0, whole = 0;
        for (int f = 0; f < 120; ++f) {
            std::vector<std::int16_t> frame = clean;
            for (std::int16_t& s : frame)
                s = static_cast<std::int16_t>(s + noise(random));
            const bool glitch = glitched(random), missing = broken(random);
            const int from = at(random), samples = width(random);
            if (glitch)
                for (int i = from; i < from + samples; ++i)
                    frame[static_cast<std::size_t>(i)] =
                        static_cast<std::int16_t>(clean[static_cast<std::size_t>(i)] + 12);
            if (missing)
                frame[static_cast<std::size_t>((from + 256) % 513)] = kMissingSample;
            SCOPED_TRACE("frame " + std::to_string(f));
            const Verdict v = check.judge(Measure(frame), frame);
            EXPECT_EQ(v.tested, !missing);
            EXPECT_EQ(v.failed(), glitch && !missing);
            whole += !missing;
            glitches += glitch && !missing;
            if (!v.failed())
                continue;
            ASSERT_EQ(v.failures.size(), 1u);
            const Failure& failure = v.failures[0];
            EXPECT_FALSE(failure.quantity.has_value()) << "the mask's";
            EXPECT_EQ(failure.outside, samples);
            EXPECT_GE(failure.sample, from);
            EXPECT_LT(failure.sample, from + samples);
            EXPECT_DOUBLE_EQ(failure.beyond, 12 - 5) << "in counts";
            EXPECT_DOUBLE_EQ(*failure.value, 0.02 * frame[static_cast<std::size_t>(failure.sample)]);
        }
        EXPECT_EQ(check.tested(), whole);
        EXPECT_EQ(check.failed(), glitches);
        EXPECT_EQ(check.untested(), 120 - whole);
        EXPECT_GT(glitches, 10) << "the seed made glitches";
    }
}

TEST(LimitCheck, AToleranceHoldsToItsLastCount)
{
    const std::vector<std::int16_t> reference(513, 100);
    const struct {
        const char* name;
        MaskSettings mask;
        double gain;
        int counts; // what the tolerance is in counts: that far off passes, a count more fails
    } rows[] = {
        {"5 counts", {5, false}, 0.02, 5},
        {"0.1 V at 0.02 V a count", {0.1, true}, 0.02, 5},
        {"0.7 V at 0.1 V a count: 6.999... counts in doubles", {0.7, true}, 0.1, 7},
        {"0.7 V at -0.1 V a count", {0.7, true}, -0.1, 7},
        {"no tolerance at all", {0, false}, 1, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LimitCheck check({}, row.mask, 0, {row.gain, 0, "V"});
        check.setReference(reference);
        for (const auto& [offBy, fails] :
             {std::pair{row.counts, false}, {-row.counts, false}, {row.counts + 1, true}, {-row.counts - 1, true}}) {
            std::vector<std::int16_t> frame = reference;
            frame[300] = static_cast<std::int16_t>(100 + offBy);
            EXPECT_EQ(check.judge(Measure(frame), frame).failed(), fails) << offBy << " counts off";
        }
    }
    LimitCheck noReference({}, {5, false}, 0, {});
    std::vector<std::int16_t> far(513, 200);
    EXPECT_FALSE(noReference.judge(Measure(far), far).failed()) << "without a reference there is no mask";
}

TEST(LimitCheck, AFrameWithoutTheQuantityFailsItsLimit)
{
    LimitCheck check(LimitsOf({{Quantity::Frequency, {995, 1005}}, {Quantity::Mean, {std::nullopt, 200}}}), {}, 64000,
                     {});
    const std::vector<std::int16_t> flat(513, 90);
    const Verdict v = check.judge(Measure(flat), flat);
    ASSERT_EQ(v.failures.size(), 1u);
    EXPECT_EQ(v.failures[0].quantity, Quantity::Frequency);
    EXPECT_FALSE(v.failures[0].value.has_value());
    EXPECT_EQ(FailureText(v.failures[0], {}, 64000, {}), "frequency: none measured");
    check.resetCounts();
    EXPECT_EQ(check.tested() + check.failed() + check.untested(), 0);
}

TEST(LimitCheck, AFailureInWords)
{
    const Calibration volts{0.02, 0, "V"};
    const struct {
        const char* name;
        Failure failure;
        MaskSettings mask;
        const char* point;
        const char* says;
    } rows[] = {
        {"above", {Quantity::Frequency, {995, 1005}, 1012.3456789}, {}, ".", "frequency 1012.35 Hz is above 1005 Hz"},
        {"below, with a comma",
         {Quantity::PeakToPeak, {2.5, std::nullopt}, 1.6},
         {},
         ",",
         "peak-to-peak 1,60000 V is below 2,5 V"},
        {"the duty cycle",
         {Quantity::DutyCycle, {std::nullopt, 60}, 72.5},
         {},
         ".",
         "duty cycle 72.5000 % is above 60 %"},
        {"the mask in counts",
         {std::nullopt, {}, 2.4, 3, 140, 7},
         {5, false},
         ".",
         "mask: outside \u00b15 counts at 3 of the samples, the furthest 7.00000 counts past it at sample 140"},
        {"the mask in the unit",
         {std::nullopt, {}, 2.4, 1, 12, 7},
         {0.1, true},
         ".",
         "mask: outside \u00b10.1 V at 1 of the samples, the furthest 0.140000 V past it at sample 12"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FailureText(row.failure, row.mask, 48000, volts, row.point), row.says);
    }
}

// The dialog's entries as typed, taken as a setup file takes its lines: the
// decimal mark given or ".", either end open, and what is wrong named on its entry.
TEST(LimitEntries, TakenAsASetupTakesThem)
{
    const std::size_t frequency = IndexOf(Quantity::Frequency), duty = IndexOf(Quantity::DutyCycle);
    const auto typed = [](std::initializer_list<std::pair<std::size_t, std::array<std::string, 2>>> ranges,
                          std::string tolerance = "", bool inUnit = false) {
        LimitEntries e;
        for (const auto& [q, range] : ranges)
            e.ranges[q] = range;
        e.tolerance = std::move(tolerance);
        e.inUnit = inUnit;
        return e;
    };
    const struct {
        const char* name;
        LimitEntries entries;
        Limits limits;
        MaskSettings mask;
        std::optional<std::size_t> wrong; // the entry refused
        const char* says;
    } rows[] = {
        {"nothing typed", {}, {}, {}, {}, ""},
        {"a decimal comma, spaces round it, an open end",
         typed({{frequency, {" 995,5 ", ""}}}, "0,25", true),
         LimitsOf({{Quantity::Frequency, {995.5, std::nullopt}}}),
         {0.25, true},
         {},
         ""},
        {"a low end in words",
         typed({{duty, {"half", "60"}}}),
         {},
         {},
         2 * duty,
         "duty cycle takes a number, not 'half'"},
        {"a high end in words",
         typed({{duty, {"40", "most"}}}),
         {},
         {},
         2 * duty + 1,
         "duty cycle takes a number, not 'most'"},
        {"the ends turned round",
         typed({{frequency, {"1005", "995"}}}),
         {},
         {},
         2 * frequency + 1,
         "frequency must have its low end at or below its high end, not '1005..995'"},
        {"a tolerance below 0", typed({}, "-1"), {}, {}, kToleranceEntry, "tolerance must be from 0 to 1e+15, not -1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read = ReadLimitEntries(row.entries, ",");
        if (row.wrong) {
            ASSERT_TRUE(std::holds_alternative<LimitEntryProblem>(read));
            EXPECT_EQ(std::get<LimitEntryProblem>(read).entry, *row.wrong);
            EXPECT_EQ(std::get<LimitEntryProblem>(read).text, row.says);
            continue;
        }
        ASSERT_TRUE((std::holds_alternative<std::pair<Limits, MaskSettings>>(read)));
        const auto& [limits, mask] = std::get<std::pair<Limits, MaskSettings>>(read);
        EXPECT_EQ(limits, row.limits);
        EXPECT_EQ(mask, row.mask);
        EXPECT_EQ(ReadLimitEntries(LimitEntriesOf(limits, mask, ","), ","), read) << "shown and taken again";
    }
}

// The setup a text holds; none when it is refused.
std::optional<analysis::Setup> taken(const std::string& text)
{
    const auto read = ParseSetup(text, "bench.ini");
    const auto* setup = std::get_if<analysis::Setup>(&read);
    return setup ? std::optional(*setup) : std::nullopt;
}

TEST(SetupLimits, ReadWrittenAndReadBackTheSame)
{
    const std::optional<analysis::Setup> read = taken("[limits]\n"
                                                      "frequency = 995 .. 1005\n"
                                                      "peak-to-peak=2..\n"
                                                      "duty cycle=..60\n"
                                                      "AC RMS=-1e-3..0.5\n"
                                                      "[mask]\n"
                                                      "tolerance=0.1\n"
                                                      "tolerance-in=unit\n");
    analysis::Setup expected;
    expected.limits = LimitsOf({{Quantity::Frequency, {995, 1005}},
                                {Quantity::PeakToPeak, {2, std::nullopt}},
                                {Quantity::DutyCycle, {std::nullopt, 60}},
                                {Quantity::AcRms, {-1e-3, 0.5}}});
    expected.mask = {0.1, true};
    ASSERT_EQ(read, expected);
    const std::string text = SetupText(*read);
    EXPECT_NE(text.find("\n[limits]\npeak-to-peak=2..\nAC RMS=-0.001..0.5\nfrequency=995..1005\nduty cycle=..60\n"
                        "\n[mask]\ntolerance=0.1\ntolerance-in=unit\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(taken(text), read);
    EXPECT_EQ(SetupText(analysis::Setup{}).find("[limits]"), std::string::npos) << "nothing set, nothing written";
    // A tolerance-in without a tolerance is still what was read.
    analysis::Setup unitOnly;
    unitOnly.mask.inUnit = true;
    EXPECT_EQ(taken(SetupText(unitOnly)), unitOnly);
    EXPECT_EQ(SetupValue(*read, "limits", "frequency"), "995..1005");
    analysis::Setup given;
    EXPECT_EQ(TakeSetupValue(given, "mask", "tolerance", " 3 "), std::nullopt);
    EXPECT_EQ(given.mask.tolerance, 3);
}

TEST(SetupLimits, AWrongLineIsNamedInTheSetupsOwnWords)
{
    const struct {
        const char* name;
        const char* text;
        const char* says;
    } rows[] = {
        {"no range", "[limits]\nfrequency=1000\n",
         "bench.ini:2: frequency takes low..high (a number at either end or both), not '1000'"},
        {"no end at all", "[limits]\nmax=..\n",
         "bench.ini:2: max takes low..high (a number at either end or both), not '..'"},
        {"not a number", "[limits]\nmin=low..5\n", "bench.ini:2: min takes a number, not 'low'"},
        {"the ends turned round", "[limits]\nperiod=2..1\n",
         "bench.ini:2: period must have its low end at or below its high end, not '2..1'"},
        {"an unknown measurement", "[limits]\nspeed=1..2\n", "bench.ini:2: unknown key 'speed' in [limits]"},
        {"a measurement in other words", "[limits]\nduty-cycle=1..2\n",
         "bench.ini:2: unknown key 'duty-cycle' in [limits]"},
        {"a limit twice", "[limits]\nmean=1..2\n[limits]\nmean=..3\n",
         "bench.ini:4: mean is given twice (first on line 2)"},
        {"a tolerance below 0", "[mask]\ntolerance=-1\n", "bench.ini:2: tolerance must be from 0 to 1e+15, not -1"},
        {"a tolerance in words", "[mask]\ntolerance=small\n", "bench.ini:2: tolerance takes a number, not 'small'"},
        {"an unknown way to take it", "[mask]\ntolerance-in=volts\n",
         "bench.ini:2: tolerance-in takes one of counts, unit, not 'volts'"},
        {"a limit in the mask", "[mask]\nfrequency=1..2\n", "bench.ini:2: unknown key 'frequency' in [mask]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto read = ParseSetup(row.text, "bench.ini");
        ASSERT_TRUE(std::holds_alternative<SetupError>(read));
        EXPECT_EQ(std::get<SetupError>(read).text, row.says);
    }
    analysis::Setup kept;
    kept.limits[IndexOf(Quantity::Max)] = {1, 2};
    const analysis::Setup before = kept;
    EXPECT_TRUE(TakeSetupValue(kept, "limits", "max", "3..1").has_value());
    EXPECT_EQ(kept, before) << "a value refused leaves the setup as it was";
}

} // namespace
