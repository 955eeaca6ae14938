// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAbstractListModel>
#include <QStringList>

namespace app {

// The list behind Combo1. It only grows, by 512 texts at a time, and may come
// to hold hundreds of thousands of texts: a bare string list keeps that small
// and lets a batch go in with one model update.
class ValueListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    void append(const QStringList& texts);
    const QString& at(int row) const { return texts_.at(row); }

private:
    QStringList texts_;
};

} // namespace app
