// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame shown, its spectrum and its measurements.

#include "remote/commands.h"

#include "analysis/quantities.h"
#include "analysis/readout.h"

#include <algorithm>

namespace remote {

namespace {

const char* const kFormats[] = {"BYTE", "WORD", "ASCii", "REAL"}; // by WaveFormat

void Format(Context& c)
{
    if (const auto k = c.choice(kFormats))
        c.client.format = static_cast<WaveFormat>(*k);
}

// The frame shown; none, with the error queued, before the first.
std::optional<values::Frame> Shown(Context& c)
{
    std::optional<values::Frame> frame = c.instrument.frame();
    if (!frame)
        c.fail(Code::DataCorruptOrStale, "no frame yet");
    return frame;
}

void Data(Context& c)
{
    const std::optional<values::Frame> frame = Shown(c);
    c.answer = WaveformAnswer(frame ? std::span<const std::int16_t>(frame->samples) : std::span<const std::int16_t>(),
                              c.client.format, c.instrument.calibration());
}

void Preamble(Context& c)
{
    c.answer = PreambleAnswer(Shown(c), c.instrument.rateHz(), c.instrument.calibration());
}

void SpectrumData(Context& c)
{
    const std::optional<analysis::FrameSpectrum> spectrum = c.instrument.spectrum();
    if (!spectrum)
        return c.fail(Code::DataCorruptOrStale, "no spectrum yet");
    for (const double level : spectrum->level) {
        if (!c.answer.empty())
            c.answer += ','; // a character: GCC 12 at -O3 warns falsely (-Wrestrict) on "," + std::string
        c.answer += NumberAnswer(level);
    }
}

// The measurements as :MEASure names them; the quantity's own name
// (analysis::NameOf) is the one the window copies it under.
struct Measurement {
    const char* mnemonic;
    analysis::Quantity quantity;
    const char* reading() const { return analysis::NameOf(quantity); }
};
using analysis::Quantity;
const Measurement kMeasurements[] = {
    {"FREQuency", Quantity::Frequency},
    {"PERiod", Quantity::Period},
    {"VPP", Quantity::PeakToPeak},
    {"VMAX", Quantity::Max},
    {"VMIN", Quantity::Min},
    {"VAVerage", Quantity::Mean},
    {"VRMS", Quantity::Rms},
    {"DUTYcycle", Quantity::DutyCycle},
};

// A reading of the frame shown as the window copies it (its digits, s and
// Hz); none, with the error queued, when it cannot be made.
std::optional<double> Reading(Context& c, const char* name)
{
    const std::optional<analysis::Measurements> m = c.instrument.measurements();
    if (!m) {
        c.fail(Code::DataCorruptOrStale, "no frame yet");
        return std::nullopt;
    }
    if (!m->valid) {
        c.fail(Code::DataCorruptOrStale, "the frame has missing or suspect samples");
        return std::nullopt;
    }
    const auto readings =
        analysis::Readings(*m, c.instrument.rateHz(), c.instrument.calibration(), analysis::kCopiedFormat);
    const auto r = std::find_if(readings.begin(), readings.end(), [&](const auto& r) { return r.name == name; });
    const std::optional<double> value = r != readings.end() ? analysis::ReadNumber(r->value) : std::nullopt;
    if (!value)
        c.fail(Code::ExecutionError, std::string("no ") + name + " in this frame");
    return value;
}

// "FREQ, PER, ... or DUTY": the short forms a statistics query takes.
std::string MeasurementChoices()
{
    std::string choices;
    for (std::size_t i = 0; i < std::size(kMeasurements); ++i) {
        if (i > 0)
            choices += i + 1 == std::size(kMeasurements) ? " or " : ", ";
        choices += ShortForm(kMeasurements[i].mnemonic);
    }
    return choices;
}

template <std::size_t K> void Measure(Context& c)
{
    const std::optional<double> value = Reading(c, kMeasurements[K].reading());
    c.answer = value ? NumberAnswer(*value) : std::string(kNotANumber);
}

// :MEASure:STATistics? FREQ: mean, least, most, standard deviation, the
// whole frames that had one, the frames measured.
void StatisticsQuery(Context& c)
{
    const Argument& a = c.arguments[0];
    const auto m = std::find_if(std::begin(kMeasurements), std::end(kMeasurements), [&](const Measurement& m) {
        return a.kind == Argument::Kind::Word && MnemonicMatches(m.mnemonic, a.text);
    });
    if (m == std::end(kMeasurements))
        return c.fail(Code::IllegalParameterValue, MeasurementChoices());
    const std::optional<Statistics> s = c.instrument.statistics(m->reading());
    if (!s) {
        c.fail(Code::SettingsConflict, "no statistics kept");
        c.answer = std::string(kNotANumber);
        return;
    }
    if (s->count == 0)
        c.fail(Code::DataCorruptOrStale,
               std::string("no ") + m->reading() + " measured since the statistics were reset");
    const auto number = [&](std::optional<double> v) {
        return v && s->count > 0 ? NumberAnswer(*v) : std::string(kNotANumber);
    };
    c.answer = number(s->mean) + "," + number(s->min) + "," + number(s->max) + "," + number(s->deviation) + "," +
        std::to_string(s->count) + "," + std::to_string(s->frames);
}

const Command kDataCommands[] = {
    {":WAVeform:FORMat", false, 1, Format},
    {":WAVeform:FORMat", true, 0,
     [](Context& c) { c.answer = ShortForm(kFormats[static_cast<int>(c.client.format)]); }},
    {":WAVeform:DATA", true, 0, Data},
    {":WAVeform:PREamble", true, 0, Preamble},
    {":FFT:DATA", true, 0, SpectrumData},
    {":MEASure:FREQuency", true, 0, Measure<0>},
    {":MEASure:PERiod", true, 0, Measure<1>},
    {":MEASure:VPP", true, 0, Measure<2>},
    {":MEASure:VMAX", true, 0, Measure<3>},
    {":MEASure:VMIN", true, 0, Measure<4>},
    {":MEASure:VAVerage", true, 0, Measure<5>},
    {":MEASure:VRMS", true, 0, Measure<6>},
    {":MEASure:DUTYcycle", true, 0, Measure<7>},
    {":MEASure:STATistics", true, 1, StatisticsQuery},
    {":MEASure:STATistics:RESet", false, 0, [](Context& c) { c.instrument.resetStatistics(); }},
};

} // namespace

std::span<const Command> DataCommands()
{
    return kDataCommands;
}

} // namespace remote
