// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The measurement table's rows for frames whose measurements the test knows
// from their making, and from the frames' own measurements: values, the
// cells left empty, whole and pass; its heads as Python's csv reads them.

#include "analysis/measure.h"
#include "analysis/measurement_table.h"
#include "analysis/readout.h"
#include "tests/analysis/frames.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using namespace analysis;

std::vector<std::string> cells(const std::string& row)
{
    EXPECT_TRUE(row.ends_with('\n')) << row;
    std::vector<std::string> out;
    std::stringstream s(row.substr(0, row.size() - 1));
    for (std::string cell; std::getline(s, cell, ',');)
        out.push_back(cell);
    if (row.size() > 1 && row[row.size() - 2] == ',')
        out.emplace_back(); // the last cell empty
    return out;
}

// At 32,000 samples a second a square of 32 samples is 1000 Hz; from 10 to
// 200 counts at 0.02 V a count less 1 V, 3.8 V from peak to peak and -0.8 V at least.
const Calibration kVolts{0.02, -1, "V"};
constexpr double kRate = 32000;

Setup setupWith(std::initializer_list<std::pair<Quantity, Bounds>> limits)
{
    Setup s;
    s.calibration = kVolts;
    s.rateHz = kRate;
    for (const auto& [q, bounds] : limits)
        s.limits[IndexOf(q)] = bounds;
    return s;
}

std::vector<std::int16_t> withGap(std::vector<std::int16_t> samples, std::size_t from, std::size_t to)
{
    std::fill(samples.begin() + static_cast<long>(from), samples.begin() + static_cast<long>(to), -1);
    return samples;
}

TEST(MeasurementTable, RowsHoldEachFramesOwnMeasurementsWholeAndPass)
{
    const std::vector<Quantity> columns = {Quantity::Frequency, Quantity::PeakToPeak, Quantity::Period, Quantity::Min,
                                           Quantity::DutyCycle};
    const auto square = squareFrame(10, 200, 32, 8);
    struct Case {
        const char* name;
        std::vector<std::int16_t> samples;
        int suspect;
        analysis::Setup setup;
        std::string whole, pass; // pass: "-" where the table has no column
        std::vector<std::optional<double>> made; // what the wave's making says, none: an empty cell
    };
    const Bounds hz{995, 1005}, twoVolts{2, std::nullopt};
    const std::vector<Case> cases = {
        {"a square within its limits",
         square,
         0,
         setupWith({{Quantity::Frequency, hz}}),
         "1",
         "1",
         {1000, 3.8, 0.001, -0.8}},
        {"no limits: no pass column", square, 0, setupWith({}), "1", "-", {1000, 3.8, 0.001, -0.8}},
        {"a constant has no period: empty cells, and fails a limit on one",
         std::vector<std::int16_t>(513, 60),
         0,
         setupWith({{Quantity::Frequency, hz}}),
         "1",
         "0",
         {std::nullopt, 0, std::nullopt, 0.2, std::nullopt}},
        {"too small",
         squareFrame(100, 150, 32, 8),
         0,
         setupWith({{Quantity::PeakToPeak, twoVolts}}),
         "1",
         "0",
         {1000, 1}},
        {"samples missing: not whole, not judged",
         withGap(square, 300, 340),
         0,
         setupWith({{Quantity::Frequency, hz}}),
         "0",
         "",
         {}},
        {"an answer out of step: not whole, not judged",
         square,
         2,
         setupWith({{Quantity::PeakToPeak, twoVolts}}),
         "0",
         "",
         {}},
    };
    const auto at = std::chrono::system_clock::time_point(std::chrono::milliseconds(1'800'000'000'123));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasurementTable table(columns, c.setup);
        const values::Frame frame = FrameOf(at, 42, c.samples, c.suspect);
        const std::vector<std::string> row = cells(table.row(frame));
        ASSERT_EQ(row.size(), 3 + columns.size() + (c.pass == "-" ? 0 : 1));
        EXPECT_EQ(row[0], IsoLocalTime(at));
        EXPECT_EQ(row[1], "42");
        EXPECT_EQ(row[2], c.whole);
        if (c.pass != "-") {
            EXPECT_EQ(row.back(), c.pass);
        }
        const QuantityValues own = ValuesOf(MeasureFrame(c.samples, c.suspect), kRate, kVolts);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            SCOPED_TRACE(ShortNameOf(columns[i]));
            const std::optional<double> value = own[IndexOf(columns[i])];
            const std::string& cell = row[3 + i];
            ASSERT_EQ(cell.empty(), !value) << cell;
            if (value) { // to 12 digits, past any frame's resolution
                EXPECT_NEAR(std::stod(cell), *value, 1e-11 * std::abs(*value)) << cell;
            }
            if (i < c.made.size()) {
                ASSERT_EQ(c.made[i].has_value(), value.has_value());
                if (value) {
                    EXPECT_NEAR(*value, *c.made[i], 1e-9);
                }
            }
        }
    }
}

