#include "files/data_dir.h"

#include <QDir>
#include <QFileInfo>

namespace files {

bool DataDir::exists() const
{
    return QFileInfo(path_).isDir();
}

QString DataDir::resolve(const QString& name) const
{
    const QDir dir(path_);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return dir.filePath(name);
}

} // namespace files
