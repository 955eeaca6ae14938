// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/averaging.h"

#include <algorithm>

namespace analysis {

void Averager::setFrames(int frames)
{
    const int n = frames < kFewest ? 0 : std::min(frames, kMost);
    if (n == frames_)
        return;
    frames_ = n;
    clear();
}

void Averager::clear()
{
    ring_.assign(static_cast<std::size_t>(frames_), {});
    next_ = 0;
    held_ = 0;
    sum_.clear();
    present_.clear();
    missing_.clear();
}

const std::vector<double>& Averager::push(std::span<const std::int16_t> samples)
{
    mean_.assign(samples.begin(), samples.end());
    if (!on())
        return mean_;
    if (sum_.size() != samples.size()) { // another length: what was held is no mean of it
        clear();
        sum_.assign(samples.size(), 0);
        present_.assign(samples.size(), 0);
        missing_.assign(samples.size(), 0);
    }
    std::vector<std::int16_t>& slot = ring_[next_];
    // The oldest frame leaves the sums as the new one enters: N does not count.
    for (std::size_t i = 0; i < slot.size(); ++i)
        if (slot[i] >= 0) {
            sum_[i] -= slot[i];
            --present_[i];
        } else if (slot[i] != kOutsideSample) {
            --missing_[i];
        }
    slot.assign(samples.begin(), samples.end());
    for (std::size_t i = 0; i < slot.size(); ++i)
        if (slot[i] >= 0) {
            sum_[i] += slot[i];
            ++present_[i];
        } else if (slot[i] != kOutsideSample) {
            ++missing_[i];
        }
    next_ = (next_ + 1) % ring_.size();
    held_ = std::min(held_ + 1, frames_);
    for (std::size_t i = 0; i < mean_.size(); ++i)
        mean_[i] = present_[i] > 0 ? static_cast<double>(sum_[i]) / present_[i]
            : missing_[i] > 0      ? kMissingSample
                                   : kOutsideSample;
    return mean_;
}

} // namespace analysis
