// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/measure.h"

#include <cstdint>
#include <span>
#include <vector>

namespace analysis {

// The mean of the last N frames, sample by sample. A sample missing
// (kMissingSample) or outside the frame (kOutsideSample) in a frame is left out
// of that sample's mean; absent in all N it stays absent: missing when it was
// missing in any of them, else outside. A running sum a sample, so a frame
// costs the same whatever N.
class Averager {
public:
    static constexpr int kFewest = 2, kMost = 256;

    // 0 (or 1): off, the frame itself; else N, held to kFewest..kMost. A new N starts over.
    void setFrames(int frames);
    int frames() const { return frames_; }
    bool on() const { return frames_ >= kFewest; }
    // Takes a frame; the mean of the last N with it (the frame itself when off).
    const std::vector<double>& push(std::span<const std::int16_t> samples);
    const std::vector<double>& mean() const { return mean_; }
    // How many frames the mean holds now (up to N).
    int held() const { return held_; }
    void clear();

private:
    int frames_ = 0;
    std::vector<std::vector<std::int16_t>> ring_;
    std::size_t next_ = 0;
    int held_ = 0;
    std::vector<std::int64_t> sum_;
    std::vector<int> present_;
    std::vector<int> missing_;
    std::vector<double> mean_;
};

} // namespace analysis
