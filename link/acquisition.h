// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/board.h"
#include "link/port_status.h"
#include "values/frame.h"

namespace boardlink {

// The pause between the two requests of a cycle, in milliseconds.
inline constexpr double kRequestPauseMs = 200.0;

// The frame of a cycle whose bytes after the segments have gone: its samples
// as READBYTE gave them, and, when the link's status says the answer was out
// of step, every sample that came counted as suspect. The window and a
// capture both make their frames here.
values::Frame MakeFrame(const PortStatus& status, const values::Samples& samples, long number);

// One exchange with the board: TIMEINIT, byte 1, a 200 ms pause, byte 1 again,
// then 513 reads, returned in arrival order. Nothing is tested: whatever
// READBYTE gives becomes a sample.
values::Samples Acquire(Board& board);

// What the board expects after each segment of the acquisition trace.
void SendSegmentBytes(Board& board);

} // namespace boardlink
