// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/qt/window.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace app {

// korvane-scope --view FILE: the analysis window alone, shown, reading the
// recording or session into its history (no port, no scope window). What the
// file held of no frame is said through `tell` once it is read; that the
// setup beside it (FILE.setup.ini) is in force, through `note` (a line for
// the standard error). A `setup` given (--setup) is in force instead of the
// one beside it, which is then neither read nor said.
std::unique_ptr<analysis::AnalysisWindow> ViewRecording(const QString& path, const QString& dataDir,
                                                        analysis::AnalysisWindow::MessageSink tell = {},
                                                        std::function<void(const QString& line)> note = {},
                                                        const std::optional<analysis::Setup>& setup = std::nullopt);

} // namespace app
