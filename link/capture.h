// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/acquisition.h"
#include "link/board.h"

#include <atomic>
#include <chrono>
#include <functional>

namespace boardlink {

// Cycles without a window: each exactly as "Start" makes it (TIMEINIT, 1, the
// 200 ms pause, 1, 513 reads, then 34 and 27 after each of the 512 segments),
// `count` of them, one every `interval` (back to back when zero, or when a
// cycle takes longer). Each frame goes to `take`; false from it, or `stop`,
// ends the run after the cycle under way. Returns how many frames were taken.
long Capture(Board& board, long count, std::chrono::milliseconds interval,
             const std::function<bool(const Frame&)>& take, const std::atomic<bool>& stop);

} // namespace boardlink
