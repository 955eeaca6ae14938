// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/actions.h"

#include "app/cycle.h"
#include "app/held_input.h"

#include <QAbstractButton>
#include <QAction>

namespace app {

Actions::Actions(Cycle& cycle, QObject* parent)
    : QObject(parent),
      cycle_(cycle)
{
}

QAction* Actions::add(const QString& text, Flags flags, std::function<void()> handler, QObject* owner)
{
    auto* action = new QAction(text, owner ? owner : this);
    connect(action, &QAction::triggered, this, [this, flags, handler = std::move(handler)] { run(flags, handler); });
    return action;
}

void Actions::bindKey(QAction* action, const QKeySequence& key, QWidget* on, Qt::ShortcutContext context)
{
    action->setShortcut(key);
    action->setShortcutContext(context);
    on->addAction(action);
}

void Actions::press(QAbstractButton* button, QAction* action)
{
    button->setToolTip(action->toolTip());
    connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
}

void Actions::run(Flags flags, const std::function<void()>& handler)
{
    std::function<void()> body = handler;
    if (flags & Dialog)
        body = [this, handler] { cycle_.operation(handler); };
    if ((flags & Held) && cycle_.running())
        cycle_.held().hold(body);
    else
        body();
}

} // namespace app
