// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/steady_label.h"

#include <QEvent>

#include <algorithm>

namespace analysis {

SteadyLabel::SteadyLabel(int leastWidth, QWidget* parent)
    : QWidget(parent),
      label_(new QLabel(this))
{
    // The text's width never moves the layout: only the line's height counts.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumWidth(leastWidth);
    label_->setSizePolicy(sizePolicy());
    // What these say holds paths, names and units from files: never markup.
    label_->setTextFormat(Qt::PlainText);
    label_->setMinimumWidth(leastWidth);
}

void SteadyLabel::wrapLines()
{
    label_->setWordWrap(true);
    QSizePolicy policy = sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    updateGeometry();
}

QSize SteadyLabel::sizeHint() const
{
    if (label_->wordWrap())
        return {label_->minimumWidth(), heightForWidth(std::max(width(), label_->minimumWidth()))};
    return label_->sizeHint();
}

int SteadyLabel::heightForWidth(int width) const
{
    return label_->wordWrap() ? label_->heightForWidth(width) : QWidget::heightForWidth(width);
}

// A new text asks the box for a new layout (the label has none of its own to
// ask); it gets one only when the text's lines need another height.
bool SteadyLabel::event(QEvent* event)
{
    // A text set while the window was hidden asked no one: measured when shown.
    if (event->type() == QEvent::Show && label_->wordWrap()) {
        lines_ = textLines();
        updateGeometry();
    }
    if (event->type() == QEvent::LayoutRequest && label_->wordWrap()) {
        // The layout keeps what it measured at each width: a text of other
        // lines makes that stale even where this box's height still matches.
        const int lines = textLines();
        if (lines != lines_ || heightForWidth(width()) != height()) {
            lines_ = lines;
            updateGeometry();
        }
    }
    return QWidget::event(event);
}

// Wrapped, never less high than the lines the text itself has: squeezed by
// its neighbours, a box without that least height lost its second line.
QSize SteadyLabel::minimumSizeHint() const
{
    if (!label_->wordWrap())
        return label_->minimumSizeHint();
    const int lines = textLines();
    const QMargins m = label_->contentsMargins();
    return {label_->minimumWidth(), lines * label_->fontMetrics().lineSpacing() + m.top() + m.bottom()};
}

int SteadyLabel::textLines() const
{
    return static_cast<int>(label_->text().count(QLatin1Char('\n'))) + 1;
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
