// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/spectrum_panel.h"

#include "analysis/numbers.h"
#include "analysis/qt/axes.h"
#include "analysis/qt/chart_view.h"
#include "analysis/qt/controls.h"
#include "analysis/qt/flow_layout.h"
#include "analysis/qt/plot_theme.h"
#include "analysis/qt/polyline_item.h"
#include "analysis/qt/steady_label.h"
#include "analysis/qt/waterfall_view.h"
#include "analysis/readout.h"
#include "analysis/unit_texts.h"
#include "analysis/waterfall_axes.h"

#include <QCategoryAxis>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLocale>
#include <QResizeEvent>
#include <QScatterSeries>
#include <QSplitter>
#include <QVBoxLayout>
#include <QValueAxis>

namespace analysis {
namespace {

// Under the spectrum: a pixel line a row at the least, so that a click reaches
// every row, and room for the frequency axis.
constexpr int kLeastWaterfallHeight = Overlays::kWaterfallRows + 60;
// Low enough for the window to fit a screen of 540 pixels (1080 at twice the scale).
constexpr int kLeastSpectrumHeight = 100;

// The levels the waterfall's colours span: the spectrum's own axis, in counts or dB.
WaterfallRange waterfallRange(bool decibels)
{
    return decibels ? WaterfallRange{-100, 10} : WaterfallRange{0, 130};
}

} // namespace

SpectrumPanel::SpectrumPanel(Bench& bench, QWidget* parent)
    : QWidget(parent),
      bench_(bench)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(buildControls());
    // Three peaks in volts are a long line: it has a row of its own, as wide as
    // the window, and wraps where a long unit makes it wider still.
    SteadyLabel* peaks = SteadyLine(peaksText_, "Peaks");
    peaks->wrapLines();
    column->addWidget(peaks);
    // The waterfall under the chart only: the line of peaks stays over both.
    column->addWidget(overTheWaterfall(buildChart()));
    connect(windowFn_, &QComboBox::currentIndexChanged, this, [this] { change(); });
    connect(scale_, &QComboBox::currentIndexChanged, this, [this] { change(); });
    connect(removeDc_, &QCheckBox::toggled, this, [this] { change(); });
}

// Its row of controls wraps where it is narrow: as low as it can be is as
// high as its rows are at its width (the splitter it stands in asks no row's
// height at a width), with the waterfall or without it.
QSize SpectrumPanel::minimumSizeHint() const
{
    const QSize least = QWidget::minimumSizeHint();
    return {least.width(), std::max(least.height(), layout()->totalMinimumHeightForWidth(width()))};
}

// From its width alone: a frame never lays it out again.
void SpectrumPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (const int least = layout()->totalMinimumHeightForWidth(width()); least != leastAtWidth_) {
        leastAtWidth_ = least;
        updateGeometry();
    }
}

QLayout* SpectrumPanel::buildControls()
{
    // In rows that wrap: in one, the Russian captions made the window too wide to stand beside the scope.
    auto* row = new FlowLayout;
    windowFn_ = new QComboBox;
    windowFn_->setObjectName(QStringLiteral("WindowFunction"));
    AddChoice(windowFn_, tr("Rectangular"), WindowFunction::Rectangular);
    AddChoice(windowFn_, tr("Hann"), WindowFunction::Hann);
    AddChoice(windowFn_, tr("Hamming"), WindowFunction::Hamming);
    AddChoice(windowFn_, tr("Blackman-Harris"), WindowFunction::BlackmanHarris);
    scale_ = new QComboBox;
    scale_->setObjectName(QStringLiteral("SpectrumScale"));
    AddChoice(scale_, tr("dB (0 dB: a full-scale sine)"), true); // SpectrumSettings::decibels
    AddChoice(scale_, AxisTitle(tr("linear"), Calibration{}.unit), false);
    removeDc_ = new QCheckBox(tr("Remove DC"));
    removeDc_->setObjectName(QStringLiteral("RemoveDc"));
    for (QWidget* control : std::initializer_list<QWidget*>{Labelled(tr("Window"), windowFn_), scale_, removeDc_})
        row->addWidget(control);
    return row;
}

QChartView* SpectrumPanel::buildChart()
{
    auto* chart = new QChart;
    chart->legend()->hide();
    LeaveThePlotItsRoom(chart);
    peakSeries_ = new QScatterSeries;
    peakSeries_->setMarkerSize(8);
    const PlotColours& colours = PlotColoursOn(this);
    peakSeries_->setColor(Rgb(colours.peaks));
    // The peaks' numbers are in the line above the chart, rounded as a person reads them.
    binAxis_ = new QCategoryAxis;
    binAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    levelAxis_ = new QValueAxis;
    chart->addAxis(binAxis_, Qt::AlignBottom);
    chart->addAxis(levelAxis_, Qt::AlignLeft);
    chart->addSeries(peakSeries_);
    peakSeries_->attachAxis(binAxis_);
    peakSeries_->attachAxis(levelAxis_);
    ThemeAxes(chart, colours);
    spectrumLine_ = new PolylineItem(chart, binAxis_, levelAxis_, QPen(Rgb(colours.spectrum), 1));
    spectrumView_ = new QChartView(chart);
    spectrumView_->setObjectName(QStringLiteral("Spectrum"));
    spectrumView_->setMinimumHeight(kLeastSpectrumHeight);
    KeepRepaintsCheap(spectrumView_);
    return spectrumView_;
}

