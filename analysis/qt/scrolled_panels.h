// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QScrollArea>

#include <functional>

class QVBoxLayout;

namespace analysis {

// A column of panels that scrolls up and down when the window is lower than
// the panels need, and never sideways: it is never narrower than they are
// with its scroll bar beside them. The rows that wrap are as high as they
// need at the width they have, so that none is laid over another.
class ScrolledPanels : public QScrollArea {
public:
    // `leastHeight`: as low as the window can be made, the panels scrolling.
    explicit ScrolledPanels(int leastHeight, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return column_; }
    // As low as the panels can be at a width, where their layout's own
    // answer is not yet right for it (a panel that rearranges itself there).
    void setHeightAt(std::function<int(int width)> heightAt);
    // The room the scroll bar takes beside the panels when it is shown.
    int barWidth() const;
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override { return minimumSizeHint(); }

protected:
    bool event(QEvent* event) override;

private:
    int leastHeight_;
    QWidget* panels_;
    QVBoxLayout* column_;
};

} // namespace analysis
