// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/scrolled_panels.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace analysis {

namespace {

// Lower than the room, as high as its rows need at that width and no higher:
// the scroll area sizes it by this (the layout's own answer is the height the
// rows would like, which scrolled further than there is to see), and is told
// each time it is laid out again, a row having perhaps another height.
class Column : public QWidget {
public:
    explicit Column(QScrollArea& area)
        : area_(area)
    {
    }

    int heightForWidth(int width) const override
    {
        return heightAt ? heightAt(width) : layout()->totalMinimumHeightForWidth(width);
    }

    std::function<int(int width)> heightAt;

protected:
    bool event(QEvent* event) override
    {
        const bool taken = QWidget::event(event);
        if (event->type() == QEvent::LayoutRequest) {
            QEvent again(QEvent::LayoutRequest);
            QCoreApplication::sendEvent(&area_, &again);
        }
        return taken;
    }

private:
    QScrollArea& area_;
};

} // namespace

ScrolledPanels::ScrolledPanels(int leastHeight, QWidget* parent)
    : QScrollArea(parent),
      leastHeight_(leastHeight),
      panels_(new Column(*this)),
      column_(new QVBoxLayout(panels_))
{
    setObjectName(QStringLiteral("AnalysisScroll"));
    panels_->setObjectName(QStringLiteral("AnalysisPanels"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(panels_);
}

void ScrolledPanels::setHeightAt(std::function<int(int width)> heightAt)
{
    static_cast<Column*>(panels_)->heightAt = std::move(heightAt);
}

int ScrolledPanels::barWidth() const
{
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
}

// As wide as the panels with the bar beside them, so that the bar coming
// never squeezes them; as low as asked.
QSize ScrolledPanels::minimumSizeHint() const
{
    return {column_->totalMinimumSize().width() + barWidth() + 2 * frameWidth(), leastHeight_};
}

// Laid out again, the panels may be wider: the window with them.
bool ScrolledPanels::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest)
        if (const int wide = minimumSizeHint().width(); wide != minimumWidth())
            setMinimumWidth(wide);
    return QScrollArea::event(event);
}

} // namespace analysis