TEST(MeasurementTable, HeadsNameTheUnitsAndAFrameWithoutATimeHasNone)
{
    EXPECT_EQ(MeasurementTable({Quantity::Frequency, Quantity::Rms, Quantity::DutyCycle}, setupWith({})).header(),
              "time,frame,whole,freq [Hz],rms [V],duty [%]\n");
    EXPECT_EQ(MeasurementTable({Quantity::Period, Quantity::Mean}, analysis::Setup{}).header(),
              "time,frame,whole,period [samples],mean [counts]\n");
    MeasurementTable table({Quantity::Max}, setupWith({{Quantity::Max, {std::nullopt, 3}}}));
    EXPECT_TRUE(table.header().ends_with(",pass\n"));
    EXPECT_EQ(cells(table.row(FrameOf(values::kNoTime, 7, squareFrame(10, 200, 32, 8))))[0], "");
}

// The mask holds each frame, as the trigger draws it, to the reference: a
// glitch past the tolerance fails the frame it is in and no other.
TEST(MeasurementTable, TheMaskFailsTheFramesWithAGlitch)
{
    const auto square = squareFrame(10, 200, 32, 8);
    analysis::Setup setup;
    setup.mask.tolerance = 5;
    MeasurementTable table({Quantity::Max}, setup, square);
    ASSERT_TRUE(table.judges());
    for (long n = 1; n <= 6; ++n) {
        auto samples = square;
        if (n == 2 || n == 5)
            samples[300] = static_cast<std::int16_t>(samples[300] + 20);
        samples[100] = static_cast<std::int16_t>(samples[100] + 4); // within the tolerance
        EXPECT_EQ(cells(table.row(FrameOf(values::kNoTime, n, samples))).back(), n == 2 || n == 5 ? "0" : "1")
            << "frame " << n;
    }
    EXPECT_EQ(table.check().tested(), 6);
    EXPECT_EQ(table.check().failed(), 2);
    EXPECT_FALSE(MeasurementTable({Quantity::Max}, setup).judges()) << "a mask without a reference holds nothing";
}

// A unit of the person's own may hold a comma or a quote: its head is quoted,
// and Python's csv reads the heads and the cells back as they were meant.
TEST(MeasurementTable, PythonsCsvReadsItWhateverTheUnit)
{
    analysis::Setup setup = setupWith({{Quantity::Frequency, {995, 1005}}});
    setup.calibration.unit = "V,\"peak\"";
    MeasurementTable table({Quantity::PeakToPeak, Quantity::Frequency}, setup);
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.csv"));
    {
        std::ofstream out(path.toStdString());
        out << table.header() << table.row(FrameOf(values::kNoTime, 1, squareFrame(10, 200, 32, 8)))
            << table.row(FrameOf(values::kNoTime, 2, std::vector<std::int16_t>(513, 9)));
    }
    QProcess python;
    python.start(QStringLiteral(PYTHON3),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, sys\n"
                                 "for r in csv.reader(open(sys.argv[1], newline='')):\n"
                                 "    print('|'.join(r))\n"),
                  path});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput().toStdString(),
              "time|frame|whole|vpp [V,\"peak\"]|freq [Hz]|pass\n"
              "|1|1|3.8|1000|1\n"
              "|2|1|0||0\n");
}

} // namespace
