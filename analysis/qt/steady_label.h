// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>
#include <QWidget>

namespace analysis {

// A one-line label whose text changes with every frame, in a box of its own.
// A label asks its layout to measure it again on each new text, and the whole
// window was laid out again for it every frame; the box stands in the layout
// with the label's size policy, least width and line height, is measured only
// when the window is, and a new text repaints the label alone.
class SteadyLabel : public QWidget {
public:
    explicit SteadyLabel(int leastWidth, QWidget* parent = nullptr);

    QLabel* label() const { return label_; }
    // Lines longer than the box is wide wrap at their spaces (U+00A0 holds two
    // words together), and the box is as high as its text's lines at its
    // width: measured again only when a new text takes another number of lines.
    void wrapLines();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    int textLines() const; // the lines of the text as it is, before any wrapping

    QLabel* label_ = nullptr;
    int lines_ = 1; // the text's own lines when the layout last measured the box
};

} // namespace analysis
