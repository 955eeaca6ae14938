// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/acquisition.h"
#include "link/board.h"
#include "link/port_status.h"

#include <QObject>

#include <functional>
#include <memory>

class QWidget;

namespace app {

class CycleWorker;
class HeldInput;
class Ticker;

// The scope's cycle, and what the window is doing around it. "Start" runs one:
// its waits on the worker's thread, its end here, on the window's thread (the
// trace drawn, the bytes the board expects after each segment), then the frame
// to whoever follows the acquisitions, then what was given to the window
// meanwhile. "Auto" starts one on each tick.
class Cycle : public QObject {
    Q_OBJECT
public:
    // What the window is doing: nothing, waiting on the board for a cycle's
    // samples, running an operation (a message box or a file dialog may wait
    // inside it), or closed.
    enum class State { Idle, Cycle, Operation, Closed };

    // Draws a cycle's samples, calling afterSegment after each segment of the trace.
    using Drawing = std::function<void(const boardlink::Samples& samples, const std::function<void()>& afterSegment)>;

    // Holds the input to `window` during each cycle; ticks come from `ticker`.
    // A frame is in step or not as `status`, the same link's, says.
    Cycle(boardlink::Board& board, const boardlink::PortStatus& status, QWidget* window,
          std::unique_ptr<Ticker> ticker);
    ~Cycle() override;

    void setDrawing(Drawing drawing) { draw_ = std::move(drawing); }

    State state() const { return state_; }
    bool running() const { return state_ == State::Cycle; }
    HeldInput& held() { return *held_; }
    const Ticker& ticker() const { return *ticker_; }

    // "Start": one cycle.
    void start();
    // "Auto": a cycle on each tick from now on; a second start keeps the interval.
    void startAuto();
    // Escape: no tick after this one.
    void stopAuto();
    bool autoRuns() const;

    // Runs a piece of the window's that may wait at a dialog: no tick starts a
    // cycle inside it. The outermost of nested ones is the operation.
    void operation(const std::function<void()>& body);

    // No cycle and no tick from now on; false when it was closed already.
    bool close();
    // Waits for the worker's reads under way, if any, and ends its thread:
    // the link is the worker's until then.
    void endWork();

signals:
    // A cycle has drawn its samples and sent the board its bytes: the frame as
    // the board sent it.
    void frameAcquired(const boardlink::Frame& frame);
    // "Auto" started or stopped.
    void autoChanged(bool on);

private:
    void tick();
    void finish(const boardlink::Samples& samples);

    boardlink::Board& board_;
    const boardlink::PortStatus& status_;
    std::unique_ptr<Ticker> ticker_;
    std::unique_ptr<HeldInput> held_;
    std::unique_ptr<CycleWorker> worker_;
    Drawing draw_;
    State state_ = State::Idle;
    long frames_ = 0;
};

} // namespace app
