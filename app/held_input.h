// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

class QEvent;
class QKeyEvent;
class QWidget;

namespace app {

// While a cycle waits on the board the window stays live: it repaints, can be
// moved and uncovered, and Text1 shows typing at once. Everything else a
// person gives the window waits: clicks, keys, wheel turns and context menus
// to any of its widgets, and commands (shortcuts, menu entries, ticks, the
// close: the window holds each as it comes), in the order given, to run after
// the cycle as a message queue blocked by the cycle would have run them.
class HeldInput : public QObject {
public:
    // Holds input to `window` and everything inside it whenever holding() says so.
    HeldInput(QWidget* window, std::function<bool()> holding);
    ~HeldInput() override;

    // Keys that make or edit text in this field pass at once.
    void letTypingInto(QWidget* field) { typing_ = field; }

    // Keeps a command for later, in order with the held input.
    void hold(std::function<void()> command);
    // The same, unless one with this tag already waits (ticks collapse into one).
    void holdOnce(const void* tag, std::function<void()> command);

    // Runs what was held, in order, until something starts holding again; it
    // may be called again from inside what it runs (a menu's own event loop).
    void release();

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    bool watched(QObject* target) const;
    bool typing(QObject* target, const QKeyEvent& key) const;

    struct Entry {
        QPointer<QObject> target;
        std::unique_ptr<QEvent> event;
        std::function<void()> command;
        const void* tag = nullptr;
    };
    QPointer<QWidget> window_;
    QPointer<QWidget> typing_;
    std::function<bool()> holding_;
    std::deque<Entry> entries_;
};

} // namespace app
