// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/calibration_entries.h"

#include "analysis/setup.h"

#include <cmath>
#include <optional>

namespace analysis {

std::string EntryText(double value, std::string_view point)
{
    std::string text = NumberText(value);
    if (const auto dot = text.find('.'); dot != std::string::npos)
        text.replace(dot, 1, point);
    return text;
}

std::optional<double> TypedNumber(std::string_view text, std::string_view point)
{
    std::string read(Trimmed(text));
    if (!point.empty() && point != ".")
        for (std::size_t at = read.find(point); at != std::string::npos; at = read.find(point, at + 1))
            read.replace(at, point.size(), 1, '.'); // a character, not ".": GCC 12 at -O3 warns falsely (-Wrestrict)
    return ReadNumber(read);
}

CalibrationEntries EntriesOf(const Calibration& calibration, std::string_view point)
{
    if (calibration == Calibration{})
        return {false, EntryText(1, point), EntryText(0, point), ""};
    return {true, EntryText(calibration.gain, point), EntryText(calibration.offset, point), calibration.unit};
}

std::variant<Calibration, EntryProblem> ReadEntries(const CalibrationEntries& entries, std::string_view point,
                                                    const Translator& tr)
{
    if (!entries.on)
        return Calibration{};
    const std::string_view gainText = Trimmed(entries.gain), offsetText = Trimmed(entries.offset);
    const std::optional<double> gain = TypedNumber(gainText, point);
    if (!gain)
        return EntryProblem{
            EntryProblem::Gain,
            Fill(tr.translate("analysis::CalibrationEntries", "Gain takes a number, not '%1'."), {gainText})};
    if (!(std::abs(*gain) >= kLeastGain && std::abs(*gain) <= kMostGain))
        return EntryProblem{
            EntryProblem::Gain,
            Fill(tr.translate("analysis::CalibrationEntries", "Gain must be from %1 to %2 either side of 0, not %3."),
                 {NumberText(kLeastGain), NumberText(kMostGain), gainText})};
    const std::optional<double> offset = TypedNumber(offsetText, point);
    if (!offset)
        return EntryProblem{
            EntryProblem::Offset,
            Fill(tr.translate("analysis::CalibrationEntries", "Offset takes a number, not '%1'."), {offsetText})};
    if (std::abs(*offset) > kMostOffset)
        return EntryProblem{EntryProblem::Offset,
                            Fill(tr.translate("analysis::CalibrationEntries", "Offset must be from %1 to %2, not %3."),
                                 {NumberText(-kMostOffset), NumberText(kMostOffset), offsetText})};
    const std::string unit(Trimmed(entries.unit));
    if (!UnitTaken(unit))
        return EntryProblem{
            EntryProblem::Unit,
            Fill(tr.translate("analysis::CalibrationEntries",
                              "The unit takes 1 to %1 characters, none of them a tab or another control character."),
                 {std::to_string(kMostUnitCharacters)})};
    return Calibration{*gain, *offset, unit};
}

} // namespace analysis
