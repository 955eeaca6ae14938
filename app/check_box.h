// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCheckBox>

namespace app {

// A check box with the values 0 (unchecked), 1 (checked) and 2 (grayed).
// Only code sets 2; a user's click leaves the box checked or unchecked, and a
// click on a grayed box checks it. Grayed is drawn as a dimmed check mark,
// not as the style's filled "partly" square, which reads as "in use".
class ValueCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit ValueCheckBox(const QString& caption, QWidget* parent = nullptr);

    int value() const;
    // Shows the value; does not raise the click (the window does that).
    void showValue(int value);

protected:
    void nextCheckState() override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace app
