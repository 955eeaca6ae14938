#pragma once

#include "link/acquisition.h"
#include "link/board.h"

#include <QObject>
#include <QThread>

namespace app {

// The one place a cycle's waits run: TIMEINIT, the two 1s, DELAY and the 513
// reads, on a thread of its own that lives as long as the window. While it
// acquires it alone uses the board; the window uses it only in between.
class CycleWorker : public QObject {
    Q_OBJECT
public:
    explicit CycleWorker(boardlink::Board& board);
    ~CycleWorker() override;

    // Starts one acquisition; acquired() follows on the caller's thread.
    void start();

signals:
    void acquired(const boardlink::Samples& samples);

private:
    void acquire();

    boardlink::Board& board_;
    QThread thread_;
    QObject runner_; // lives on thread_: what is queued to it runs there
};

} // namespace app
