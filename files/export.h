// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "panel/outcome.h"
#include "values/stores.h"

#include <QByteArray>
#include <QString>

namespace files {

// What is on Picture1 as numbers, for a spreadsheet: a header row, then one
// row a point, "." as the decimal point whatever the locale.

// "sample,value": the 513 values of the last acquisition, cells 0..512, as read
// (an empty cell, before any acquisition, is an empty field).
QByteArray SamplesCsv(const values::Stores& stores);
// "bin,magnitude": bins 1..256 of the last spectrum.
QByteArray SpectrumCsv(const values::Stores& stores);

// Writes the text to the path, replacing it atomically.
panel::Outcome WriteExport(const QString& path, const QByteArray& text);

} // namespace files
