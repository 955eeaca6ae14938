#include "app/cycle_worker.h"

#include <QMetaObject>

namespace app {

CycleWorker::CycleWorker(boardlink::Board& board)
    : board_(board)
{
    qRegisterMetaType<boardlink::Samples>("boardlink::Samples");
    thread_.setObjectName(QStringLiteral("cycle"));
    runner_.moveToThread(&thread_);
    thread_.start();
}

CycleWorker::~CycleWorker()
{
    thread_.quit(); // after an acquisition under way, if any
    thread_.wait();
}

void CycleWorker::start()
{
    QMetaObject::invokeMethod(
        &runner_, [this] { acquire(); }, Qt::QueuedConnection);
}

void CycleWorker::acquire()
{
    emit acquired(boardlink::Acquire(board_)); // queued to whoever listens on another thread
}

} // namespace app