// The waterfall stands under the spectrum, its bins under the spectrum's,
// shown when the bench says so.
QWidget* SpectrumPanel::overTheWaterfall(QWidget* chart)
{
    split_ = new QSplitter(Qt::Vertical);
    split_->addWidget(chart);
    waterfall_ = new WaterfallView;
    waterfall_->setObjectName(QStringLiteral("Waterfall"));
    waterfall_->setToolTip(tr("The spectra of the last frames, the newest at the top: click a row to show its frame"));
    waterfall_->setMinimumHeight(kLeastWaterfallHeight);
    waterfall_->setVisible(false);
    waterfall_->setPointText([this](int row, int bin) { return waterfallPointText(row, bin); });
    split_->addWidget(waterfall_);
    split_->setChildrenCollapsible(false);
    connect(spectrumView_->chart(), &QChart::plotAreaChanged, this, [this] { alignWaterfall(); });
    connect(split_, &QSplitter::splitterMoved, this, [this] { alignWaterfall(); });
    connect(waterfall_, &WaterfallView::rowClicked, this, [this](int row) {
        const auto frames = static_cast<int>(bench_.viewer().history().size());
        if (row < frames)
            bench_.show(static_cast<std::size_t>(frames - 1 - row));
    });
    return split_;
}

void SpectrumPanel::change()
{
    bench_.setSpectrum({ChoiceOf<WindowFunction>(windowFn_), ChoiceOf<bool>(scale_), removeDc_->isChecked()});
}

void SpectrumPanel::show(Changes c)
{
    if (c.touch(Changes::kSpectrum))
        showSettings();
    if (c.touch(Changes::kCalibration)) {
        const int linear = scale_->findData(QVariant::fromValue(static_cast<int>(false)));
        // A new text measures the box again, and the window is laid out again with it.
        if (const QString text = AxisTitle(tr("linear"), bench_.viewer().calibration().unit);
            scale_->itemText(linear) != text)
            scale_->setItemText(linear, text);
    }
    if (c.touch(Changes::kShown | Changes::kSpectrum | Changes::kRate | Changes::kCalibration))
        drawSpectrum();
    showWaterfall(c);
}

void SpectrumPanel::showSettings()
{
    const SpectrumSettings& s = bench_.viewer().spectrumSettings();
    ShowChoice(windowFn_, s.window);
    ShowChoice(scale_, s.decibels);
    ShowChecked(removeDc_, s.removeDc);
}

void SpectrumPanel::drawSpectrum()
{
    const Viewer& viewer = bench_.viewer();
    const FrameSpectrum& spectrum = viewer.spectrum();
    const double rate = viewer.sampleRate();
    const int points = viewer.spectrumPoints();
    const bool decibels = viewer.spectrumSettings().decibels;
    const Calibration& calibration = viewer.calibration();
    // Amplitudes in the calibration's unit; dB stay against a full-scale sine.
    const auto shownLevel = [&](double level) { return decibels ? level : calibration.size(level); };
    // Drawn in bins; the axis says them in Hz or kHz once the rate is known.
    std::vector<QPointF> line(spectrum.level.size());
    for (std::size_t k = 0; k < line.size(); ++k)
        line[k] = QPointF(static_cast<double>(k), shownLevel(spectrum.level[k]));
    spectrumLine_->setPoints(std::move(line));
    QList<QPointF> peaks;
    QStringList words;
    const std::string point = WindowDecimalPoint();
    const QString unit = decibels ? tr("dB") : QString::fromStdString(UnitText(calibration.unit, WindowTranslator()));
    for (const Peak& p : spectrum.peaks) {
        peaks.append(QPointF(p.bin, shownLevel(p.level)));
        words << tr("%1: %2 %3")
                     .arg(QString::fromStdString(BinText(p.bin, points, rate, point, WindowTranslator())),
                          QString::fromStdString(Rounded(shownLevel(p.level), shownLevel(0.1), point)), unit);
    }
    peakSeries_->replace(peaks);
    Say(peaksText_, words.isEmpty() ? QString() : tr("Peaks: %1").arg(words.join(QStringLiteral(", "))));
    drawAxes(points, rate > 0 ? rate / points : 0.0);
}

