// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/measurement_table.h"
#include "analysis/setup.h"
#include "files/table_file.h"
#include "values/frame_sink.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace app {

// What a run without a window measures and judges: the measurement table's
// columns (none: the run writes frames, not a table), and the setup (its
// rate, calibration, trigger, limits and mask) with the reference its mask
// holds frames to.
struct MeasureRequest {
    std::vector<analysis::Quantity> quantities;
    analysis::Setup setup;
    std::vector<std::int16_t> reference;
    bool table() const { return !quantities.empty(); }
};

// The reference a setup's mask holds frames to, read from the file its
// [display] reference names (empty without a mask); what is wrong when a
// mask is set and no reference can be read.
std::variant<std::vector<std::int16_t>, QString> MaskReference(const analysis::Setup& setup);

// A run's frames as a measurement table, a row each as it comes, to a file
// (added to when it holds the same table) or standard output. Once a row
// could not be written it writes no more, and failed() says so.
class TableRows : public values::FrameSink {
public:
    explicit TableRows(const MeasureRequest& request);
    // False, with the reason said, when the file cannot be written.
    bool open(const QString& path);
    void takeFrame(const values::Frame& frame) override;
    bool failed() const { return failed_; }
    const analysis::LimitCheck& check() const { return table_.check(); }

private:
    analysis::MeasurementTable table_;
    files::TableFile file_;
    bool failed_ = false;
};

// The frames judged by a setup's limits and mask, for a run that writes the
// frames themselves: the frames' files keep their columns.
class FrameVerdicts : public values::FrameSink {
public:
    explicit FrameVerdicts(const MeasureRequest& request);
    bool judges() const { return table_.judges(); }
    void takeFrame(const values::Frame& frame) override { table_.judge(frame); }
    const analysis::LimitCheck& check() const { return table_.check(); }

private:
    analysis::MeasurementTable table_;
};

// What a run says of the frames judged ("3 of 120 whole frames failed the
// limits or the mask"), when any failed; whether any did.
bool SaidFailures(const analysis::LimitCheck& check);

// korvane-scope --measure LIST --view FILE: the recording's (or session's)
// frames read one at a time, never all at once, into a measurement table
// at `output` (standard output when empty); no window. Its exit status, as
// --capture's: 0, kCaptureWritingFailed, kCaptureFailedLimits, or kUsageError
// when the file cannot be read (the rows before it kept).
int MeasureRecording(const QString& path, const MeasureRequest& request, const QString& output);

} // namespace app
