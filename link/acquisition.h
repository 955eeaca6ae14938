#pragma once

#include "link/board.h"
#include "values/record.h"

#include <array>
#include <cstdint>

namespace boardlink {

using Samples = std::array<std::int16_t, values::kSamples>;

// One exchange with the board: TIMEINIT, byte 1, a 200 ms pause, byte 1 again,
// then 513 reads, returned in arrival order. Nothing is tested: whatever
// READBYTE gives becomes a sample.
Samples Acquire(Board& board);

// What the board expects after each segment of the acquisition trace.
void SendSegmentBytes(Board& board);

} // namespace boardlink
