// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/acquisition.h"

#include <algorithm>

namespace boardlink {

Samples Acquire(Board& board)
{
    board.TIMEINIT();
    board.SENDBYTE(1);
    board.DELAY(kRequestPauseMs);
    board.SENDBYTE(1);
    Samples samples{};
    for (auto& s : samples)
        s = board.READBYTE();
    return samples;
}

int MissingSamples(const Samples& samples)
{
    return static_cast<int>(std::count(samples.begin(), samples.end(), std::int16_t{-1}));
}

Frame MakeFrame(const PortStatus& status, const Samples& samples, long number)
{
    Frame frame{samples, MissingSamples(samples), 0, std::chrono::system_clock::now(), number};
    if (!status.answerInStep())
        frame.suspect = values::kSamples - frame.missing;
    return frame;
}

void SendSegmentBytes(Board& board)
{
    board.SENDBYTE(34);
    board.SENDBYTE(27);
}

} // namespace boardlink
