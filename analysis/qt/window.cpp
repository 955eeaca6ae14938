// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/window.h"

#include "analysis/qt/axes.h"
#include "analysis/qt/chart_view.h"
#include "analysis/qt/flow_layout.h"
#include "analysis/qt/level_box.h"
#include "analysis/qt/polyline_item.h"
#include "analysis/qt/recording_loader.h"
#include "analysis/qt/settings_file.h"
#include "analysis/qt/steady_label.h"
#include "analysis/qt/trigger_markers.h"
#include "analysis/readout.h"
#include "files/export.h"
#include "files/recording.h"
#include "files/session.h"
#include "files/settings.h"
#include "values/record.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGraphicsLineItem>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace analysis {
namespace {

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

// The readings' names and units as the window shows them; Ctrl+C copies them
// as they are, in English, for the programs that read them.
[[maybe_unused]] constexpr const char* kShownWords[] = {
    QT_TRANSLATE_NOOP("analysis::Readings", "min"),        QT_TRANSLATE_NOOP("analysis::Readings", "max"),
    QT_TRANSLATE_NOOP("analysis::Readings", "mean"),       QT_TRANSLATE_NOOP("analysis::Readings", "peak-to-peak"),
    QT_TRANSLATE_NOOP("analysis::Readings", "RMS"),        QT_TRANSLATE_NOOP("analysis::Readings", "AC RMS"),
    QT_TRANSLATE_NOOP("analysis::Readings", "period"),     QT_TRANSLATE_NOOP("analysis::Readings", "frequency"),
    QT_TRANSLATE_NOOP("analysis::Readings", "duty cycle"), QT_TRANSLATE_NOOP("analysis::Readings", "missing"),
    QT_TRANSLATE_NOOP("analysis::Readings", "counts"),     QT_TRANSLATE_NOOP("analysis::Readings", "samples"),
    QT_TRANSLATE_NOOP("analysis::Readings", "1/sample"),   QT_TRANSLATE_NOOP("analysis::Readings", "s"),
    QT_TRANSLATE_NOOP("analysis::Readings", "ms"),         QT_TRANSLATE_NOOP("analysis::Readings", "Hz"),
    QT_TRANSLATE_NOOP("analysis::Readings", "bin"),
};

QString shown(const std::string& word)
{
    return QCoreApplication::translate("analysis::Readings", word.c_str());
}

// A box of choices carries each choice's value beside its text: what it
// shows and what it says was chosen never depend on the order of its rows.
template <typename T> void addChoice(QComboBox* box, const QString& text, T value)
{
    box->addItem(text, QVariant::fromValue(static_cast<int>(value)));
}
template <typename T> T choiceOf(const QComboBox* box)
{
    return static_cast<T>(box->currentData().toInt());
}
// What the bench has, shown without telling it back; a box already showing
// it is left alone (reset while a person types in it, it would take the text away).
template <typename T> void showChoice(QComboBox* box, T value)
{
    if (box->currentData() == QVariant::fromValue(static_cast<int>(value)))
        return;
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(box->findData(static_cast<int>(value)));
}
template <typename Box, typename T> void showValue(Box* box, T value)
{
    if (box->value() == value)
        return;
    const QSignalBlocker quiet(box);
    box->setValue(value);
}

QString copyHintText()
{
    return AnalysisWindow::tr("Ctrl+C copies the measurements: name, value and unit a line");
}

// Which frame is shown and where in the history it is: "frame 12 (3 of 40),
// 12:03:07.412, newest", or that it has left the history; what is not whole
// in it, and what of it the alignment left out of the measurements.
QString frameLineText(const Viewer& viewer)
{
    const History& history = viewer.history();
    if (!viewer.haveFrame())
        return history.size() == 0 ? AnalysisWindow::tr("no frames yet")
                                   : AnalysisWindow::tr("no frame shown yet, %1 kept").arg(history.size());
    const qint64 ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(viewer.shownTime().time_since_epoch()).count();
    // A frame whose file kept no time (a session's) says so instead of a time.
    const QString time = viewer.shownTime() == History::kNoTime
        ? AnalysisWindow::tr("no time kept")
        : QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm:ss.zzz"));
    const Measurements& measured = viewer.measurements();
    const auto at = viewer.shownIndex();
    // "newest": following the frames, at the newest kept (Normal waiting follows an older one).
    const QString notes =
        (viewer.live() && at && *at + 1 == history.size() ? AnalysisWindow::tr(", newest") : QString()) +
        (measured.suspect > 0 ? AnalysisWindow::tr(", answer out of step: not whole") : QString()) +
        (measured.outside > 0 ? AnalysisWindow::tr(", %n samples outside the frame", nullptr, measured.outside)
                              : QString());
    if (!at)
        return AnalysisWindow::tr("frame %1 (gone from the history), %2%3").arg(viewer.shownNumber()).arg(time, notes);
    return AnalysisWindow::tr("frame %1 (%2 of %3), %4%5")
        .arg(viewer.shownNumber())
        .arg(*at + 1)
        .arg(history.size())
        .arg(time, notes);
}

// An axis's title is rich text, and a unit comes from a setup file: it is
// shown as the characters it is, never as markup.
void retitle(QAbstractAxis* axis, const QString& title)
{
    if (const QString escaped = title.toHtmlEscaped(); axis->titleText() != escaped)
        axis->setTitleText(escaped);
}

// A label repaints only when what it says changes.
void say(QLabel* label, const QString& line)
{
    if (label->text() != line)
        label->setText(line);
}

// The grid, the ticks and the axis lines stay where they are while each frame
// redraws the plot area over them: each is kept as a picture of itself, drawn
// again only when the axes move. (Not the axes' texts: kept as pictures, their
// smoothed edges blend a shade differently.)
void keepLinesAsPictures(QGraphicsScene* scene)
{
    for (QGraphicsItem* item : scene->items())
        if (item->type() == QGraphicsLineItem::Type)
            item->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
}

// A frame repaints the plot area many times a second. The chart's own
// background is a rounded, shadowed item filled anew each time, and a grid line
// with a pen wider than 0 strokes its outline whenever the scene asks its
// bounds; a plain background and 0-width (one pixel) lines look the same and
// cost a fraction. The view fills that background itself, once: a copy of it
// kept aside would be read back on every frame, and a fill of the widget's own
// underneath would be painted over at once.
void keepRepaintsCheap(QChartView* view)
{
    QChart* chart = view->chart();
    chart->setBackgroundVisible(false);
    view->setBackgroundBrush(view->palette().base());
    view->viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    for (QAbstractAxis* axis : chart->axes()) {
        for (auto [get, set] : {std::pair{&QAbstractAxis::gridLinePen, &QAbstractAxis::setGridLinePen},
                                {&QAbstractAxis::minorGridLinePen, &QAbstractAxis::setMinorGridLinePen},
                                {&QAbstractAxis::linePen, &QAbstractAxis::setLinePen}}) {
            QPen pen = (axis->*get)();
            pen.setWidth(0);
            (axis->*set)(pen);
        }
    }
    // Nearly every item of a chart stays put; the few that change each frame
    // would keep the scene's index of positions busy for nothing.
    view->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    // The chart makes its axes' lines when it is laid out, after this.
    QObject::connect(
        view->chart(), &QChart::plotAreaChanged, view, [view] { keepLinesAsPictures(view->scene()); },
        Qt::QueuedConnection);
}

// Labels whose text changes with every frame stand in boxes of their own: a
// new text repaints the label without laying the window out again.
SteadyLabel* steady(QLabel*& label, const char* name, int leastWidth = 120)
{
    auto* box = new SteadyLabel(leastWidth);
    label = box->label();
    label->setObjectName(QLatin1String(name));
    // Their texts name boards and files from elsewhere: never read as markup.
    label->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace

QPushButton* Button(const QString& caption, const char* name, const QString& tip)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

// A label and its control in one box, so that a row that wraps keeps them together.
QWidget* Labelled(const QString& label, QWidget* control)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(label));
    row->addWidget(control);
    return box;
}

