// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/capture.h"

#include <thread>

namespace boardlink {

long Capture(Board& board, long count, std::chrono::milliseconds interval,
             const std::function<bool(const Frame&)>& take, const std::atomic<bool>& stop)
{
    auto next = std::chrono::steady_clock::now();
    long taken = 0;
    while (taken < count && !stop) {
        std::this_thread::sleep_until(next);
        next += interval;
        const Samples samples = Acquire(board);
        for (int segment = 0; segment < values::kEntries; ++segment)
            SendSegmentBytes(board);
        board.flush();
        const Frame frame = MakeFrame(board, samples, ++taken);
        if (!take(frame))
            break;
        if (std::chrono::steady_clock::now() > next)
            next = std::chrono::steady_clock::now(); // late: the next one right away, not a burst
    }
    return taken;
}

} // namespace boardlink
