// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/overlays.h"

#include <utility>

namespace analysis {

void Overlays::setPersistence(bool on)
{
    // Switched off, what was gathered goes: switched on again, it starts clean.
    if (!on)
        persistence_.clear();
    persistenceOn_ = on;
}

void Overlays::keepReference(Reference reference)
{
    reference_ = std::move(reference);
    difference_ = CompareWithReference(reference_->frame.samples, lastShown_);
}

void Overlays::setReferencePath(std::string path)
{
    if (reference_)
        reference_->path = std::move(path);
}

void Overlays::dropReference()
{
    reference_.reset();
    difference_ = {};
}

void Overlays::shown(std::span<const std::int16_t> drawn)
{
    if (persistenceOn_)
        persistence_.add(drawn);
    compare(drawn);
}

void Overlays::compare(std::span<const std::int16_t> drawn)
{
    lastShown_.assign(drawn.begin(), drawn.end());
    if (reference_)
        difference_ = CompareWithReference(reference_->frame.samples, drawn);
}

void Overlays::taken(std::span<const std::int16_t> samples, const FrameSpectrum* spectrum,
                     const SpectrumSettings& settings)
{
    if (spectrum)
        waterfall_.push(*spectrum);
    else
        waterfall_.push(samples, settings);
}

} // namespace analysis
