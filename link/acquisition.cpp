#include "link/acquisition.h"

namespace boardlink {

Samples Acquire(Board& board)
{
    board.TIMEINIT();
    board.SENDBYTE(1);
    board.DELAY(200.0);
    board.SENDBYTE(1);
    Samples samples{};
    for (auto& s : samples)
        s = board.READBYTE();
    return samples;
}

void SendSegmentBytes(Board& board)
{
    board.SENDBYTE(34);
    board.SENDBYTE(27);
}

} // namespace boardlink
