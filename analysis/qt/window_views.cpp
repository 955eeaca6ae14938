// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The analysis window's bench views: averaging, persistence, a reference
// trace, the waterfall, recordings opened and sessions exported. What they
// compute is in the core (viewer.*, overlays.*); this draws it and wires the
// controls.

#include "analysis/qt/axes.h"
#include "analysis/qt/chart_view.h"
#include "analysis/qt/density_item.h"
#include "analysis/qt/polyline_item.h"
#include "analysis/qt/recording_loader.h"
#include "analysis/qt/waterfall_view.h"
#include "analysis/qt/window.h"
#include "analysis/unit_texts.h"
#include "files/recording_reader.h"
#include "files/reference.h"
#include "files/session.h"
#include "files/settings.h"

#include <QChart>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>

#include <algorithm>
#include <cmath>

namespace analysis {
namespace {

// The levels the waterfall's colours span: the spectrum's own axis.
WaterfallRange waterfallRange(bool decibels)
{
    return decibels ? WaterfallRange{-100, 10} : WaterfallRange{0, 130};
}

// A frame's samples as a line's points; a missing sample breaks the line.
std::vector<QPointF> linePoints(const std::vector<std::int16_t>& samples)
{
    std::vector<QPointF> points(samples.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = QPointF(static_cast<double>(i), samples[i] >= 0 ? samples[i] : std::nan(""));
    return points;
}

} // namespace

QString RecordingFilters()
{
    return AnalysisWindow::tr("Recordings (*.csv *.sr);;CSV table (*.csv);;sigrok session (*.sr)");
}

// Narrower, the waterfall's bins merge into a smear.
constexpr int kLeastWaterfallWidth = 256;

QLayout* AnalysisWindow::buildViewsRow()
{
    average_ = new QSpinBox;
    average_->setObjectName(QStringLiteral("Average"));
    average_->setRange(Averager::kFewest - 1, Averager::kMost);
    average_->setSpecialValueText(tr("off"));
    average_->setToolTip(tr("The mean of the last N frames shown: measured, transformed and drawn"));
    persistenceBox_ = new QCheckBox(tr("Persistence"));
    persistenceBox_->setObjectName(QStringLiteral("Persistence"));
    persistenceBox_->setToolTip(tr("Where the last frames went, under the trace: older and rarer paths fainter"));
    auto* clear = Button(tr("Clear persistence"), "ClearPersistence");
    auto* keep = Button(tr("Keep as reference"), "KeepReference");
    keep->setToolTip(tr("The frame shown becomes the reference, drawn under the live trace"));
    auto* save = Button(tr("Save reference\u2026"), "SaveReference");
    auto* load = Button(tr("Load reference\u2026"), "LoadReference");
    waterfallBox_ = new QCheckBox(tr("Waterfall"));
    waterfallBox_->setObjectName(QStringLiteral("WaterfallShown"));
    auto* open = Button(tr("Open recording\u2026"), "OpenRecording");
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("LoadProgress"));
    progress_->setRange(0, 1000);
    progress_->setMaximumWidth(160);
    progress_->hide();
    // Two rows of their own: in one, the Russian captions made the window
    // wider than a scope and this window side by side on a laptop's screen.
    auto* views = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{Labelled(tr("Average"), average_), persistenceBox_, clear, waterfallBox_})
        views->addWidget(w);
    views->addStretch();
    auto* files = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{keep, save, load, open, progress_})
        files->addWidget(w);
    files->addStretch();
    auto* rows = new QVBoxLayout;
    rows->addLayout(views);
    rows->addLayout(files);
    connect(average_, &QSpinBox::valueChanged, this, [this](int n) { bench_.setAverage(n); });
    connect(persistenceBox_, &QCheckBox::toggled, this, [this](bool on) { bench_.setPersistence(on); });
    connect(waterfallBox_, &QCheckBox::toggled, this, [this](bool on) { bench_.setWaterfallShown(on); });
    connect(clear, &QPushButton::clicked, this, [this] { bench_.clearPersistence(); });
    connect(keep, &QPushButton::clicked, this, [this] { bench_.keepReference(); });
    connect(save, &QPushButton::clicked, this, [this] { saveReference(); });
    connect(load, &QPushButton::clicked, this, [this] { loadReference(); });
    connect(open, &QPushButton::clicked, this, [this] { chooseRecording(); });
    return rows;
}

// The waterfall stands beside the spectrum, shown by its check box.
QWidget* AnalysisWindow::spectrumOrWaterfall(QWidget* spectrum)
{
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(spectrum);
    waterfall_ = new WaterfallView;
    waterfall_->setObjectName(QStringLiteral("Waterfall"));
    waterfall_->setToolTip(tr("The spectra of the last frames, the newest at the top: click a row to show its frame"));
    waterfall_->setMinimumHeight(Overlays::kWaterfallRows + 20);
    waterfall_->setMinimumWidth(kLeastWaterfallWidth);
    waterfall_->setVisible(false);
    split->addWidget(waterfall_);
    split->setChildrenCollapsible(false);
    spectrumSplit_ = split;
    connect(waterfall_, &WaterfallView::rowClicked, this, [this](int row) {
        const auto frames = static_cast<int>(history().size());
        if (row < frames)
            bench_.show(static_cast<std::size_t>(frames - 1 - row));
    });
    return split;
}

