// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/measurement_log.h"

#include "analysis/qt/controls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace analysis {
namespace {

// The measurements to log, one box each under its reading's name; none: cancelled.
std::optional<std::vector<Quantity>> askQuantities(QWidget* window, const std::vector<Quantity>& last)
{
    QDialog dialog(window);
    dialog.setWindowTitle(MeasurementLog::tr("Log measurements"));
    auto* column = new QVBoxLayout(&dialog);
    std::vector<std::pair<Quantity, QCheckBox*>> boxes;
    for (Quantity q : kAllQuantities) {
        auto* box = new QCheckBox(QCoreApplication::translate("analysis::Readings", NameOf(q)));
        box->setChecked(std::find(last.begin(), last.end(), q) != last.end());
        column->addWidget(box);
        boxes.emplace_back(q, box);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    column->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    std::vector<Quantity> chosen;
    for (const auto& [q, box] : boxes)
        if (box->isChecked())
            chosen.push_back(q);
    return chosen;
}

} // namespace

MeasurementLog::MeasurementLog(const Bench& bench, QWidget* window)
    : QObject(window),
      bench_(bench),
      window_(window),
      button_(Button(tr("Log measurements\u2026"), "LogMeasurements",
                     tr("From now on, a CSV row of the chosen measurements for every frame that comes, until you "
                        "click again; a file with the same columns is added to")))
{
    last_.quantities = {Quantity::Frequency, Quantity::PeakToPeak, Quantity::DutyCycle};
    ask_ = [this](const Choice& last) -> std::optional<Choice> {
        const std::optional<std::vector<Quantity>> quantities = askQuantities(window_, last.quantities);
        if (!quantities || quantities->empty())
            return std::nullopt;
        // Not asked to replace it: a file holding the same table is added to, any other refused as it is.
        const QString path =
            QFileDialog::getSaveFileName(window_, tr("Log measurements"), last.path, tr("CSV table (*.csv)"), nullptr,
                                         QFileDialog::DontConfirmOverwrite);
        if (path.isEmpty())
            return std::nullopt;
        return Choice{path, *quantities};
    };
    message_ = [this](const QString& text) {
        QMessageBox box(QMessageBox::Warning, window_->windowTitle(), text, QMessageBox::Ok, window_);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    // As wide as its longer caption, so that starting a log moves nothing beside it.
    button_->setText(tr("Stop logging"));
    const int stopWidth = button_->sizeHint().width();
    showState();
    button_->setMinimumWidth(std::max(stopWidth, button_->sizeHint().width()));
    connect(button_, &QPushButton::clicked, this, [this] { clicked(); });
}

MeasurementLog::~MeasurementLog() = default;

void MeasurementLog::clicked()
{
    if (logging()) {
        stop();
        return;
    }
    if (const std::optional<Choice> choice = ask_(last_))
        start(*choice);
}

bool MeasurementLog::start(const Choice& choice)
{
    stop();
    last_ = choice;
    std::vector<std::int16_t> reference;
    if (const std::optional<Reference>& kept = bench_.overlays().reference())
        reference.assign(kept->frame.samples.begin(), kept->frame.samples.end());
    auto table = std::make_unique<MeasurementTable>(choice.quantities, bench_.setup(), std::move(reference));
    if (const panel::Outcome opened = file_.open(choice.path, QByteArray::fromStdString(table->header()));
        !opened.ok()) {
        message_(opened.message());
        return false;
    }
    table_ = std::move(table);
    rows_ = 0;
    showState();
    return true;
}

void MeasurementLog::stop()
{
    file_.close();
    table_.reset();
    showState();
}

void MeasurementLog::takeFrame(const values::Frame& frame)
{
    if (!table_)
        return;
    if (const panel::Outcome written = file_.append(QByteArray::fromStdString(table_->row(frame))); !written.ok()) {
        stop();
        message_(written.message());
        return;
    }
    ++rows_;
}

void MeasurementLog::showState()
{
    button_->setText(logging() ? tr("Stop logging") : tr("Log measurements\u2026"));
}

} // namespace analysis

#include "moc_measurement_log.cpp"
