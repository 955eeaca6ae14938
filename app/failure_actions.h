// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "analysis/failure_choices.h"
#include "analysis/limits.h"
#include "analysis/setup.h"
#include "app/command_runner.h"
#include "files/formats.h"
#include "values/frame.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;
class QWidget;

namespace app {

// What the command is told of the failing frame, in its environment.
inline constexpr const char* kFrameFileVariable = "KORVANE_FRAME_FILE"; // the frame's file, whole
inline constexpr const char* kFrameVariable = "KORVANE_FRAME"; // its number
inline constexpr const char* kFrameTimeVariable = "KORVANE_FRAME_TIME"; // when it ended, as its payload says it
inline constexpr const char* kFailedVariable = "KORVANE_FAILED"; // every failure in words, "; " between them
inline constexpr const char* kLimitVariable = "KORVANE_LIMIT"; // the first limit failed: "frequency", "mask"

// What a failing frame sets off, as "On failure…" chose: a beep, "Auto"
// stopped with the frame shown, the frame saved, a command run, an alarm
// published; each once a failing frame, none for one that passed or was not
// tested. What they came to is said (the `say` hook), and with each failure
// logged (`log`) and kept in a short log the dialog shows. The choices are read from the settings file when made,
// and written there when set.
//
// The command runs one at a time: a frame that fails while one still runs is
// said and skipped for it (no queue, which a rig failing each frame would
// only lengthen). Its frame's file is the one saved, or, when saving is off,
// a copy of its own removed once the command has ended.
class FailureActions : public QObject {
    Q_OBJECT
public:
    static constexpr int kLogLines = 50;

    struct Hooks {
        std::function<void()> beep; // QApplication::beep unless given
        std::function<void(const values::Frame& failing)> stopAuto; // "Auto" stopped, the frame shown
        // What an action came to, for the person where they look (saved, run, not run...).
        std::function<void(const QString& line)> say;
        // Every line, that one too and the failure itself, for the program's log: the window's
        // counts line already says what the frame shown failed.
        std::function<void(const QString& line)> log;
        // An alarm (mqtt/alarm_json.h) to BASE/alarm while the window publishes; false while it does not.
        std::function<bool(const QByteArray& alarm)> publishAlarm;
    };

    explicit FailureActions(QObject* parent = nullptr, std::chrono::milliseconds grace = CommandRunner::kGrace);
    ~FailureActions() override;

    void setHooks(Hooks hooks);
    // The setup in force when a frame fails: the mask, the rate and the
    // calibration its failures are said in.
    void setSetup(std::function<analysis::Setup()> inForce) { setup_ = std::move(inForce); }
    // Where frames are saved when no folder is chosen.
    void setDataFolder(const QString& folder) { dataFolder_ = folder; }

    const analysis::FailureChoices& choices() const { return choices_; }
    // In force at once, and kept in the settings file.
    void setChoices(const analysis::FailureChoices& choices);
    // "On failure…": the dialog over `parent`; the choices it returns set.
    void choose(QWidget* parent);

    // A frame judged; a failing one sets off each action chosen, once.
    void failed(const values::Frame& frame, const analysis::Verdict& verdict);

    const QStringList& log() const { return log_; }
    bool commandRunning() const { return runner_.running(); }

signals:
    // A line logged, as the `log` hook was given it.
    void said(const QString& line);
    // The command of that frame has ended, and its end been said.
    void commandEnded(long frame, const app::CommandEnd& end);

private:
    void say(const QString& line);
    void record(const QString& line);
    QString saveFrame(const values::Frame& frame, const QString& folder, const analysis::Setup& setup);
    static panel::Outcome writeFrame(const values::Frame& frame, const QString& path, files::FrameFormat format,
                                     const analysis::Setup& setup);
    void publish(const values::Frame& frame, const analysis::Failure& first, const analysis::Setup& setup);
    void runCommand(const values::Frame& frame, const analysis::Verdict& verdict, const analysis::Setup& setup,
                    const QString& saved);
    QString failuresText(const analysis::Verdict& verdict, const analysis::Setup& setup, bool forPeople) const;

    Hooks hooks_;
    std::function<analysis::Setup()> setup_;
    QString dataFolder_;
    analysis::FailureChoices choices_;
    CommandRunner runner_;
    long running_ = 0; // the frame whose command runs
    std::chrono::milliseconds runLimit_{0};
    std::unique_ptr<QTemporaryDir> commandFiles_; // the copy of the frame a command has while saving is off
    QStringList log_;
};

} // namespace app