AnalysisWindow::AnalysisWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(tr("Korvane Scope \u2013 Analysis"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    chooseFile_ = [this](const QString& title, const QString& suggested, const QString& filters) {
        return QFileDialog::getSaveFileName(this, title, suggested, filters);
    };
    chooseOpen_ = [this](const QString& title, const QString& suggested, const QString& filters) {
        return QFileDialog::getOpenFileName(this, title, suggested, filters);
    };
    message_ = [this](const QString& text) {
        // Paths and files' words are in it: shown as they are, never as markup.
        QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    buildControls();
    bench_.listen(this);
    loadSettings();
    benchChanged(Changes::kEverything); // whatever the settings left as it was
}

AnalysisWindow::~AnalysisWindow()
{
    bench_.stopListening(this);
}

void AnalysisWindow::setSourceBar(QWidget* bar)
{
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, bar);
}

void AnalysisWindow::buildControls()
{
    auto* root = new QVBoxLayout(this);
    root->addLayout(buildTriggerRow());
    root->addLayout(buildViewsRow());
    // The status line shares its row with the setup's buttons: the trigger's row is full.
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(steady(status_, "TriggerStatus"), 1);
    for (QWidget* button : buildSetupButtons())
        statusRow->addWidget(button);
    root->addLayout(statusRow);
    // "Waiting for trigger (12 s)" counts on while no frame comes.
    statusClock_ = new QTimer(this);
    statusClock_->setInterval(1000);
    connect(statusClock_, &QTimer::timeout, this, [this] { showTriggerState(); });
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(buildTracePart());
    split->addWidget(buildSpectrumPart());
    root->addWidget(split, 1);
    root->addLayout(buildHistoryRow());
}

QLayout* AnalysisWindow::buildTriggerRow()
{
    auto* triggerRow = new FlowLayout;
    mode_ = new QComboBox;
    mode_->setObjectName(QStringLiteral("TriggerMode"));
    addChoice(mode_, tr("Off"), TriggerMode::Off);
    addChoice(mode_, tr("Auto"), TriggerMode::Auto);
    addChoice(mode_, tr("Normal"), TriggerMode::Normal);
    addChoice(mode_, tr("Single"), TriggerMode::Single);
    mode_->setToolTip(tr("Auto: every frame, aligned when it crosses the level. Normal: only frames that cross "
                         "it. Single: the first frame that crosses it, then \"Auto\" stops."));
    edge_ = new QComboBox;
    edge_->setObjectName(QStringLiteral("TriggerEdge"));
    addChoice(edge_, tr("Rising"), Edge::Rising);
    addChoice(edge_, tr("Falling"), Edge::Falling);
    level_ = new LevelBox;
    level_->setObjectName(QStringLiteral("TriggerLevel"));
    position_ = new QSpinBox;
    position_->setObjectName(QStringLiteral("TriggerPosition"));
    position_->setRange(0, values::kSamples - 1);
    auto* arm = new QPushButton(tr("Arm"));
    arm->setObjectName(QStringLiteral("ArmSingle"));
    arm->setToolTip(
        tr("Single: wait for the next frame that crosses the level (starts \"Auto\" if it is not running)"));
    rateBox_ = new QDoubleSpinBox;
    rateBox_->setObjectName(QStringLiteral("SampleRate"));
    rateBox_->setRange(0, kMostSampleRateHz);
    rateBox_->setDecimals(1);
    rateBox_->setSpecialValueText(tr("none"));
    rateBox_->setSuffix(tr(" Hz"));
    rateBox_->setToolTip(tr("The board's sample rate: times and frequencies in seconds and Hz instead of samples"));
    for (auto [label, widget] : {std::pair<QString, QWidget*>{tr("Trigger"), mode_},
                                 {tr("Edge"), edge_},
                                 {tr("Level"), level_},
                                 {tr("Position"), position_},
                                 {QString(), arm},
                                 {tr("Sample rate"), rateBox_}})
        triggerRow->addWidget(label.isEmpty() ? widget : Labelled(label, widget));

    connect(mode_, &QComboBox::currentIndexChanged, this,
            [this] { changeTrigger([this](TriggerSettings& t) { t.mode = choiceOf<TriggerMode>(mode_); }); });
    connect(edge_, &QComboBox::currentIndexChanged, this,
            [this] { changeTrigger([this](TriggerSettings& t) { t.edge = choiceOf<Edge>(edge_); }); });
    connect(level_, &QSpinBox::valueChanged, this,
            [this](int counts) { changeTrigger([counts](TriggerSettings& t) { t.level = counts; }); });
    connect(position_, &QSpinBox::valueChanged, this,
            [this](int sample) { changeTrigger([sample](TriggerSettings& t) { t.position = sample; }); });
    connect(arm, &QPushButton::clicked, this, [this] {
        bench_.armSingle();
        emit startAutoRequested();
    });
    connect(rateBox_, &QDoubleSpinBox::valueChanged, this, [this](double hz) { bench_.setRate(hz); });
    return triggerRow;
}

QWidget* AnalysisWindow::buildTracePart()
{
    auto* top = new QWidget;
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    auto* traceColumn = new QVBoxLayout;
    trace_ = new TraceView;
    trace_->setObjectName(QStringLiteral("Trace"));
    trace_->setMinimumSize(380, 240);
    trace_->setFullRange(0, History::kSamples - 1, 0, 255);
    trace_->showAll();
    trace_->setToolTip(tr("Wheel: zoom. Drag: zoom into a rectangle. Right drag: pan. Double-click: all.\n"
                          "Drag a cursor to move it; Ctrl+click and Shift+click bring one here."));
    keepRepaintsCheap(trace_);
    markers_ = new TriggerMarkers(trace_);
    connect(markers_, &TriggerMarkers::levelDragged, this,
            [this](int counts) { changeTrigger([counts](TriggerSettings& t) { t.level = counts; }); });
    // The ticks follow the zoom and the room the plot has.
    connect(trace_->xAxis(), &QValueAxis::rangeChanged, this, [this] { labelTraceAxes(); });
    connect(trace_->yAxis(), &QValueAxis::rangeChanged, this, [this] { labelTraceAxes(); });
    connect(
        trace_->chart(), &QChart::plotAreaChanged, this, [this] { labelTraceAxes(); }, Qt::QueuedConnection);
    traceColumn->addWidget(trace_);
    // Two lines, across and up, each wrapped where the column is narrower than it.
    SteadyLabel* cursorLine = steady(cursorText_, "CursorText");
    cursorLine->wrapLines();
    traceColumn->addWidget(cursorLine);
    topRow->addLayout(traceColumn, 1);
    table_ = new QTableWidget(10, 2);
    table_->setObjectName(QStringLiteral("Measurements"));
    table_->setHorizontalHeaderLabels({tr("value"), tr("unit")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setMinimumWidth(300);
    // A fixed width for the values: sizing the column to its contents measured
    // every cell again on each frame.
    table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    table_->setColumnWidth(0, table_->fontMetrics().horizontalAdvance(QStringLiteral("000000.000")) + 12);
    table_->setToolTip(copyHintText());
    auto* tableColumn = new QVBoxLayout;
    tableColumn->addWidget(table_, 1);
    // In a unit of many characters the line is longer than the table is wide.
    SteadyLabel* difference = steady(differenceText_, "ReferenceDifference", 300);
    difference->wrapLines();
    tableColumn->addWidget(difference);
    topRow->addLayout(tableColumn);
    buildOverlayItems();
    connect(trace_, &TraceView::cursorsMoved, this, [this] { updateCursorText(); });
    return top;
}

QWidget* AnalysisWindow::buildSpectrumPart()
{
    auto* bottom = new QWidget;
    auto* bottomColumn = new QVBoxLayout(bottom);
    bottomColumn->setContentsMargins(0, 0, 0, 0);
    auto* spectrumRow = new QHBoxLayout;
    windowFn_ = new QComboBox;
    windowFn_->setObjectName(QStringLiteral("WindowFunction"));
    addChoice(windowFn_, tr("Rectangular"), WindowFunction::Rectangular);
    addChoice(windowFn_, tr("Hann"), WindowFunction::Hann);
    addChoice(windowFn_, tr("Hamming"), WindowFunction::Hamming);
    addChoice(windowFn_, tr("Blackman-Harris"), WindowFunction::BlackmanHarris);
    scale_ = new QComboBox;
    scale_->setObjectName(QStringLiteral("SpectrumScale"));
    addChoice(scale_, tr("dB (0 dB: a full-scale sine)"), true); // SpectrumSettings::decibels
    addChoice(scale_, AxisTitle(tr("linear"), Calibration{}.unit), false);
    removeDc_ = new QCheckBox(tr("Remove DC"));
    removeDc_->setObjectName(QStringLiteral("RemoveDc"));
    spectrumRow->addWidget(new QLabel(tr("Window")));
    spectrumRow->addWidget(windowFn_);
    spectrumRow->addWidget(scale_);
    spectrumRow->addWidget(removeDc_);
    spectrumRow->addStretch();
    bottomColumn->addLayout(spectrumRow);
    // Three peaks in volts are a long line: it has a row of its own, as wide as
    // the window, and wraps where a long unit makes it wider still.
    SteadyLabel* peaks = steady(peaksText_, "Peaks");
    peaks->wrapLines();
    bottomColumn->addWidget(peaks);
    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    peakSeries_ = new QScatterSeries;
    peakSeries_->setMarkerSize(8);
    peakSeries_->setColor(QColor(0xC0, 0x30, 0x30));
    // The peaks' numbers are in the line above the chart, rounded as a person reads them.
    binAxis_ = new QCategoryAxis;
    binAxis_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    levelAxis_ = new QValueAxis;
    chart->addAxis(binAxis_, Qt::AlignBottom);
    chart->addAxis(levelAxis_, Qt::AlignLeft);
    chart->addSeries(peakSeries_);
    peakSeries_->attachAxis(binAxis_);
    peakSeries_->attachAxis(levelAxis_);
    spectrumLine_ = new PolylineItem(chart, binAxis_, levelAxis_, QPen(QColor(0x20, 0x50, 0xA0), 1));
    spectrumView_ = new QChartView(chart);
    spectrumView_->setObjectName(QStringLiteral("Spectrum"));
    spectrumView_->setMinimumHeight(180);
    keepRepaintsCheap(spectrumView_);
    // The waterfall beside the chart only: the line of peaks above keeps the row's width.
    bottomColumn->addWidget(spectrumOrWaterfall(spectrumView_));
    connect(windowFn_, &QComboBox::currentIndexChanged, this, [this] { changeSpectrum(); });
    connect(scale_, &QComboBox::currentIndexChanged, this, [this] { changeSpectrum(); });
    connect(removeDc_, &QCheckBox::toggled, this, [this] { changeSpectrum(); });
    return bottom;
}

QLayout* AnalysisWindow::buildHistoryRow()
{
    auto* historyRow = new QHBoxLayout;
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setObjectName(QStringLiteral("HistorySlider"));
    slider_->setRange(0, 0);
    slider_->setToolTip(tr("The last frames: Left and Right (or Page Up and Page Down) step, End follows the newest"));
    historySize_ = new QSpinBox;
    historySize_->setObjectName(QStringLiteral("HistorySize"));
    historySize_->setRange(kFewestHistory, kMostHistory);
    historySize_->setPrefix(tr("keep "));
    historySize_->setSuffix(tr(" frames"));
    auto* exportShown = new QPushButton(tr("Export frame\u2026"));
    exportShown->setObjectName(QStringLiteral("ExportFrame"));
    auto* exportAll = new QPushButton(tr("Export history\u2026"));
    exportAll->setObjectName(QStringLiteral("ExportHistory"));
    historyRow->addWidget(slider_, 1);
    historyRow->addWidget(historySize_);
    historyRow->addWidget(exportShown);
    historyRow->addWidget(exportAll);
    // The line has a row of its own, as wide as the window: cut short, it
    // would hide whether the frame is whole; beside the slider, at its
    // longest, it left the slider too short to pick a frame with. At its
    // longest (out of step and a mean with samples outside) it wraps.
    auto* history = new QVBoxLayout;
    history->addLayout(historyRow);
    SteadyLabel* frameLine = steady(historyText_, "HistoryText");
    frameLine->wrapLines();
    history->addWidget(frameLine);
    connect(slider_, &QSlider::valueChanged, this,
            [this](int v) { showHistoryFrame(v == slider_->maximum() ? -1 : v); });
    connect(historySize_, &QSpinBox::valueChanged, this, [this](int n) { bench_.setHistorySize(n); });
    connect(exportShown, &QPushButton::clicked, this, [this] { exportFrames(false); });
    connect(exportAll, &QPushButton::clicked, this, [this] { exportFrames(true); });
    return history;
}

void AnalysisWindow::loadSettings()
{
    QSettings s = files::OpenSettings();
    s.beginGroup(QStringLiteral("analysis"));
    // Where the person left it; placeBeside keeps it within reach of the screens.
    // No larger than any screen there is: a file that says otherwise is not the window's.
    constexpr int kLargest = 20000;
    if (const QRect frame = s.value(QStringLiteral("frame")).toRect();
        frame.isValid() && frame.width() <= kLargest && frame.height() <= kLargest) {
        remembered_ = Rect{frame.x(), frame.y(), frame.width(), frame.height()};
    }
    if (!restoreGeometry(s.value(QStringLiteral("geometry")).toByteArray()))
        resize(900, 640);
    bench_.applySettings(ReadBenchSettings(SettingsFile()));
}

void AnalysisWindow::saveSettings() const
{
    QSettings s = files::OpenSettings();
    s.beginGroup(QStringLiteral("analysis"));
    s.setValue(QStringLiteral("geometry"), saveGeometry());
    s.setValue(QStringLiteral("frame"), frameGeometry());
    SettingsFile file;
    WriteBenchSettings(bench_.settings(), file);
}

void AnalysisWindow::placeBeside(const Rect& scope, std::span<const Rect> screens)
{
    if (screens.empty())
        return;
    // The rectangles are frames; the window's size is without its frame.
    const int frameWidth = frameGeometry().width() - width(), frameHeight = frameGeometry().height() - height();
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    const Rect place = remembered_ ? KeptPlace(*remembered_, screens)
                                   : FirstPlace(scope, {width() + frameWidth, height() + frameHeight},
                                                {least.width() + frameWidth, least.height() + frameHeight}, screens);
    resize(place.width - frameWidth, place.height - frameHeight);
    move(place.x, place.y);
}

void AnalysisWindow::closeEvent(QCloseEvent* event)
{
    saveSettings();
    event->accept();
}

void AnalysisWindow::setTriggerSettings(const TriggerSettings& t)
{
    bench_.setTrigger(t);
}

void AnalysisWindow::setSpectrumSettings(const SpectrumSettings& s)
{
    bench_.setSpectrum(s);
}

void AnalysisWindow::setSampleRate(double hz)
{
    bench_.setRate(hz);
}

void AnalysisWindow::setRecordingNote(const QString& note)
{
    recordingNote_ = note;
    showTriggerState();
}

// What the bench says, drawn: each part once, whatever else changed with it.
void AnalysisWindow::benchChanged(Changes c)
{
    if (c.touch(Changes::kTrigger))
        showTrigger();
    if (c.touch(Changes::kCalibration)) {
        level_->setCalibration(viewer().calibration());
        scale_->setItemText(scale_->findData(false), AxisTitle(tr("linear"), viewer().calibration().unit));
    }
    if (c.touch(Changes::kRate))
        showValue(rateBox_, viewer().sampleRate());
    if (c.touch(Changes::kSpectrum))
        showSpectrumSettings();
    if (c.touch(Changes::kRate | Changes::kCalibration))
        labelTraceAxes();
    if (c.touch(Changes::kTrigger | Changes::kTriggerState))
        showTriggerState();
    showViewSettings(c);
    if (c.touch(Changes::kShown | Changes::kSpectrum | Changes::kRate | Changes::kCalibration))
        redraw();
    else if (c.touch(Changes::kPersistence | Changes::kReference))
        drawViews();
    showWaterfall(c);
    if (c.touch(Changes::kHistory | Changes::kShown | Changes::kSource))
        historyMoved();
}

void AnalysisWindow::showTrigger()
{
    const TriggerSettings& t = viewer().triggerSettings();
    showChoice(mode_, t.mode);
    showChoice(edge_, t.edge);
    showValue(level_, static_cast<int>(t.level));
    showValue(position_, t.position);
    markers_->setTrigger(t);
}

void AnalysisWindow::showSpectrumSettings()
{
    const SpectrumSettings& s = viewer().spectrumSettings();
    showChoice(windowFn_, s.window);
    showChoice(scale_, s.decibels);
    if (removeDc_->isChecked() != s.removeDc) {
        const QSignalBlocker quiet(removeDc_);
        removeDc_->setChecked(s.removeDc);
    }
}

// One field of the trigger as a person set it, the rest as they are: one change.
void AnalysisWindow::changeTrigger(const std::function<void(TriggerSettings&)>& change)
{
    TriggerSettings t = viewer().triggerSettings();
    change(t);
    bench_.setTrigger(t);
}

void AnalysisWindow::changeSpectrum()
{
    bench_.setSpectrum({choiceOf<WindowFunction>(windowFn_), choiceOf<bool>(scale_), removeDc_->isChecked()});
}

// Time in s, ms or µs once the rate is known, else samples; values in the
// calibration's unit (counts without one); both on 1-2-5 steps.
void AnalysisWindow::labelTraceAxes()
{
    const QRectF area = trace_->chart()->plotArea();
    const QString point = QLocale().decimalPoint();
    auto* x = static_cast<QCategoryAxis*>(trace_->xAxis());
    const Axis across = TimeAxis(x->min(), x->max(), viewer().sampleRate(), TickTarget(area.width()));
    LabelAxis(x, across, point);
    retitle(x, viewer().sampleRate() > 0 ? AxisTitle(tr("time"), across.unit.name) : tr("sample"));
    auto* y = static_cast<QCategoryAxis*>(trace_->yAxis());
    LabelAxis(y, LevelAxis(y->min(), y->max(), viewer().calibration(), TickTarget(area.height(), true)), point);
    retitle(y, AxisTitle(tr("value"), viewer().calibration().unit));
}

void AnalysisWindow::setAutoRunning(bool runs)
{
    bench_.setAutoRunning(runs);
}

void AnalysisWindow::showTriggerState()
{
    const TriggerStatus& status = viewer().triggerStatus();
    const QString state = text(status.text(std::chrono::system_clock::now(), WindowTranslator()));
    say(status_, withAverage(recordingNote_.isEmpty() ? state : tr("%1   %2").arg(state, recordingNote_)));
    const bool waiting = status.state() == TriggerState::Waiting;
    if (waiting != statusClock_->isActive())
        waiting ? statusClock_->start() : statusClock_->stop();
}

void AnalysisWindow::takeFrame(std::chrono::system_clock::time_point at, long number,
                               std::span<const std::int16_t> samples, int suspect)
{
    if (bench_.take(at, number, samples, suspect).singleDone)
        emit stopAutoRequested();
}

void AnalysisWindow::showHistoryFrame(int index)
{
    index < 0 ? bench_.showNewest() : bench_.show(static_cast<std::size_t>(index));
}

// The slider and the line beside it say where in the history the window is.
void AnalysisWindow::historyMoved()
{
    {
        const QSignalBlocker block(slider_);
        slider_->setRange(0, std::max(0, static_cast<int>(history().size()) - 1));
        if (const auto at = viewer().position())
            slider_->setValue(static_cast<int>(*at));
    }
    showValue(historySize_, static_cast<int>(history().capacity()));
    updateHistoryText();
}

void AnalysisWindow::redraw()
{
    drawTrace();
    fillTable();
    drawSpectrum();
    updateCursorText();
    drawViews();
}

void AnalysisWindow::drawTrace()
{
    const std::vector<std::int16_t>& drawn = viewer().drawn();
    std::vector<QPointF> points(drawn.size());
    // A mean is drawn as it is, between the counts.
    const std::vector<double>* mean = viewer().averaged() ? &viewer().average() : nullptr;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const double y = mean && i < mean->size() ? (*mean)[i] : drawn[i];
        points[i] = QPointF(static_cast<double>(i), y >= 0 ? y : std::nan(""));
    }
    trace_->trace()->setPoints(std::move(points));
}

void AnalysisWindow::fillTable()
{
    const Measurements& measured = viewer().measurements();
    // The locale's decimal mark on screen; what is copied keeps ".".
    const std::vector<Reading> readings = viewer().readings({QLocale().decimalPoint().toStdString(), true});
    // The items stay; only what changed is set (each new item would lay the table out again).
    for (int r = 0; r < static_cast<int>(readings.size()) && r < table_->rowCount(); ++r) {
        const Reading& reading = readings[static_cast<std::size_t>(r)];
        if (!table_->verticalHeaderItem(r))
            table_->setVerticalHeaderItem(r, new QTableWidgetItem(shown(reading.name)));
        for (int c : {0, 1})
            if (!table_->item(r, c)) {
                table_->setItem(r, c, new QTableWidgetItem);
                table_->item(r, c)->setTextAlignment(c == 0 ? Qt::AlignRight | Qt::AlignVCenter
                                                            : Qt::AlignLeft | Qt::AlignVCenter);
            }
        const QString value = viewer().haveFrame() ? text(reading.value) : QStringLiteral("-");
        if (table_->item(r, 0)->text() != value)
            table_->item(r, 0)->setText(value);
        const QBrush colour = !measured.valid && reading.name != "missing" ? QBrush(Qt::gray) : QBrush();
        if (table_->item(r, 0)->foreground() != colour)
            table_->item(r, 0)->setForeground(colour);
        if (table_->item(r, 1)->text() != shown(reading.unit))
            table_->item(r, 1)->setText(shown(reading.unit));
    }
    table_->setToolTip(
        measured.valid || !viewer().haveFrame() ? copyHintText()
            : measured.missing > 0
            ? tr("%1 samples of this frame are missing: its measurements are not valid").arg(measured.missing)
            : tr("The answer of this frame was out of step, so it may hold part of another: its measurements are not "
                 "valid"));
}

void AnalysisWindow::drawSpectrum()
{
    const FrameSpectrum& spectrum = viewer().spectrum();
    const double rate = viewer().sampleRate();
    const int points = viewer().spectrumPoints();
    const bool decibels = viewer().spectrumSettings().decibels;
    const Calibration& calibration = viewer().calibration();
    // Amplitudes in the calibration's unit; dB stay against a full-scale sine.
    const auto shownLevel = [&](double level) { return decibels ? level : calibration.size(level); };
    // Drawn in bins; the axis says them in Hz or kHz once the rate is known.
    std::vector<QPointF> line(spectrum.level.size());
    for (std::size_t k = 0; k < line.size(); ++k)
        line[k] = QPointF(static_cast<double>(k), shownLevel(spectrum.level[k]));
    spectrumLine_->setPoints(std::move(line));
    QList<QPointF> peaks;
    QStringList words;
    const std::string point = QLocale().decimalPoint().toStdString();
    const QString unit = decibels ? tr("dB") : text(UnitText(calibration.unit, WindowTranslator()));
    for (const Peak& p : spectrum.peaks) {
        peaks.append(QPointF(p.bin, shownLevel(p.level)));
        words << tr("%1: %2 %3")
                     .arg(text(BinText(p.bin, points, rate, point, WindowTranslator())),
                          text(Rounded(shownLevel(p.level), shownLevel(0.1), point)), unit);
    }
    peakSeries_->replace(peaks);
    const QString peaksLine = words.isEmpty() ? QString() : tr("Peaks: %1").arg(words.join(QStringLiteral(", ")));
    if (peaksText_->text() != peaksLine)
        peaksText_->setText(peaksLine);
    drawSpectrumAxes(points, rate > 0 ? rate / points : 0.0);
}

// Axes only when they change: each change lays the chart out again.
void AnalysisWindow::drawSpectrumAxes(int points, double hzPerBin)
{
    const double top = points / 2;
    if (binAxis_->max() != top || binAxis_->min() != 0)
        binAxis_->setRange(0, top);
    const QRectF area = spectrumView_->chart()->plotArea();
    const Axis axis = FrequencyAxis(0, top, hzPerBin, TickTarget(area.width()));
    LabelAxis(binAxis_, axis, QLocale().decimalPoint());
    retitle(binAxis_, hzPerBin > 0 ? AxisTitle(tr("frequency"), axis.unit.name) : tr("bin"));
    const bool decibels = viewer().spectrumSettings().decibels;
    const Calibration& calibration = viewer().calibration();
    const auto [low, high] = decibels ? std::pair{-100.0, 10.0} : std::pair{0.0, calibration.size(130)};
    if (levelAxis_->min() != low || levelAxis_->max() != high)
        levelAxis_->setRange(low, high);
    TickValues(levelAxis_, TickTarget(area.height(), true));
    retitle(levelAxis_, decibels ? tr("level (dB)") : AxisTitle(tr("amplitude"), calibration.unit));
}

void AnalysisWindow::updateCursorText()
{
    const Cursors cursors{trace_->cursorX(0), trace_->cursorX(1), trace_->cursorY(0), trace_->cursorY(1)};
    say(cursorText_,
        text(CursorText(cursors, viewer().sampleRate(), viewer().calibration(), QLocale().decimalPoint().toStdString(),
                        WindowTranslator())));
}

void AnalysisWindow::updateHistoryText()
{
    const QString line = frameLineText(viewer());
    say(historyText_, source().isEmpty() ? line : tr("%1: %2").arg(source(), line));
}

QString AnalysisWindow::measurementsText() const
{
    return text(viewer().copiedText(std::chrono::system_clock::now()));
}

void AnalysisWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(measurementsText());
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_PageUp: bench_.showOlder(); break;
    case Qt::Key_Right:
    case Qt::Key_PageDown: bench_.showNewer(); break;
    case Qt::Key_Home: bench_.show(0); break;
    case Qt::Key_End: bench_.showNewest(); break;
    default: QWidget::keyPressEvent(event); return;
    }
}

