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
    connect(average_, &QSpinBox::valueChanged, this, [this](int n) { setAverage(n); });
    connect(persistenceBox_, &QCheckBox::toggled, this, [this](bool on) { setPersistence(on); });
    connect(clear, &QPushButton::clicked, this, [this] {
        overlays_.clearPersistence();
        drawViews();
    });
    connect(keep, &QPushButton::clicked, this, [this] { keepReference(); });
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
    // Shown for the first time, a hidden pane would get what the splitter
    // had left for it: nothing. It takes half then, as it does when dragged there.
    connect(waterfallBox_, &QCheckBox::toggled, split, [this, split](bool on) {
        waterfall_->setVisible(on);
        if (on && split->sizes().value(1) < kLeastWaterfallWidth) {
            const int half = split->width() / 2;
            split->setSizes({split->width() - half, half});
        }
    });
    connect(waterfall_, &WaterfallView::rowClicked, this, [this](int row) {
        const auto frames = static_cast<int>(viewer_.history().size());
        if (row < frames)
            showHistoryFrame(frames - 1 - row);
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
    if (average_->value() != frames) {
        average_->setValue(frames); // comes back here
        return;
    }
    viewer_.setAverage(frames);
}

void AnalysisWindow::setPersistence(bool on)
{
    if (persistenceBox_->isChecked() != on) {
        persistenceBox_->setChecked(on); // comes back here
        return;
    }
    overlays_.setPersistence(on);
    if (on)
        refillPersistence();
    drawViews();
}

// Switched on, or a recording opened: the persistence starts from the newest
// frames of the history (aligned as a live frame is drawn), not blank.
void AnalysisWindow::refillPersistence()
{
    if (!overlays_.persistenceOn())
        return;
    overlays_.clearPersistence();
    const History& history = viewer_.history();
    const auto frames = std::min(history.size(), static_cast<std::size_t>(overlays_.persistence().framesThatShow()));
    for (std::size_t i = history.size() - frames; i < history.size(); ++i)
        overlays_.addToPersistence(AlignOnTrigger(history.samples(i), viewer_.triggerSettings()).shown);
}

void AnalysisWindow::setWaterfallShown(bool on)
{
    waterfallBox_->setChecked(on);
}

QString AnalysisWindow::withAverage(const QString& status) const
{
    if (!viewer_.averaged())
        return status;
    const QString mean = tr("average of %1").arg(viewer_.averager().held());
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

// A frame taken: the waterfall gets its row (the spectrum already computed
// when it is the frame shown as it came), the frame shown its overlays.
void AnalysisWindow::viewsTook(std::span<const std::int16_t> samples, const Viewer::Taken& taken)
{
    const bool sameSpectrum = taken.shown && !viewer_.averaged();
    overlays_.taken(samples, sameSpectrum ? &viewer_.spectrum() : nullptr, viewer_.spectrumSettings());
    waterfall_->addNewest(overlays_.waterfall());
    if (taken.shown)
        overlays_.shown(viewer_.drawn());
}

void AnalysisWindow::drawViews()
{
    if (overlays_.persistenceOn())
        density_->show(overlays_.persistence());
    else if (!density_->image().isNull())
        density_->hide();
    overlays_.compare(viewer_.drawn());
    const QString line = !overlays_.reference()
        ? QString()
        : QString::fromStdString(DifferenceText(overlays_.difference(), viewer_.calibration(),
                                                QLocale().decimalPoint().toStdString(), WindowTranslator()));
    if (differenceText_->text() != line)
        differenceText_->setText(line);
}

// The waterfall made again from the newest frames of the history, oldest first.
void AnalysisWindow::refillWaterfall()
{
    const SpectrumSettings& settings = viewer_.spectrumSettings();
    overlays_.clearWaterfall();
    const History& history = viewer_.history();
    const std::size_t rows = static_cast<std::size_t>(overlays_.waterfall().rows());
    for (std::size_t i = history.size() > rows ? history.size() - rows : 0; i < history.size(); ++i)
        overlays_.taken(history.samples(i), nullptr, settings);
    const WaterfallRange range = waterfallRange(settings.decibels);
    QStringList legend;
    for (const std::string& said : WaterfallLegend(range, settings.decibels, viewer_.calibration(),
                                                   QLocale().decimalPoint().toStdString(), WindowTranslator()))
        legend << QString::fromStdString(said);
    waterfall_->setRange(range, legend);
    waterfall_->rebuild(overlays_.waterfall());
}

void AnalysisWindow::keepReference()
{
    if (!viewer_.haveFrame())
        return;
    files::RecordedFrame frame;
    frame.at = viewer_.shownTime();
    frame.number = viewer_.shownNumber();
    frame.samples = viewer_.drawn();
    frame.missing = static_cast<int>(std::count(frame.samples.begin(), frame.samples.end(), std::int16_t{-1}));
    showReference(std::move(frame), QString());
}

// `path`: the file it was read from or saved to, for a setup to name; empty: kept from the window.
void AnalysisWindow::showReference(files::RecordedFrame frame, const QString& path)
{
    referenceFrame_ = std::move(frame);
    referencePath_ = path;
    overlays_.keepReference(referenceFrame_->samples);
    referenceLine_->setPoints(linePoints(referenceFrame_->samples));
    drawViews();
}

void AnalysisWindow::clearReference()
{
    referenceFrame_.reset();
    referencePath_.clear();
    overlays_.dropReference();
    referenceLine_->setPoints({});
    drawViews();
}

void AnalysisWindow::saveReference()
{
    if (!referenceFrame_) {
        message_(tr("No reference is kept: \"Keep as reference\" keeps the frame shown."));
        return;
    }
    const QString path = chooseFile_(tr("Save reference"), QDir(dataFolder_).filePath(QStringLiteral("reference.csv")),
                                     tr("CSV table (*.csv)"));
    if (path.isEmpty())
        return;
    if (const panel::Outcome written = files::WriteReference(path, *referenceFrame_); !written.ok())
        message_(written.message());
    else
        referencePath_ = path;
}

void AnalysisWindow::loadReference()
{
    const QString path = chooseOpen_(tr("Load reference"), dataFolder_, RecordingFilters());
    if (!path.isEmpty())
        loadReferenceFrom(path);
}

// A file that cannot be read leaves the reference there was.
void AnalysisWindow::loadReferenceFrom(const QString& path)
{
    files::RecordedFrame frame;
    if (const panel::Outcome read = files::ReadReference(path, frame); !read.ok()) {
        message_(read.message());
        return;
    }
    showReference(std::move(frame), path);
}

} // namespace analysis
