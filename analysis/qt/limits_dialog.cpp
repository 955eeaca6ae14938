// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/limits_dialog.h"

#include "analysis/numbers.h"
#include "analysis/qt/axes.h"
#include "analysis/qt/controls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace analysis {
namespace {

QLineEdit* entry(const std::string& text, const QString& name, const QString& tip)
{
    auto* line = new QLineEdit(QString::fromStdString(text));
    line->setObjectName(name);
    line->setToolTip(tip);
    line->setMaximumWidth(110);
    return line;
}

} // namespace

LimitsDialog::LimitsDialog(const Bench& bench, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LimitsDialog"));
    setWindowTitle(tr("Limits"));
    const Setup setup = bench.setup();
    const LimitEntries shown = LimitEntriesOf(setup.limits, setup.mask, WindowDecimalPoint());
    problem_ = new QLabel;
    problem_->setTextFormat(Qt::PlainText); // it quotes what was typed
    problem_->setObjectName(QStringLiteral("LimitsProblem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #c03030"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* root = new QVBoxLayout(this);
    root->addWidget(buildLimits(bench, shown));
    root->addWidget(buildMask(bench, shown));
    root->addWidget(problem_);
    root->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &LimitsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LimitsDialog::reject);
}

// A row a measurement: its name, the low and high end, its unit.
QWidget* LimitsDialog::buildLimits(const Bench& bench, const LimitEntries& shown)
{
    auto* box = new QGroupBox(tr("Each whole frame within"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(tr("at least")), 0, 1);
    grid->addWidget(new QLabel(tr("at most")), 0, 2);
    const double rate = bench.viewer().sampleRate();
    const Calibration& calibration = bench.viewer().calibration();
    for (Quantity q : kAllQuantities) {
        const std::size_t i = IndexOf(q);
        const int row = static_cast<int>(i) + 1;
        const QString name = QString::fromLatin1(NameOf(q));
        grid->addWidget(new QLabel(QCoreApplication::translate("analysis::Readings", NameOf(q))), row, 0);
        for (std::size_t end = 0; end < 2; ++end) {
            ranges_[i][end] = entry(shown.ranges[i][end], QStringLiteral("Limit %1 %2").arg(name, end ? "high" : "low"),
                                    tr("Empty: no bound at this end"));
            grid->addWidget(ranges_[i][end], row, static_cast<int>(end) + 1);
        }
        const std::string unit = UnitText(UnitOf(q, rate, calibration), WindowTranslator());
        grid->addWidget(new QLabel(QString::fromStdString(unit)), row, 3);
    }
    return box;
}

// The tolerance, what it is in, and the reference it goes round.
QWidget* LimitsDialog::buildMask(const Bench& bench, const LimitEntries& shown)
{
    auto* box = new QGroupBox(tr("Mask: each whole frame as drawn within the tolerance of the reference"));
    auto* form = new QFormLayout(box);
    tolerance_ = entry(shown.tolerance, QStringLiteral("MaskTolerance"), tr("Empty: no mask"));
    toleranceIn_ = new QComboBox;
    toleranceIn_->setObjectName(QStringLiteral("MaskIn"));
    AddChoice(toleranceIn_, QString::fromStdString(UnitText("counts", WindowTranslator())), 0);
    const Calibration& calibration = bench.viewer().calibration();
    if (calibration != Calibration{})
        AddChoice(toleranceIn_, QString::fromStdString(UnitText(calibration.unit, WindowTranslator())), 1);
    ShowChoice(toleranceIn_, shown.inUnit && calibration != Calibration{} ? 1 : 0);
    auto* tolerance = new QWidget;
    auto* row = new QHBoxLayout(tolerance);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(tolerance_);
    row->addWidget(toleranceIn_);
    row->addStretch(1);
    form->addRow(tr("Tolerance \u00b1"), tolerance);
    const auto& reference = bench.overlays().reference();
    auto* kept = new QLabel(reference ? tr("the one kept, from frame %1").arg(reference->frame.number)
                                      : tr("none kept yet: the mask holds frames to one once it is"));
    kept->setObjectName(QStringLiteral("MaskReference"));
    form->addRow(tr("Reference"), kept);
    fromMean_ = new QCheckBox(tr("Take the mean shown as the reference"));
    fromMean_->setObjectName(QStringLiteral("MaskFromMean"));
    fromMean_->setEnabled(bench.viewer().averaged());
    fromMean_->setToolTip(
        tr("The averaged trace as it is drawn now; with averaging on and the newest frames followed"));
    form->addRow(QString(), fromMean_);
    return box;
}

QLineEdit* LimitsDialog::entryAt(std::size_t entry) const
{
    return entry == kToleranceEntry ? tolerance_ : ranges_[entry / 2][entry % 2];
}

void LimitsDialog::accept()
{
    LimitEntries typed;
    for (std::size_t i = 0; i < kQuantities; ++i)
        for (std::size_t end = 0; end < 2; ++end)
            typed.ranges[i][end] = ranges_[i][end]->text().toStdString();
    typed.tolerance = tolerance_->text().toStdString();
    typed.inUnit = ChoiceOf<int>(toleranceIn_) == 1;
    const auto read = ReadLimitEntries(typed, WindowDecimalPoint(), WindowTranslator());
    if (const auto* wrong = std::get_if<LimitEntryProblem>(&read)) {
        problem_->setText(QString::fromStdString(wrong->text));
        entryAt(wrong->entry)->setFocus();
        entryAt(wrong->entry)->selectAll();
        return;
    }
    const auto& [limits, mask] = std::get<std::pair<Limits, MaskSettings>>(read);
    choice_ = {limits, mask, fromMean_->isChecked()};
    QDialog::accept();
}

} // namespace analysis

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_limits_dialog.cpp"
