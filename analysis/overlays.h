// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/persistence.h"
#include "analysis/reference.h"
#include "analysis/spectrum.h"
#include "analysis/waterfall.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace analysis {

// What the analysis window draws with the frame shown, besides the frame: the
// persistence of the frames shown, a reference kept and how far the frame
// shown is from it, and the waterfall of the frames taken (a row each, so
// that row k is the k-th newest frame of the history).
class Overlays {
public:
    // Rows of the waterfall: fewer than its view has pixel lines, so that a
    // click reaches every row.
    static constexpr int kWaterfallRows = 100;

    void setPersistence(bool on);
    bool persistenceOn() const { return persistenceOn_; }
    const Persistence& persistence() const { return persistence_; }
    void clearPersistence() { persistence_.clear(); }
    // A frame into the persistence without showing it: one of the history's, when it is filled afresh.
    void addToPersistence(std::span<const std::int16_t> drawn) { persistence_.add(drawn); }

    void keepReference(Reference reference);
    void dropReference();
    const std::optional<Reference>& reference() const { return reference_; }
    // The reference was saved to `path`: the file a setup names from now on.
    void setReferencePath(std::string path);
    // The frame shown against the reference; nothing compared without one.
    const ReferenceDifference& difference() const { return difference_; }

    // A frame shown live, as drawn: into the persistence, against the reference.
    void shown(std::span<const std::int16_t> drawn);
    // Whatever frame is shown now (one picked from the history too), against the reference.
    void compare(std::span<const std::int16_t> drawn);
    // A frame taken into the history, with the spectrum of it when the window
    // computed one (then no transform is made again), else by `settings`.
    void taken(std::span<const std::int16_t> samples, const FrameSpectrum* spectrum, const SpectrumSettings& settings);
    const Waterfall& waterfall() const { return waterfall_; }
    // The history was replaced (a file opened) or the spectrum's settings changed.
    void clearWaterfall() { waterfall_.clear(); }

private:
    bool persistenceOn_ = false;
    Persistence persistence_;
    std::optional<Reference> reference_;
    std::vector<std::int16_t> lastShown_;
    ReferenceDifference difference_;
    Waterfall waterfall_{kWaterfallRows};
};

} // namespace analysis
