// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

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
        const QString list = quoted.size() == 1
            ? quoted.first()
            : QStringList(quoted.mid(0, quoted.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
                quoted.last();
        return *failure_ + QStringLiteral(" This command had already replaced %1 before it stopped.").arg(list);
    }

private:
    std::optional<QString> failure_;
    QStringList replaced_;
};

} // namespace panel
