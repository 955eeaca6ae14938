// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "link/acquisition.h"

namespace boardlink {

values::Samples Acquire(Board& board)
{
    board.TIMEINIT();
    board.SENDBYTE(1);
    board.DELAY(kRequestPauseMs);
    board.SENDBYTE(1);
    values::Samples samples{};
    for (auto& s : samples)
        s = board.READBYTE();
    return samples;
}

values::Frame MakeFrame(const PortStatus& status, const values::Samples& samples, long number)
{
    values::Frame frame{samples, values::MissingSamples(samples), 0, std::chrono::system_clock::now(), number};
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
