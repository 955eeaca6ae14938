// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// korvane-scope --measure run as a script runs it: the table of a capture
// from the simulator and of a recording opened with --view, against the
// measurements of the frames the board sent; limits that pass or fail, and
// the exit status each gives; the table read by Python's csv.

#include "analysis/measure.h"
#include "analysis/quantities.h"
#include "app/capture.h"
#include "app/command_line.h"
#include "files/recording_reader.h"
#include "tests/support/capture_program.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

using analysis::Quantity;

std::vector<std::vector<std::string>> tableOf(const std::string& path)
{
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells(1);
        for (char c : line) {
            if (c == ',')
                cells.emplace_back();
            else
                cells.back().push_back(c);
        }
        rows.push_back(cells);
    }
    return rows;
}

// 0.02 V a count less 2.5 V, at 20,000 samples a second.
const char* const kSetup = "[calibration]\ngain=0.02\noffset=-2.5\nunit=V\n[display]\nrate=20000\n";
const analysis::Calibration kVolts{0.02, -2.5, "V"};
constexpr double kRate = 20000;
const std::vector<Quantity> kColumns = {Quantity::Frequency, Quantity::PeakToPeak, Quantity::DutyCycle, Quantity::Mean};

// The table's rows are the frames' own measurements, in volts and hertz, in order.
void expectRowsMeasure(const std::vector<std::vector<std::string>>& table,
                       const std::vector<std::vector<std::int16_t>>& frames, const std::string& pass)
{
    ASSERT_EQ(table.size(), frames.size() + 1);
    const std::vector<std::string> head = {"time", "frame", "whole", "freq [Hz]", "vpp [V]", "duty [%]", "mean [V]"};
    std::vector<std::string> expected = head;
    if (!pass.empty())
        expected.push_back("pass");
    EXPECT_EQ(table[0], expected);
    for (std::size_t f = 0; f < frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        const std::vector<std::string>& row = table[f + 1];
        ASSERT_EQ(row.size(), expected.size());
        EXPECT_EQ(row[1], std::to_string(f + 1));
        EXPECT_EQ(row[2], "1");
        const auto own = analysis::ValuesOf(analysis::MeasureFrame(frames[f], 0), kRate, kVolts);
        for (std::size_t i = 0; i < kColumns.size(); ++i) {
            const std::optional<double> value = own[analysis::IndexOf(kColumns[i])];
            ASSERT_TRUE(value) << "a sine has every measurement";
            EXPECT_NEAR(std::stod(row[3 + i]), *value, 1e-11 * std::abs(*value)) << head[3 + i];
        }
        if (!pass.empty()) {
            EXPECT_EQ(row.back(), pass);
        }
    }
}

std::vector<std::vector<std::int16_t>> sent(const std::string& answers)
{
    std::vector<std::vector<std::int16_t>> frames;
    for (const auto& a : AnswersLogged(answers))
        frames.emplace_back(a.begin(), a.end());
    return frames;
}

// The setup's [limits] decide the pass column and the exit status, with the
// table or with the frames themselves, whose file keeps its columns.
TEST(Measure, ACaptureIsATableOfTheFramesMeasurementsJudgedByTheLimits)
{
    const struct {
        const char* name;
        const char* limits;
        bool table;
        int status;
        std::string pass;
    } cases[] = {
        {"no limits: no pass column", "", true, 0, ""},
        {"limits met", "[limits]\nfrequency = 1..10000\npeak-to-peak = 0.5..\n", true, 0, "1"},
        {"a limit failed", "[limits]\nfrequency = 1..10000\npeak-to-peak = 100..\n", true, app::kCaptureFailedLimits,
         "0"},
        {"the frames, limits met", "[limits]\nfrequency = 1..10000\n", false, 0, ""},
        {"the frames, a limit failed", "[limits]\nduty cycle = ..1\n", false, app::kCaptureFailedLimits, ""},
    };
    const std::string answers = tempPath("measure-answers"), output = tempPath("measure.csv"),
                      setup = tempPath("measure.ini"), errors = tempPath("measure-errors");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(answers.c_str());
        std::remove(output.c_str());
        std::ofstream(setup) << kSetup << c.limits;
        std::vector<std::string> args = {"--capture", "3", "--setup", setup, "--output", output};
        if (c.table)
            args.insert(args.end(), {"--measure", "freq,vpp,duty,mean"});
        {
            Simulator sim({"--pace", "--wave", "sine", "--noise", "3", "--answers", answers});
            args.insert(args.end(), {"--port", "COM4=" + sim.path()});
            Program capture(args, errors);
            EXPECT_EQ(capture.exitCode(), c.status) << textOf(errors);
        }
        if (c.status == app::kCaptureFailedLimits) {
            EXPECT_NE(textOf(errors).find("3 of 3 whole frames failed the limits or the mask"), std::string::npos)
                << textOf(errors);
        }
        if (c.table)
            expectRowsMeasure(tableOf(output), sent(answers), c.pass);
        else
            EXPECT_EQ(rowsOf(output).size(), 3u) << "the frames as ever, no column more";
    }
    for (const auto& p : {answers, output, setup, errors})
        std::remove(p.c_str());
}