// A chooser starts in the folder last chosen in it, else in the data folder.
QString AnalysisWindow::startingAt(const QString& name) const
{
    const QString folder = lastFolder_.isEmpty() ? dataFolder_ : lastFolder_;
    return folder.isEmpty() ? name : QDir(folder).filePath(name);
}

void AnalysisWindow::chosen(const QString& path)
{
    lastFolder_ = QFileInfo(path).absolutePath();
}

void AnalysisWindow::exportFrames(bool all)
{
    const History& history = viewer().history();
    const Viewer::Range range = viewer().exported(all);
    if (range.from == range.to)
        return;
    const QString path =
        chooseFile_(all ? tr("Export history") : tr("Export frame"),
                    startingAt(exportName(all ? QStringLiteral("history.csv") : QStringLiteral("frame.csv"))),
                    tr("CSV table (*.csv)") + QStringLiteral(";;") + tr("sigrok session (*.sr)"));
    if (path.isEmpty())
        return;
    chosen(path);
    if (files::FormatOfName(path) == files::FrameFormat::Session) {
        exportSession(path, range);
        return;
    }
    QByteArray csv = files::RecordingHeader();
    for (std::size_t i = range.from; i < range.to; ++i)
        csv += files::RecordingRow(history.at(i), history.number(i), history.missing(i), history.samples(i),
                                   history.suspect(i));
    if (const panel::Outcome written = files::WriteExport(path, csv); !written.ok())
        message_(written.message());
}

} // namespace analysis

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_window.cpp"
