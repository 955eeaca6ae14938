// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace app {

ValueCheckBox::ValueCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent)
{
    setTristate(true); // so that the grayed value can be shown
}

int ValueCheckBox::value() const
{
    switch (checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    }
    return 0;
}

void ValueCheckBox::showValue(int value)
{
    setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

void ValueCheckBox::nextCheckState()
{
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void ValueCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    if (checkState() == Qt::PartiallyChecked) {
        option.state &= ~QStyle::State_NoChange;
        option.state |= QStyle::State_On;
        option.palette.setColor(QPalette::Text, palette().color(QPalette::Disabled, QPalette::Text));
    }
    p.drawControl(QStyle::CE_CheckBox, option);
}

} // namespace app

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_check_box.cpp"
