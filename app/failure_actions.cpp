// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/failure_actions.h"

#include "analysis/qt/axes.h"
#include "analysis/qt/failure_dialog.h"
#include "analysis/qt/session_options.h"
#include "analysis/qt/settings_file.h"
#include "files/formats.h"
#include "mqtt/alarm_json.h"
#include "mqtt/frame_json.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

namespace app {
namespace {

// The format chosen, CSV when the settings file names none of the table's.
files::FrameFormat FormatChosen(const analysis::FailureChoices& choices)
{
    return files::FormatNamed(QString::fromStdString(choices.format)).value_or(files::FrameFormat::Csv);
}

// A name of the frame's in `folder` that nothing has yet, taken at once (an
// empty file that the writer then replaces whole): another program saving
// beside it at the same moment gets another name.
QString ReservedName(const QDir& folder, const values::Frame& frame, files::FrameFormat format, QString& why)
{
    constexpr int kMostCopies = 1000;
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        const QString path = folder.filePath(
            QString::fromStdString(analysis::FailedFrameName(frame.at, frame.number, format->extension, copy)));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!file.exists()) {
            why = file.errorString();
            return {};
        }
    }
    why = QCoreApplication::translate("app", "every name for it is taken");
    return {};
}

} // namespace

FailureActions::FailureActions(QObject* parent, std::chrono::milliseconds grace)
    : QObject(parent),
      choices_(analysis::ReadFailureChoices(analysis::SettingsFile())),
      runner_(this, grace)
{
    hooks_.beep = [] { QApplication::beep(); };
    connect(&runner_, &CommandRunner::ended, this, [this](const CommandEnd& end) {
        commandFiles_.reset();
        say(tr("the command for frame %1 %2").arg(QString::number(running_), CommandEndText(end, runLimit_)));
        emit commandEnded(running_, end);
    });
}

FailureActions::~FailureActions() = default;

void FailureActions::setHooks(Hooks hooks)
{
    if (!hooks.beep)
        hooks.beep = hooks_.beep;
    hooks_ = std::move(hooks);
}

void FailureActions::setChoices(const analysis::FailureChoices& choices)
{
    choices_ = choices;
    analysis::SettingsFile file;
    analysis::WriteFailureChoices(choices_, file);
}

void FailureActions::choose(QWidget* parent)
{
    analysis::FailureDialog dialog(choices_, dataFolder_, log_, parent);
    if (dialog.exec() == QDialog::Accepted)
        setChoices(dialog.choices());
}

void FailureActions::failed(const values::Frame& frame, const analysis::Verdict& verdict)
{
    if (!verdict.failed())
        return;
    const analysis::Setup setup = setup_ ? setup_() : analysis::Setup{};
    record(tr("frame %1 failed: %2").arg(QString::number(frame.number), failuresText(verdict, setup, true)));
    QString saved;
    if (choices_.save) {
        const QString folder = choices_.folder.empty() ? dataFolder_ : QString::fromStdString(choices_.folder);
        saved = saveFrame(frame, folder, setup);
    }
    if (choices_.beep)
        hooks_.beep();
    if (choices_.stopAuto && hooks_.stopAuto)
        hooks_.stopAuto(frame);
    if (choices_.publish)
        publish(frame, verdict.failures.front(), setup);
    if (choices_.run)
        runCommand(frame, verdict, setup, saved);
}

// The frame whole through its format's writer, under a name of its own; the
// path, or empty (and why said) when it could not be written.
QString FailureActions::saveFrame(const values::Frame& frame, const QString& folder, const analysis::Setup& setup)
{
    const files::FrameFormat format = FormatChosen(choices_);
    QString why;
    const QString path = ReservedName(QDir(folder), frame, format, why);
    const panel::Outcome done = path.isEmpty() ? panel::Outcome::Failed(why) : writeFrame(frame, path, format, setup);
    if (done.ok()) {
        say(tr("frame %1 saved to %2").arg(QString::number(frame.number), path));
        return path;
    }
    if (!path.isEmpty() && QFileInfo(path).size() == 0)
        QFile::remove(path); // the name taken for it, never written
    say(tr("frame %1 could not be saved in %2: %3").arg(QString::number(frame.number), folder, done.message()));
    return {};
}

