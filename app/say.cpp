// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/say.h"

#include <cstdio>

namespace app {

void Say(const QString& line)
{
    std::fputs(qPrintable(SaidLine(line)), stderr);
}

QString SaidLine(const QString& line)
{
    return QStringLiteral("korvane-scope: ") + line + QLatin1Char('\n');
}

} // namespace app
