// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "values/frame.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <vector>

namespace analysis {

// The last frames, with their times, kept small: a frame's 513 samples as
// bytes and a bit a sample for the ones missing, about 600 bytes a frame.
class History {
public:
    using Time = std::chrono::system_clock::time_point;

    explicit History(std::size_t capacity = 1000)
        : capacity_(capacity)
    {
    }

    void setCapacity(std::size_t capacity);
    std::size_t capacity() const { return capacity_; }
    // Its missing samples are the ones a byte cannot hold (-1, or anything
    // else out of 0..255).
    void push(const values::Frame& frame);
    void clear() { frames_.clear(); }

    std::size_t size() const { return frames_.size(); }
    // Frame i, 0 the oldest kept.
    values::Frame frame(std::size_t i) const;
    std::vector<std::int16_t> samples(std::size_t i) const;
    Time at(std::size_t i) const { return frames_[i].at; }
    long number(std::size_t i) const { return frames_[i].number; }
    int missing(std::size_t i) const { return frames_[i].missing; }
    int suspect(std::size_t i) const { return frames_[i].suspect; }

    // What the frames take, in bytes.
    std::size_t bytes() const { return frames_.size() * sizeof(Stored); }

private:
    struct Stored {
        Time at;
        long number;
        int missing;
        int suspect;
        std::array<std::uint8_t, values::kSamples> values;
        std::array<std::uint8_t, (values::kSamples + 7) / 8> gaps;
    };
    std::size_t capacity_;
    std::deque<Stored> frames_;
};

} // namespace analysis
