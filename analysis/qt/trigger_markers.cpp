// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/trigger_markers.h"

#include "analysis/qt/chart_view.h"
#include "analysis/qt/plot_theme.h"
#include "analysis/setup.h"

#include <QLineSeries>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace analysis {
namespace {

// Within this many pixels of the level line a press takes it, ahead of the cursors.
constexpr double kGrip = 4;
// The position's mark: this part of the plot's height, up from the time axis;
// the level's, the same part of its width in from the value axis.
constexpr double kMarkLength = 0.06;

} // namespace

TriggerMarkers::TriggerMarkers(TraceView* view)
    : QObject(view),
      view_(view),
      viewport_(view->viewport()),
      level_(new QLineSeries),
      levelMark_(new QLineSeries),
      position_(new QLineSeries)
{
    const QColor colour = Rgb(PlotColoursOn(view).trigger);
    level_->setPen(QPen(colour, 1, Qt::DashDotLine));
    position_->setPen(QPen(colour, 3));
    levelMark_->setPen(QPen(colour, 3));
    for (QLineSeries* s : {level_, levelMark_, position_}) {
        view->chart()->addSeries(s);
        s->attachAxis(view->xAxis());
        s->attachAxis(view->yAxis());
    }
    connect(view->xAxis(), &QValueAxis::rangeChanged, this, [this] { place(); });
    connect(view->yAxis(), &QValueAxis::rangeChanged, this, [this] { place(); });
    // Ahead of the view's own handling: the level is taken before a cursor or a zoom.
    view->viewport()->installEventFilter(this);
    place();
}

void TriggerMarkers::setTrigger(const TriggerSettings& settings)
{
    settings_ = settings;
    place();
}

void TriggerMarkers::place()
{
    const bool on = settings_.mode != TriggerMode::Off;
    for (QLineSeries* s : {level_, levelMark_, position_})
        s->setVisible(on);
    const QValueAxis* x = view_->xAxis();
    const QValueAxis* y = view_->yAxis();
    level_->replace({QPointF(x->min(), settings_.level), QPointF(x->max(), settings_.level)});
    const double left = x->min(), right = x->min() + kMarkLength * (x->max() - x->min());
    levelMark_->replace({QPointF(left, settings_.level), QPointF(right, settings_.level)});
    const double low = y->min(), high = y->min() + kMarkLength * (y->max() - y->min());
    position_->replace({QPointF(settings_.position, low), QPointF(settings_.position, high)});
}

bool TriggerMarkers::nearLevel(const QPointF& at) const
{
    if (!level_->isVisible())
        return false;
    const QPointF line = view_->chart()->mapToPosition(QPointF(0, settings_.level), level_);
    return std::abs(line.y() - at.y()) <= kGrip && view_->chart()->plotArea().contains(at);
}

bool TriggerMarkers::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != viewport_ ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        dragging_ =
            mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier && nearLevel(mouse->position());
        return dragging_;
    case QEvent::MouseMove:
        if (!dragging_)
            return false;
        {
            const double value = view_->chart()->mapToValue(mouse->position(), level_).y();
            const int counts = std::clamp(static_cast<int>(std::lround(value)), 0, kMostLevel);
            if (counts != static_cast<int>(std::lround(settings_.level)))
                emit levelDragged(counts);
        }
        return true;
    case QEvent::MouseButtonRelease:
        if (!dragging_)
            return false;
        dragging_ = false;
        return true;
    default: return false;
    }
}

} // namespace analysis
