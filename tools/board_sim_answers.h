// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tools/board_sim_options.h"

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace boardsim {

// The frames of a recording: a header row, then one row a frame: time,
// number, missing samples, the 513 values (-1 where none came). Empty, with
// `error` set, when it cannot be read or a row is not a frame.
std::vector<std::vector<int>> RecordedFrames(const std::string& path, std::string& error);

// What the board answers, one request after the other: the waveform the
// options ask for, or the frames of a recording in turn.
class Waveform {
public:
    Waveform(const Options& o, std::vector<std::vector<int>> recorded);

    // The next answer; a recorded frame ends where its first missing sample is.
    std::vector<unsigned char> next();

private:
    std::vector<unsigned char> nextRecorded();

    const Options& o_;
    std::mt19937 random_;
    std::vector<int> values_;
    std::vector<std::vector<int>> recorded_;
    std::size_t played_ = 0;
};

} // namespace boardsim
