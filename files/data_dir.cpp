// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/data_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

namespace files {

bool DataDir::exists() const
{
    return problem().isEmpty();
}

QString DataDir::problem() const
{
    const QFileInfo info(path_);
    if (!info.exists())
        return QCoreApplication::translate(
                   "files",
                   "the data directory %1 does not exist (make it with: mkdir -p %1; or start the scope "
                   "with --data-dir and another one)")
            .arg(path_);
    if (!info.isDir())
        return QCoreApplication::translate("files", "the data directory %1 is not a directory but a file").arg(path_);
    return QString();
}

bool DataDir::writable() const
{
    // access() asks the kernel, which knows every rule that applies (root, ACLs, read-only mounts).
    return ::access(QFile::encodeName(path_).constData(), W_OK | X_OK) == 0;
}

QStringList DataDir::variants(const QString& name) const
{
    const QDir dir(path_);
    QFileInfoList found;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            found.append(QFileInfo(dir.filePath(entry)));
    // Written last first; on a tie, the name exactly as asked for.
    std::stable_sort(found.begin(), found.end(), [&](const QFileInfo& a, const QFileInfo& b) {
        const auto ta = a.lastModified(), tb = b.lastModified();
        if (ta != tb)
            return ta > tb;
        return a.fileName() == name && b.fileName() != name;
    });
    QStringList paths;
    for (const QFileInfo& f : found)
        paths.append(f.filePath());
    return paths;
}

QString DataDir::resolve(const QString& name) const
{
    const QStringList found = variants(name);
    return found.isEmpty() ? QDir(path_).filePath(name) : found.first();
}

QString DataDir::notAPlainFile(const QString& path)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return QString();
    const QString name = QFileInfo(path).fileName();
    QString what;
    if (S_ISLNK(st.st_mode)) {
        QString target = QFile::symLinkTarget(path);
        const QString home = QDir::homePath();
        if (target.startsWith(home + QLatin1Char('/')))
            target = QLatin1Char('~') + target.mid(home.size());
        what = QCoreApplication::translate("files", "is a link to %1").arg(target);
    } else if (S_ISDIR(st.st_mode))
        what = QCoreApplication::translate("files", "is a directory");
    else if (S_ISFIFO(st.st_mode))
        what = QCoreApplication::translate("files", "is a named pipe");
    else if (S_ISSOCK(st.st_mode))
        what = QCoreApplication::translate("files", "is a socket");
    else
        what = QCoreApplication::translate("files", "is a device");
    return QCoreApplication::translate("files", "%1 %2; data files must be plain files").arg(name, what);
}

} // namespace files
