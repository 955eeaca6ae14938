// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/calibration_dialog.h"

#include "analysis/calibration_entries.h"
#include "analysis/qt/axes.h"
#include "analysis/setup.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace analysis {
namespace {

QLineEdit* entry(const QString& text, const char* name, const QString& tip)
{
    auto* line = new QLineEdit(text);
    line->setObjectName(QLatin1String(name));
    line->setToolTip(tip);
    return line;
}

} // namespace

CalibrationDialog::CalibrationDialog(const Calibration& current, QWidget* parent)
    : QDialog(parent),
      calibration_(current)
{
    setObjectName(QStringLiteral("CalibrationDialog"));
    setWindowTitle(tr("Calibration"));
    const CalibrationEntries shown = EntriesOf(current, WindowDecimalPoint());
    on_ = new QCheckBox(tr("Read the counts in a unit"));
    on_->setObjectName(QStringLiteral("CalibrationOn"));
    on_->setChecked(shown.on);
    on_->setToolTip(tr("Off: the trace, the cursors, the measurements and the spectrum in counts"));
    gain_ = entry(QString::fromStdString(shown.gain), "CalibrationGain", tr("The unit's worth of one count; not 0"));
    offset_ = entry(QString::fromStdString(shown.offset), "CalibrationOffset", tr("The unit's value at count 0"));
    unit_ = entry(QString::fromStdString(shown.unit), "CalibrationUnit",
                  tr("1 to %1 characters, such as V or mV").arg(kMostUnitCharacters));
    problem_ = new QLabel;
    problem_->setTextFormat(Qt::PlainText); // it quotes what was typed
    problem_->setObjectName(QStringLiteral("CalibrationProblem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #c03030"));
    auto* form = new QFormLayout;
    form->addRow(tr("Gain"), gain_);
    form->addRow(tr("Offset"), offset_);
    form->addRow(tr("Unit"), unit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* root = new QVBoxLayout(this);
    root->addWidget(on_);
    root->addLayout(form);
    root->addWidget(new QLabel(tr("value = offset + gain \u00d7 counts")));
    root->addWidget(problem_);
    root->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CalibrationDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CalibrationDialog::reject);
    connect(on_, &QCheckBox::toggled, this, [this](bool on) { onChanged(on); });
    onChanged(shown.on);
}

void CalibrationDialog::onChanged(bool on)
{
    for (QLineEdit* line : {gain_, offset_, unit_})
        line->setEnabled(on);
    problem_->clear();
}

void CalibrationDialog::accept()
{
    const CalibrationEntries typed{on_->isChecked(), gain_->text().toStdString(), offset_->text().toStdString(),
                                   unit_->text().toStdString()};
    const auto read = ReadEntries(typed, WindowDecimalPoint(), WindowTranslator());
    if (const auto* wrong = std::get_if<EntryProblem>(&read)) {
        problem_->setText(QString::fromStdString(wrong->text));
        QLineEdit* at = wrong->entry == EntryProblem::Gain ? gain_
            : wrong->entry == EntryProblem::Offset         ? offset_
                                                           : unit_;
        at->setFocus();
        at->selectAll();
        return;
    }
    calibration_ = std::get<Calibration>(read);
    QDialog::accept();
}

} // namespace analysis

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_calibration_dialog.cpp"
