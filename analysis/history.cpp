// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/history.h"

#include <algorithm>

namespace analysis {

void History::setCapacity(std::size_t capacity)
{
    capacity_ = std::max<std::size_t>(capacity, 1);
    while (frames_.size() > capacity_)
        frames_.pop_front();
}

void History::push(const values::Frame& frame)
{
    Stored s{frame.at, frame.number, 0, frame.suspect, {}, {}};
    for (int i = 0; i < values::kSamples; ++i) {
        const std::int16_t v = frame.samples[static_cast<std::size_t>(i)];
        if (v < 0 || v > 255) {
            s.gaps[static_cast<std::size_t>(i / 8)] |= static_cast<std::uint8_t>(1u << (i % 8));
            ++s.missing;
        } else {
            s.values[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v);
        }
    }
    frames_.push_back(s);
    while (frames_.size() > capacity_)
        frames_.pop_front();
}

values::Frame History::frame(std::size_t i) const
{
    const Stored& s = frames_[i];
    values::Frame out{{}, s.missing, s.suspect, s.at, s.number};
    for (int k = 0; k < values::kSamples; ++k)
        out.samples[static_cast<std::size_t>(k)] = (s.gaps[static_cast<std::size_t>(k / 8)] >> (k % 8)) & 1
            ? std::int16_t{-1}
            : std::int16_t{s.values[static_cast<std::size_t>(k)]};
    return out;
}

std::vector<std::int16_t> History::samples(std::size_t i) const
{
    const values::Samples samples = frame(i).samples;
    return {samples.begin(), samples.end()};
}

} // namespace analysis
