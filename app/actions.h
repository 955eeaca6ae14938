// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFlags>
#include <QKeySequence>
#include <QObject>

#include <functional>

class QAbstractButton;
class QAction;
class QWidget;

namespace app {

class Cycle;

// Every command of the window (a button, a key, a menu entry) is one action
// made here: its key, its menu entry, its button's click and its tooltip are
// that action, and the two rules of the window are kept here and nowhere
// else: what is given during a cycle waits for its end, and what may wait at a
// dialog runs as an operation, so that no tick starts a cycle inside it.
class Actions : public QObject {
public:
    enum Flag {
        Plain = 0,
        Held = 1, // given during a cycle: runs after it, in turn with the held input
        // May wait at a message box or a file dialog: an operation. The
        // scope's own commands (its buttons, its boxes, the list edit) only:
        // the added menus ask outside any operation, so "Auto" acquires
        // while their dialogs wait, and hold what they then do (`Held`).
        Dialog = 2,
    };
    Q_DECLARE_FLAGS(Flags, Flag)

    explicit Actions(Cycle& cycle, QObject* parent = nullptr);

    // A command's action; its owner is this, or `owner` (a menu made for one showing).
    QAction* add(const QString& text, Flags flags, std::function<void()> handler, QObject* owner = nullptr);
    // The action's one key: anywhere in `on`'s window, or only while `on` has
    // the focus (Qt::WidgetShortcut).
    static void bindKey(QAction* action, const QKeySequence& key, QWidget* on,
                        Qt::ShortcutContext context = Qt::WindowShortcut);
    // The button's click triggers the action, and its tooltip is the action's.
    static void press(QAbstractButton* button, QAction* action);

    // Runs a handler by the rules of these flags: now, or after the cycle.
    void run(Flags flags, const std::function<void()>& handler);

private:
    Cycle& cycle_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Actions::Flags)

} // namespace app
