// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

// Opens a widget's context menu and triggers the entry with this text (none
// for an empty one); returns the menu's entries, separators left out.
inline QStringList PickFromContextMenu(QWidget* on, const QString& entry)
{
    QStringList entries;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (!a->isSeparator())
                entries << a->text();
        for (QAction* a : menu->actions())
            if (a->text() == entry)
                a->trigger();
        menu->close();
    });
    emit on->customContextMenuRequested(QPoint(5, 5));
    return entries;
}
