// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The standard's common commands, the error queue, acquisition, setups,
// recording and the history.

#include "remote/commands.h"

#include <variant>

namespace remote {

namespace {

// A field of *IDN?: a comma would split it, a control character end the line.
std::string IdentityField(const std::string& field)
{
    std::string out;
    for (const char c : field)
        if (c != ',' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            out += c;
    return out.empty() ? "0" : out;
}

void Identify(Context& c)
{
    const Identity id = c.instrument.identity();
    c.answer = IdentityField(id.maker) + "," + IdentityField(id.model) + "," + IdentityField(id.serial) + "," +
        IdentityField(id.version);
}

// *RST: the settings a first start has, nothing acquiring, the newest frame shown.
void Reset(Context& c)
{
    c.instrument.stop();
    c.instrument.applySetup(analysis::Setup{});
    c.instrument.selectHistoryFrame(std::nullopt);
    c.client.format = WaveFormat::Byte;
}

void Clear(Context& c)
{
    c.client.errors.clear();
    c.client.errors.clearEvents();
    c.client.opcWhenDone = false;
}

void OperationCompleteQuery(Context& c)
{
    c.wait = true;
    c.answer = '1'; // a character, not "1": GCC 12 at -O3 warns falsely (-Wrestrict) on a literal of one
}

void OperationComplete(Context& c)
{
    c.client.opcWhenDone = true;
}

void SetupQuery(Context& c)
{
    c.answer = Block(analysis::SetupText(c.instrument.setup()));
}

void SetupTake(Context& c)
{
    const std::optional<std::string> text = c.text();
    if (!text)
        return;
    if (text->size() > analysis::kMostSetupBytes)
        return c.fail(Code::TooMuchData, "a setup is at most 64 KiB");
    const auto read = analysis::ParseSetup(*text, "setup");
    if (const auto* wrong = std::get_if<analysis::SetupError>(&read))
        return c.fail(Code::IllegalParameterValue, wrong->text);
    c.instrument.applySetup(std::get<analysis::Setup>(read));
}

void StartRecording(Context& c)
{
    const std::optional<std::string> file = c.text();
    if (!file)
        return;
    if (c.arguments[0].kind != Argument::Kind::String)
        return c.fail(Code::DataTypeError, "the file's name is a string in quotes");
    if (const std::optional<std::string> problem = c.instrument.startRecording(*file))
        c.fail(Code::FileNameError, *problem);
}

// :HISTory:FRAMe n: frame n of the history, 1 the oldest kept; 0 the newest as it comes.
void SelectFrame(Context& c)
{
    const std::optional<long> n = c.whole();
    if (!n)
        return;
    const std::size_t count = c.instrument.historyCount();
    if (*n < 0 || static_cast<std::size_t>(*n) > count)
        return c.fail(Code::DataOutOfRange, "from 0 (the newest as it comes) to " + std::to_string(count));
    c.instrument.selectHistoryFrame(*n == 0 ? std::nullopt : std::optional<std::size_t>(*n - 1));
}

void FrameQuery(Context& c)
{
    const std::optional<std::size_t> shown = c.instrument.historyFrame();
    c.answer = std::to_string(shown ? *shown + 1 : 0);
}

const Command kSystemCommands[] = {
    {"*IDN", true, 0, Identify},
    {"*RST", false, 0, Reset},
    {"*CLS", false, 0, Clear},
    {"*OPC", true, 0, OperationCompleteQuery},
    {"*OPC", false, 0, OperationComplete},
    {"*WAI", false, 0, [](Context& c) { c.wait = true; }},
    {"*ESR", true, 0, [](Context& c) { c.answer = std::to_string(c.client.errors.takeEvents()); }},
    {":SYSTem:ERRor[:NEXT]", true, 0, [](Context& c) { c.answer = c.client.errors.pop(); }},
    {":SYSTem:ERRor:COUNt", true, 0, [](Context& c) { c.answer = std::to_string(c.client.errors.size()); }},
    {":SYSTem:SETup", true, 0, SetupQuery},
    {":SYSTem:SETup", false, 1, SetupTake},
    {":RUN", false, 0, [](Context& c) { c.instrument.run(); }},
    {":STOP", false, 0, [](Context& c) { c.instrument.stop(); }},
    {":SINGle", false, 0, [](Context& c) { c.instrument.single(); }},
    {":DIGitize", false, 0, [](Context& c) { c.instrument.digitize(); }},
    {":ACQuire:COUNt", true, 0, [](Context& c) { c.answer = std::to_string(c.instrument.framesAcquired()); }},
    {":TRIGger:STATus", true, 0, [](Context& c) { c.answer = StringAnswer(c.instrument.triggerStatus()); }},
    {":RECord:STARt", false, 1, StartRecording},
    {":RECord:STOP", false, 0, [](Context& c) { c.instrument.stopRecording(); }},
    {":HISTory:COUNt", true, 0, [](Context& c) { c.answer = std::to_string(c.instrument.historyCount()); }},
    {":HISTory:FRAMe", false, 1, SelectFrame},
    {":HISTory:FRAMe", true, 0, FrameQuery},
};

} // namespace

std::span<const Command> SystemCommands()
{
    return kSystemCommands;
}

} // namespace remote
