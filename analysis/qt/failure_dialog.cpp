// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/failure_dialog.h"

#include "analysis/qt/axes.h"
#include "files/formats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace analysis {
namespace {

QCheckBox* Choice(const QString& text, const char* name, bool on, const QString& tip = {})
{
    auto* box = new QCheckBox(text);
    box->setObjectName(QLatin1String(name));
    box->setChecked(on);
    box->setToolTip(tip);
    return box;
}

QWidget* Row(std::initializer_list<QWidget*> widgets)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        line->addWidget(w);
    return row;
}

} // namespace

FailureDialog::FailureDialog(const FailureChoices& current, const QString& dataFolder, const QStringList& log,
                             QWidget* parent)
    : QDialog(parent),
      choices_(current)
{
    setObjectName(QStringLiteral("FailureDialog"));
    setWindowTitle(tr("On failure"));
    beep_ = Choice(tr("Beep"), "FailureBeep", current.beep);
    stop_ = Choice(tr("Stop \"Auto\" and show the failing frame"), "FailureStop", current.stopAuto);
    publish_ = Choice(tr("Publish an alarm to BASE/alarm while publishing to MQTT"), "FailurePublish", current.publish,
                      tr("JSON: the frame's time and number, the limit it failed, its value there, and the failure "
                         "in words"));
    problem_ = new QLabel;
    problem_->setTextFormat(Qt::PlainText); // it quotes what was typed
    problem_->setObjectName(QStringLiteral("FailureProblem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #c03030"));
    auto* shown = new QPlainTextEdit(log.join(QLatin1Char('\n')));
    shown->setObjectName(QStringLiteral("FailureLog"));
    shown->setReadOnly(true);
    shown->setPlaceholderText(tr("What the failures set off is said here."));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(tr("When a frame fails a limit or the mask:")));
    for (QWidget* w : {static_cast<QWidget*>(beep_), static_cast<QWidget*>(stop_), saveRow(), commandRow(),
                       static_cast<QWidget*>(publish_), static_cast<QWidget*>(problem_)})
        root->addWidget(w);
    root->addWidget(new QLabel(tr("The last failures:")));
    root->addWidget(shown, 1);
    root->addWidget(buttons);
    folder_->setPlaceholderText(dataFolder);
    connect(buttons, &QDialogButtonBox::accepted, this, &FailureDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FailureDialog::reject);
}

QWidget* FailureDialog::saveRow()
{
    save_ = Choice(tr("Save the failing frame as"), "FailureSave", choices_.save,
                   tr("Named by the frame's time and number (fail-20270104-031502-frame-1234.csv), never over "
                      "another file"));
    format_ = new QComboBox;
    format_->setObjectName(QStringLiteral("FailureFormat"));
    for (const files::FrameFormat format : files::FrameFormats())
        format_->addItem(QCoreApplication::translate("files", format->filter), QLatin1String(format->name));
    format_->setCurrentIndex(std::max(0, format_->findData(QString::fromStdString(choices_.format))));
    folder_ = new QLineEdit(QString::fromStdString(choices_.folder));
    folder_->setObjectName(QStringLiteral("FailureFolder"));
    folder_->setToolTip(tr("Where the frames are saved; empty: the data folder"));
    auto* choose = new QPushButton(tr("Folder\u2026"));
    choose->setObjectName(QStringLiteral("FailureChooseFolder"));
    connect(choose, &QPushButton::clicked, this, [this] { chooseFolder(); });
    return Row({save_, format_, new QLabel(tr("into")), folder_, choose});
}

QWidget* FailureDialog::commandRow()
{
    run_ = Choice(tr("Run"), "FailureRun", choices_.run,
                  tr("The frame's file in KORVANE_FRAME_FILE, its number in KORVANE_FRAME, the failures in "
                     "KORVANE_FAILED, the first limit failed in KORVANE_LIMIT"));
    command_ = new QLineEdit(QString::fromStdString(choices_.command));
    command_->setObjectName(QStringLiteral("FailureCommand"));
    command_->setToolTip(tr("A program and its arguments, split as a shell splits words ('…', \"…\" and \\ "
                            "quote), but never run through one: nothing else a shell does applies"));
    timeLimit_ = new QSpinBox;
    timeLimit_->setObjectName(QStringLiteral("FailureTimeLimit"));
    timeLimit_->setRange(kShortestTimeLimit, kLongestTimeLimit);
    timeLimit_->setValue(choices_.timeLimit);
    timeLimit_->setSuffix(tr(" s"));
    timeLimit_->setToolTip(tr("Then it is ended, with everything it started"));
    return Row({run_, command_, new QLabel(tr("for at most")), timeLimit_});
}

void FailureDialog::chooseFolder()
{
    const QString start = folder_->text().isEmpty() ? folder_->placeholderText() : folder_->text();
    if (const QString chosen = QFileDialog::getExistingDirectory(this, tr("Save failing frames in"), start);
        !chosen.isEmpty())
        folder_->setText(chosen);
}

void FailureDialog::accept()
{
    const std::string command = command_->text().toStdString();
    if (run_->isChecked()) {
        const auto words = SplitArguments(command, WindowTranslator());
        if (const auto* why = std::get_if<std::string>(&words)) {
            problem_->setText(tr("The command: %1").arg(QString::fromStdString(*why)));
            command_->setFocus();
            return;
        }
    }
    choices_ = FailureChoices{beep_->isChecked(),
                              stop_->isChecked(),
                              save_->isChecked(),
                              format_->currentData().toString().toStdString(),
                              folder_->text().trimmed().toStdString(),
                              run_->isChecked(),
                              command,
                              timeLimit_->value(),
                              publish_->isChecked()};
    QDialog::accept();
}

} // namespace analysis

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_failure_dialog.cpp"
