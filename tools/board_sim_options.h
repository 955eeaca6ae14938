// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdio>
#include <string>

namespace boardsim {

// What board-sim is asked to do.
struct Options {
    std::string link; // a symlink to the slave side, replaced atomically
    std::string wave = "sine"; // sine, constant, ramp or file
    double value = 133; // constant level, and the midscale of sine
    double amplitude = 60;
    double cycles = 4; // sine periods per 513 samples
    double noise = 2; // +- uniform noise on the sine
    std::string file; // values for --wave file
    bool pace = false;
    long long baud = 38400;
    long long frameBits = 11; // 8N2: start, 8 data, 2 stop
    bool silent = false;
    long long vanishAfter = -1; // exit after sending this many bytes of answers
    std::string log; // every received byte, raw
    std::string stamps; // one line per answer: its start in seconds (monotonic clock)
    std::string answers; // one line per answer: its 513 samples
    std::string wireLog; // one line per byte each way: when it was due and when it was handed over
    std::string replay; // a recording (CSV) whose frames are the answers, in turn
    long long seed = 1;
    bool dieWithParent = false;
    bool help = false;
    bool version = false;
};

// Empty when the command line is right, else what is wrong with it. A value
// out of its range is an error, never a quiet 0, a wrap-around or a default.
std::string ParseOptions(int argc, char** argv, Options& o);

// Empty when --link may make PATH its link: nothing is there, or a link to a
// pseudo-terminal, which only a board-sim makes (one that ended without taking
// it away). Anything else there is someone's and is never replaced.
std::string CheckLink(const std::string& path);

void PrintUsage(FILE* to);

// Whether text is a whole number from min to max.
bool WholeNumber(const char* text, long long min, long long max, long long& out);

} // namespace boardsim
