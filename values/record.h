// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The shape of one record, as every part of the scope counts it. No Qt: the
// board link and the simulator read it too.
namespace values {

// One acquisition: READBYTE values into cells 0..512. Cell 0 is never shown.
inline constexpr int kSamples = 513;
// Numbered entries 1..512: ValueTexts, the lines of every data file written
// from it, the segments of a trace, and the positions of both transforms.
inline constexpr int kEntries = 512;
// Spectrum bins 1..256: the result files and the magnitude trace.
inline constexpr int kBins = kEntries / 2;
// Cells 0..1024 of each store; the cells past the ones above stay empty and
// read as 0 (a trace reads the cell after its last entry).
inline constexpr int kStoreCells = 2 * kEntries + 1;
// The board's midscale, where a sample sits with no signal: "BPF" takes it off
// every value, and the analysis window's trigger level starts there.
inline constexpr int kMidscale = 133;

} // namespace values
