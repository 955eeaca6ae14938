// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/window.h"

#include "analysis/qt/chart_view.h"
#include "analysis/qt/history_bar.h"
#include "analysis/qt/measurement_log.h"
#include "analysis/qt/recording_loader.h"
#include "analysis/qt/scrolled_panels.h"
#include "analysis/qt/settings_file.h"
#include "analysis/qt/spectrum_panel.h"
#include "analysis/qt/statistics_panel.h"
#include "analysis/qt/status_row.h"
#include "analysis/qt/trace_panel.h"
#include "analysis/qt/trend_view.h"
#include "analysis/qt/trigger_bar.h"
#include "analysis/qt/views_bar.h"
#include "files/settings.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace analysis {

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
    placePanels();
    wirePanels();
    bench_.listen(this);
    loadSettings();
    benchChanged(Changes::kEverything); // whatever the settings left as it was
}

AnalysisWindow::~AnalysisWindow()
{
    bench_.stopListening(this);
}

// From the top: the trigger's row, the bench views' rows, the status line with
// the setup's buttons beside it (the trigger's row is full), the trace over
// the spectrum, the history.
void AnalysisWindow::placePanels()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll_ = new ScrolledPanels(kLeastHeight));
    QVBoxLayout* root = scroll_->column();
    // Narrow margins and gaps: on a low screen every row counts.
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);
    // Never narrower: there the rows wrap into so many lines that the plots
    // lose the height their titles need. With the scroll bar beside it, it
    // still stands beside the scope's 696 pixels on a screen of 1366, and on
    // either side of it centred on one of 1920.
    root->addStrut(kLeastWidth - 12 - scroll_->barWidth());
    runBar_ = new RunBar(bench_);
    triggerBar_ = new TriggerBar(bench_);
    viewsBar_ = new ViewsBar(bench_);
    statusRow_ = new StatusRow(bench_);
    for (QWidget* button : buildSetupButtons())
        statusRow_->addBeside(button);
    statusRow_->addBeside((log_ = new MeasurementLog(bench_, this))->button());
    tracePanel_ = new TracePanel(bench_);
    spectrumPanel_ = new SpectrumPanel(bench_);
    historyBar_ = new HistoryBar(bench_);
    for (QWidget* row : std::initializer_list<QWidget*>{runBar_, triggerBar_, viewsBar_, statusRow_})
        root->addWidget(row);
    auto* split = new QSplitter(Qt::Vertical);
    split->addWidget(tracePanel_);
    split->addWidget(trendView_ = new TrendView(bench_));
    split->addWidget(spectrumPanel_);
    // What the window has over their least goes to each shown alike.
    for (int panel = 0; panel < split->count(); ++panel)
        split->setStretchFactor(panel, 1);
    root->addWidget(split, 1);
    root->addWidget(historyBar_);
    // The trace puts its table under it where it is narrow: as low as that.
    scroll_->setHeightAt([this](int width) { return wholeHeightAt(width); });
    attachPictureMenus();
}

void AnalysisWindow::wirePanels()
{
    connect(runBar_, &RunBar::armed, this, &AnalysisWindow::startAutoRequested);
    connect(tracePanel_, &TracePanel::levelDragged, triggerBar_,
            [this](int counts) { triggerBar_->change([counts](TriggerSettings& t) { t.level = counts; }); });
    connect(triggerBar_, &TriggerBar::autosetZoomed, traceView(), &TraceView::zoomTime);
    connect(triggerBar_, &TriggerBar::autosetZoomUndone, traceView(), &TraceView::zoomBack);
    connect(viewsBar_, &ViewsBar::saveReferenceAsked, this, [this] { saveReference(); });
    connect(viewsBar_, &ViewsBar::loadReferenceAsked, this, [this] { loadReference(); });
    connect(viewsBar_, &ViewsBar::openRecordingAsked, this, [this] { chooseRecording(); });
    connect(viewsBar_, &ViewsBar::limitsAsked, this, [this] { chooseLimits(); });
    connect(historyBar_, &HistoryBar::exportAsked, this, [this](bool all) { exportFrames(all); });
    connect(tracePanel_->statisticsPanel(), &StatisticsPanel::resetAsked, this, [this] { bench_.resetStatistics(); });
}

// Each panel draws its part of what changed, once, whatever changed with it.
void AnalysisWindow::benchChanged(Changes changes)
{
    runBar_->show(changes);
    triggerBar_->show(changes);
    viewsBar_->show(changes);
    statusRow_->show(changes);
    tracePanel_->show(changes);
    spectrumPanel_->show(changes);
    historyBar_->show(changes);
    trendView_->show(changes);
}