// A recording (CSV or session) opened with --view is the same table, with no
// window and no display; the setup beside it is in force without --setup.
TEST(Measure, ARecordingViewedIsTheSameTableWithoutAWindow)
{
    const std::string answers = tempPath("view-answers"), errors = tempPath("view-errors");
    for (const std::string name : {"recording.csv", "session.sr"}) {
        SCOPED_TRACE(name);
        const std::string recording = tempPath(name), table = tempPath("view-table.csv");
        for (const auto& p : {answers, recording, table})
            std::remove(p.c_str());
        std::ofstream(recording + ".setup.ini") << kSetup;
        {
            Simulator sim({"--pace", "--wave", "sine", "--noise", "3", "--answers", answers});
            Program capture({"--port", "COM4=" + sim.path(), "--capture", "4", "--output", recording}, errors);
            ASSERT_EQ(capture.exitCode(), 0) << textOf(errors);
        }
        Program view({"--measure", "freq,vpp,duty,mean", "--view", recording, "--output", table}, errors);
        EXPECT_EQ(view.exitCode(), 0) << textOf(errors);
        EXPECT_NE(textOf(errors).find("the setup beside the recording is in force"), std::string::npos);
        const auto rows = tableOf(table);
        expectRowsMeasure(rows, sent(answers), "");
        for (std::size_t r = 1; r < rows.size(); ++r) // a session keeps no times
            EXPECT_EQ(rows[r][0].size(), name.ends_with(".sr") ? 0u : std::string("2026-12-13T15:55:10.123").size());

        // Python's csv reads it: every row as long as the head, every cell a number.
        QProcess python;
        python.start(QStringLiteral(PYTHON3),
                     {QStringLiteral("-c"),
                      QStringLiteral("import csv, sys\n"
                                     "rows = list(csv.DictReader(open(sys.argv[1], newline='')))\n"
                                     "print(len(rows), sum(float(r['vpp [V]']) > 0 for r in rows))\n"),
                      QString::fromStdString(table)});
        ASSERT_TRUE(python.waitForFinished(30000));
        EXPECT_EQ(python.readAllStandardOutput().toStdString(), "4 4\n") << python.readAllStandardError().toStdString();
        // The example plots its trend from it.
        const std::string png = tempPath("trend.png");
        std::remove(png.c_str());
        QProcess plot;
        // matplotlib's font cache in a folder of the test's, never the real home's.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("MPLCONFIGDIR"), QString::fromStdString(tempPath("matplotlib")));
        plot.setProcessEnvironment(environment);
        plot.start(QStringLiteral(PYTHON3),
                   {QStringLiteral(PLOT_TREND), QString::fromStdString(table), QStringLiteral("freq"),
                    QStringLiteral("vpp"), QStringLiteral("--png"), QString::fromStdString(png)});
        ASSERT_TRUE(plot.waitForFinished(60000));
        EXPECT_EQ(plot.exitCode(), 0) << plot.readAllStandardError().toStdString();
        EXPECT_EQ(textOf(png).substr(0, 8), "\x89PNG\r\n\x1a\n") << "a picture";
        std::remove(png.c_str());
        QDir(QString::fromStdString(tempPath("matplotlib"))).removeRecursively();
        for (const auto& p : {recording, recording + ".setup.ini", table})
            std::remove(p.c_str());
    }
    std::remove(answers.c_str());
    std::remove(errors.c_str());
}

// What cannot be done is said, the table left unwritten, status 2.
TEST(Measure, WhatCannotBeJudgedIsSaid)
{
    const std::string setup = tempPath("mask.ini"), errors = tempPath("mask-errors"), table = tempPath("mask.csv");
    const struct {
        const char* name;
        std::string setup;
        const char* said;
    } cases[] = {
        {"a mask without a reference", "[mask]\ntolerance=5\n", "[display] names none"},
        {"a mask whose reference is not there", "[display]\nreference=/nonexistent/ref.csv\n[mask]\ntolerance=5\n",
         "/nonexistent/ref.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(table.c_str());
        std::ofstream(setup) << c.setup;
        Program capture({"--demo", "--capture", "1", "--measure", "vpp", "--setup", setup, "--output", table}, errors);
        EXPECT_EQ(capture.exitCode(), app::kUsageError);
        EXPECT_NE(textOf(errors).find(c.said), std::string::npos) << textOf(errors);
        EXPECT_FALSE(std::ifstream(table).good()) << "nothing written";
    }
    for (const auto& p : {setup, errors, table})
        std::remove(p.c_str());
}

} // namespace
