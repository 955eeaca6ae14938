// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "files/settings.h"

#include <QCoreApplication>

#include <cmath>

namespace files {
// The settings file is text, and a value set in this run (an int, a bool)
// reads back as the text it is written as. A list ("a, b" in the file) has
// no text of one value.
QString StoredText(const QVariant& stored)
{
    return stored.canConvert<QString>() ? stored.toString().trimmed() : QString();
}

QSettings OpenSettings()
{
    return QSettings(QCoreApplication::organizationName(), QCoreApplication::applicationName());
}

int StoredIndex(const QVariant& stored, int count, int fallback)
{
    return StoredInteger(stored, 0, count - 1, fallback);
}

int StoredInteger(const QVariant& stored, int low, int high, int fallback)
{
    bool ok = false;
    const qlonglong n = StoredText(stored).toLongLong(&ok);
    return ok && n >= low && n <= high ? static_cast<int>(n) : fallback;
}

double StoredNumber(const QVariant& stored, double low, double high, double fallback)
{
    bool ok = false;
    const double x = StoredText(stored).toDouble(&ok);
    return ok && std::isfinite(x) && x >= low && x <= high ? x : fallback;
}

bool StoredFlag(const QVariant& stored, bool fallback)
{
    const QString text = StoredText(stored);
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    return fallback;
}

} // namespace files