void AnalysisWindow::setSourceBar(QWidget* bar)
{
    scroll_->column()->insertWidget(0, bar);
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

int AnalysisWindow::wholeHeightAt(int width) const
{
    // The splitter is as low as its panels together: the trace's at this width
    // in place of the one it has at the window's own. Whole, the panels have
    // the window's width: no scroll bar beside them.
    const QLayout* column = scroll_->column();
    const QMargins m = column->contentsMargins();
    return column->totalMinimumHeightForWidth(width) - tracePanel_->minimumSizeHint().height() +
        tracePanel_->leastHeightAt(width - m.left() - m.right());
}

QSize AnalysisWindow::wholeSize() const
{
    const int width = minimumSizeHint().width();
    return {width, wholeHeightAt(width)};
}

QSize AnalysisWindow::leastSize() const
{
    return minimumSizeHint();
}

// Whole as narrow as it goes, unless it is then too high for the lowest
// screen: then as narrow as it can be and still fit that one, or as low as
// it gets.
Size AnalysisWindow::wholeFrame(std::span<const Rect> screens, const Margins& margins) const
{
    const auto lowest = std::min_element(screens.begin(), screens.end(),
                                         [](const Rect& a, const Rect& b) { return a.height < b.height; });
    const auto widest = std::max_element(screens.begin(), screens.end(),
                                         [](const Rect& a, const Rect& b) { return a.width < b.width; });
    const int room = lowest->height - margins.top - margins.bottom;
    Size best{};
    for (int width = minimumSizeHint().width();
         width <= std::max(widest->width - margins.left - margins.right, minimumSizeHint().width());
         width += kWidthStep) {
        const Size whole{width, wholeHeightAt(width)};
        if (best.width == 0 || whole.height < best.height)
            best = whole;
        if (whole.height <= room)
            break;
    }
    return Framed(best, margins);
}

void AnalysisWindow::placeBeside(const ScopeLayout& scope, std::span<const Rect> screens, const Margins& unframed)
{
    if (screens.empty())
        return;
    // The rectangles are frames: the window manager's once it has framed the
    // window, else as the caller expects it to.
    const auto rect = [](const QRect& r) { return Rect{r.x(), r.y(), r.width(), r.height()}; };
    const Margins margins =
        frameGeometry() == geometry() ? unframed : MarginsBetween(rect(frameGeometry()), rect(geometry()));
    const WindowSizes sizes{// as it was sized, and no lower than it shows whole at that width
                            Framed(Size{width(), std::max(height(), wholeHeightAt(width()))}, margins),
                            wholeFrame(screens, margins),
                            Framed(Size{leastSize().width(), leastSize().height()}, margins)};
    const Rect place = remembered_ ? KeptPlace(*remembered_, scope, sizes, screens) : FirstPlace(scope, sizes, screens);
    // Its own area inside that frame: moved by the frame's corner before the
    // window manager had framed it, its own area went there, and its title
    // bar off the top of the screen.
    const Rect client = ClientOf(place, margins);
    setGeometry(client.x, client.y, client.width, client.height);
}

void AnalysisWindow::closeEvent(QCloseEvent* event)
{
    saveSettings();
    event->accept();
}

void AnalysisWindow::setTriggerSettings(const TriggerSettings& settings)
{
    bench_.setTrigger(settings);
}

void AnalysisWindow::setSpectrumSettings(const SpectrumSettings& settings)
{
    bench_.setSpectrum(settings);
}

void AnalysisWindow::setSampleRate(double hz)
{
    bench_.setRate(hz);
}

void AnalysisWindow::setAutoRunning(bool runs)
{
    bench_.setAutoRunning(runs);
}

// The scope's own actions, their keys working here too.
void AnalysisWindow::setRunActions(const RunBar::Actions& actions)
{
    runBar_->setActions(actions);
    for (QAction* action : {actions.run, actions.stop, actions.start})
        if (action)
            addAction(action);
}

void AnalysisWindow::setRecordingNote(const QString& note)
{
    statusRow_->setRecordingNote(note);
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

void AnalysisWindow::takeFrame(const values::Frame& frame)
{
    log_->takeFrame(frame);
    const bool singleDone = bench_.take(frame).singleDone;
    if (const std::optional<Verdict>& verdict = bench_.lastVerdict(); verdict && verdict->failed())
        emit frameFailed(frame, *verdict);
    if (singleDone)
        emit stopAutoRequested();
}

void AnalysisWindow::showHistoryFrame(int index)
{
    if (index < 0)
        bench_.showNewest();
    else
        bench_.show(static_cast<std::size_t>(index));
}

bool AnalysisWindow::showFrame(const values::Frame& frame)
{
    const History& kept = history();
    for (std::size_t i = kept.size(); i-- > 0;)
        if (kept.number(i) == frame.number && kept.at(i) == frame.at)
            return bench_.show(i);
    return false;
}

void AnalysisWindow::say(const QString& line)
{
    statusRow_->say(line);
}

TraceView* AnalysisWindow::traceView() const
{
    return tracePanel_->traceView();
}

PolylineItem* AnalysisWindow::referenceLine() const
{
    return tracePanel_->referenceLine();
}

DensityItem* AnalysisWindow::densityItem() const
{
    return tracePanel_->densityItem();
}

WaterfallView* AnalysisWindow::waterfallView() const
{
    return spectrumPanel_->waterfallView();
}

QString AnalysisWindow::statusText() const
{
    return statusRow_->text();
}

QString AnalysisWindow::differenceText() const
{
    return tracePanel_->differenceText();
}

QString AnalysisWindow::measurementsText() const
{
    return QString::fromStdString(viewer().copiedText(std::chrono::system_clock::now()));
}

// A blank line between the two, so that a program reading them finds where the second begins.
QString AnalysisWindow::copiedText() const
{
    return measurementsText() + QLatin1Char('\n') + QString::fromStdString(StatisticsText(bench_.statistics()));
}

void AnalysisWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        QApplication::clipboard()->setText(copiedText());
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_PageUp: bench_.showOlder(); break;
    case Qt::Key_Right:
    case Qt::Key_PageDown: bench_.showNewer(); break;
    case Qt::Key_Home: bench_.show(0); break;
    case Qt::Key_End: bench_.showNewest(); break;
    default: QWidget::keyPressEvent(event); break;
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

} // namespace analysis

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_window.cpp"
