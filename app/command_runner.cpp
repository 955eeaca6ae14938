// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_runner.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <linux/close_range.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

namespace app {
namespace {

// In the child, between fork and exec: only async-signal-safe calls.
void InChild()
{
    setsid();
    // A signal ignored stays ignored across exec: what this program ignores
    // (SIGXFSZ) or was started ignoring (a SIGTERM) would keep the time
    // limit's SIGTERM from the command, or make it live on past a size limit.
    struct sigaction byDefault { };
    byDefault.sa_handler = SIG_DFL;
    for (int s = 1; s < NSIG; ++s)
        sigaction(s, &byDefault, nullptr); // those it may not change refuse, and stay as they are
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // The program's own descriptors (the board's port, the broker's sockets)
    // are not the command's: closed at exec, whichever were opened without it.
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        const long most = std::min(sysconf(_SC_OPEN_MAX), 65536L);
        for (int fd = 3; fd < most; ++fd)
            if (const int flags = fcntl(fd, F_GETFD); flags >= 0)
                fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

} // namespace

CommandRunner::CommandRunner(QObject* parent, std::chrono::milliseconds grace)
    : QObject(parent),
      grace_(grace),
      limit_(new QTimer(this))
{
    limit_->setSingleShot(true);
    limit_->setTimerType(Qt::PreciseTimer); // a coarse one may end it up to 5 % early
    connect(limit_, &QTimer::timeout, this, [this] { timedOut(); });
}

CommandRunner::~CommandRunner()
{
    if (!process_)
        return;
    process_->disconnect(this);
    if (group_ > 0)
        ::kill(-group_, SIGKILL);
    delete process_; // waits for it
}

bool CommandRunner::start(const std::vector<std::string>& words, const QProcessEnvironment& environment,
                          std::chrono::milliseconds limit)
{
    if (process_ || words.empty())
        return false;
    end_ = CommandEnd{};
    partial_.clear();
    cut_ = false;
    group_ = 0;
    process_ = new QProcess(this);
    QStringList arguments;
    for (std::size_t i = 1; i < words.size(); ++i)
        arguments << QString::fromStdString(words[i]);
    process_->setProgram(QString::fromStdString(words.front()));
    process_->setArguments(arguments);
    process_->setProcessEnvironment(environment);
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->setStandardInputFile(QProcess::nullDevice());
    process_->setChildProcessModifier(InChild);
    connect(process_, &QProcess::readyReadStandardOutput, this, [this] { read(); });
    connect(process_, &QProcess::finished, this,
            [this](int code, QProcess::ExitStatus status) { finish(code, status == QProcess::CrashExit); });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Said after start() has returned, however soon the failure came.
        if (error == QProcess::FailedToStart)
            QMetaObject::invokeMethod(
                this, [this] { failedToStart(); }, Qt::QueuedConnection);
    });
    process_->start();
    group_ = static_cast<pid_t>(process_->processId());
    end_.started = group_ > 0;
    limit_->start(limit);
    return true;
}

void CommandRunner::read()
{
    const QByteArray data = process_->readAllStandardOutput();
    for (const char c : data) {
        if (end_.lines.size() >= kShownLines)
            return; // read all the same, so that the pipe never fills
        if (c == '\n') {
            endLine();
        } else if (c == '\r') {
            continue;
        } else if (partial_.size() < kLongestLine) {
            partial_ += c;
        } else {
            cut_ = true;
        }
    }
}

// The line read so far shown, an ellipsis where its rest was left out.
void CommandRunner::endLine()
{
    end_.lines << QString::fromUtf8(partial_) + (cut_ ? QStringLiteral("\u2026") : QString());
    partial_.clear();
    cut_ = false;
}

void CommandRunner::timedOut()
{
    end_.timedOut = true;
    endGroup();
}

void CommandRunner::endGroup()
{
    const pid_t group = group_;
    if (group <= 0)
        return;
    ::kill(-group, SIGTERM);
    QTimer::singleShot(grace_, Qt::PreciseTimer, this, [group] { ::kill(-group, SIGKILL); });
}

void CommandRunner::finish(int exitCode, bool crashed)
{
    limit_->stop();
    read();
    if (!partial_.isEmpty() && end_.lines.size() < kShownLines)
        endLine();
    (crashed ? end_.signal : end_.exitCode) = exitCode;
    // What it left running in its group goes with it.
    if (group_ > 0 && ::kill(-group_, 0) == 0)
        endGroup();
    process_->deleteLater();
    process_ = nullptr;
    emit ended(end_);
}

void CommandRunner::failedToStart()
{
    if (!process_)
        return;
    limit_->stop();
    end_.started = false;
    end_.error = process_->errorString();
    process_->deleteLater();
    process_ = nullptr;
    emit ended(end_);
}

QString CommandEndText(const CommandEnd& end, std::chrono::milliseconds limit)
{
    QString text;
    if (!end.started)
        text = QCoreApplication::translate("app", "could not start: %1").arg(end.error);
    else if (end.timedOut)
        text = QCoreApplication::translate("app", "stopped at its time limit of %1 s")
                   .arg(QString::number(static_cast<double>(limit.count()) / 1000.0));
    else if (end.signal != 0)
        text = QCoreApplication::translate("app", "ended by signal %1").arg(end.signal);
    else
        text = QCoreApplication::translate("app", "exited with status %1").arg(end.exitCode);
    if (!end.lines.isEmpty())
        text = QCoreApplication::translate("app", "%1; it wrote: %2").arg(text, end.lines.join(QStringLiteral(" / ")));
    return text;
}

} // namespace app

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_command_runner.cpp"
