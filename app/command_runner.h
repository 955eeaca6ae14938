// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

class QProcess;
class QTimer;

namespace app {

// How a command's run ended, and the first lines it wrote.
struct CommandEnd {
    bool started = false; // false: it could not be started, `error` says why
    QString error;
    bool timedOut = false; // ended at its time limit
    int exitCode = 0; // when it exited
    int signal = 0; // the signal that ended it; 0: it exited
    QStringList lines; // the first lines of its output and errors, together
};

// One command at a time: a program and its arguments, never through a shell,
// standard input from /dev/null, in a session and process group of its own
// (so neither a terminal's keys nor the program's own signals reach it), and
// the program's descriptors other than 0, 1 and 2 closed in it, every signal
// at its default. At its time limit the whole group is sent SIGTERM, and
// SIGKILL `grace` later; when its program ends, whatever it left running in
// the group is ended the same way, so nothing a command starts outlives its
// run. Nothing here waits: start() returns at once, and ended() follows on
// this thread.
class CommandRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int kShownLines = 3;
    static constexpr int kLongestLine = 200; // bytes of a line; the rest is cut
    static constexpr std::chrono::milliseconds kGrace{2000};

    explicit CommandRunner(QObject* parent = nullptr, std::chrono::milliseconds grace = kGrace);
    // A command still running is killed with its group.
    ~CommandRunner() override;

    bool running() const { return process_ != nullptr; }
    // Starts `words` (the program first); false, doing nothing, while one runs.
    bool start(const std::vector<std::string>& words, const QProcessEnvironment& environment,
               std::chrono::milliseconds limit);

signals:
    void ended(const app::CommandEnd& end);

private:
    void read();
    void endLine();
    void timedOut();
    void finish(int exitCode, bool crashed);
    void failedToStart();
    // SIGTERM to the group now, SIGKILL after the grace.
    void endGroup();

    std::chrono::milliseconds grace_;
    QProcess* process_ = nullptr;
    QTimer* limit_ = nullptr;
    pid_t group_ = 0;
    CommandEnd end_;
    QByteArray partial_; // the line being read, up to kLongestLine bytes
    bool cut_ = false; // its rest is being left out
};

// How a run ended, for the person: "exited with status 0", "stopped at its
// time limit of 10 s", "ended by signal 9", "could not start: ...", and the
// first lines it wrote after it.
QString CommandEndText(const CommandEnd& end, std::chrono::milliseconds limit);

} // namespace app
