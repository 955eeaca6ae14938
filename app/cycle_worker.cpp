// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cycle_worker.h"

#include "link/acquisition.h"

#include <QMetaObject>

namespace app {

CycleWorker::CycleWorker(boardlink::Board& board)
    : board_(board),
      thread_([this] { run(); })
{
}

CycleWorker::~CycleWorker()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true; // after an acquisition under way, if any
    }
    wake_.notify_one();
    thread_.join();
}

void CycleWorker::start()
{
    {
        std::lock_guard lock(mutex_);
        requested_ = true;
    }
    wake_.notify_one();
}

void CycleWorker::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return requested_ || quit_; });
        if (quit_)
            return;
        requested_ = false;
        lock.unlock();
        const values::Samples samples = boardlink::Acquire(board_);
        lock.lock();
        result_ = samples;
        // Posted under the lock, so the window's deliver() (which takes it)
        // comes after all of this thread's work, the posting included.
        QMetaObject::invokeMethod(
            this, [this] { deliver(); }, Qt::QueuedConnection);
    }
}

void CycleWorker::deliver()
{
    std::optional<values::Samples> samples;
    {
        std::lock_guard lock(mutex_);
        samples.swap(result_);
    }
    if (samples)
        emit acquired(*samples);
}

} // namespace app

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_cycle_worker.cpp"
