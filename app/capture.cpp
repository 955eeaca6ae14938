// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/capture.h"

#include "app/demo.h"
#include "app/frame_feed.h"
#include "app/publishing.h"
#include "app/say.h"
#include "link/capture_loop.h"
#include "link/port_selection.h"
#include "link/serial_board.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <deque>
#include <limits>
#include <mutex>

#include <signal.h>

namespace app {
namespace {

std::atomic<boardlink::CaptureStop*> activeStop{nullptr};
volatile std::sig_atomic_t stoppedBy = 0;

void onStopSignal(int signal)
{
    stoppedBy = signal;
    if (boardlink::CaptureStop* stop = activeStop.load())
        stop->request();
}

// While it lives, SIGINT and SIGTERM stop the capture instead of ending the
// program; one that was ignored when the program started (a job started in
// the background by a script) stays ignored.
class StopOnSignals {
public:
    explicit StopOnSignals(boardlink::CaptureStop& stop)
    {
        stoppedBy = 0;
        activeStop = &stop;
        struct sigaction action { };
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaddset(&action.sa_mask, SIGINT);
        sigaddset(&action.sa_mask, SIGTERM);
        action.sa_flags = SA_RESTART;
        for (int s : {SIGINT, SIGTERM}) {
            struct sigaction& before = s == SIGINT ? int_ : term_;
            sigaction(s, nullptr, &before);
            if (before.sa_handler != SIG_IGN)
                sigaction(s, &action, nullptr);
        }
    }
    ~StopOnSignals()
    {
        sigaction(SIGINT, &int_, nullptr);
        sigaction(SIGTERM, &term_, nullptr);
        activeStop = nullptr;
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;
    int signal() const { return stoppedBy; }

private:
    struct sigaction int_ { };
    struct sigaction term_ { };
};

// The boxes of a window that is not there: only what port selection sets.
class NoBoxes : public boardlink::PortControls {
public:
    int boxValue(boardlink::Box b) const override { return b == boardlink::Box::Com4 ? com4 : com3; }
    void setBoxValue(boardlink::Box b, int value) override { (b == boardlink::Box::Com4 ? com4 : com3) = value; }
    void showMessage(const std::string& text) override { message = text; }
    int com4 = 1, com3 = 0;
    std::string message;
};

bool said(const panel::Outcome& outcome)
{
    if (!outcome.ok())
        Say(outcome.message());
    return outcome.ok();
}

// Where the frames go: a file of the format asked for, standard output, or
// with --measure a measurement table there instead. Once a row could not be
// written it writes no more, and failed() says so.
class Rows : public values::FrameSink {
public:
    explicit Rows(const CaptureRequest& request)
        : verdicts_(request.measure)
    {
        if (request.measure.table())
            table_.emplace(request.measure);
    }
    // The file opened (with its header when new), or the header on standard
    // output; false, with the reason said, when that failed.
    bool open(const CaptureRequest& request)
    {
        if (table_)
            return table_->open(request.output);
        writer_ = request.format->writer();
        return said(writer_->open(request.output, {request.session, files::Existing::AddTo}));
    }
    void takeFrame(const values::Frame& f) override
    {
        if (table_)
            table_->takeFrame(f);
        else if (!failed_)
            failed_ = !said(writer_->append(f));
        if (!table_ && verdicts_.judges())
            verdicts_.takeFrame(f);
    }
    bool failed() const { return table_ ? table_->failed() : failed_; }
    // A format written at the end (a session) is written here, when the frames are all in.
    bool close() { return table_ || said(writer_->close()); }
    const analysis::LimitCheck& check() const { return table_ ? table_->check() : verdicts_.check(); }

private:
    std::optional<TableRows> table_;
    std::unique_ptr<files::FrameWriter> writer_;
    FrameVerdicts verdicts_;
    bool failed_ = false;
};

// Where a capture's frames go, in this order: the broker (it only queues),
// the rows, the tally.
struct CaptureSinks {
    CaptureSinks(mqtt::Publisher* publisher, const CaptureRequest& request)
        : rows(request)
    {
        if (publisher)
            feed.add(*publisher);
        feed.add(rows);
        feed.add(tally);
    }
    Rows rows;
    FrameTally tally;
    FrameFeed feed;
};

// The cycles on an open board, to the sinks, until a row cannot be written.
void captureFrom(boardlink::SerialBoard& board, CaptureSinks& sinks, const CaptureRequest& request,
                 const boardlink::CaptureStop& stop)
{
    const boardlink::CapturePlan plan{request.count, std::chrono::milliseconds(request.intervalMs),
                                      boardlink::CycleWireTime(board.settings()), request.reopen};
    boardlink::Capture(
        board, board, plan,
        [&sinks](const values::Frame& f) {
            sinks.feed.takeFrame(f);
            return !sinks.rows.failed();
        },
        stop);
}

// What a capture says at its end, and its exit status.
int endOfCapture(const CaptureSinks& sinks, long count, bool failed, long notPublished = 0)
{
    if (sinks.tally.taken < count && !failed)
        Say(QCoreApplication::translate("app", "stopped after %1 of %2 frames")
                .arg(QString::number(sinks.tally.taken), QString::number(count)));
    const bool notWhole = SaidTally(sinks.tally);
    const bool failedLimits = SaidFailures(sinks.rows.check());
    if (failed)
        return kCaptureWritingFailed;
    if (notPublished > 0)
        return kCaptureNotPublished;
    if (failedLimits)
        return kCaptureFailedLimits;
    return notWhole ? kCaptureMissedSamples : 0;
}

int capture(const CaptureRequest& request, const boardlink::CaptureStop& stop)
{
    boardlink::PortMap ports = request.ports;
    std::unique_ptr<QProcess> demo;
    if (request.demo && !(demo = StartDemoBoardAsCom4(ports)))
        return kCaptureNoPort;
    const StopAsked stopped = [&stop] { return stop.requested(); };
    std::unique_ptr<mqtt::Publisher> publisher;
    if (request.publish && !(publisher = ConnectPublisher(*request.publish, stopped)))
        return kCaptureNoPort;
    boardlink::SerialBoard board;
    board.setPortMap(ports);
    board.setDeviceRoot(request.deviceRoot);
    board.setLog([](const std::string& line) { Say(QString::fromStdString(line)); });
    NoBoxes boxes;
    boardlink::OpenAtStartup(board, boxes);
    if (!board.isOpen()) {
        Say(QCoreApplication::translate("app", "%1: no port opened, nothing captured")
                .arg(QString::fromStdString(boxes.message)));
        return kCaptureNoPort;
    }
    CaptureSinks sinks(publisher.get(), request);
    if (!sinks.rows.open(request)) {
        board.CLOSECOM();
        return kCaptureWritingFailed;
    }
    captureFrom(board, sinks, request, stop);
    board.CLOSECOM();
    const bool failed = !sinks.rows.close() || sinks.rows.failed();
    // The broker's share of the run is known once its frames are sent (or a signal ends the wait).
    const long notPublished = publisher ? ClosePublisher(*publisher, stopped) : 0;
    return endOfCapture(sinks, request.count, failed, notPublished);
}

} // namespace

bool SaidTally(const FrameTally& tally)
{
    if (tally.missed > 0)
        Say(QCoreApplication::translate("app", "%1 of %2 frames missed samples")
                .arg(QString::number(tally.missed), QString::number(tally.taken)));
    if (tally.outOfStep > 0)
        Say(QCoreApplication::translate("app", "%1 of %2 frames held an answer out of step")
                .arg(QString::number(tally.outOfStep), QString::number(tally.taken)));
    return tally.missed + tally.outOfStep > 0;
}

QString SkippedPayloadsText(long skipped, const QStringList& firstReasons)
{
    QString reasons = firstReasons.join(QStringLiteral(", "));
    if (skipped > firstReasons.size())
        reasons += QStringLiteral(", …");
    // English has no plural forms of its own loaded: its one message is a text of its own.
    if (skipped == 1)
        return QCoreApplication::translate("app", "1 message on a frame topic was not a frame, skipped: %1")
            .arg(reasons);
    const int n = static_cast<int>(std::min<long>(skipped, std::numeric_limits<int>::max()));
    return QCoreApplication::translate("app", "%n messages on a frame topic were not frames, skipped: %1", nullptr, n)
        .arg(reasons);
}

// The frames of a board published elsewhere, as they come: the first board
// seen under BASE is the one recorded.
int captureSubscribed(const CaptureRequest& request, const boardlink::CaptureStop& stop)
{
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<values::Frame> frames;
    std::string board;
    mqtt::Subscriber::Events events;
    events.frame = [&](const std::string& from, const values::Frame& f) {
        const std::lock_guard lock(mutex);
        if (board.empty())
            board = from;
        if (from == board)
            frames.push_back(f);
        arrived.notify_all();
    };
    mqtt::Subscriber subscriber(*request.subscribe, events);
    if (!SubscriberConnected(subscriber, *request.subscribe, [&stop] { return stop.requested(); }))
        return kCaptureNoPort;
    CaptureSinks sinks(nullptr, request);
    if (!sinks.rows.open(request))
        return kCaptureWritingFailed;
    while (sinks.tally.taken < request.count && !sinks.rows.failed() && !stop.requested()) {
        std::unique_lock lock(mutex);
        // A short wait each round: a signal's stop is a flag, not a notification.
        if (!arrived.wait_for(lock, std::chrono::milliseconds(100), [&] { return !frames.empty(); }))
            continue;
        const values::Frame f = frames.front();
        frames.pop_front();
        lock.unlock();
        sinks.feed.takeFrame(f);
    }
    if (subscriber.repeated() > 0)
        Say(QCoreApplication::translate("app", "%1 frames came twice from the broker, each taken once")
                .arg(QString::number(subscriber.repeated())));
    if (const long skipped = subscriber.skipped(); skipped > 0)
        Say(SkippedPayloadsText(skipped, subscriber.firstSkips()));
    const bool failed = !sinks.rows.close() || sinks.rows.failed();
    return endOfCapture(sinks, request.count, failed);
}

CaptureEnd RunCapture(const CaptureRequest& request)
{
    boardlink::CaptureStop stop;
    const StopOnSignals stopOnSignals(stop);
    const int status = request.subscribe ? captureSubscribed(request, stop) : capture(request, stop);
    return {status, stopOnSignals.signal()};
}

int ExitAfterCapture(const CaptureEnd& end)
{
    if (end.signal == 0)
        return end.status;
    std::fflush(stdout);
    std::fflush(stderr);
    std::signal(end.signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, end.signal);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(end.signal);
    return 128 + end.signal; // not reached: the signal ends the program
}

} // namespace app
