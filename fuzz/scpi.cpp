// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a remote client sends, as bytes, to a conversation over an instrument that
// keeps what it is set to: the same answers however the bytes are cut, every
// answer ends its line, the error queue stays within its bound, and whatever
// is set is within a setup's ranges. The same bytes as a --remote address too.

#include "analysis/averaging.h"
#include "fuzz/require.h"
#include "remote/address.h"
#include "remote/conversation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Every setting kept, a frame and its readings always there; a :DIGitize's frame comes when told.
class SteadyInstrument : public remote::Instrument {
public:
    analysis::Setup kept;
    bool pending = false;

    remote::Identity identity() const override { return {"maker", "model", "serial", "1"}; }
    analysis::TriggerSettings trigger() const override { return kept.trigger; }
    void setTrigger(const analysis::TriggerSettings& t) override { kept.trigger = t; }
    int average() const override { return kept.average; }
    void setAverage(int frames) override { kept.average = frames; }
    analysis::Calibration calibration() const override { return kept.calibration; }
    void setCalibration(const analysis::Calibration& c) override { kept.calibration = c; }
    analysis::SpectrumSettings spectrumSettings() const override { return kept.spectrum; }
    void setSpectrumSettings(const analysis::SpectrumSettings& s) override { kept.spectrum = s; }
    double rateHz() const override { return kept.rateHz; }
    void setRateHz(double rate) override { kept.rateHz = rate; }
    void run() override { }
    void stop() override { pending = false; }
    void single() override { }
    void digitize() override { pending = true; }
    bool operationPending() const override { return pending; }
    long framesAcquired() const override { return 3; }
    std::string triggerStatus() const override { return "Triggered"; }
    std::optional<values::Frame> frame() const override
    {
        values::Frame f;
        f.samples.fill(17);
        f.samples[7] = -1;
        f.missing = 1;
        f.number = 3;
        return f;
    }
    std::optional<analysis::Measurements> measurements() const override
    {
        analysis::Measurements m;
        m.valid = true;
        m.counted = 513;
        m.max = m.peakToPeak = 200;
        m.period = 12.5;
        return m;
    }
    std::optional<analysis::FrameSpectrum> spectrum() const override { return analysis::FrameSpectrum{{-3, -140}, {}}; }
    std::optional<remote::Statistics> statistics(std::string_view) const override { return remote::Statistics{}; }
    void resetStatistics() override { }
    analysis::Setup setup() const override { return kept; }
    void applySetup(const analysis::Setup& s) override { kept = s; }
    std::optional<std::string> startRecording(const std::string& file) override
    {
        return file.empty() ? std::optional<std::string>("no name") : std::nullopt;
    }
    void stopRecording() override { }
    std::size_t historyCount() const override { return 4; }
    std::optional<std::size_t> historyFrame() const override { return std::nullopt; }
    void selectHistoryFrame(std::optional<std::size_t> index) override
    {
        fuzz::Require(!index || *index < 4, "a frame picked is one the history has");
    }
};

// The answers to the bytes fed in the pieces given, with the operation ended at the close.
std::string Answers(std::string_view first, std::string_view second, SteadyInstrument& instrument, std::size_t& errors)
{
    remote::Conversation conversation(instrument);
    conversation.feed(first);
    conversation.feed(second);
    // Each resumption runs on to the next wait at the latest, which a :DIGitize of the input's own comes before.
    for (std::size_t turns = 0; conversation.waiting(); ++turns) {
        fuzz::Require(turns <= first.size() + second.size(), "each operation's end lets the client go on");
        instrument.pending = false;
        conversation.resume();
    }
    errors = conversation.state().errors.size();
    return conversation.takeAnswers();
}

void RequireInRanges(const analysis::Setup& s)
{
    using fuzz::Require;
    Require(s.trigger.level >= 0 && s.trigger.level <= analysis::kMostLevel, "the level is a count");
    Require(s.trigger.position >= 0 && s.trigger.position < 513, "the position is in the frame");
    Require(s.average >= 0 && s.average <= analysis::Averager::kMost, "the average is in its range");
    Require(std::abs(s.calibration.gain) >= analysis::kLeastGain && std::abs(s.calibration.gain) <= analysis::kMostGain,
            "the gain is in its range");
    Require(std::abs(s.calibration.offset) <= analysis::kMostOffset, "the offset is in its range");
    Require(analysis::UnitTaken(s.calibration.unit), "the unit is one a setup takes");
    Require(s.rateHz >= 0 && s.rateHz <= analysis::kMostSampleRateHz, "the rate is in its range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using fuzz::Require;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SteadyInstrument whole, pieces;
    std::size_t wholeErrors = 0, piecesErrors = 0;
    const std::string answers = Answers(bytes, {}, whole, wholeErrors);
    const std::size_t cut = size == 0 ? 0 : data[0] % size;
    Require(Answers(bytes.substr(0, cut), bytes.substr(cut), pieces, piecesErrors) == answers,
            "the bytes cut in two give the same answers");
    Require(wholeErrors == piecesErrors, "the bytes cut in two queue the same errors");
    Require(wholeErrors <= remote::ErrorQueue::kMostEntries, "the error queue stays within its bound");
    Require(answers.empty() || answers.back() == '\n', "every answer ends its line");
    Require(whole.kept == pieces.kept, "the bytes cut in two set the same");
    RequireInRanges(whole.kept);

    const auto address = remote::ParseAddress(bytes);
    if (const auto* a = std::get_if<remote::Address>(&address))
        Require(!a->host.empty() && bytes.find('\0') == std::string_view::npos, "an address taken names a host");
    return 0;
}
