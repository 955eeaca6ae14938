// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cycle.h"

#include "app/cycle_worker.h"
#include "app/held_input.h"
#include "app/ticker.h"

#include <QWidget>

namespace app {

Cycle::Cycle(boardlink::Board& board, const boardlink::PortStatus& status, QWidget* window,
             std::unique_ptr<Ticker> ticker)
    : QObject(window),
      board_(board),
      status_(status),
      ticker_(std::move(ticker)),
      held_(std::make_unique<HeldInput>(window, [this] { return state_ == State::Cycle; })),
      worker_(std::make_unique<CycleWorker>(board))
{
    ticker_->setParent(this); // found by its name among the window's objects
    connect(ticker_.get(), &Ticker::ticked, this, &Cycle::tick);
    connect(worker_.get(), &CycleWorker::acquired, this, &Cycle::finish);
}

Cycle::~Cycle()
{
    endWork();
}

void Cycle::endWork()
{
    worker_.reset();
}

// The waits of a cycle run on a worker that alone uses the link until it hands
// the 513 samples back; the drawing and the bytes after each segment follow
// in finish(), on this thread, in the cycle's order.
void Cycle::start()
{
    if (!worker_)
        return;
    state_ = State::Cycle;
    worker_->start();
}

void Cycle::finish(const boardlink::Samples& samples)
{
    if (draw_)
        draw_(samples, [this] { boardlink::SendSegmentBytes(board_); });
    board_.flush();
    state_ = State::Idle;
    emit frameAcquired(boardlink::MakeFrame(status_, samples, ++frames_));
    held_->release();
}

void Cycle::startAuto()
{
    if (!ticker_->isActive()) // a second press must not restart the interval
        ticker_->start();
    emit autoChanged(true);
}

void Cycle::stopAuto()
{
    ticker_->stop();
    emit autoChanged(false);
}

bool Cycle::autoRuns() const
{
    return ticker_->isActive();
}

void Cycle::tick()
{
    switch (state_) {
    case State::Idle: start(); break;
    case State::Cycle:
        // Ticks that fall due during a cycle collapse into one, run after it.
        held_->holdOnce(ticker_.get(), [this] {
            if (ticker_->isActive()) // not stopped meanwhile
                tick();
        });
        break;
    case State::Operation: // a message box or a dialog waits: dropped, cycles never run inside one
    case State::Closed: break;
    }
}

void Cycle::operation(const std::function<void()>& body)
{
    const State was = state_;
    if (was == State::Idle)
        state_ = State::Operation;
    body();
    if (was == State::Idle && state_ == State::Operation)
        state_ = State::Idle;
}

bool Cycle::close()
{
    if (state_ == State::Closed)
        return false;
    state_ = State::Closed;
    stopAuto();
    return true;
}

} // namespace app

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_cycle.cpp"
