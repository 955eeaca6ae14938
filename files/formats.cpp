// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/formats.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace files {

// Each defined in the file of its format.
extern const FormatRow kCsvFormat, kSessionFormat;

namespace {

// One row a format. CSV comes first: a name of no other format's ending, a
// file no other format claims and standard output are a recording.
constexpr FrameFormat kFormats[] = {FrameFormat(kCsvFormat), FrameFormat(kSessionFormat)};

// How many skipped rows the message names; the rest are only counted.
constexpr int kNamedSkips = 3;

QString Translated(const char* text)
{
    return QCoreApplication::translate("files", text);
}

// "a, b or c".
QString Alternatives(const QStringList& words)
{
    if (words.size() < 2)
        return words.join(QString());
    return QCoreApplication::translate("files", "%1 or %2")
        .arg(words.mid(0, words.size() - 1).join(QStringLiteral(", ")), words.back());
}

QString Filter(const QString& title, const QStringList& patterns)
{
    return title + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString Pattern(FrameFormat format)
{
    return QLatin1Char('*') + QLatin1String(format->extension);
}

} // namespace

constexpr FrameFormat FrameFormat::Csv = kFormats[0];
constexpr FrameFormat FrameFormat::Session = kFormats[1];

std::span<const FrameFormat> FrameFormats()
{
    return kFormats;
}

FrameFormat FormatOfName(const QString& path)
{
    for (FrameFormat format : kFormats)
        if (path.endsWith(QLatin1String(format->extension), Qt::CaseInsensitive))
            return format;
    return FrameFormat::Csv;
}

std::optional<FrameFormat> FormatNamed(const QString& name)
{
    for (FrameFormat format : kFormats)
        if (name == QLatin1String(format->name))
            return format;
    return std::nullopt;
}

FrameFormat FormatOfContent(QByteArrayView head)
{
    for (FrameFormat format : kFormats)
        if (!format->magic.empty() && head.startsWith(QByteArrayView(format->magic.data(), format->magic.size())))
            return format;
    return FrameFormat::Csv;
}

qsizetype LongestMagic()
{
    std::size_t longest = 0;
    for (FrameFormat format : kFormats)
        longest = std::max(longest, format->magic.size());
    return static_cast<qsizetype>(longest);
}

QString NeedsFileReason(FrameFormat format)
{
    return format->needsFile ? Translated(format->needsFile) : QString();
}

QString FormatNames()
{
    QStringList names;
    for (FrameFormat format : kFormats)
        names << QLatin1String(format->name);
    return Alternatives(names);
}

QString FormatChoices()
{
    QStringList choices;
    for (FrameFormat format : kFormats)
        choices << QLatin1String(format->name) + QStringLiteral(" (") + Translated(format->help) + QLatin1Char(')');
    return Alternatives(choices);
}

QString WriteFilters()
{
    QStringList filters;
    for (FrameFormat format : kFormats)
        filters << Filter(Translated(format->filter), {Pattern(format)});
    return filters.join(QStringLiteral(";;"));
}

QString ReadFilters()
{
    QStringList patterns;
    for (FrameFormat format : kFormats)
        patterns << Pattern(format);
    return Filter(QCoreApplication::translate("files", "Recordings"), patterns) + QStringLiteral(";;") + WriteFilters();
}

bool FrameReader::stopNow()
{
    stopped_ = stopped_ || (stop_ && stop_());
    return stopped_;
}

void FrameReader::skip(const char* form, long place, const QString& why)
{
    ++skipped_;
    if (firstSkips_.size() < kNamedSkips)
        firstSkips_ << Translated(form).arg(QString::number(place), why);
}

QString FrameReader::skippedText() const
{
    if (skipped_ == 0)
        return {};
    QString named = firstSkips_.join(QStringLiteral(", "));
    if (skipped_ > firstSkips_.size())
        named += QStringLiteral(", …");
    // English has no plural forms of its own loaded: its one row is a text of its own.
    if (skipped_ == 1)
        return QCoreApplication::translate("files", "1 row skipped: %1").arg(named);
    const int n = static_cast<int>(std::min<long>(skipped_, std::numeric_limits<int>::max()));
    return QCoreApplication::translate("files", "%n rows skipped: %1", nullptr, n).arg(named);
}

} // namespace files
