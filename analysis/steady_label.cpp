// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/steady_label.h"

#include <QEvent>

namespace analysis {

SteadyLabel::SteadyLabel(int leastWidth, QWidget* parent)
    : QWidget(parent),
      label_(new QLabel(this))
{
    // The text's width never moves the layout: only the line's height counts.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumWidth(leastWidth);
    label_->setSizePolicy(sizePolicy());
    label_->setMinimumWidth(leastWidth);
}

QSize SteadyLabel::sizeHint() const
{
    return label_->sizeHint();
}

QSize SteadyLabel::minimumSizeHint() const
{
    return label_->minimumSizeHint();
}

void SteadyLabel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    label_->setGeometry(rect());
}

// A new font or style changes the line's height: the one time the box asks to be measured again.
void SteadyLabel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
}

} // namespace analysis
