// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/entries.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {
namespace {

// The file as it is on disk when it is there in any letter case, else as asked for.
QString diskName(const QString& path)
{
    return QFileInfo(path).fileName();
}

} // namespace

QString EntryLine(int index, const QString& value)
{
    return QString::number(index) + QLatin1Char('-') + value;
}

void ShowEntry(EntryDisplay& display, int index, const QString& value)
{
    const QString line = EntryLine(index, value);
    display.setLabel(line);
    display.setText(line);
}

void ShowEntries(EntryDisplay& display, int last, const values::DynamicStore& valueTexts)
{
    for (int i = 1; i <= last; ++i)
        ShowEntry(display, i, valueTexts[i].text());
}

Outcome ShowFileText(EntryDisplay& display, const DataDir& dir, const QString& name)
{
    const QString path = dir.resolve(name);
    auto failure = [&](const QString& reason) {
        return Outcome::Failed(
            QCoreApplication::translate("files", "Could not read \"%1\": %2.").arg(diskName(path), reason));
    };
    if (const QString problem = dir.problem(); !problem.isEmpty())
        return failure(problem);
    if (const QString what = DataDir::notAPlainFile(path); !what.isEmpty())
        return failure(what);
    if (!QFileInfo::exists(path))
        return failure(
            QCoreApplication::translate("files", "there is no such file in %1 (\"SAVE\" writes the data files)")
                .arg(dir.path()));
    // Never through a link, and never waiting: a pipe or a terminal put there
    // meanwhile would hold the window for ever.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failure(QCoreApplication::translate("files", "%1 could not be opened (%2)")
                           .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return failure(QCoreApplication::translate("files", "%1 is not a plain file; data files must be plain files")
                           .arg(diskName(path)));
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return failure(
            QCoreApplication::translate("files", "%1 could not be opened (%2)").arg(path, file.errorString()));
    }
    // Text1 shows whole data files as the program writes them (a few KiB), but
    // a file of any size may sit under a data name: only a bounded prefix is
    // read and laid out, ending at a line end, with a mark saying how much more.
    QByteArray bytes = file.read(kShownBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return failure(QCoreApplication::translate("files", "%1 could not be read (%2)").arg(path, file.errorString()));
    QString shown;
    if (bytes.size() > kShownBytes) {
        bytes.truncate(kShownBytes);
        const qsizetype lineEnd = bytes.lastIndexOf('\n');
        if (lineEnd > 0)
            bytes.truncate(lineEnd + 1);
        const qint64 rest = std::max<qint64>(file.size(), kShownBytes + 1) - bytes.size();
        shown = QString::fromLatin1(bytes) +
            QCoreApplication::translate("files", "\u2026 (file continues: %1 bytes)").arg(rest);
    } else {
        // The data files are 8-bit text: one character per byte, whatever the bytes are.
        shown = QString::fromLatin1(bytes);
    }
    display.setText(shown);
    return Outcome::Done();
}

EntryFile::EntryFile(const DataDir& dir, const QString& name)
    : dir_(dir),
      name_(name)
{
}

Outcome EntryFile::failure(const QString& reason) const
{
    return Outcome::Failed(
        QCoreApplication::translate("files", "Could not write \"%1\": %2. The file was left as it was.")
            .arg(diskName(path_), reason));
}

Outcome EntryFile::open()
{
    path_ = dir_.resolve(name_);
    if (const QString problem = dir_.problem(); !problem.isEmpty())
        return failure(problem);
    // Written beside it and renamed over it: only a plain file (or nothing)
    // may stand under the name, so nothing outside the directory is touched.
    if (const QString what = DataDir::notAPlainFile(path_); !what.isEmpty())
        return failure(what);
    if (!dir_.writable())
        return failure(
            QCoreApplication::translate("files",
                                        "the data directory %1 does not let you create files, and a data file is "
                                        "replaced by writing its new text beside it first")
                .arg(dir_.path()));
    file_.setFileName(path_);
    // Unbuffered, so that a short write (a full disk) shows in write()'s count:
    // a buffered QSaveFile can commit a truncated file without noticing.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(
            QCoreApplication::translate("files", "%1 could not be created (%2)").arg(path_, file_.errorString()));
    text_.clear();
    return Outcome::Done();
}

void EntryFile::WriteEntry(EntryDisplay& display, int index, const QString& value)
{
    ShowEntry(display, index, value);
    text_ += display.text().toLatin1();
    text_ += "\r\n";
}

Outcome EntryFile::close()
{
    const bool written = file_.write(text_) == text_.size();
    if (!written || !file_.commit()) {
        const QString reason = file_.errorString();
        file_.cancelWriting();
        return failure(QCoreApplication::translate("files", "%1 could not be written in full (%2)").arg(path_, reason));
    }
    // One file per data name: other case variants of it are the same data file, now replaced.
    for (const QString& other : dir_.variants(name_))
        if (other != path_)
            QFile::remove(other);
    return Outcome::Done();
}

} // namespace files
