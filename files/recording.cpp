// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/recording.h"

#include "files/writing.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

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
    return panel::Outcome::Failed(WritingStoppedText(path_, reason, rows_, rowsKept));
}

panel::Outcome Recording::open(const QString& path, const QByteArray& header)
{
    close();
    path_ = path;
    header_ = header;
    folder_ = QFileInfo(path).absolutePath();
    rows_ = 0;
    // Not waiting at a named pipe: it is opened without blocking, seen, refused.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                 0666);
    if (fd_ < 0)
        return refuse(errno == EISDIR ? QCoreApplication::translate("files", "it is a directory")
                                      : WriteErrorWords(errno));
    struct stat st { };
    if (::fstat(fd_, &st) != 0)
        return refuse(WriteErrorWords(errno));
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
        return refuse(WriteErrorWords(errno));
    if (st.st_size > 0)
        return continueRecording(st.st_size);
    if (const int error = WriteAll(fd_, header.constData(), header.size()); error != 0) {
        if (!stream_) // no part of a header, which would refuse the next recording
            static_cast<void>(::ftruncate(fd_, 0) == 0);
        return refuse(WriteErrorWords(error));
    }
    return panel::Outcome::Done();
}

// A file system without locks records unlocked.
panel::Outcome Recording::lock()
{
    const panel::Outcome locked = LockForWriting(fd_, path_);
    if (!locked.ok())
        close();
    return locked;
}

// Rows go only under a recording's header; a last line without its end gets
// one, so that the first new row starts a line of its own.
panel::Outcome Recording::continueRecording(qint64 size)
{
    const QByteArray& header = header_;
    QByteArray first(header.size(), '\0');
    const ssize_t n = ::pread(fd_, first.data(), static_cast<std::size_t>(first.size()), 0);
    if (n < 0)
        return refuse(WriteErrorWords(errno));
    first.truncate(n);
    if (first != header && !(size == header.size() - 1 && first == header.chopped(1)))
        return refuse(header == RecordingHeader()
                          ? QCoreApplication::translate("files",
                                                        "its first line is not the header row of a recording, so no "
                                                        "rows are added to it")
                          : QCoreApplication::translate("files",
                                                        "its first line is not the header row %1, so no rows are "
                                                        "added to it")
                                .arg(QString::fromUtf8(header.trimmed())));
    char last = '\n';
    if (::pread(fd_, &last, 1, size - 1) != 1)
        return refuse(WriteErrorWords(errno));
    if (last != '\n')
        if (const int error = WriteAll(fd_, "\n", 1); error != 0)
            return refuse(WriteErrorWords(error));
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
    if (const int error = WriteAll(fd_, row.constData(), row.size()); error != 0) {
        // No half row at the end. Should even this fail, the next recording
        // into the file still starts on a line of its own.
        if (sized)
            static_cast<void>(::ftruncate(fd_, st.st_size) == 0);
        return stop(WriteErrorWords(error), true);
    }
    ++rows_;
    return panel::Outcome::Done();
}

} // namespace files
