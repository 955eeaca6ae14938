// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "files/recording.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace analysis {

// Reads a recording (or session) on a thread of its own and hands its frames
// to the thread that started it, the first one alone and at once, the rest in
// batches, so that a long file neither blocks the window nor floods it with
// one event a frame.
class RecordingLoader : public QObject {
    Q_OBJECT
public:
    struct Calls {
        std::function<void(const std::vector<values::Frame>&)> frames;
        std::function<void(qint64 done, qint64 total)> progress;
        // At the end: whether the file could be read at all, and what to say
        // (the rows skipped, the frames past the limit, a read that stopped).
        std::function<void(bool opened, const QStringList& notes)> finished;
        // Frames past the limit, which the history does not keep: given, the
        // rest of the file is read for them; none, the reading stops there.
        std::function<void(const std::vector<values::Frame>&)> pastLimit;
    };

    explicit RecordingLoader(Calls calls, QObject* parent = nullptr);
    ~RecordingLoader() override;

    // Hands over `limit` frames, the rest to pastLimit; a load under way is stopped first.
    void start(const QString& path, std::size_t limit);
    void stop();
    bool running() const { return running_; }

private:
    void read(QString path, std::size_t limit, unsigned run);
    // Runs `call` on the starting thread unless a newer load began meanwhile.
    void post(unsigned run, std::function<void()> call);
    Q_INVOKABLE void runPosted();

    Calls calls_;
    // What the reading thread posted, handed over under this lock: the event
    // that runs it carries nothing but the wake-up.
    std::mutex postedMutex_;
    std::vector<std::pair<unsigned, std::function<void()>>> posted_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<unsigned> run_{0};
    bool running_ = false;
};

} // namespace analysis
