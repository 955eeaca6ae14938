// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/measuring.h"
#include "files/formats.h"
#include "link/devices.h"
#include "mqtt/url.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <string>

namespace app {

// The exit statuses of korvane-scope --capture (2 is a wrong command line, as
// for every mode). When more than one applies, the first here is given.
inline constexpr int kCaptureWritingFailed = 1; // the file or standard output could not be written
inline constexpr int kCaptureNoPort = 3; // no port opened (or the demo's simulator did not start), no broker
inline constexpr int kCaptureNotPublished = 5; // every frame written, and some never reached the broker
// every frame written, and some whole one failed a setup's [limits] or [mask]
// (--capture, and --measure with --view): what the run was left to watch for
// comes before the frames that could not be judged.
inline constexpr int kCaptureFailedLimits = 6;
inline constexpr int kCaptureMissedSamples = 4; // every frame written, and some not whole (missed samples, out of step)

// What --capture is asked to do.
struct CaptureRequest {
    boardlink::PortMap ports;
    std::string deviceRoot;
    long count = 1;
    int intervalMs = 0; // from one cycle's start to the next; 0: back to back
    QString output; // the recording file; empty: standard output
    bool reopen = false; // a device that went away is opened again once it is back
    bool demo = false; // COM4 is the board simulator, started for this run
    std::optional<mqtt::BrokerUrl> publish; // every frame to this broker too
    std::optional<mqtt::BrokerUrl> subscribe; // the frames of a board published there, instead of a port
    files::FrameFormat format = files::FrameFormat::Csv; // a session needs a file
    files::SessionOptions session; // a session's rate and calibration (a --setup's)
    MeasureRequest measure; // --measure: a measurement table instead of the frames; the limits judged
};

// What a run's frames were: how many, how many missed samples, and how many
// came whole but held an answer out of step.
struct FrameTally : values::FrameSink {
    void takeFrame(const values::Frame& f) override
    {
        ++taken;
        missed += f.missing > 0;
        outOfStep += f.suspect > 0 && f.missing == 0;
    }
    long taken = 0, missed = 0, outOfStep = 0;
};
// What a run says of its frames that were not whole; whether any was not.
bool SaidTally(const FrameTally& tally);

// How a capture ended: its exit status, and the signal that stopped it (0: none).
struct CaptureEnd {
    int status = 0;
    int signal = 0;
};

// korvane-scope --capture: opens the port as the window does at load (COM4,
// else COM3), runs `count` cycles as "Start" makes them, one every
// `intervalMs` (back to back at 0, and never sooner than a cycle's time on the
// wire), writes each frame as a recording row, closes the port. Needs no
// display. SIGINT or SIGTERM ends it after the cycle under way, or at once
// during a wait, the file whole; no cycle starts after it.
CaptureEnd RunCapture(const CaptureRequest& request);

// What a capture from a broker says of the payloads on a frame topic that were
// not frames: how many, and why the first of them were not.
QString SkippedPayloadsText(long skipped, const QStringList& firstReasons);

// The program's exit status after a capture; a capture a signal stopped ends
// the program by that same signal instead (a shell then sees 130 or 143, and a
// script that was interrupted stops too).
int ExitAfterCapture(const CaptureEnd& end);

} // namespace app
