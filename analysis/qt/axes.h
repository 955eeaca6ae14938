// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/numbers.h"
#include "analysis/texts.h"

#include <QString>

#include <string>
#include <string_view>

class QAbstractAxis;
class QCategoryAxis;
class QChartView;
class QValueAxis;

namespace analysis {

// The Qt-free parts' texts in the language the window speaks.
Translator WindowTranslator();
// The decimal mark the window shows numbers with (the locale's), as the Qt-free parts take it.
std::string WindowDecimalPoint();

// The charts' axes as a person reads them: ticks on 1-2-5 steps, in the unit
// that keeps their labels short, with the decimal mark given.

// How many ticks an axis of `pixels` takes: room for a label of a few digits
// each along an axis across, for a line of text each up an upright one.
int TickTarget(double pixels, bool upright = false);

// An axis drawn in samples, bins or counts whose labels say `axis`'s unit: its
// grid and labels at the ticks within its range, each where its value lies. A
// category axis: the line's points stay in samples and counts, whatever the unit.
void LabelAxis(QCategoryAxis* shown, const Axis& axis, const QString& point);

// An axis labelled in its own values, ticks on 1-2-5 steps of them.
void TickValues(QValueAxis* shown, int target);

// "time (ms)", "frequency (kHz)", "value (V)": the quantity and its unit (a
// calibration's as it was given) in the person's language.
QString AxisTitle(const QString& quantity, std::string_view unit);

// An axis's title is rich text, and a unit comes from a setup file: it is
// shown as the characters it is, never as markup (and set only when it changes).
void Retitle(QAbstractAxis* axis, const QString& title);

// A chart never lower than its upright axis's title needs, nor than `least`:
// cut short, "amplitude (c…" hid its unit. Only a new title changes it.
void KeepUprightTitleWhole(QChartView* view, const QAbstractAxis* upright, int least);

} // namespace analysis
