// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/setup.h"

#include <QSettings>

namespace analysis {

// The program's settings file (files/settings.h), where the analysis window
// keeps its bench between runs: its group "analysis", each value checked as
// the settings' values are.
class SettingsFile : public SettingsStore {
public:
    SettingsFile();

    int whole(const std::string& key, int low, int high, int fallback) const override;
    double number(const std::string& key, double low, double high, double fallback) const override;
    bool flag(const std::string& key, bool fallback) const override;
    std::optional<std::string> text(const std::string& key) const override;
    void keep(const std::string& key, const Value& value) override;

private:
    QVariant value(const std::string& key) const;

    QSettings settings_;
};

} // namespace analysis
