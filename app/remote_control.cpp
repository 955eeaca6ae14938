// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/remote_control.h"

#include "analysis/measure.h"
#include "analysis/qt/window.h"
#include "app/build_config.h"
#include "app/say.h"

#include <algorithm>
#include <chrono>

namespace app {

BenchInstrument::BenchInstrument(analysis::AnalysisWindow& window, RemoteHooks hooks)
    : window_(window),
      bench_(window.bench()),
      hooks_(std::move(hooks))
{
    bench_.listen(this);
}

BenchInstrument::~BenchInstrument()
{
    bench_.stopListening(this);
}

const analysis::Viewer& BenchInstrument::viewer() const
{
    return bench_.viewer();
}

void BenchInstrument::frameTaken()
{
    ++frames_;
    digitizing_ = false;
    if (changed_)
        changed_();
}

// A setting changed by the window (or another client) may be what a client waits on.
void BenchInstrument::benchChanged(analysis::Changes)
{
    if (changed_)
        changed_();
}

remote::Identity BenchInstrument::identity() const
{
    return hooks_.identity ? hooks_.identity() : remote::Identity{};
}

analysis::TriggerSettings BenchInstrument::trigger() const
{
    return viewer().triggerSettings();
}

void BenchInstrument::setTrigger(const analysis::TriggerSettings& trigger)
{
    bench_.setTrigger(trigger);
}

int BenchInstrument::average() const
{
    return viewer().averager().frames();
}

void BenchInstrument::setAverage(int frames)
{
    bench_.setAverage(frames);
}

analysis::Calibration BenchInstrument::calibration() const
{
    return viewer().calibration();
}

void BenchInstrument::setCalibration(const analysis::Calibration& calibration)
{
    bench_.setCalibration(calibration);
}

analysis::SpectrumSettings BenchInstrument::spectrumSettings() const
{
    return viewer().spectrumSettings();
}

void BenchInstrument::setSpectrumSettings(const analysis::SpectrumSettings& settings)
{
    bench_.setSpectrum(settings);
}

double BenchInstrument::rateHz() const
{
    return viewer().sampleRate();
}

void BenchInstrument::setRateHz(double rateHz)
{
    bench_.setRate(rateHz);
}

void BenchInstrument::run()
{
    if (hooks_.run)
        hooks_.run();
}

void BenchInstrument::stop()
{
    if (hooks_.stop)
        hooks_.stop();
}

// As "Arm" is with the trigger on Single: "Auto" until a frame crosses.
void BenchInstrument::single()
{
    analysis::TriggerSettings t = viewer().triggerSettings();
    t.mode = analysis::TriggerMode::Single;
    bench_.setTrigger(t);
    bench_.armSingle();
    run();
}

// One frame, whatever the trigger does with it; where no frames can be asked
// for (a recording viewed, a board watched) there is nothing to wait for.
void BenchInstrument::digitize()
{
    if (!hooks_.start)
        return;
    digitizing_ = true;
    hooks_.start();
}

std::string BenchInstrument::triggerStatus() const
{
    return viewer().triggerStatus().text(std::chrono::system_clock::now());
}

std::optional<values::Frame> BenchInstrument::frame() const
{
    if (!viewer().haveFrame())
        return std::nullopt;
    values::Frame f;
    const std::vector<std::int16_t>& measured = viewer().measured();
    std::copy_n(measured.begin(), std::min(measured.size(), f.samples.size()), f.samples.begin());
    f.at = viewer().shownTime();
    f.number = viewer().shownNumber();
    f.missing = values::MissingSamples(f.samples);
    f.suspect = viewer().measuredSuspect();
    return f;
}

std::optional<analysis::Measurements> BenchInstrument::measurements() const
{
    return viewer().haveFrame() ? std::optional(viewer().measurements()) : std::nullopt;
}

std::optional<analysis::FrameSpectrum> BenchInstrument::spectrum() const
{
    return viewer().haveFrame() ? std::optional(viewer().spectrum()) : std::nullopt;
}

// The bench's, in the units ValuesOf gives: those the readings are copied in.
std::optional<remote::Statistics> BenchInstrument::statistics(std::string_view reading) const
{
    const std::optional<analysis::Quantity> q = analysis::QuantityNamed(reading);
    if (!q)
        return std::nullopt;
    const analysis::MeasurementStatistics& all = bench_.statistics();
    const analysis::QuantityStatistics s = all.of(*q);
    return remote::Statistics{s.mean, s.min, s.max, s.deviation, s.kept, all.frames()};
}

void BenchInstrument::resetStatistics()
{
    bench_.resetStatistics();
}

analysis::Setup BenchInstrument::setup() const
{
    return window_.setup();
}

// As --setup puts one in force, the reference it names read too.
void BenchInstrument::applySetup(const analysis::Setup& setup)
{
    window_.applySetup(setup);
}

std::optional<std::string> BenchInstrument::startRecording(const std::string& file)
{
    if (!hooks_.startRecording)
        return std::string("nothing is acquired here to record");
    if (const std::optional<QString> refused = hooks_.startRecording(QString::fromStdString(file)))
        return refused->toStdString();
    return std::nullopt;
}

void BenchInstrument::stopRecording()
{
    if (hooks_.stopRecording)
        hooks_.stopRecording();
}

std::size_t BenchInstrument::historyCount() const
{
    return viewer().history().size();
}

std::optional<std::size_t> BenchInstrument::historyFrame() const
{
    return viewer().live() ? std::nullopt : viewer().shownIndex();
}

void BenchInstrument::selectHistoryFrame(std::optional<std::size_t> index)
{
    if (index)
        bench_.show(*index);
    else
        bench_.showNewest();
}

remote::Identity RemoteIdentity(const boardlink::PortStatus* status)
{
    std::string port = "no port open";
    for (const int n : {4, 3})
        if (const boardlink::PortState state = status ? status->portState(n) : boardlink::PortState{}; state.open)
            port = "COM" + std::to_string(n) + " " + state.device;
    return {"Korvane Scope developers", "Korvane Scope", port, kVersion};
}

RemoteControl::RemoteControl(analysis::AnalysisWindow& window, RemoteHooks hooks, QObject* parent)
    : QObject(parent),
      instrument_(window, std::move(hooks)),
      server_(instrument_)
{
    instrument_.setChanged([this] { server_.instrumentChanged(); });
}

QString RemoteControl::listen(const remote::Address& address)
{
    QString refused = server_.listen(address);
    if (refused.isEmpty()) {
        where_ = QStringLiteral("%1:%2").arg(QString::fromStdString(address.host)).arg(server_.port());
        Say(tr("remote control (SCPI) at %1").arg(where_));
    }
    return refused;
}

} // namespace app

#include "moc_remote_control.cpp"
