// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The bench's autoset, "Level to 50 %" and their undo.

#include "analysis/bench.h"

#include <algorithm>
#include <utility>

namespace analysis {

std::vector<std::vector<std::int16_t>> Bench::newestFrames() const
{
    const History& history = viewer_.history();
    std::vector<std::vector<std::int16_t>> frames;
    for (std::size_t i = history.size() - std::min(history.size(), kAutosetFrames); i < history.size(); ++i)
        frames.push_back(history.samples(i));
    return frames;
}

void Bench::autoset(std::string_view point, const Translator& translator)
{
    putInForce(AutosetFrom(newestFrames(), setup(), point, translator));
}

void Bench::levelToMiddle(std::string_view point, const Translator& translator)
{
    putInForce(LevelToMiddle(newestFrames(), setup(), point, translator));
}

// Autoset changes the trigger and the spectrum alone: the rest of the setup
// (an unsaved reference above all, which a whole setup without a path drops)
// stays as it is.
void Bench::putInForce(const Autoset& a)
{
    const Batch once(*this);
    if (a.looked) {
        undo_ = BeforeAutoset{setup(), overlays_.reference(), a.zoom.has_value()};
        setTrigger(a.setup.trigger);
        setSpectrum(a.setup.spectrum);
    }
    note(a.said, a.zoom);
}

// Through applySetup, so that the rest goes as a setup loaded goes; then the
// reference as it was, which a path alone could not bring back.
void Bench::undoAutoset(const Translator& translator)
{
    const Batch once(*this);
    if (!undo_) {
        note(translator.translate("analysis::Autoset", "Autoset: nothing to undo"));
        return;
    }
    const BeforeAutoset before = *std::exchange(undo_, std::nullopt);
    applySetup(before.setup);
    setReference(before.reference);
    note(translator.translate("analysis::Autoset", "Autoset undone: the setup before it is back"), std::nullopt,
         before.zoomed);
}

void Bench::note(std::string said, std::optional<SampleSpan> zoom, bool zoomBack)
{
    note_ = {note_.serial + 1, std::move(said), zoom, zoomBack};
    notedTrigger_ = viewer_.triggerSettings();
    notedSpectrum_ = viewer_.spectrumSettings();
    changed(Changes::kTrigger);
}

std::string Bench::autosetSaid() const
{
    const bool stands = viewer_.triggerSettings() == notedTrigger_ && viewer_.spectrumSettings() == notedSpectrum_;
    return stands ? note_.said : std::string();
}

} // namespace analysis
