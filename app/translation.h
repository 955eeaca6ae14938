// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLocale>

namespace app {

// Puts the program's texts (and Qt's own, where the system has them) in the
// language of the locale, on the application object that runs now; the board
// link's texts follow. The window's captions, its title, the three port
// messages and the data files are the same in every language. Call it again on
// each new application object. False when there is no translation for it
// (English, the texts as written).
bool InstallTranslation(const QLocale& locale = QLocale());

} // namespace app
