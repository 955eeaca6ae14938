// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/acquisition.h"
#include "link/board.h"
#include "link/port_settings.h"
#include "link/port_status.h"

#include <atomic>
#include <chrono>
#include <functional>

namespace boardlink {

// What ends a capture: a stop asked for from anywhere, a signal handler
// included, ends a wait between cycles at once (a pipe wakes it).
class CaptureStop {
public:
    CaptureStop();
    ~CaptureStop();
    CaptureStop(const CaptureStop&) = delete;
    CaptureStop& operator=(const CaptureStop&) = delete;

    // Safe in a signal handler: sets a flag and writes one byte.
    void request() noexcept;
    bool requested() const noexcept { return requested_.load(); }
    // Waits until `until`, or less when a stop is (or was already) asked
    // for; true when it was.
    bool waitUntil(std::chrono::steady_clock::time_point until) const;

private:
    static_assert(std::atomic<bool>::is_always_lock_free, "request() runs in signal handlers");
    std::atomic<bool> requested_{false};
    int pipe_[2] = {-1, -1};
};

struct CapturePlan {
    long count = 1;
    // From the start of one cycle to the start of the next; zero: back to back.
    std::chrono::milliseconds interval{0};
    // No cycle starts sooner than this after the start of the one before,
    // whatever the interval: a board that is gone answers at once, and its rows
    // must not come in a burst.
    std::chrono::nanoseconds leastCycle{0};
    // A device that went away is opened again between cycles once it is back.
    bool reopen = false;
};

// The time a cycle keeps the wire busy at these settings when nothing else is
// on it: the pause between the two requests, the requests and the answer (347
// ms at 38400 8N2).
std::chrono::nanoseconds CycleWireTime(const PortSettings& settings);

// Cycles without a window: each exactly as "Start" makes it (TIMEINIT, 1, the
// 200 ms pause, 1, 513 reads, then 34 and 27 after each of the 512 segments),
// `plan.count` of them. Each frame goes to `take`; false from it ends the run.
// A stop ends the run after the cycle under way, or a wait at once; no cycle
// starts after it. `status` is the same link's: whether an answer was in step,
// and, with `plan.reopen`, whether its device went away. Returns how many
// frames were taken.
long Capture(Board& board, PortStatus& status, const CapturePlan& plan, const std::function<bool(const Frame&)>& take,
             const CaptureStop& stop);

} // namespace boardlink
