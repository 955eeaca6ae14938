// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/persistence.h"

#include <algorithm>
#include <cmath>

namespace analysis {

namespace {

// Past this the weights are brought back to 1, all cells at once: with decay
// 0.5 once in some 300 frames, a few cells a frame on average.
constexpr double kLargestWeight = 1e120;

} // namespace

void Persistence::setDecay(double decay)
{
    decay_ = std::clamp(decay, 1e-3, 1.0);
}

int Persistence::framesThatShow() const
{
    if (decay_ >= 1)
        return kMostFramesThatShow;
    const double frames = std::ceil(std::log(1.0 / 510) / std::log(decay_));
    return static_cast<int>(std::min(frames, double{kMostFramesThatShow}));
}

void Persistence::clear()
{
    std::fill(cells_.begin(), cells_.end(), 0.0);
    weight_ = 1;
    full_ = 0;
    frames_ = 0;
    lowest_ = kRows;
    highest_ = -1;
}

void Persistence::rescale()
{
    const double by = 1 / weight_;
    for (double& c : cells_)
        c *= by;
    full_ *= by;
    weight_ = 1;
}

void Persistence::add(std::span<const std::int16_t> samples)
{
    if (frames_ > 0)
        weight_ /= decay_; // the same as every cell times decay, for none of them
    if (weight_ > kLargestWeight)
        rescale();
    const int n = std::min(static_cast<int>(samples.size()), kColumns);
    for (int i = 0; i < n; ++i) {
        const int v = samples[static_cast<std::size_t>(i)];
        if (v < 0 || v >= kRows)
            continue;
        hit(i, v);
        lowest_ = std::min(lowest_, v);
        highest_ = std::max(highest_, v);
        // The step to the next sample, drawn in this column: the rows between.
        const int next = i + 1 < n ? samples[static_cast<std::size_t>(i) + 1] : -1;
        if (next < 0 || next >= kRows)
            continue;
        for (int r = std::min(v, next) + 1; r < std::max(v, next); ++r)
            hit(i, r);
    }
    full_ += weight_;
    ++frames_;
}

double Persistence::intensity(int column, int row) const
{
    if (full_ <= 0)
        return 0;
    return std::min(1.0, cells_[static_cast<std::size_t>(row) * kColumns + column] / full_);
}

std::vector<float> Persistence::image() const
{
    std::vector<float> out(cells_.size());
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            out[static_cast<std::size_t>(kRows - 1 - row) * kColumns + column] =
                static_cast<float>(intensity(column, row));
    return out;
}

void Persistence::shades(std::span<std::uint8_t> out) const
{
    const double scale = full_ > 0 ? 255 / full_ : 0;
    if (out.size() < cells_.size())
        return;
    for (int row = 0; row < kRows; ++row) {
        if (row < lowest_ || row > highest_) {
            std::fill_n(out.data() + static_cast<std::size_t>(kRows - 1 - row) * kColumns, kColumns, std::uint8_t{0});
            continue;
        }
        const double* from = cells_.data() + static_cast<std::size_t>(row) * kColumns;
        std::uint8_t* to = out.data() + static_cast<std::size_t>(kRows - 1 - row) * kColumns;
        // Plain arithmetic the compiler can do several cells at a time: this runs over every cell each frame.
        for (int column = 0; column < kColumns; ++column) {
            const double v = from[column] * scale + 0.5;
            to[column] = static_cast<std::uint8_t>(static_cast<int>(v < 255.0 ? v : 255.0));
        }
    }
}

} // namespace analysis
