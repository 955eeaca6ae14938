// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The real serial link against the board simulator pacing at the wire rate,
// for the benchmarks that time what a person at the desk waits for.

#include "bench/timing.h"
#include "link/serial_board.h"

#include <QProcess>

#include <cstdio>
#include <vector>

namespace bench {

// The link, noting when each cycle starts.
class TimedBoard : public boardlink::SerialBoard {
public:
    std::vector<double> cycleStarts;
    void TIMEINIT() override
    {
        cycleStarts.push_back(nowMs());
        SerialBoard::TIMEINIT();
    }
};

// Starts board-sim at the wire rate (11 bits a byte, as 8N2) and points COM4 at it.
inline bool StartPacedSimulator(QProcess& sim)
{
    sim.start(QStringLiteral(BOARD_SIM),
              {QStringLiteral("--pace"), QStringLiteral("--frame-bits"), QStringLiteral("11")});
    if (!sim.waitForReadyRead(5000)) {
        std::fprintf(stderr, "board-sim did not start\n");
        return false;
    }
    qputenv("ELEXS_COM4", sim.readLine().trimmed());
    return true;
}

} // namespace bench
