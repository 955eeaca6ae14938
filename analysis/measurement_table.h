// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/limits.h"
#include "analysis/quantities.h"
#include "analysis/setup.h"
#include "values/frame.h"

#include <cstdint>
#include <string>
#include <vector>

namespace analysis {

// Measurements over many frames, a CSV row a frame, for whoever watches a
// board for hours (korvane-scope --measure, "Log measurements…"):
//     time,frame,whole,freq [Hz],vpp [V],duty [%],pass
//     2026-12-14T12:03:07.412,1,1,1000.1953125,2.04,50.2658314382,1
// The time is local ISO 8601 with milliseconds as recordings write it (empty
// for a frame that has none), whole is 1 or 0, each measurement is in the
// unit its head names (the setup's calibration, s and Hz with its rate) to
// 12 significant digits, and empty where the frame has none (no period).
// A frame is measured as it came, as the analysis window measures it, so the
// table and the window's readings agree; pass is there only while limits or
// a mask are in force: 1 or 0 for a whole frame, empty for one not whole,
// which is not judged. The heads are the same in every language.
class MeasurementTable {
public:
    // The measurements in their columns' order; the setup's rate, calibration
    // and limits, and its mask held to `reference` (counts, -1 where it has no
    // sample) as the frame is drawn: aligned on the setup's trigger.
    MeasurementTable(std::vector<Quantity> quantities, const Setup& setup, std::vector<std::int16_t> reference = {});

    // Whether the table judges frames (and has a pass column): a limit set,
    // or a mask with a reference to hold frames to.
    bool judges() const { return check_.judging(); }
    // The head row, with its line end.
    std::string header() const;
    // The frame's row, with its line end, the frame judged when the table judges.
    std::string row(const values::Frame& frame);
    // The frame judged alone, for a run that writes the frames themselves.
    Verdict judge(const values::Frame& frame);
    // The frames judged so far: tested, failed, not whole.
    const LimitCheck& check() const { return check_; }

private:
    Verdict judged(const values::Frame& frame, const Measurements& m);

    std::vector<Quantity> quantities_;
    double rate_ = 0;
    Calibration calibration_;
    TriggerSettings trigger_;
    LimitCheck check_;
};

// A field of a CSV row as RFC 4180 writes it: quoted, its quotes doubled,
// when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text);

} // namespace analysis
