// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/session_options.h"

#include <cmath>

namespace analysis {

files::SessionOptions SessionOptionsFor(const Calibration& calibration, double rateHz)
{
    files::SessionOptions options;
    options.samplerateHz = rateHz > 0 ? static_cast<std::uint64_t>(std::llround(rateHz)) : 0;
    if (calibration != Calibration{})
        options.calibration = {calibration.gain, calibration.offset, QString::fromStdString(calibration.unit)};
    return options;
}

} // namespace analysis
