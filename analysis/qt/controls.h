// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QString>
#include <QVariant>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace analysis {

class SteadyLabel;

// The small pieces the analysis window's panels are made of, and how a panel
// shows what the bench says without telling it back.

// A button the tests and the settings know by name.
QPushButton* Button(const QString& caption, const char* name, const QString& tip = {});
// A label and its control in one box, so that a row that wraps keeps them together.
QWidget* Labelled(const QString& label, QWidget* control);
// A line whose text changes with every frame, in a box of its own (a new text
// repaints it without laying the window out again), shown as plain text: its
// texts name boards and files from elsewhere.
SteadyLabel* SteadyLine(QLabel*& label, const char* name, int leastWidth = 120);
// Two parts of a panel side by side, or the second under the first, as the
// panel's width allows: turned only when that changes (a resize, never a
// frame), and the panel measured again then, its least height another.
void SideBySide(QBoxLayout* parts, bool besideEachOther);
// A label repaints only when what it says changes.
void Say(QLabel* label, const QString& line);
// What a plot says of the point under the pointer, in a tooltip there; nothing to say: no tooltip.
void TipAtPointer(QWidget* widget, const QPoint& global, const QString& said);

// A box of choices carries each choice's value beside its text: what it
// shows and what it says was chosen never depend on the order of its rows.
template <typename T> void AddChoice(QComboBox* box, const QString& text, T value)
{
    box->addItem(text, QVariant::fromValue(static_cast<int>(value)));
}
template <typename T> T ChoiceOf(const QComboBox* box)
{
    return static_cast<T>(box->currentData().toInt());
}

// What the bench has, shown without telling it back. A control already
// showing it is left alone: set while a person types in it, it would take
// the text being typed away.
template <typename T> void ShowChoice(QComboBox* box, T value)
{
    const int at = box->findData(QVariant::fromValue(static_cast<int>(value)));
    if (box->currentIndex() == at)
        return;
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(at);
}
template <typename Box, typename T> void ShowValue(Box* box, T value)
{
    if (box->value() == value)
        return;
    const QSignalBlocker quiet(box);
    box->setValue(value);
}
template <typename Box> void ShowChecked(Box* box, bool on)
{
    if (box->isChecked() == on)
        return;
    const QSignalBlocker quiet(box);
    box->setChecked(on);
}

} // namespace analysis
