// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trigger, averaging, calibration, rate and spectrum: each set whole on
// the instrument after its value has passed a setup file's checks.

#include "remote/commands.h"

#include "analysis/unit_texts.h"

#include <algorithm>
#include <cmath>

namespace remote {

namespace {

using analysis::Setup;

const char* const kModes[] = {"OFF", "AUTO", "NORMal", "SINGle"}; // by analysis::TriggerMode
const char* const kEdges[] = {"RISing", "FALLing"}; // by analysis::Edge
const char* const kWindows[] = {"RECTangular", "HANN", "HAMMing", "BHARris"}; // by analysis::WindowFunction
const char* const kScales[] = {"DB", "LINear"}; // SpectrumSettings::decibels first

// A key of the trigger, the calibration or the display taken from a text, then put in force whole.
void TakeTrigger(Context& c, const char* key, const std::string& value)
{
    Setup s;
    s.trigger = c.instrument.trigger();
    if (c.take(s, "trigger", key, value))
        c.instrument.setTrigger(s.trigger);
}

void TakeCalibration(Context& c, const char* key, const std::string& value)
{
    Setup s;
    s.calibration = c.instrument.calibration();
    if (c.take(s, "calibration", key, value))
        c.instrument.setCalibration(s.calibration);
}

// A change to the trigger's settings: the others kept as they are.
template <typename Change> void ChangeTrigger(Context& c, Change change)
{
    analysis::TriggerSettings t = c.instrument.trigger();
    change(t);
    c.instrument.setTrigger(t);
}

void Mode(Context& c)
{
    if (const auto k = c.choice(kModes))
        ChangeTrigger(c, [&](analysis::TriggerSettings& t) { t.mode = static_cast<analysis::TriggerMode>(*k); });
}

void EdgeSet(Context& c)
{
    if (const auto k = c.choice(kEdges))
        ChangeTrigger(c, [&](analysis::TriggerSettings& t) { t.edge = static_cast<analysis::Edge>(*k); });
}

int LevelCount(const Context& c)
{
    return static_cast<int>(std::lround(c.instrument.trigger().level));
}

// The level in the calibration's unit: the count nearest to it, as the window's box takes a typed one.
void Level(Context& c)
{
    const std::optional<double> v = c.number();
    if (!v)
        return;
    const analysis::Calibration cal = c.instrument.calibration();
    const std::optional<int> counts = analysis::LevelCounts(analysis::NumberText(*v), cal);
    if (!counts) {
        const double low = cal.value(0), high = cal.value(analysis::kMostLevel);
        return c.fail(Code::DataOutOfRange,
                      "the level lies from " + NumberAnswer(std::min(low, high)) + " to " +
                          NumberAnswer(std::max(low, high)) + " " + cal.unit);
    }
    ChangeTrigger(c, [&](analysis::TriggerSettings& t) { t.level = *counts; });
}

void LevelQuery(Context& c)
{
    c.answer = analysis::LevelNumber(LevelCount(c), c.instrument.calibration());
}

// A key of the trigger's or the calibration's that takes a whole number or a number, by its name in a setup file.
constexpr char kLevel[] = "level", kPosition[] = "position", kGain[] = "gain", kOffset[] = "offset";

template <const char* Key> void TriggerWhole(Context& c)
{
    if (const auto n = c.whole())
        TakeTrigger(c, Key, std::to_string(*n));
}

template <const char* Key> void CalibrationNumber(Context& c)
{
    if (const auto v = c.number())
        TakeCalibration(c, Key, analysis::NumberText(*v));
}

void Average(Context& c)
{
    const auto n = c.whole();
    Setup s;
    if (n && c.take(s, "display", "average", std::to_string(*n)))
        c.instrument.setAverage(s.average);
}

void UnitTake(Context& c)
{
    if (const auto text = c.text())
        TakeCalibration(c, "unit", *text);
}

void Rate(Context& c)
{
    const auto v = c.number();
    Setup s;
    if (v && c.take(s, "display", "rate", analysis::NumberText(*v)))
        c.instrument.setRateHz(s.rateHz);
}

// A change to the spectrum's settings: the others kept as they are.
template <typename Change> void ChangeSpectrum(Context& c, Change change)
{
    analysis::SpectrumSettings s = c.instrument.spectrumSettings();
    change(s);
    c.instrument.setSpectrumSettings(s);
}

void Window(Context& c)
{
    if (const auto k = c.choice(kWindows))
        ChangeSpectrum(c, [&](analysis::SpectrumSettings& s) { s.window = static_cast<analysis::WindowFunction>(*k); });
}

void Scale(Context& c)
{
    if (const auto k = c.choice(kScales))
        ChangeSpectrum(c, [&](analysis::SpectrumSettings& s) { s.decibels = *k == 0; });
}

void RemoveDc(Context& c)
{
    if (const auto on = c.boolean())
        ChangeSpectrum(c, [&](analysis::SpectrumSettings& s) { s.removeDc = *on; });
}

const Command kSettingCommands[] = {
    {":TRIGger:MODE", false, 1, Mode},
    {":TRIGger:MODE", true, 0,
     [](Context& c) { c.answer = ShortForm(kModes[static_cast<int>(c.instrument.trigger().mode)]); }},
    {":TRIGger:EDGE", false, 1, EdgeSet},
    {":TRIGger:EDGE", true, 0,
     [](Context& c) { c.answer = ShortForm(kEdges[static_cast<int>(c.instrument.trigger().edge)]); }},
    {":TRIGger:LEVel", false, 1, Level},
    {":TRIGger:LEVel", true, 0, LevelQuery},
    {":TRIGger:LEVel:COUNts", false, 1, TriggerWhole<kLevel>},
    {":TRIGger:LEVel:COUNts", true, 0, [](Context& c) { c.answer = std::to_string(LevelCount(c)); }},
    {":TRIGger:POSition", false, 1, TriggerWhole<kPosition>},
    {":TRIGger:POSition", true, 0, [](Context& c) { c.answer = std::to_string(c.instrument.trigger().position); }},
    {":ACQuire:AVERage", false, 1, Average},
    {":ACQuire:AVERage", true, 0, [](Context& c) { c.answer = std::to_string(c.instrument.average()); }},
    {":CALibration:GAIN", false, 1, CalibrationNumber<kGain>},
    {":CALibration:GAIN", true, 0, [](Context& c) { c.answer = NumberAnswer(c.instrument.calibration().gain); }},
    {":CALibration:OFFSet", false, 1, CalibrationNumber<kOffset>},
    {":CALibration:OFFSet", true, 0, [](Context& c) { c.answer = NumberAnswer(c.instrument.calibration().offset); }},
    {":CALibration:UNIT", false, 1, UnitTake},
    {":CALibration:UNIT", true, 0, [](Context& c) { c.answer = StringAnswer(c.instrument.calibration().unit); }},
    {":TIMebase:RATE", false, 1, Rate},
    {":TIMebase:RATE", true, 0, [](Context& c) { c.answer = NumberAnswer(c.instrument.rateHz()); }},
    {":FFT:WINDow", false, 1, Window},
    {":FFT:WINDow", true, 0,
     [](Context& c) { c.answer = ShortForm(kWindows[static_cast<int>(c.instrument.spectrumSettings().window)]); }},
    {":FFT:SCALe", false, 1, Scale},
    {":FFT:SCALe", true, 0,
     [](Context& c) { c.answer = ShortForm(kScales[c.instrument.spectrumSettings().decibels ? 0 : 1]); }},
    {":FFT:DCRemove", false, 1, RemoveDc},
    // A character, not "1": GCC 12 at -O3 warns falsely (-Wrestrict) on a string set to a literal of one.
    {":FFT:DCRemove", true, 0, [](Context& c) { c.answer = c.instrument.spectrumSettings().removeDc ? '1' : '0'; }},
};

} // namespace

std::span<const Command> SettingsCommands()
{
    return kSettingCommands;
}

} // namespace remote
