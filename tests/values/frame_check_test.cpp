// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The checks every frame read from outside passes: a frame that contradicts
// itself, or a time the clock cannot hold, is refused with its fault.

#include "values/frame_check.h"
#include "values/frame_check_text.h"
#include "values/record.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using values::FrameFault;
using Clock = std::chrono::system_clock;

// A frame of 513 samples with `gaps` of them -1, the rest 0..255.
std::vector<std::int16_t> Samples(int gaps)
{
    std::vector<std::int16_t> samples(values::kSamples);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(i < static_cast<std::size_t>(gaps) ? -1 : (i * 37) % 256);
    return samples;
}

TEST(FrameCheck, EachFaultOfAFrameIsNamed)
{
    std::vector<std::int16_t> high = Samples(0), low = Samples(0);
    high[200] = 256;
    low[7] = -2;
    const struct {
        const char* name;
        std::vector<std::int16_t> samples;
        long long number, missing, suspect;
        FrameFault fault;
    } cases[] = {
        {"whole", Samples(0), 0, 0, 0, FrameFault::None},
        {"every sample missing", Samples(513), 9, 513, 0, FrameFault::None},
        {"every sample that came suspect", Samples(4), 1, 4, 509, FrameFault::None},

        {"a negative number", Samples(0), -1, 0, 0, FrameFault::NumberRange},
        {"512 samples", std::vector<std::int16_t>(512, 3), 0, 0, 0, FrameFault::SampleCount},
        {"514 samples", std::vector<std::int16_t>(514, 3), 0, 0, 0, FrameFault::SampleCount},
        {"a sample of 256", high, 0, 0, 0, FrameFault::SampleRange},
        {"a sample of -2", low, 0, 0, 0, FrameFault::SampleRange},
        {"none missing said of -1 samples only", Samples(513), 0, 0, 0, FrameFault::MissingCount},
        {"all missing said of whole samples", Samples(0), 0, 513, 0, FrameFault::MissingCount},
        {"one missing too few", Samples(5), 0, 4, 0, FrameFault::MissingCount},
        {"a missing count of 514", Samples(0), 0, 514, 0, FrameFault::MissingRange},
        {"a negative missing count", Samples(0), 0, -1, 0, FrameFault::MissingRange},
        {"a suspect count of 514", Samples(0), 0, 0, 514, FrameFault::SuspectRange},
        {"a negative suspect count", Samples(0), 0, 0, -1, FrameFault::SuspectRange},
        {"a suspect sample that never came", Samples(4), 0, 4, 510, FrameFault::SuspectCount},
    };
    for (const auto& c : cases)
        EXPECT_EQ(values::CheckFrame(c.samples, c.number, c.missing, c.suspect), c.fault) << c.name;
}

// Random frames judged against their own count of -1 samples: only the true
// count is taken.
TEST(FrameCheck, OnlyTheTrueMissingCountIsTaken)
{
    const unsigned seed = 20261214;
    std::mt19937 random(seed);
    for (int run = 0; run < 200; ++run) {
        std::vector<std::int16_t> samples(values::kSamples);
        int gaps = 0;
        for (std::int16_t& s : samples) {
            s = static_cast<std::int16_t>(std::uniform_int_distribution<int>(-1, 255)(random));
            gaps += s == -1;
        }
        const int said = std::uniform_int_distribution<int>(0, values::kSamples)(random);
        EXPECT_EQ(values::CheckFrame(samples, run, said, 0) == FrameFault::None, said == gaps)
            << "seed " << seed << ", run " << run << ": " << gaps << " gaps, " << said << " said";
        EXPECT_EQ(values::CheckFrame(samples, run, gaps, 0), FrameFault::None) << "seed " << seed << ", run " << run;
    }
}

TEST(FrameCheck, TimesTheClockCannotHoldAreRefused)
{
    using std::chrono::milliseconds;
    const long long latest = std::chrono::floor<milliseconds>(Clock::time_point::max().time_since_epoch()).count();
    const long long earliest = std::chrono::ceil<milliseconds>(Clock::time_point::min().time_since_epoch()).count();
    const struct {
        const char* name;
        long long ms;
        bool taken;
    } cases[] = {
        {"the epoch", 0, true},
        {"a day in 2026", 1'781'438'589'412, true},
        {"before the epoch", -86'400'000, true},
        {"the last millisecond the clock holds", latest, true},
        {"the first millisecond the clock holds", earliest, true},
        {"one past the last", latest + 1, false},
        {"one before the first", earliest - 1, false},
        {"the year 9999", 253'402'255'389'412, false},
        {"the year 1", -62'135'596'800'000, false},
    };
    for (const auto& c : cases) {
        const auto at = values::ClockTime(c.ms);
        ASSERT_EQ(at.has_value(), c.taken) << c.name;
        if (at) {
            EXPECT_EQ(std::chrono::duration_cast<milliseconds>(at->time_since_epoch()).count(), c.ms) << c.name;
        }
    }
}

TEST(FrameCheck, EveryFaultHasWords)
{
    EXPECT_TRUE(values::FrameFaultText(FrameFault::None).isEmpty());
    QStringList seen;
    for (FrameFault f : {FrameFault::NotATime, FrameFault::TimeRange, FrameFault::NumberRange, FrameFault::SampleCount,
                         FrameFault::SampleRange, FrameFault::MissingRange, FrameFault::MissingCount,
                         FrameFault::SuspectRange, FrameFault::SuspectCount}) {
        const QString text = values::FrameFaultText(f);
        EXPECT_FALSE(text.isEmpty()) << static_cast<int>(f);
        EXPECT_FALSE(seen.contains(text)) << text.toStdString() << " said of two faults";
        seen << text;
    }
}

} // namespace
