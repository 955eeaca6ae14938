// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace bench {

// The timing programs open the program's windows, which keep their settings:
// in a folder of their own for the run, so that a run leaves the settings of
// whoever runs it as they were. Made before the application, which is when
// the settings' folder is looked up.
class OwnSettings {
public:
    OwnSettings()
    {
        if (!folder_.isValid()) {
            std::fprintf(stderr, "no temporary folder for the settings: %s\n", qPrintable(folder_.errorString()));
            std::exit(1);
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder_.path()));
    }

private:
    QTemporaryDir folder_;
};

} // namespace bench
