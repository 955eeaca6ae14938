// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/calibration.h"
#include "files/session.h"

namespace analysis {

// What a sigrok session written now says: the rate when one is set, and the
// values in the calibration's unit when one is in force (else counts as they came).
files::SessionOptions SessionOptionsFor(const Calibration& calibration, double rateHz);

} // namespace analysis
