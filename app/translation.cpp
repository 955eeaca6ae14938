// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/translation.h"

#include "link/tr.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace app {

bool InstallTranslation(const QLocale& locale)
{
    // They outlive every application object they are installed on.
    static QTranslator ours, qt;
    (void)ours.load(locale, QStringLiteral("korvane-scope"), QStringLiteral("_"), QStringLiteral(":/i18n"));
    (void)qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!qt.isEmpty())
        QCoreApplication::installTranslator(&qt);
    boardlink::SetTranslator(
        [](const char* context, const char* text) { return QCoreApplication::translate(context, text).toStdString(); });
    return !ours.isEmpty() && QCoreApplication::installTranslator(&ours);
}

} // namespace app
