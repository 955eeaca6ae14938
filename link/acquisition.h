// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/board.h"
#include "link/port_status.h"
#include "values/record.h"

#include <array>
#include <chrono>
#include <cstdint>

namespace boardlink {

using Samples = std::array<std::int16_t, values::kSamples>;

// One acquisition as those who follow the board see it: the 513 samples, how
// many of them did not come (-1), how many came but may not be this cycle's
// answer, when it ended, and its number in this run. Whole when both counts
// are 0.
struct Frame {
    Samples samples{};
    int missing = 0;
    int suspect = 0;
    std::chrono::system_clock::time_point at;
    long number = 0;
    bool whole() const { return missing == 0 && suspect == 0; }
};

// How many samples of a cycle did not come.
int MissingSamples(const Samples& samples);

// The pause between the two requests of a cycle, in milliseconds.
inline constexpr double kRequestPauseMs = 200.0;

// The frame of a cycle whose bytes after the segments have gone: its samples
// as READBYTE gave them, and, when the link's status says the answer was out
// of step, every sample that came counted as suspect. The window and a
// capture both make their frames here.
Frame MakeFrame(const PortStatus& status, const Samples& samples, long number);

// One exchange with the board: TIMEINIT, byte 1, a 200 ms pause, byte 1 again,
// then 513 reads, returned in arrival order. Nothing is tested: whatever
// READBYTE gives becomes a sample.
Samples Acquire(Board& board);

// What the board expects after each segment of the acquisition trace.
void SendSegmentBytes(Board& board);

} // namespace boardlink
