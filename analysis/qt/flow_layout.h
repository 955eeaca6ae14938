// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

#include <span>
#include <vector>

namespace analysis {

// Where items of these sizes go in rows of `width`: left to right, a new row
// when the next one does not fit (an item wider than the width gets a row of
// its own), each centred in its row's height. Zero sizes (hidden items) take
// no place and no spacing.
std::vector<QRect> FlowPlaces(std::span<const QSize> sizes, int width, int spacing);

// Controls in rows that wrap as the window narrows: a row of them never makes
// the window wider than its widest control, and none is squeezed or hidden
// under another. Keep what belongs together (a label and its box) in one
// widget, so that they wrap as one.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr);
    ~FlowLayout() override;
    FlowLayout(const FlowLayout&) = delete;
    FlowLayout& operator=(const FlowLayout&) = delete;

    void addItem(QLayoutItem* item) override;
    int count() const override { return static_cast<int>(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override; // all in one row
    QSize minimumSize() const override; // the widest item
    void setGeometry(const QRect& rect) override;

private:
    std::vector<QSize> sizes() const;
    int gap() const;

    QList<QLayoutItem*> items_;
};

} // namespace analysis
