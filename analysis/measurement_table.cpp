// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/measurement_table.h"

#include "analysis/measure.h"
#include "analysis/readout.h"

#include <charconv>
#include <utility>

namespace analysis {

MeasurementTable::MeasurementTable(std::vector<Quantity> quantities, const Setup& setup,
                                   std::vector<std::int16_t> reference)
    : quantities_(std::move(quantities)),
      rate_(setup.rateHz),
      calibration_(setup.calibration),
      trigger_(setup.trigger),
      check_(setup.limits, setup.mask, setup.rateHz, setup.calibration)
{
    check_.setReference(std::move(reference));
}

std::string CsvField(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

namespace {

// Twelve significant digits: far past what a frame measures to (a count in
// 255, a sample in 513), and short of the last digits of a double, which
// would show the binary noise of a calibration's product (3.8000000000000003).
constexpr int kCellDigits = 12;

std::string cell(double value)
{
    char text[32];
    return std::string(text,
                       std::to_chars(text, text + sizeof text, value, std::chars_format::general, kCellDigits).ptr);
}

} // namespace

std::string MeasurementTable::header() const
{
    std::string head = "time,frame,whole";
    for (Quantity q : quantities_)
        head += ',' + CsvField(std::string(ShortNameOf(q)) + " [" + UnitOf(q, rate_, calibration_) + "]");
    return head + (judges() ? ",pass\n" : "\n");
}

Verdict MeasurementTable::judged(const values::Frame& frame, const Measurements& m)
{
    if (!judges())
        return {};
    return check_.judgeAsDrawn(m, frame.samples, trigger_);
}

Verdict MeasurementTable::judge(const values::Frame& frame)
{
    return judged(frame, MeasureFrame(frame.samples, frame.suspect));
}

std::string MeasurementTable::row(const values::Frame& frame)
{
    const Measurements m = MeasureFrame(frame.samples, frame.suspect);
    const Verdict verdict = judged(frame, m);
    std::string line = frame.at == values::kNoTime ? std::string() : IsoLocalTime(frame.at);
    line += ',' + std::to_string(frame.number) + (frame.whole() ? ",1" : ",0");
    const QuantityValues values = ValuesOf(m, rate_, calibration_);
    for (Quantity q : quantities_) {
        line += ',';
        if (const std::optional<double> v = values[IndexOf(q)])
            line += cell(*v);
    }
    if (judges())
        line += !verdict.tested ? "," : verdict.failed() ? ",0" : ",1";
    return line + '\n';
}

} // namespace analysis