// Under the live trace, in this order from the back: the persistence, the reference.
void AnalysisWindow::buildOverlayItems()
{
    QChart* chart = trace_->chart();
    density_ = new DensityItem(chart, trace_->xAxis(), trace_->yAxis());
    referenceLine_ = new PolylineItem(chart, trace_->xAxis(), trace_->yAxis(), QPen(QColor(0xE0, 0x80, 0x10), 1));
    density_->setZValue(trace_->trace()->zValue() - 0.2);
    referenceLine_->setZValue(trace_->trace()->zValue() - 0.1);
}

void AnalysisWindow::setAverage(int frames)
{
    bench_.setAverage(frames);
}

void AnalysisWindow::setPersistence(bool on)
{
    bench_.setPersistence(on);
}

void AnalysisWindow::setWaterfallShown(bool on)
{
    bench_.setWaterfallShown(on);
}

void AnalysisWindow::keepReference()
{
    bench_.keepReference();
}

// The views' controls as the bench has them; the reference line with the reference.
void AnalysisWindow::showViewSettings(Changes c)
{
    if (c.touch(Changes::kAverage) && average_->value() != std::max(viewer().averager().frames(), 1)) {
        const QSignalBlocker quiet(average_);
        average_->setValue(viewer().averager().frames());
    }
    if (c.touch(Changes::kPersistence) && persistenceBox_->isChecked() != overlays().persistenceOn()) {
        const QSignalBlocker quiet(persistenceBox_);
        persistenceBox_->setChecked(overlays().persistenceOn());
    }
    if (c.touch(Changes::kReference)) {
        const auto& reference = overlays().reference();
        referenceLine_->setPoints(reference ? linePoints(reference->samples) : std::vector<QPointF>{});
    }
}

// Shown for the first time, a hidden pane would get what the splitter had
// left for it: nothing. It takes half then, as it does when dragged there.
void AnalysisWindow::showWaterfall(Changes c)
{
    if (c.touch(Changes::kWaterfallShown)) {
        const bool on = bench_.waterfallShown();
        {
            const QSignalBlocker quiet(waterfallBox_);
            waterfallBox_->setChecked(on);
        }
        waterfall_->setVisible(on);
        if (on && spectrumSplit_->sizes().value(1) < kLeastWaterfallWidth) {
            const int half = spectrumSplit_->width() / 2;
            spectrumSplit_->setSizes({spectrumSplit_->width() - half, half});
        }
    }
    if (c.touch(Changes::kWaterfall)) {
        const SpectrumSettings& settings = viewer().spectrumSettings();
        const WaterfallRange range = waterfallRange(settings.decibels);
        QStringList legend;
        for (const std::string& said : WaterfallLegend(range, settings.decibels, viewer().calibration(),
                                                       QLocale().decimalPoint().toStdString(), WindowTranslator()))
            legend << QString::fromStdString(said);
        waterfall_->setRange(range, legend);
        waterfall_->rebuild(overlays().waterfall());
    } else if (c.touch(Changes::kWaterfallRow)) {
        waterfall_->addNewest(overlays().waterfall());
    }
}

QString AnalysisWindow::withAverage(const QString& status) const
{
    if (!viewer().averaged())
        return status;
    const QString mean = tr("average of %1").arg(viewer().averager().held());
    return status.isEmpty() ? mean : status + QStringLiteral("; ") + mean;
}

QString AnalysisWindow::statusText() const
{
    return status_->text();
}

QString AnalysisWindow::differenceText() const
{
    return differenceText_->text();
}

void AnalysisWindow::drawViews()
{
    if (overlays().persistenceOn())
        density_->show(overlays().persistence());
    else if (!density_->image().isNull())
        density_->hide();
    const QString line = !overlays().reference()
        ? QString()
        : QString::fromStdString(DifferenceText(overlays().difference(), viewer().calibration(),
                                                QLocale().decimalPoint().toStdString(), WindowTranslator()));
    if (differenceText_->text() != line)
        differenceText_->setText(line);
}

void AnalysisWindow::saveReference()
{
    const auto& reference = overlays().reference();
    if (!reference) {
        message_(tr("No reference is kept: \"Keep as reference\" keeps the frame shown."));
        return;
    }
    const QString path = chooseFile_(tr("Save reference"), QDir(dataFolder_).filePath(QStringLiteral("reference.csv")),
                                     tr("CSV table (*.csv)"));
    if (path.isEmpty())
        return;
    if (const panel::Outcome written = files::WriteReference(path, RecordedOf(*reference)); !written.ok())
        message_(written.message());
    else
        bench_.setReferencePath(path.toStdString());
}

void AnalysisWindow::loadReference()
{
    const QString path = chooseOpen_(tr("Load reference"), dataFolder_, RecordingFilters());
    if (path.isEmpty())
        return;
    QString why;
    // A file that cannot be read leaves the reference there was.
    if (std::optional<Reference> read = readReference(path, why))
        bench_.setReference(std::move(read));
    else
        message_(why);
}

std::optional<Reference> AnalysisWindow::readReference(const QString& path, QString& why) const
{
    files::RecordedFrame frame;
    if (const panel::Outcome read = files::ReadReference(path, frame); !read.ok()) {
        why = read.message();
        return std::nullopt;
    }
    return ReferenceOf(std::move(frame), path);
}

Reference ReferenceOf(files::RecordedFrame frame, const QString& path)
{
    return {frame.at, frame.number, std::move(frame.samples), frame.missing, frame.suspect, path.toStdString()};
}

files::RecordedFrame RecordedOf(const Reference& reference)
{
    return {reference.at, reference.number, reference.missing, reference.samples, reference.suspect};
}

} // namespace analysis