// Axes only when they change: each change lays the chart out again.
void SpectrumPanel::drawAxes(int points, double hzPerBin)
{
    const double top = points / 2;
    if (binAxis_->max() != top || binAxis_->min() != 0)
        binAxis_->setRange(0, top);
    const QRectF area = spectrumView_->chart()->plotArea();
    const Axis axis = FrequencyAxis(0, top, hzPerBin, TickTarget(area.width()));
    LabelAxis(binAxis_, axis, QLocale().decimalPoint());
    const QString frequencyTitle = hzPerBin > 0 ? AxisTitle(tr("frequency"), axis.unit.name) : tr("bin");
    Retitle(binAxis_, frequencyTitle);
    labelWaterfall(axis, top, frequencyTitle);
    const bool decibels = bench_.viewer().spectrumSettings().decibels;
    const Calibration& calibration = bench_.viewer().calibration();
    const WaterfallRange range = waterfallRange(decibels);
    const double low = decibels ? range.low : calibration.size(range.low);
    const double high = decibels ? range.high : calibration.size(range.high);
    if (levelAxis_->min() != low || levelAxis_->max() != high)
        levelAxis_->setRange(low, high);
    TickValues(levelAxis_, TickTarget(area.height(), true));
    Retitle(levelAxis_, decibels ? tr("level (dB)") : AxisTitle(tr("amplitude"), calibration.unit));
    KeepUprightTitleWhole(spectrumView_, levelAxis_, kLeastSpectrumHeight);
}

// Shown for the first time, a hidden pane would get what the splitter had
// left for it: nothing. It takes half then, as it does when dragged there.
void SpectrumPanel::showWaterfall(Changes c)
{
    if (c.touch(Changes::kWaterfallShown)) {
        const bool on = bench_.waterfallShown();
        waterfall_->setVisible(on);
        // Room right of the spectrum for the waterfall's legend, so that the two share their bins' places.
        spectrumView_->chart()->setMargins(QMargins(4, 4, on ? waterfall_->legendWidth() : 4, 4));
        if (on && split_->sizes().value(1) < kLeastWaterfallHeight) {
            const int half = split_->height() / 2;
            split_->setSizes({split_->height() - half, half});
        }
    }
    if (c.touch(Changes::kWaterfall)) {
        const SpectrumSettings& settings = bench_.viewer().spectrumSettings();
        const WaterfallRange range = waterfallRange(settings.decibels);
        QStringList legend;
        for (const std::string& said : WaterfallLegend(range, settings.decibels, bench_.viewer().calibration(),
                                                       WindowDecimalPoint(), WindowTranslator()))
            legend << QString::fromStdString(said);
        waterfall_->setRange(range, legend);
        waterfall_->rebuild(bench_.overlays().waterfall());
    } else if (c.touch(Changes::kWaterfallRow)) {
        waterfall_->addNewest(bench_.overlays().waterfall());
    }
}

// The waterfall's picture spans the spectrum's plot area, across.
void SpectrumPanel::alignWaterfall()
{
    const QRectF area = spectrumView_->chart()->plotArea();
    const auto x = [this](double sceneX) {
        const QPoint inView = spectrumView_->mapFromScene(QPointF(sceneX, 0));
        return waterfall_->mapFromGlobal(spectrumView_->viewport()->mapToGlobal(inView)).x();
    };
    waterfall_->setImageSpan(x(area.left()), x(area.right()));
}

// The waterfall's axes: the spectrum's across, the frames (or seconds, once
// their times give a cycle) down.
void SpectrumPanel::labelWaterfall(const Axis& frequency, double bins, const QString& frequencyTitle)
{
    const History& history = bench_.viewer().history();
    const std::size_t rows = std::min<std::size_t>(history.size(), Overlays::kWaterfallRows);
    std::vector<History::Time> times;
    for (std::size_t i = history.size() - rows; i < history.size(); ++i)
        times.push_back(history.at(i));
    const double cycle = RowCycleSeconds(times);
    const Axis time =
        WaterfallTimeAxis(Overlays::kWaterfallRows, cycle, TickTarget(waterfall_->imageRect().height(), true));
    const QString timeTitle = cycle > 0 ? AxisTitle(tr("time back"), time.unit.name) : tr("frames back");
    waterfall_->setAxes(frequency, bins, frequencyTitle, time, timeTitle);
    alignWaterfall();
}

// What the pointer is on: the bin (or its frequency), the frame and its level there.
QString SpectrumPanel::waterfallPointText(int row, int bin) const
{
    const Viewer& viewer = bench_.viewer();
    const Waterfall& waterfall = bench_.overlays().waterfall();
    const History& history = viewer.history();
    if (row >= waterfall.size() || static_cast<std::size_t>(row) >= history.size())
        return {};
    const std::vector<double>& levels = waterfall.levels(row);
    if (bin < 0 || static_cast<std::size_t>(bin) >= levels.size())
        return {};
    WaterfallPoint at;
    at.bin = bin;
    at.points = viewer.spectrumPoints();
    at.rateHz = viewer.sampleRate();
    at.frame = history.number(history.size() - 1 - static_cast<std::size_t>(row));
    at.back = row;
    at.level = levels[static_cast<std::size_t>(bin)];
    at.decibels = viewer.spectrumSettings().decibels;
    return QString::fromStdString(
        WaterfallPointText(at, viewer.calibration(), WindowDecimalPoint(), WindowTranslator()));
}

} // namespace analysis

// moc output compiled here, not in a file of its own.
#include "moc_spectrum_panel.cpp"
