// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/recording_loader.h"

#include "files/recording_reader.h"

#include <chrono>

namespace analysis {
namespace {

// A batch goes to the window at least this often while frames come, and at
// most this large: the window stays responsive and the progress bar moves.
constexpr auto kBatchEvery = std::chrono::milliseconds(50);
constexpr std::size_t kLargestBatch = 2048;

} // namespace

RecordingLoader::RecordingLoader(Calls calls, QObject* parent)
    : QObject(parent),
      calls_(std::move(calls))
{
}

RecordingLoader::~RecordingLoader()
{
    stop();
}

void RecordingLoader::start(const QString& path, std::size_t limit)
{
    stop();
    stopping_ = false;
    running_ = true;
    const unsigned run = ++run_;
    thread_ = std::thread([this, path, limit, run] { read(path, limit, run); });
}

void RecordingLoader::stop()
{
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
    // What the stopped load posted and was not yet run is dropped by its run number.
    ++run_;
    running_ = false;
}

void RecordingLoader::post(unsigned run, std::function<void()> call)
{
    bool first = false;
    {
        const std::lock_guard lock(postedMutex_);
        first = posted_.empty();
        posted_.emplace_back(run, std::move(call));
    }
    // By name: the queued call is then Qt's own, made and run inside Qt, and
    // no object of this thread's making crosses to the other.
    if (first)
        QMetaObject::invokeMethod(this, "runPosted", Qt::QueuedConnection);
}

void RecordingLoader::runPosted()
{
    std::vector<std::pair<unsigned, std::function<void()>>> calls;
    {
        const std::lock_guard lock(postedMutex_);
        calls.swap(posted_);
    }
    for (auto& [run, call] : calls)
        if (run == run_)
            call();
}

void RecordingLoader::read(QString path, std::size_t limit, unsigned run)
{
    files::RecordingReader reader;
    // Asked between rows too, those skipped included: a stop never waits for
    // the rest of a file that holds no frame.
    reader.setStop([this] { return stopping_.load(); });
    QStringList notes;
    if (const panel::Outcome opened = reader.open(path); !opened.ok()) {
        post(run, [this, notes = QStringList{opened.message()}] {
            running_ = false;
            calls_.finished(false, notes);
        });
        return;
    }
    std::vector<values::Frame> batch;
    bool pastLimit = false; // the batch's frames are past the limit
    std::size_t count = 0;
    auto sent = std::chrono::steady_clock::now();
    auto send = [&] {
        post(run,
             [this, frames = std::move(batch), pastLimit, done = reader.bytesRead(), total = reader.totalBytes()]() {
                 (pastLimit ? calls_.pastLimit : calls_.frames)(frames);
                 calls_.progress(done, total);
             });
        batch.clear();
        sent = std::chrono::steady_clock::now();
    };
    values::Frame frame;
    while (!stopping_ && reader.next(frame)) {
        if (count == limit) {
            notes << files::LimitText(path, limit);
            if (!calls_.pastLimit)
                break;
            if (!batch.empty())
                send();
            pastLimit = true;
        }
        batch.push_back(frame);
        ++count;
        if (count == 1 || batch.size() >= kLargestBatch || std::chrono::steady_clock::now() - sent >= kBatchEvery)
            send();
    }
    if (!batch.empty())
        send();
    if (!reader.error().isEmpty())
        notes << files::StoppedText(path, reader.error());
    if (const QString skipped = reader.skippedText(); !skipped.isEmpty())
        notes << skipped;
    post(run, [this, notes] {
        running_ = false;
        calls_.finished(true, notes);
    });
}

} // namespace analysis

#include "moc_recording_loader.cpp"
