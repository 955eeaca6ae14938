// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/scope_window.h"
#include "bench/paced_board.h"

#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace bench {

// The scope as a person starts it, on the link to the paced simulator, with a
// data folder of its own; closed, the simulator goes with it.
class PacedScope {
public:
    PacedScope() = default;
    PacedScope(const PacedScope&) = delete;
    PacedScope& operator=(const PacedScope&) = delete;
    ~PacedScope()
    {
        if (window_)
            window_->close();
        sim_.terminate();
        sim_.waitForFinished();
    }

    // The window loaded (COM4:38400,N,8,2 -> 11 bits a byte on the wire) and
    // shown; false when the simulator did not start.
    bool start()
    {
        if (!StartPacedSimulator(sim_))
            return false;
        window_ = std::make_unique<app::ScopeWindow>(board_, board_, dir_.path());
        window_->load();
        window_->show();
        return true;
    }

    app::ScopeWindow& window() { return *window_; }
    TimedBoard& board() { return board_; }
    const QProcess& simulator() const { return sim_; }

private:
    QTemporaryDir dir_;
    QProcess sim_;
    TimedBoard board_;
    std::unique_ptr<app::ScopeWindow> window_;
};

} // namespace bench
