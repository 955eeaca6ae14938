// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace app {

// One line for the person on standard error, behind the program's name, as
// every mode of the program writes its lines ("korvane-scope: ...").
void Say(const QString& line);
// The same line as Say writes it, for a text printed later (the command line's answers).
QString SaidLine(const QString& line);

} // namespace app
