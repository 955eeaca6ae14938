// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/controls.h"

#include "analysis/qt/steady_label.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolTip>

namespace analysis {

QPushButton* Button(const QString& caption, const char* name, const QString& tip)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

QWidget* Labelled(const QString& label, QWidget* control)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(label));
    row->addWidget(control);
    return box;
}

SteadyLabel* SteadyLine(QLabel*& label, const char* name, int leastWidth)
{
    auto* box = new SteadyLabel(leastWidth);
    label = box->label();
    label->setObjectName(QLatin1String(name));
    return box;
}

void SideBySide(QBoxLayout* parts, bool besideEachOther)
{
    const auto direction = besideEachOther ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (parts->direction() == direction)
        return;
    parts->setDirection(direction);
    if (QWidget* panel = parts->parentWidget())
        panel->updateGeometry();
}

void Say(QLabel* label, const QString& line)
{
    if (label->text() != line)
        label->setText(line);
}

void TipAtPointer(QWidget* widget, const QPoint& global, const QString& said)
{
    if (!said.isEmpty())
        QToolTip::showText(global, said, widget);
    else
        QToolTip::hideText();
}

} // namespace analysis
