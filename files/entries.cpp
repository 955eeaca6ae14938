#include "files/entries.h"

#include <QFile>
#include <QFileInfo>

namespace files {
namespace {

QString missingDirectory(const DataDir& dir)
{
    return QStringLiteral("the data directory %1 does not exist").arg(dir.path());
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
    auto failure = [&](const QString& reason) {
        return Outcome::Failed(QStringLiteral("Could not read \"%1\": %2.").arg(name, reason));
    };
    if (!dir.exists())
        return failure(missingDirectory(dir));
    const QString path = dir.resolve(name);
    if (!QFileInfo::exists(path))
        return failure(QStringLiteral("there is no such file in %1 (\"SAVE\" writes the data files)").arg(dir.path()));
    if (QFileInfo(path).isDir())
        return failure(QStringLiteral("%1 is a directory, not a file").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("%1 could not be opened (%2)").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failure(QStringLiteral("%1 could not be read (%2)").arg(path, file.errorString()));
    // The data files are 8-bit text: one character per byte, whatever the bytes are.
    display.setText(QString::fromLatin1(bytes));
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
        QStringLiteral("Could not write \"%1\": %2. The file was left as it was.").arg(name_, reason));
}

Outcome EntryFile::open()
{
    if (!dir_.exists())
        return failure(missingDirectory(dir_));
    const QString path = dir_.resolve(name_);
    if (QFileInfo(path).isDir())
        return failure(QStringLiteral("%1 is a directory").arg(path));
    file_.setFileName(path);
    // Unbuffered, so that a short write (a full disk) shows in write()'s count:
    // a buffered QSaveFile can commit a truncated file without noticing.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(QStringLiteral("%1 could not be created (%2)").arg(path, file_.errorString()));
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
        return failure(QStringLiteral("%1 could not be written in full (%2)").arg(file_.fileName(), reason));
    }
    return Outcome::Done();
}

} // namespace files
