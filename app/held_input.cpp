// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/held_input.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

namespace app {
namespace {

// What a person does to a widget to start something.
bool isCommandInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::InputMethod:
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

} // namespace

HeldInput::HeldInput(QWidget* window, std::function<bool()> holding)
    : QObject(window),
      window_(window),
      holding_(std::move(holding))
{
    QCoreApplication::instance()->installEventFilter(this);
}

HeldInput::~HeldInput()
{
    if (auto* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool HeldInput::watched(QObject* target) const
{
    // The parent chain, not QWidget::isAncestorOf: a combo box's popup and a
    // context menu are windows of their own inside the window.
    for (QObject* o = target; o; o = o->parent())
        if (o == window_)
            return true;
    return false;
}

// Letters, digits and the keys that edit a line; not Return, Escape, Tab,
// function keys or anything with Ctrl, Alt or Meta.
bool HeldInput::typing(QObject* target, const QKeyEvent& key) const
{
    if (!typing_ || target != typing_ || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: return true;
    default: return !key.text().isEmpty() && key.text().at(0).isPrint();
    }
}

void HeldInput::hold(std::function<void()> command)
{
    entries_.push_back({nullptr, nullptr, std::move(command)});
}

void HeldInput::holdOnce(const void* tag, std::function<void()> command)
{
    if (std::none_of(entries_.begin(), entries_.end(), [tag](const Entry& e) { return e.tag == tag; }))
        entries_.push_back({nullptr, nullptr, std::move(command), tag});
}

bool HeldInput::eventFilter(QObject* target, QEvent* event)
{
    if (!isCommandInput(event->type()) || !target->isWidgetType() || !holding_() || !watched(target))
        return false;
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (key && typing(target, static_cast<QKeyEvent&>(*event)))
        return false;
    entries_.push_back({target, std::unique_ptr<QEvent>(event->clone()), {}});
    return true;
}

// What was held may open a menu or a dialog, whose own event loop runs inside
// this one; what is held during a cycle started meanwhile (a key to that
// menu) is let through by the release after that cycle, as a blocked message
// queue would let it through to the modal loop. Each entry is taken before it
// runs, so a release inside one goes on in order with the rest.
void HeldInput::release()
{
    while (!entries_.empty() && !holding_()) {
        Entry e = std::move(entries_.front());
        entries_.pop_front();
        if (e.command)
            e.command();
        else if (e.target)
            QCoreApplication::sendEvent(e.target, e.event.get());
    }
}

} // namespace app
