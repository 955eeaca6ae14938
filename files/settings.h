// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSettings>
#include <QVariant>

namespace files {

// The program's settings: ORGANISATION/APPLICATION.conf in the user's config
// directory ($XDG_CONFIG_HOME, else ~/.config), from the names the application
// is given once at start (korvane-scope/korvane-scope.conf for the program; the
// test programs keep theirs in a temporary folder).
QSettings OpenSettings();

// A settings file is the user's to edit and may hold anything. A value read
// from it is taken only when it is one the program could have written there;
// anything else (missing, out of range, not a number, a list) gives the default.

// What the file says, as it says it, without spaces round it; "" for a list.
QString StoredText(const QVariant& stored);
// One of `count` choices, by its index from 0.
int StoredIndex(const QVariant& stored, int count, int fallback);
// A whole number from low to high.
int StoredInteger(const QVariant& stored, int low, int high, int fallback);
// A finite number from low to high.
double StoredNumber(const QVariant& stored, double low, double high, double fallback);
// "true" or "false".
bool StoredFlag(const QVariant& stored, bool fallback);

} // namespace files
