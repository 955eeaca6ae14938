// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/flow_layout.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace analysis {

std::vector<QRect> FlowPlaces(std::span<const QSize> sizes, int width, int spacing)
{
    std::vector<QRect> places(sizes.size());
    std::size_t rowStart = 0;
    int x = 0, y = 0, rowHeight = 0;
    const auto endRow = [&](std::size_t end) {
        for (std::size_t i = rowStart; i < end; ++i)
            if (!sizes[i].isEmpty())
                places[i].moveTop(y + (rowHeight - sizes[i].height()) / 2);
        y += rowHeight + spacing;
        x = 0;
        rowHeight = 0;
        rowStart = end;
    };
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const QSize size = sizes[i];
        if (size.isEmpty())
            continue;
        if (x > 0 && x + size.width() > width)
            endRow(i);
        places[i] = QRect(QPoint(x, 0), size);
        x += size.width() + spacing;
        rowHeight = std::max(rowHeight, size.height());
    }
    endRow(sizes.size());
    return places;
}

FlowLayout::FlowLayout(QWidget* parent)
    : QLayout(parent)
{
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
    invalidate();
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

// A hidden widget's item is empty: it has no size here.
std::vector<QSize> FlowLayout::sizes() const
{
    std::vector<QSize> out;
    out.reserve(static_cast<std::size_t>(items_.size()));
    for (const QLayoutItem* item : items_)
        out.push_back(item->isEmpty() ? QSize() : item->sizeHint().expandedTo(item->minimumSize()));
    return out;
}

int FlowLayout::gap() const
{
    if (spacing() >= 0)
        return spacing();
    const QWidget* owner = parentWidget();
    return owner ? owner->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, owner) : 6;
}

int FlowLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const std::vector<QSize> s = sizes();
    const std::vector<QRect> places = FlowPlaces(s, width - m.left() - m.right(), gap());
    int bottom = 0;
    for (const QRect& r : places)
        bottom = std::max(bottom, r.isEmpty() ? 0 : r.bottom() + 1);
    return bottom + m.top() + m.bottom();
}

QSize FlowLayout::sizeHint() const
{
    int width = 0, height = 0, shown = 0;
    for (const QSize& s : sizes()) {
        if (s.isEmpty())
            continue;
        width += s.width();
        height = std::max(height, s.height());
        ++shown;
    }
    const QMargins m = contentsMargins();
    return QSize(width + std::max(0, shown - 1) * gap() + m.left() + m.right(), height + m.top() + m.bottom());
}

QSize FlowLayout::minimumSize() const
{
    QSize widest;
    for (const QSize& s : sizes())
        widest = widest.expandedTo(s);
    const QMargins m = contentsMargins();
    return widest.grownBy(m);
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inside = rect.marginsRemoved(contentsMargins());
    const std::vector<QRect> places = FlowPlaces(sizes(), inside.width(), gap());
    for (qsizetype i = 0; i < items_.size(); ++i)
        if (!places[static_cast<std::size_t>(i)].isEmpty())
            items_[i]->setGeometry(places[static_cast<std::size_t>(i)].translated(inside.topLeft()));
}

} // namespace analysis
