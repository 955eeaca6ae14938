// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "values/record.h"

#include <cstdint>
#include <span>
#include <vector>

namespace analysis {

// Where the traces of the last frames went, as a grid: a column a sample, a
// row a level (0..255). Each frame adds its points and the steps between
// neighbours; what came before fades by `decay` a frame, so older and rarer
// paths are fainter. The fading is one factor for the whole grid (each new
// hit weighs 1/decay more than the last), so a frame costs its own points only.
class Persistence {
public:
    static constexpr int kColumns = values::kSamples, kRows = 256;

    // What a frame keeps of the one before, in (0, 1]; 1: nothing fades.
    void setDecay(double decay);
    double decay() const { return decay_; }
    // A frame's samples (0..255; -1 missing: no point, no step to or from it).
    void add(std::span<const std::int16_t> samples);
    void clear();
    long frames() const { return frames_; }
    // How many of the newest frames still leave a shade: an older one, even
    // on a path every frame took, adds less than one step of 255. Filling the
    // grid afresh from a history takes no more than these.
    int framesThatShow() const;
    static constexpr int kMostFramesThatShow = 1000;

    // 0..1: 1 for a cell hit by every frame, less the older and rarer its hits.
    double intensity(int column, int row) const;
    // Every cell's intensity, row by row from level 255 down to 0 (an image's
    // top line first), kColumns a row.
    std::vector<float> image() const;
    // The same as shades 0..255 (intensity * 255, rounded), into `out` of
    // kColumns * kRows: a picture a frame without a float a cell between.
    void shades(std::span<std::uint8_t> out) const;

private:
    void hit(int column, int row) { cells_[static_cast<std::size_t>(row) * kColumns + column] += weight_; }
    void rescale();

    double decay_ = 0.9;
    std::vector<double> cells_ = std::vector<double>(static_cast<std::size_t>(kColumns) * kRows);
    double weight_ = 1; // what a hit of this frame adds
    double full_ = 0; // what a cell hit by every frame holds, in the same scale
    long frames_ = 0;
    // The levels hit since the last clear: the rows outside hold nothing, and
    // a picture of them is blank without looking.
    int lowest_ = kRows, highest_ = -1;
};

} // namespace analysis
