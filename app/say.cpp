// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/say.h"

#include <cstdio>

namespace app {

void Say(const QString& line)
{
    std::fprintf(stderr, "korvane-scope: %s\n", qPrintable(line));
}

} // namespace app
