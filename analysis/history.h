// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace analysis {

// The last frames, with their times, kept small: a frame's 513 samples as
// bytes and a bit a sample for the ones missing, about 600 bytes a frame.
class History {
public:
    using Time = std::chrono::system_clock::time_point;
    // The time of a frame whose file keeps none (a session's: its frames read
    // back with their time left at the epoch): shown as no time, never as
    // the moment it stands for.
    static constexpr Time kNoTime{};
    static constexpr int kSamples = 513;

    explicit History(std::size_t capacity = 1000)
        : capacity_(capacity)
    {
    }

    void setCapacity(std::size_t capacity);
    std::size_t capacity() const { return capacity_; }
    // `suspect`: samples that came but may not be the frame's own answer.
    void push(Time at, long number, std::span<const std::int16_t> samples, int suspect);
    void clear() { frames_.clear(); }

    std::size_t size() const { return frames_.size(); }
    // Frame i, 0 the oldest kept.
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
        std::array<std::uint8_t, kSamples> values;
        std::array<std::uint8_t, (kSamples + 7) / 8> gaps;
    };
    std::size_t capacity_;
    std::deque<Stored> frames_;
};

} // namespace analysis
