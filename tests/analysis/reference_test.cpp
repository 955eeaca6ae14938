// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/reference.h"
#include "tests/analysis/frames.h"

#include <gtest/gtest.h>

namespace {

TEST(Reference, DifferenceIsOverTheSamplesPresentInBoth)
{
    const std::vector<std::int16_t> flat(513, 100);
    std::vector<std::int16_t> gappy = flat;
    gappy[0] = gappy[10] = -1;
    std::vector<std::int16_t> spike = flat;
    spike[300] = 40;
    const struct {
        const char* name;
        std::vector<std::int16_t> reference, live;
        int compared;
        double maxAbs, rms;
        int worst;
    } rows[] = {
        {"the same frame", flat, flat, 513, 0, 0, 0},
        {"a level lower by 3", flat, std::vector<std::int16_t>(513, 97), 513, 3, 3, 0},
        {"a level higher: reference minus live is negative", flat, std::vector<std::int16_t>(513, 110), 513, 10, 10, 0},
        {"one spike", flat, spike, 513, 60, 60 / std::sqrt(513.0), 300},
        {"gaps in the live frame", std::vector<std::int16_t>(513, 90), gappy, 511, 10, 10, 1},
        {"gaps in the reference", gappy, std::vector<std::int16_t>(513, 90), 511, 10, 10, 1},
        {"nothing in common", std::vector<std::int16_t>(513, -1), flat, 0, 0, 0, -1},
        // Period 8, rounded: 0, 28, 40, 28, 0, -28, -40, -28 (squares 792 on average), 64 times and a 0.
        {"a sine against its mean", sineFrame(128, 40, 8), std::vector<std::int16_t>(513, 128), 513, 40,
         std::sqrt(792.0 * 512 / 513), 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const analysis::ReferenceDifference d = analysis::CompareWithReference(row.reference, row.live);
        EXPECT_EQ(d.compared, row.compared);
        EXPECT_DOUBLE_EQ(d.maxAbs, row.maxAbs);
        EXPECT_NEAR(d.rms, row.rms, 1e-9);
        EXPECT_EQ(d.worstSample, row.worst);
    }
}

TEST(Reference, TheDifferenceTraceIsReferenceMinusLive)
{
    const std::vector<std::int16_t> reference{10, -1, 30, 40}, live{7, 5, -1, 45};
    const std::vector<double> delta = analysis::ReferenceMinusLive(reference, live);
    ASSERT_EQ(delta.size(), 4u);
    EXPECT_EQ(delta[0], 3);
    EXPECT_TRUE(std::isnan(delta[1]));
    EXPECT_TRUE(std::isnan(delta[2]));
    EXPECT_EQ(delta[3], -5);
}

} // namespace
