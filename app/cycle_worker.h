// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "link/board.h"
#include "values/frame.h"

#include <QObject>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace app {

// The one place a cycle's waits run: TIMEINIT, the two 1s, DELAY and the 513
// reads, on a thread of its own that lives as long as the window. While it
// acquires it alone uses the board; the window uses it only in between. The
// hand-over both ways goes through one mutex, so everything the worker did to
// the board happens before the window touches it again.
class CycleWorker : public QObject {
    Q_OBJECT
public:
    explicit CycleWorker(boardlink::Board& board);
    ~CycleWorker() override;

    // Starts one acquisition; acquired() follows on this object's thread.
    void start();

signals:
    void acquired(const values::Samples& samples);

private:
    void run();
    void deliver();

    boardlink::Board& board_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool requested_ = false;
    bool quit_ = false;
    std::optional<values::Samples> result_;
    std::thread thread_;
};

} // namespace app
