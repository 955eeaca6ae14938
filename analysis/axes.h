// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/numbers.h"
#include "analysis/texts.h"

#include <QString>

class QCategoryAxis;
class QValueAxis;

namespace analysis {

// The Qt-free parts' texts in the language the window speaks.
Translator WindowTranslator();

// The charts' axes as a person reads them: ticks on 1-2-5 steps, in the unit
// that keeps their labels short, with the decimal mark given.

// How many ticks an axis of `pixels` takes: room for a label of a few digits each.
int TickTarget(double pixels);

// An axis drawn in samples (or bins) whose labels say `axis`'s unit: its grid
// and labels at the ticks, each label where its value lies. A category axis:
// the line's points stay in samples, whatever the unit.
void LabelAxis(QCategoryAxis* shown, const Axis& axis, const QString& point);

// An axis labelled in its own values, ticks on 1-2-5 steps of them.
void TickValues(QValueAxis* shown, int target);

// "time (ms)", "frequency (kHz)": the quantity and its unit in the person's language.
QString AxisTitle(const QString& quantity, const Unit& unit);

} // namespace analysis
