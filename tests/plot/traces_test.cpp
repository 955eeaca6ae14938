// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "plot/traces.h"
#include "tests/support/recording_surface.h"

#include <gtest/gtest.h>

#include <array>

namespace {

std::array<double, 514> ramp()
{
    std::array<double, 514> v{};
    for (int i = 0; i < 513; ++i) // cell 513 stays 0, as in the stores
        v[i] = i % 300;
    return v;
}

TEST(Traces, AcquisitionRedrawIsGridThenTraceWithBytesAfterEachSegment)
{
    RecordingSurface s;
    const auto v = ramp();
    std::vector<std::size_t> linesAtCallback;
    plot::RedrawAcquisition(s, v, [&] { linesAtCallback.push_back(s.lines.size()); });

    EXPECT_EQ(s.clears, 1);
    ASSERT_EQ(s.lines.size(), 38u + 512u);
    ASSERT_EQ(linesAtCallback.size(), 512u);
    EXPECT_EQ(linesAtCallback.front(), 39u); // right after its segment
    EXPECT_EQ(linesAtCallback.back(), 550u);
    EXPECT_EQ(s.lines[38], (Line{1, 259, 2, 258, std::nullopt})); // cell 0 is never drawn
    EXPECT_EQ(s.lines.back(), (Line{512, 260 - 212, 513, 260, std::nullopt})); // ends on empty cell 513
}

struct TraceCase {
    const char* name;
    void (*draw)(plot::Surface&, std::span<const double>);
    std::size_t segments;
    Line first; // for values v[i] = i % 300
    Line last;
};

void PrintTo(const TraceCase& c, std::ostream* os)
{
    *os << c.name;
}

class TraceTable : public ::testing::TestWithParam<TraceCase> { };

TEST_P(TraceTable, SegmentsRunFromPointIToPointIPlusOne)
{
    const TraceCase& c = GetParam();
    RecordingSurface s;
    const auto v = ramp();
    c.draw(s, v);
    EXPECT_EQ(s.clears, 0) << "traces never clear";
    ASSERT_EQ(s.lines.size(), c.segments);
    EXPECT_EQ(s.lines.front(), c.first);
    EXPECT_EQ(s.lines.back(), c.last);
    for (std::size_t k = 1; k < s.lines.size(); ++k) {
        EXPECT_EQ(s.lines[k].x1, s.lines[k - 1].x2);
        EXPECT_EQ(s.lines[k].y1, s.lines[k - 1].y2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllTraces, TraceTable,
    ::testing::Values(
        TraceCase{"valueList", plot::DrawValueListTrace, 512, {1, 259, 2, 258, {}}, {512, 48, 513, 260, {}}},
        TraceCase{"centred", plot::DrawCentredTrace, 511, {1, 99, 2, 98, {}}, {511, 100 - 211, 512, 100 - 212, {}}},
        TraceCase{
            "spectrum", plot::DrawSpectrumTrace, 256, {2, 249, 4, 248, {}}, {512, 250 - 256, 514, 250 - 257, {}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Traces, SpectrumEndsOnTheNeverWrittenBin257)
{
    std::array<double, 1025> magnitude{};
    magnitude[256] = 3;
    RecordingSurface s;
    plot::DrawSpectrumTrace(s, magnitude);
    EXPECT_EQ(s.lines.back(), (Line{512, 247, 514, 250, std::nullopt}));
}

} // namespace
