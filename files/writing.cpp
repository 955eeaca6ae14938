// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/writing.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace files {

QString WriteErrorWords(int error)
{
    switch (error) {
    case ENOSPC: return QCoreApplication::translate("files", "the disk is full");
    case EDQUOT: return QCoreApplication::translate("files", "the disk quota is used up");
    case EFBIG:
        return QCoreApplication::translate("files",
                                           "the file has reached the largest size allowed (the limit of ulimit -f, or "
                                           "of the file system)");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

panel::Outcome WriteToStandardOutput(const QByteArray& bytes)
{
    const auto size = static_cast<std::size_t>(bytes.size());
    if (std::fwrite(bytes.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0)
        return panel::Outcome::Done();
    return panel::Outcome::Failed(QCoreApplication::translate("files", "standard output could not be written"));
}

int WriteAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<std::size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        size -= n;
    }
    return 0;
}

namespace {

struct flock wholeFile(short type)
{
    struct flock l { };
    l.l_type = type;
    l.l_whence = SEEK_SET; // from 0 to the end, however long it grows
    return l;
}

} // namespace

// flock is the lock that counts: it belongs to this open file, so nothing else
// this program does with the file drops it. The record lock (taken first, so a
// holder always has it by the time its flock can be seen) is there for its
// holder's pid, which flock does not tell.
panel::Outcome LockForWriting(int fd, const QString& path)
{
    struct flock mine = wholeFile(F_WRLCK);
    const bool held = (::fcntl(fd, F_SETLK, &mine) != 0 && (errno == EAGAIN || errno == EACCES)) ||
        (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK);
    if (!held)
        return panel::Outcome::Done();
    struct flock holder = wholeFile(F_WRLCK);
    const bool known = ::fcntl(fd, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK && holder.l_pid > 0;
    return panel::Outcome::Failed(
        known ? QCoreApplication::translate("files", "%1 is being recorded by another program (pid %2).")
                    .arg(path, QString::number(holder.l_pid))
              : QCoreApplication::translate("files", "%1 is being recorded by another program.").arg(path));
}

QString WritingStoppedText(const QString& path, const QString& reason, long frames, bool kept)
{
    const QString text = kept
        ? QCoreApplication::translate("files",
                                      "The recording to %1 stopped: %2. The %3 frames written before are kept.")
        : QCoreApplication::translate(
              "files", "The recording to %1 stopped: %2. The %3 frames written before were lost with it.");
    return text.arg(path, reason, QString::number(frames));
}

} // namespace files
