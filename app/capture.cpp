// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/capture.h"

#include "app/demo.h"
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

// Where the frames go: a file of the format asked for, or standard output.
class Rows {
public:
    // The file opened (with its header when new), or the header on standard
    // output; false, with the reason said, when that failed.
    bool open(const CaptureRequest& request)
    {
        writer_ = request.format->writer();
        return said(writer_->open(request.output, {request.session, files::Existing::AddTo}));
    }
    bool write(const boardlink::Frame& f)
    {
        return said(writer_->append({f.at, f.number, f.missing, {f.samples.begin(), f.samples.end()}, f.suspect}));
    }
    // A format written at the end (a session) is written here, when the frames are all in.
    bool close() { return said(writer_->close()); }

private:
    std::unique_ptr<files::FrameWriter> writer_;
};

int endOfCapture(long taken, long count, long missed, long outOfStep, bool failed, long notPublished = 0);

// The cycles on an open board, into the rows; the exit status.
int captureInto(boardlink::SerialBoard& board, Rows& rows, const CaptureRequest& request,
                const boardlink::CaptureStop& stop, mqtt::Publisher* publisher, long& missed, long& outOfStep,
                long& taken)
{
    const boardlink::CapturePlan plan{request.count, std::chrono::milliseconds(request.intervalMs),
                                      boardlink::CycleWireTime(board.settings()), request.reopen};
    bool failed = false;
    taken = boardlink::Capture(
        board, board, plan,
        [&](const boardlink::Frame& f) {
            if (publisher)
                publisher->publish(f);
            failed = !rows.write(f);
            missed += f.missing > 0;
            outOfStep += f.suspect > 0 && f.missing == 0;
            return !failed;
        },
        stop);
    return failed ? kCaptureWritingFailed : 0;
}

// What a capture says at its end, and its exit status.
int endOfCapture(long taken, long count, long missed, long outOfStep, bool failed, long notPublished)
{
    if (taken < count && !failed)
        Say(QCoreApplication::translate("app", "stopped after %1 of %2 frames")
                .arg(QString::number(taken), QString::number(count)));
    if (missed > 0)
        Say(QCoreApplication::translate("app", "%1 of %2 frames missed samples")
                .arg(QString::number(missed), QString::number(taken)));
    if (outOfStep > 0)
        Say(QCoreApplication::translate("app", "%1 of %2 frames held an answer out of step")
                .arg(QString::number(outOfStep), QString::number(taken)));
    if (failed)
        return kCaptureWritingFailed;
    if (notPublished > 0)
        return kCaptureNotPublished;
    return missed + outOfStep > 0 ? kCaptureMissedSamples : 0;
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
    Rows rows;
    long missed = 0, outOfStep = 0, taken = 0;
    if (!rows.open(request)) {
        board.CLOSECOM();
        return kCaptureWritingFailed;
    }
    bool failed = captureInto(board, rows, request, stop, publisher.get(), missed, outOfStep, taken) != 0;
    board.CLOSECOM();
    failed = !rows.close() || failed;
    // The broker's share of the run is known once its frames are sent (or a signal ends the wait).
    const long notPublished = publisher ? ClosePublisher(*publisher, stopped) : 0;
    return endOfCapture(taken, request.count, missed, outOfStep, failed, notPublished);
}

} // namespace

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
    std::deque<boardlink::Frame> frames;
    std::string board;
    mqtt::Subscriber::Events events;
    events.frame = [&](const std::string& from, const boardlink::Frame& f) {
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
    Rows rows;
    if (!rows.open(request))
        return kCaptureWritingFailed;
    long taken = 0, missed = 0, outOfStep = 0;
    bool failed = false;
    while (taken < request.count && !failed && !stop.requested()) {
        std::unique_lock lock(mutex);
        // A short wait each round: a signal's stop is a flag, not a notification.
        if (!arrived.wait_for(lock, std::chrono::milliseconds(100), [&] { return !frames.empty(); }))
            continue;
        const boardlink::Frame f = frames.front();
        frames.pop_front();
        lock.unlock();
        failed = !rows.write(f);
        ++taken;
        missed += f.missing > 0;
        outOfStep += f.suspect > 0 && f.missing == 0;
    }
    if (subscriber.repeated() > 0)
        Say(QCoreApplication::translate("app", "%1 frames came twice from the broker, each taken once")
                .arg(QString::number(subscriber.repeated())));
    if (const long skipped = subscriber.skipped(); skipped > 0)
        Say(SkippedPayloadsText(skipped, subscriber.firstSkips()));
    if (!rows.close())
        failed = true;
    return endOfCapture(taken, request.count, missed, outOfStep, failed);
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
