// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/settings_file.h"

#include "files/settings.h"

namespace analysis {

SettingsFile::SettingsFile()
    : settings_(files::OpenSettings())
{
    settings_.beginGroup(QStringLiteral("analysis"));
}

QVariant SettingsFile::value(const std::string& key) const
{
    return settings_.value(QString::fromStdString(key));
}

int SettingsFile::whole(const std::string& key, int low, int high, int fallback) const
{
    return files::StoredInteger(value(key), low, high, fallback);
}

double SettingsFile::number(const std::string& key, double low, double high, double fallback) const
{
    return files::StoredNumber(value(key), low, high, fallback);
}

bool SettingsFile::flag(const std::string& key, bool fallback) const
{
    return files::StoredFlag(value(key), fallback);
}

std::optional<std::string> SettingsFile::text(const std::string& key) const
{
    const QVariant stored = value(key);
    if (!stored.isValid())
        return std::nullopt;
    return files::StoredText(stored).toStdString();
}

// Each kind of value as the file has always had it written: a choice's
// index and a count as whole numbers, the rate as a number, flags as
// "true" and "false", the calibration as its setup's text.
void SettingsFile::keep(const std::string& key, const Value& value)
{
    const QVariant stored = std::visit(
        [](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                return QVariant(QString::fromStdString(v));
            else
                return QVariant(v);
        },
        value);
    settings_.setValue(QString::fromStdString(key), stored);
}

} // namespace analysis
