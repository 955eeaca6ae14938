// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace panel {

// How a command ended: done, or stopped at a step that failed, with the reason
// in words for the person at the desk, and the files the command had already
// replaced before it stopped.
class [[nodiscard]] Outcome {
public:
    static Outcome Done() { return Outcome(); }
    static Outcome Failed(QString message)
    {
        Outcome o;
        o.failure_ = std::move(message);
        return o;
    }

    bool ok() const { return !failure_; }

    // A failure of a later step of a command that had already replaced these files.
    Outcome afterReplacing(const QStringList& names) const
    {
        Outcome o = *this;
        if (failure_)
            o.replaced_ = names + replaced_;
        return o;
    }

    QString message() const
    {
        if (!failure_)
            return QString();
        if (replaced_.isEmpty())
            return *failure_;
        QStringList quoted;
        for (const QString& n : replaced_)
            quoted << QLatin1Char('"') + n + QLatin1Char('"');
        QString list = quoted.takeLast();
        if (!quoted.isEmpty())
            list = QCoreApplication::translate("panel", "%1 and %2").arg(quoted.join(QStringLiteral(", ")), list);
        return *failure_ + QLatin1Char(' ') +
            QCoreApplication::translate("panel", "This command had already replaced %1 before it stopped.").arg(list);
    }

private:
    std::optional<QString> failure_;
    QStringList replaced_;
};

} // namespace panel
