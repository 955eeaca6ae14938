// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/spectrum.h"
#include "values/record.h"

#include <cstdint>
#include <span>
#include <vector>

namespace analysis {

// The range of levels the colours span, in the spectrum's unit (dB on its dB
// scale): at or below `low` the first colour, at or above `high` the last.
struct WaterfallRange {
    double low = -100;
    double high = 0;
    int colours = 256;
};

// The colour index of a level in the range.
int WaterfallColour(double level, const WaterfallRange& range);

// The spectra of the last frames, newest first: a new frame adds one row (one
// transform, or none when its spectrum is handed in) and the oldest goes.
class Waterfall {
public:
    explicit Waterfall(int rows = 200);

    // Keeps the newest `rows`.
    void setRows(int rows);
    int rows() const { return static_cast<int>(ring_.size()); }
    int size() const { return held_; }
    void clear();

    // The frame's spectrum as the spectrum view computes it, as the newest row.
    void push(std::span<const std::int16_t> samples, const SpectrumSettings& settings);
    // A spectrum already computed for the view, as the newest row.
    void push(const FrameSpectrum& spectrum);
    // Row 0 is the newest.
    const std::vector<double>& levels(int row) const;
    // The row's colour indexes, a bin each.
    std::vector<std::uint8_t> colours(int row, const WaterfallRange& range) const;

private:
    std::vector<std::vector<double>> ring_;
    std::size_t newest_ = 0;
    int held_ = 0;
    SpectrumAnalyser analyser_{values::kSamples};
};

} // namespace analysis
