// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/history.h"
#include "analysis/spectrum.h"
#include "tests/analysis/frames.h"

#include <gtest/gtest.h>

namespace {

using namespace analysis;

TEST(Spectrum, HighestPeakInTheSineBinForEachWindow)
{
    // 513 points, a sine of 40 periods: bin 40.
    const auto frame = sineFrame(128, 100, 513 / 40.0);
    SpectrumAnalyser analyser(513);
    for (auto window :
         {WindowFunction::Rectangular, WindowFunction::Hann, WindowFunction::Hamming, WindowFunction::BlackmanHarris}) {
        SCOPED_TRACE(static_cast<int>(window));
        const auto s = analyser.compute(frame, {window, true, true});
        ASSERT_FALSE(s.peaks.empty());
        EXPECT_EQ(s.peaks[0].bin, 40);
        // Amplitude 100 of a full scale of 127.5: 20 log10(100 / 127.5) = -2.11 dB.
        EXPECT_NEAR(s.peaks[0].level, -2.11, 0.15);
    }
}

TEST(Spectrum, FullScaleSineIsZeroDbAndDcIsRemovedOrKept)
{
    const auto fullScale = sineFrame(127.5, 127.5, 513 / 10.0);
    SpectrumAnalyser analyser(513);
    const auto db = analyser.compute(fullScale, {WindowFunction::Rectangular, true, true});
    EXPECT_NEAR(db.level[10], 0.0, 0.1);
    EXPECT_LT(db.level[0], -60) << "DC removed";
    const auto linear = analyser.compute(fullScale, {WindowFunction::Rectangular, false, false});
    EXPECT_NEAR(linear.level[10], 127.5, 1.0) << "amplitude in counts";
    EXPECT_NEAR(linear.level[0], 127.5, 0.6) << "DC kept: the mean";
}

TEST(History, KeepsTheLastFramesSmall)
{
    History h(1000);
    std::vector<std::int16_t> frame(513, 7);
    frame[500] = -1;
    for (long n = 1; n <= 1200; ++n) {
        frame[0] = static_cast<std::int16_t>(n % 256);
        h.push(History::Time(std::chrono::milliseconds(n)), n, frame, 0);
    }
    EXPECT_EQ(h.size(), 1000u);
    EXPECT_EQ(h.number(0), 201) << "the oldest went first";
    EXPECT_EQ(h.samples(999)[0], 1200 % 256);
    EXPECT_EQ(h.samples(999)[500], -1) << "a missing sample stays missing";
    EXPECT_EQ(h.missing(999), 1);
    EXPECT_LE(h.bytes(), 1000u * 1000u) << "1,000 frames in at most 1 MB";
    h.setCapacity(10);
    EXPECT_EQ(h.size(), 10u);
    EXPECT_EQ(h.number(9), 1200);
}

} // namespace
