// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/capture_loop.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace boardlink {

using Clock = std::chrono::steady_clock;

CaptureStop::CaptureStop()
{
    // Without a pipe a stop still ends the run, only a wait no sooner than its end.
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        pipe_[0] = pipe_[1] = -1;
}

CaptureStop::~CaptureStop()
{
    for (int fd : pipe_)
        if (fd >= 0)
            close(fd);
}

void CaptureStop::request() noexcept
{
    requested_.store(true);
    const int saved = errno; // a signal handler must leave errno as it found it
    if (pipe_[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = write(pipe_[1], &byte, 1); // full: a byte is there already
    }
    errno = saved;
}

bool CaptureStop::waitUntil(Clock::time_point until) const
{
    // steady_clock is CLOCK_MONOTONIC, the clock ppoll() waits on; waiting
    // again until the clock says so keeps the wait from ending early.
    for (;;) {
        if (requested())
            return true;
        const auto left = until - Clock::now();
        if (left <= Clock::duration::zero())
            return false;
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
        const timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
        pollfd p{pipe_[0], POLLIN, 0};
        ppoll(&p, pipe_[0] >= 0 ? 1 : 0, &timeout, nullptr);
    }
}

std::chrono::nanoseconds CycleWireTime(const PortSettings& settings)
{
    const auto pause = std::chrono::duration<double, std::milli>(kRequestPauseMs);
    const double bytes = 2 + values::kSamples; // the two requests and the answer
    const auto wire =
        std::chrono::duration<double>(settings.baud > 0 ? bytes * settings.frameBits() / settings.baud : 0);
    return std::chrono::duration_cast<std::chrono::nanoseconds>(pause + wire);
}

long Capture(Board& board, PortStatus& status, const CapturePlan& plan, const std::function<bool(const Frame&)>& take,
             const CaptureStop& stop)
{
    auto next = Clock::now();
    long taken = 0;
    for (;;) {
        // Between cycles, as the window does: never inside one.
        if (plan.reopen && status.lost())
            status.reopen();
        if (taken >= plan.count || stop.requested())
            break;
        const auto started = Clock::now();
        const Samples samples = Acquire(board);
        for (int segment = 0; segment < values::kEntries; ++segment)
            SendSegmentBytes(board);
        board.flush();
        const Frame frame = MakeFrame(status, samples, ++taken);
        if (!take(frame) || taken >= plan.count)
            break;
        // The interval keeps its rhythm from the first start; the least cycle
        // runs from this one's start. Late: the next one right away, not a burst.
        next = std::max({next + plan.interval, started + plan.leastCycle, Clock::now()});
        if (stop.waitUntil(next))
            break;
    }
    return taken;
}

} // namespace boardlink