panel::Outcome FailureActions::writeFrame(const values::Frame& frame, const QString& path, files::FrameFormat format,
                                          const analysis::Setup& setup)
{
    const std::unique_ptr<files::FrameWriter> writer = format->writer();
    panel::Outcome done =
        writer->open(path, files::WriteOptions{analysis::SessionOptionsFor(setup.calibration, setup.rateHz)});
    if (done.ok())
        done = writer->append(frame);
    if (done.ok())
        done = writer->close();
    return done;
}

void FailureActions::publish(const values::Frame& frame, const analysis::Failure& first, const analysis::Setup& setup)
{
    if (!hooks_.publishAlarm)
        return;
    mqtt::Alarm alarm;
    alarm.at = frame.at;
    alarm.frame = frame.number;
    alarm.limit = analysis::FailedLimitName(first);
    alarm.value = first.value;
    alarm.text = analysis::FailureText(first, setup.mask, setup.rateHz, setup.calibration);
    hooks_.publishAlarm(mqtt::AlarmJson(alarm));
}

// Every failure, for the person (the window's language and decimal mark) or
// for a program (English, ".").
QString FailureActions::failuresText(const analysis::Verdict& verdict, const analysis::Setup& setup,
                                     bool forPeople) const
{
    QStringList texts;
    const std::string point = forPeople ? QLocale().decimalPoint().toStdString() : std::string(".");
    const analysis::Translator translator = forPeople ? analysis::WindowTranslator() : analysis::Translator();
    for (const analysis::Failure& failure : verdict.failures)
        texts << QString::fromStdString(
            analysis::FailureText(failure, setup.mask, setup.rateHz, setup.calibration, point, translator));
    return texts.join(QStringLiteral("; "));
}

void FailureActions::runCommand(const values::Frame& frame, const analysis::Verdict& verdict,
                                const analysis::Setup& setup, const QString& saved)
{
    if (runner_.running()) {
        say(tr("frame %1 failed while the command for frame %2 still runs: not run for it")
                .arg(QString::number(frame.number), QString::number(running_)));
        return;
    }
    const auto words = analysis::SplitArguments(choices_.command, analysis::WindowTranslator());
    if (const auto* why = std::get_if<std::string>(&words)) {
        say(tr("the command on failure cannot run: %1").arg(QString::fromStdString(*why)));
        return;
    }
    QString file = saved;
    if (file.isEmpty()) {
        const files::FrameFormat format = FormatChosen(choices_);
        commandFiles_ = std::make_unique<QTemporaryDir>();
        file = commandFiles_->filePath(
            QString::fromStdString(analysis::FailedFrameName(frame.at, frame.number, format->extension)));
        if (const panel::Outcome done = commandFiles_->isValid() ? writeFrame(frame, file, format, setup)
                                                                 : panel::Outcome::Failed(commandFiles_->errorString());
            !done.ok()) {
            say(tr("frame %1 could not be written for the command: %2")
                    .arg(QString::number(frame.number), done.message()));
            file.clear();
        }
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kFrameFileVariable), file);
    environment.insert(QLatin1String(kFrameVariable), QString::number(frame.number));
    environment.insert(QLatin1String(kFrameTimeVariable), QString::fromLatin1(mqtt::JsonTime(frame.at)));
    environment.insert(QLatin1String(kFailedVariable), failuresText(verdict, setup, false));
    environment.insert(QLatin1String(kLimitVariable),
                       QLatin1String(analysis::FailedLimitName(verdict.failures.front())));
    running_ = frame.number;
    runLimit_ = std::chrono::seconds(choices_.timeLimit);
    runner_.start(std::get<std::vector<std::string>>(words), environment, runLimit_);
}

void FailureActions::say(const QString& line)
{
    record(line);
    if (hooks_.say)
        hooks_.say(line);
}

void FailureActions::record(const QString& line)
{
    log_ << line;
    while (log_.size() > kLogLines)
        log_.removeFirst();
    if (hooks_.log)
        hooks_.log(line);
    emit said(line);
}

} // namespace app

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_failure_actions.cpp"
