// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "tools/board_sim_answers.h"
#include "tools/board_sim_options.h"

#include <csignal>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace boardsim {

// The board on a pseudo-terminal: answers after the byte 1 twice, takes
// whatever else comes, keeps its logs.
//
// Each direction of the wire runs on its own absolute schedule, as a UART's
// shift register does: byte k of a burst is due at the burst's start plus k
// frame times, whenever this process happens to wake up. A late wake-up
// delivers what fell due meanwhile at once; it never pushes later bytes back.
class Simulator {
public:
    Simulator(const Options& o, Waveform& wave);
    ~Simulator(); // closes the logs, takes its link away, closes the terminal
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Opens the pseudo-terminal and makes the link; empty when it did, else why not.
    std::string open();
    // The terminal's slave side: the device the scope opens.
    const std::string& device() const { return slave_; }
    void openLogs();
    // Plays the board until `stop` is set or it vanished; the exit status.
    int run(const volatile std::sig_atomic_t& stop);

private:
    struct Timed {
        long long due;
        unsigned char byte;
    };

    void receive(); // waits for a byte or until the next one falls due
    void arrived(const unsigned char* in, long n, long long at);
    void answerDue(long long now, const volatile std::sig_atomic_t& stop);
    void answer(long long at);
    void sendDue(long long now);
    void removeLink();

    const Options& o_;
    Waveform& wave_;
    long long frameNs_;
    int master_ = -1;
    int slaveFd_ = -1;
    std::string slave_;
    bool linked_ = false;
    FILE* log_ = nullptr;
    FILE* stamps_ = nullptr;
    FILE* answers_ = nullptr;
    FILE* wireLog_ = nullptr;
    std::deque<Timed> incoming_; // bytes on their way to the board
    std::deque<Timed> outgoing_; // the board's answer on its way to the scope
    long long rxFree_ = 0; // when the incoming wire has delivered its last byte
    long long txFree_ = 0;
    int ones_ = 0;
    int status_ = 0;
    bool vanished_ = false;
    bool hungUp_ = false; // reading failed for good
    long long sent_ = 0; // bytes of answers handed to the wire
};

} // namespace boardsim
