// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/placement.h"

#include <QRect>

#include <functional>
#include <vector>

class QWidget;

namespace analysis {
class AnalysisWindow;
}

namespace app {

// The scope's window as the analysis window is placed around it: its frame
// and, at their places in its client area, the controls of the table (all
// but the plot), in desktop pixels.
analysis::ScopeLayout ScopeLayoutOf(const QRect& frame, const QRect& client);

// The analysis window beside the scope's where it stands now, on the screens
// there are now, expecting the frame the scope's has.
void PlaceBeside(analysis::AnalysisWindow& window, const QWidget& scope);

// Runs `then` once `window` stands on the screen: at once when it already
// does or is not being shown; else when the window system shows it (a window
// manager has placed and framed it by then), or after a while at the latest.
void WhenOnScreen(QWidget& window, std::function<void()> then);

} // namespace app
