// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/recording.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

QString errorWords(int error)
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

// 0, or the errno of the write that failed (after any part that went).
int writeAll(int fd, const char* data, qsizetype size)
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

struct flock wholeFile(short type)
{
    struct flock l { };
    l.l_type = type;
    l.l_whence = SEEK_SET; // from 0 to the end, however long it grows
    return l;
}

} // namespace

void Recording::close()
{
    if (fd_ >= 0)
        ::close(fd_); // the locks go with it
    fd_ = -1;
}

panel::Outcome Recording::refuse(const QString& reason)
{
    close();
    return panel::Outcome::Failed(QCoreApplication::translate("files", "Cannot record to %1: %2.").arg(path_, reason));
}

panel::Outcome Recording::stop(const QString& reason, bool rowsKept)
{
    close();
    const QString text = rowsKept
        ? QCoreApplication::translate("files",
                                      "The recording to %1 stopped: %2. The %3 frames written before are kept.")
        : QCoreApplication::translate(
              "files", "The recording to %1 stopped: %2. The %3 frames written before were lost with it.");
    return panel::Outcome::Failed(text.arg(path_, reason, QString::number(rows_)));
}

panel::Outcome Recording::open(const QString& path)
{
    close();
    path_ = path;
    folder_ = QFileInfo(path).absolutePath();
    rows_ = 0;
    // Not waiting at a named pipe: it is opened without blocking, seen, refused.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                 0666);
    if (fd_ < 0)
        return refuse(errno == EISDIR ? QCoreApplication::translate("files", "it is a directory") : errorWords(errno));
    struct stat st { };
    if (::fstat(fd_, &st) != 0)
        return refuse(errorWords(errno));
    if (S_ISFIFO(st.st_mode))
        return refuse(QCoreApplication::translate("files", "it is a named pipe"));
    if (!S_ISREG(st.st_mode) && !S_ISCHR(st.st_mode))
        return refuse(QCoreApplication::translate("files", "it is neither a file nor a character device"));
    ::fcntl(fd_, F_SETFL, O_APPEND); // rows block until written, as on any file
    stream_ = S_ISCHR(st.st_mode);
    device_ = st.st_dev;
    inode_ = st.st_ino;
    if (stream_)
        st.st_size = 0;
    else if (const panel::Outcome locked = lock(); !locked.ok())
        return locked;
    else if (::fstat(fd_, &st) != 0) // its size now that no other program writes to it
        return refuse(errorWords(errno));
    if (st.st_size > 0)
        return continueRecording(st.st_size);
    const QByteArray header = RecordingHeader();
    if (const int error = writeAll(fd_, header.constData(), header.size()); error != 0) {
        if (!stream_) // no part of a header, which would refuse the next recording
            static_cast<void>(::ftruncate(fd_, 0) == 0);
        return refuse(errorWords(error));
    }
    return panel::Outcome::Done();
}

// flock is the lock that counts: it belongs to this open file, so nothing else
// this program does with the file drops it. The record lock (taken first, so a
// holder always has it by the time its flock can be seen) is there for its
// holder's pid, which flock does not tell. A file system without locks records
// unlocked.
panel::Outcome Recording::lock()
{
    struct flock mine = wholeFile(F_WRLCK);
    const bool held = (::fcntl(fd_, F_SETLK, &mine) != 0 && (errno == EAGAIN || errno == EACCES)) ||
        (::flock(fd_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK);
    if (!held)
        return panel::Outcome::Done();
    struct flock holder = wholeFile(F_WRLCK);
    const bool known = ::fcntl(fd_, F_GETLK, &holder) == 0 && holder.l_type != F_UNLCK && holder.l_pid > 0;
    close();
    return panel::Outcome::Failed(
        known ? QCoreApplication::translate("files", "%1 is being recorded by another program (pid %2).")
                    .arg(path_, QString::number(holder.l_pid))
              : QCoreApplication::translate("files", "%1 is being recorded by another program.").arg(path_));
}

// Rows go only under a recording's header; a last line without its end gets
// one, so that the first new row starts a line of its own.
panel::Outcome Recording::continueRecording(qint64 size)
{
    const QByteArray header = RecordingHeader();
    QByteArray first(header.size(), '\0');
    const ssize_t n = ::pread(fd_, first.data(), static_cast<std::size_t>(first.size()), 0);
    if (n < 0)
        return refuse(errorWords(errno));
    first.truncate(n);
    if (first != header && !(size == header.size() - 1 && first == header.chopped(1)))
        return refuse(QCoreApplication::translate("files",
                                                  "its first line is not the header row of a recording, so no rows "
                                                  "are added to it"));
    char last = '\n';
    if (::pread(fd_, &last, 1, size - 1) != 1)
        return refuse(errorWords(errno));
    if (last != '\n')
        if (const int error = writeAll(fd_, "\n", 1); error != 0)
            return refuse(errorWords(error));
    return panel::Outcome::Done();
}

// What became of the file since it was opened; nothing while the name still
// leads to it.
Recording::Change Recording::change() const
{
    struct stat own { };
    struct stat named { };
    if (stream_ || ::fstat(fd_, &own) != 0)
        return {};
    if (::stat(QFile::encodeName(path_).constData(), &named) == 0) {
        if (named.st_dev == device_ && named.st_ino == inode_)
            return {};
        return {QCoreApplication::translate("files", "another file was put in its place"), own.st_nlink > 0};
    }
    if (errno != ENOENT && errno != ENOTDIR)
        return {}; // cannot tell (the folder may no longer be readable): go on
    const bool kept = own.st_nlink > 0;
    if (struct stat folder{}; ::stat(QFile::encodeName(folder_).constData(), &folder) != 0)
        return {(kept ? QCoreApplication::translate("files", "its folder %1 was moved or renamed")
                      : QCoreApplication::translate("files", "its folder %1 was deleted"))
                    .arg(folder_),
                kept};
    return {kept ? QCoreApplication::translate("files", "the file was moved or renamed")
                 : QCoreApplication::translate("files", "the file was deleted"),
            kept};
}

panel::Outcome Recording::append(const QByteArray& row)
{
    if (fd_ < 0)
        return stop(QCoreApplication::translate("files", "the file is not open"), true);
    if (const Change c = change(); !c.what.isEmpty())
        return stop(c.what, c.rowsKept);
    struct stat st { };
    const bool sized = !stream_ && ::fstat(fd_, &st) == 0;
    if (const int error = writeAll(fd_, row.constData(), row.size()); error != 0) {
        // No half row at the end. Should even this fail, the next recording
        // into the file still starts on a line of its own.
        if (sized)
            static_cast<void>(::ftruncate(fd_, st.st_size) == 0);
        return stop(errorWords(error), true);
    }
    ++rows_;
    return panel::Outcome::Done();
}

} // namespace files
