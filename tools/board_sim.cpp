// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// board-sim: plays the acquisition board on a pseudo-terminal.
//
// It prints the path of the terminal's slave side (the device the scope opens)
// and answers like the board: after the byte 1 twice it sends 513 samples of a
// waveform; the bytes 34 and 27 that follow each trace segment are taken and
// logged. It can pace its output at the wire rate, stay silent, or vanish part
// way through an answer, to try the scope's handling of faults.

#include "tools/board_sim_answers.h"
#include "tools/board_sim_options.h"
#include "tools/board_sim_wire.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/prctl.h>

namespace {

volatile std::sig_atomic_t stop = 0;

int usageError(const std::string& error)
{
    std::fprintf(stderr, "board-sim: %s\nTry 'board-sim --help' for more information.\n", error.c_str());
    return 2;
}

// The options' answers and checks before anything is made: 0 to go on, else the exit status.
int check(const boardsim::Options& o, std::vector<std::vector<int>>& recorded)
{
    if (!o.link.empty())
        if (const std::string error = boardsim::CheckLink(o.link); !error.empty())
            return usageError(error);
    if (!o.replay.empty()) {
        std::string error;
        recorded = boardsim::RecordedFrames(o.replay, error);
        if (!error.empty()) {
            std::fprintf(stderr, "board-sim: %s\n", error.c_str());
            return 2;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    boardsim::Options o;
    if (const std::string error = boardsim::ParseOptions(argc, argv, o); !error.empty())
        return usageError(error);
    if (o.help || o.version) {
        if (o.version)
            std::printf("board-sim %s\n", KORVANE_VERSION);
        else
            boardsim::PrintUsage(stdout);
        return 0;
    }
    std::vector<std::vector<int>> recorded;
    if (const int status = check(o, recorded); status != 0)
        return status;
    // Asked for by whoever started it to play the board for them alone (a
    // test, a scope run with --demo): it ends when they do, even if they died.
    if (o.dieWithParent)
        prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::signal(SIGTERM, [](int) { stop = 1; });
    std::signal(SIGINT, [](int) { stop = 1; });
    std::signal(SIGPIPE, SIG_IGN);

    boardsim::Waveform wave(o, std::move(recorded));
    boardsim::Simulator board(o, wave);
    if (const std::string failed = board.open(); !failed.empty()) {
        std::perror(("board-sim: " + failed).c_str());
        return 1;
    }
    std::printf("%s\n", board.device().c_str());
    std::fflush(stdout);
    board.openLogs();
    return board.run(stop);
}
