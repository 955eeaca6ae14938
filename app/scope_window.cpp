// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/scope_window.h"

#include "analysis/qt/window.h"
#include "app/actions.h"
#include "app/beside_scope.h"
#include "app/check_box.h"
#include "app/command_button.h"
#include "app/controls.h"
#include "app/failure_actions.h"
#include "app/held_input.h"
#include "app/panel_controls.h"
#include "app/picture_menu.h"
#include "app/plot_readout.h"
#include "app/ports.h"
#include "app/publishing.h"
#include "app/recorder.h"
#include "app/remote_control.h"
#include "app/say.h"
#include "files/commands.h"
#include "link/serial_board.h"
#include "plot/traces.h"
#include "plot/widget.h"
#include "spectrum/commands.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace app {
namespace {

QFont boldFont(qreal points)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

void modalMessage(QWidget* parent, const QString& text, const QString& details)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Korvane Scope"), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // files' names and words in it are shown as they are
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

} // namespace

ScopeWindow::ScopeWindow(boardlink::Board& board, boardlink::PortStatus& status, const QString& dataDir,
                         QWidget* parent, std::unique_ptr<Ticker> ticker)
    : QWidget(parent),
      board_(board),
      status_(status),
      dataDir_(dataDir)
{
    setDefaultDialogs();
    setWindowTitle(QStringLiteral("Korvane Scope"));
    resize(kWindowWidth / kTwipsPerPixel, kWindowHeight / kTwipsPerPixel);
    buildControls();
    setTabOrder();
    setMinimumSize(size());
    setWindowIcon(QIcon::fromTheme(QStringLiteral("korvane-scope"), QIcon(QStringLiteral(":/korvane-scope.svg"))));
    makeParts(ticker ? std::move(ticker) : std::make_unique<TimerTicker>());
    addButtonActions();
    addKeyActions();
    wireFailureActions();
}

ScopeWindow::~ScopeWindow()
{
    stopRemote(); // it drives the analysis window: it goes first
    if (analysis_)
        feed_.remove(*analysis_);
    analysis_.reset();
    cycle_->endWork(); // the link is the worker's until its reads are done
    unload();
}

void ScopeWindow::setDefaultDialogs()
{
    dialogs_.message = [this](const QString& text, const QString& details) {
        modalMessage(isVisible() ? this : nullptr, text, details);
    };
    dialogs_.log = Say;
    dialogs_.askText = [this](const QString& title, const QString& label) {
        return QInputDialog::getText(this, title, label);
    };
    dialogs_.openFolder = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    dialogs_.chooseFile = [this](const QString& title, const QString& suggested, const QString& filters) {
        return QFileDialog::getSaveFileName(this, title, suggested, filters);
    };
}

// Every control from the table. No layouts: resizing the window moves nothing.
void ScopeWindow::buildControls()
{
    for (const Control& c : kControls) {
        const QString caption = QString::fromLatin1(c.caption ? c.caption : "");
        QWidget* w = nullptr;
        switch (c.kind) {
        case ControlKind::Surface: w = picture_ = new plot::PlotWidget(this); break;
        case ControlKind::Button: w = new CommandButton(caption, this); break;
        case ControlKind::CheckBox:
            w = (c.name == std::string_view("Check1") ? com4Box_ : com3Box_) = new ValueCheckBox(caption, this);
            break;
        case ControlKind::TextField: w = text1_ = new QLineEdit(caption, this); break;
        case ControlKind::Label: {
            auto* label = new QLabel(caption, this);
            label->setTextFormat(Qt::PlainText); // it shows data files' lines as they are
            w = label;
            break;
        }
        case ControlKind::ComboBox: w = new QComboBox(this); break;
        }
        w->setObjectName(QLatin1String(c.name));
        w->setGeometry(PixelRect(c));
        if (c.boldPoints > 0)
            w->setFont(boldFont(c.boldPoints));
        if (auto* button = qobject_cast<QPushButton*>(w))
            button->setAutoDefault(false);
    }
    autoButton_ = findChild<QPushButton*>(QStringLiteral("Command2"));
    autoButton_->setCheckable(true); // looks pressed while "Auto" runs
}

// The tab order is the table's, both ways, once every control (Combo1's line
// edit too) exists.
void ScopeWindow::setTabOrder()
{
    QWidget* previous = nullptr;
    for (const Control& c : kControls) {
        QWidget* w = findChild<QWidget*>(QLatin1String(c.name));
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void ScopeWindow::makeParts(std::unique_ptr<Ticker> ticker)
{
    cycle_ = std::make_unique<Cycle>(board_, status_, this, std::move(ticker));
    cycle_->held().letTypingInto(text1_);
    cycle_->setDrawing([this](const values::Samples& samples, const std::function<void()>& afterSegment) {
        draw(samples, afterSegment);
    });
    connect(cycle_.get(), &Cycle::frameAcquired, this, &ScopeWindow::noteFrame);
    connect(cycle_.get(), &Cycle::frameAcquired, this, [this](const values::Frame& frame) { feed_.takeFrame(frame); });
    connect(cycle_.get(), &Cycle::frameAcquired, this, &ScopeWindow::frameAcquired);
    connect(cycle_.get(), &Cycle::autoChanged, autoButton_, &QPushButton::setChecked);
    actions_ = std::make_unique<Actions>(*cycle_);
    panel_ = std::make_unique<PanelControls>(findChild<QLabel*>(QStringLiteral("Label1")), text1_,
                                             findChild<QComboBox*>(QStringLiteral("Combo1")));
    ports_ = std::make_unique<PortBoxes>(board_, status_, com4Box_, com3Box_, *cycle_, *actions_, dialogs_);
    connect(picture_, &plot::PlotWidget::noteChanged, this, [this] {
        if (picture_->note().isEmpty())
            ports_->setLastMissing(std::nullopt);
    });
    recorder_ = std::make_unique<Recorder>(dialogs_);
    recorder_->setBeside([this] {
        const std::optional<analysis::Setup> inForce = analysis_ ? analysis_->setup() : analysisSetup_;
        return inForce && inForce->calibration != analysis::Calibration{}
            ? QByteArray::fromStdString(analysis::SetupText(*inForce))
            : QByteArray();
    });
    feed_.add(*recorder_);
    connect(recorder_.get(), &Recorder::changed, this, [this] { showRecording(); });
    connect(recorder_.get(), &Recorder::failed, this, [this](const panel::Outcome& failure) {
        actions_->run(Actions::Held, [this, failure] { dialogs_.report(failure); });
    });
    QAction* analysis = actions_->add(tr("Analysis\u2026"), Actions::Held, [this] { showAnalysis(); });
    Actions::bindKey(analysis, QKeySequence(Qt::Key_F7), this);
    pictureMenu_ =
        std::make_unique<PictureMenu>(PictureMenu::Plot{picture_, &stores_, [this] { return spectrumShown_; }},
                                      dataDir_, *recorder_, *actions_, dialogs_, analysis);
    picture_->setReadout([this](double x, double y) { return ReadoutText(x, y, stores_, spectrumShown_); });
    pictureMenu_->setPublishing({[this] { return publishing_ ? mqtt::Shown(publishing_->url()) : QString(); },
                                 [this](const mqtt::BrokerUrl& url) { startPublishing(url); },
                                 [this] { stopPublishing(); }});
    pictureMenu_->setRemote({[this] { return remote_ ? remote_->where() : QString(); },
                             [this](const remote::Address& at) { return startRemote(at); }, [this] { stopRemote(); }});
}

void ScopeWindow::startPublishing(const mqtt::BrokerUrl& url)
{
    stopPublishing();
    publishing_ = std::make_unique<FramePublishing>(url, [this](const QString& line) { dialogs_.log(line); });
    feed_.add(*publishing_);
    // Only a connection in trouble (or frames dropped) is worth the note over the plot.
    connect(publishing_.get(), &FramePublishing::statusChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            picture_->setNote(text);
    });
}

void ScopeWindow::stopPublishing()
{
    if (publishing_)
        feed_.remove(*publishing_);
    publishing_.reset();
}

// The click table: each button's command. Those that may wait at a message
// box run as operations.
void ScopeWindow::addButtonActions()
{
    addButton("Command1", Actions::Held, [this] { cycle_->start(); });
    addButton("Command2", Actions::Held, [this] { cycle_->startAuto(); });
    const std::pair<const char*, std::function<panel::Outcome()>> fileCommands[] = {
        {"Command3", [this] { return files::Open(dataDir_, stores_, *panel_); }},
        {"Command4", [this] { return files::Save(dataDir_, stores_, *panel_, *panel_); }},
        {"Command5", [this] { return traceDrawn(files::Mute(dataDir_, stores_, *panel_, *picture_)); }},
        {"Command6", [this] { return traceDrawn(files::Clear(dataDir_, *panel_, *picture_)); }},
        {"Command7", [this] { return traceDrawn(files::InData(dataDir_, stores_, *panel_, *picture_)); }},
        {"Command8", [this] { return spectrumDrawn(spectrum::RunCorrelation(dataDir_, stores_, *panel_, *picture_)); }},
        {"Command9",
         [this] { return spectrumDrawn(spectrum::RunFastTransform(dataDir_, stores_, *panel_, *picture_)); }},
    };
    for (const auto& [name, command] : fileCommands)
        addButton(name, Actions::Held | Actions::Dialog, [this, command = command] { showOutcome(command()); });
    // textEdited comes only from the user's edits, never from text set by code
    // or from choosing an entry of the list.
    QAction* listEdit = actions_->add(QString(), Actions::Held | Actions::Dialog, [this] {
        files::ListEdit(stores_, *panel_);
        showOutcome(panel::Outcome::Done());
    });
    connect(findChild<QComboBox*>(QStringLiteral("Combo1"))->lineEdit(), &QLineEdit::textEdited, listEdit,
            [listEdit] { listEdit->trigger(); });
}

// A button's command: its key and its tooltip are the control table's.
void ScopeWindow::addButton(const char* name, Actions::Flags flags, std::function<void()> handler)
{
    const Control& c = *std::find_if(kControls.begin(), kControls.end(),
                                     [name](const Control& row) { return std::string_view(row.name) == name; });
    QAction* action = actions_->add(QLatin1String(c.caption), flags, std::move(handler));
    buttonActions_[name] = action;
    action->setToolTip(ButtonToolTip(c));
    if (c.shortcut)
        Actions::bindKey(action, QKeySequence(QLatin1String(c.shortcut)), this);
    Actions::press(findChild<QPushButton*>(QLatin1String(name)), action);
}

// The keys that are no button's, and "Stop Auto" on the button's menu.
void ScopeWindow::addKeyActions()
{
    Actions::bindKey(actions_->add(QString(), Actions::Held, [this] { close(); }),
                     QKeySequence(QStringLiteral("Ctrl+Q")), this);
    stopAuto_ = actions_->add(tr("Stop Auto"), Actions::Held, [this] { cycle_->stopAuto(); });
    Actions::bindKey(stopAuto_, QKeySequence(Qt::Key_Escape), this);
    autoButton_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(autoButton_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("AutoMenu"));
        menu.addAction(stopAuto_);
        // Grayed on the menu while "Auto" does not run; its key works whenever.
        stopAuto_->setEnabled(cycle_->autoRuns());
        menu.exec(autoButton_->mapToGlobal(at));
        stopAuto_->setEnabled(true);
    });
}

void ScopeWindow::load()
{
    ports_->open();
}

void ScopeWindow::setPortChoices(PortChoices choices)
{
    ports_->setChoices(std::move(choices));
}

void ScopeWindow::setReopen(bool on)
{
    ports_->setReopen(on);
}

bool ScopeWindow::reopens() const
{
    return ports_->reopens();
}

void ScopeWindow::draw(const values::Samples& samples, const std::function<void()>& afterSegment)
{
    std::array<double, values::kSamples + 1> drawn{}; // cell 513 is never written: 0
    for (int i = 0; i < values::kSamples; ++i) {
        stores_.AcquiredSamples[i] = values::DynamicValue(samples[i]);
        drawn[i] = samples[i];
    }
    plot::RedrawAcquisition(*picture_, drawn, afterSegment);
    spectrumShown_ = false;
}

// A frame that is not whole says so over the plot: samples missing, or an
// answer out of step (the trace and the stores keep the bytes as the board
// link gave them). The log gets a line when the board stops or starts
// answering, and the open port's tooltip says it.
void ScopeWindow::noteFrame(const values::Frame& frame)
{
    const int port = CyclePort(status_);
    const boardlink::PortState state = port != 0 ? status_.portState(port) : boardlink::PortState{};
    if (const auto line = answers_.after(port, frame.missing, boardlink::TimeOfDay()))
        dialogs_.log(QString::fromStdString(*line));
    ports_->setLastMissing(frame.missing);
    if (!frame.whole())
        picture_->setNote(FrameNote(port, state, frame.missing, frame.suspect));
    ports_->updateToolTips();
}

void ScopeWindow::showOutcome(const panel::Outcome& outcome)
{
    panel_->showPending();
    dialogs_.report(outcome);
}

panel::Outcome ScopeWindow::traceDrawn(const panel::Outcome& outcome)
{
    spectrumShown_ = false;
    return outcome;
}

panel::Outcome ScopeWindow::spectrumDrawn(const panel::Outcome& outcome)
{
    if (outcome.ok()) {
        spectrumShown_ = true;
        picture_->setNote({}); // drawn over with what the files hold
    }
    return outcome;
}

analysis::AnalysisWindow* ScopeWindow::showAnalysis()
{
    if (!analysis_) {
        analysis_ = std::make_unique<analysis::AnalysisWindow>();
        // The scope's chooser, whichever is put in later: one way of asking for a file.
        analysis_->setFileChooser([this](const QString& title, const QString& suggested, const QString& filters) {
            return dialogs_.chooseFile(title, suggested, filters);
        });
        analysis_->setDataFolder(dataDir_.path());
        connectAnalysis();
        showRecording();
        if (analysisSetup_)
            analysis_->applySetup(*analysisSetup_);
        // Beside the scope where the window manager put it, with the frame it
        // gave it: both known once the scope stands on the screen.
        WhenOnScreen(*this, [this] { placeAnalysis(); });
        return analysis_.get();
    }
    raiseAnalysis();
    return analysis_.get();
}

// Placed again once it stands on the screen itself: its own frame, and the
// least size of parts that settle only when shown (a table's scroll bars),
// are known then. Moved meanwhile, it stays where it was moved.
void ScopeWindow::placeAnalysis()
{
    PlaceBeside(*analysis_, *this);
    raiseAnalysis();
    WhenOnScreen(*analysis_, [this, placed = analysis_->geometry().topLeft()] {
        if (analysis_->geometry().topLeft() == placed)
            PlaceBeside(*analysis_, *this);
    });
}

void ScopeWindow::raiseAnalysis()
{
    analysis_->show();
    analysis_->raise();
    analysis_->activateWindow();
}

// "REC n" over the plot, and on the analysis window's status line.
void ScopeWindow::showRecording()
{
    const QString note = recorder_->recording() ? tr("REC %1").arg(recorder_->rows()) : QString();
    picture_->setBadge(note);
    if (analysis_)
        analysis_->setRecordingNote(note);
}

void ScopeWindow::setAnalysisSetup(const analysis::Setup& setup)
{
    analysisSetup_ = setup;
    if (analysis_)
        analysis_->applySetup(setup);
}

void ScopeWindow::connectAnalysis()
{
    // After the cycle has ended and what was held has run: the analysis never
    // lengthens a cycle.
    feed_.add(*analysis_, FrameFeed::Delivery::Queued);
    // "Run", "Stop" and "Start" there are this window's "Auto", Escape and "Start".
    analysis_->setRunActions({buttonActions_.at("Command2"), stopAuto_, buttonActions_.at("Command1")});
    // The trigger's state says whether frames are coming.
    analysis_->setAutoRunning(cycle_->autoRuns());
    connect(cycle_.get(), &Cycle::autoChanged, analysis_.get(), &analysis::AnalysisWindow::setAutoRunning);
    // Single starts "Auto" when it is not running, and stops it the way Escape does.
    connect(analysis_.get(), &analysis::AnalysisWindow::startAutoRequested, this, [this] { startAutoUnlessRunning(); });
    connect(analysis_.get(), &analysis::AnalysisWindow::stopAutoRequested, this,
            [this] { actions_->run(Actions::Held, [this] { cycle_->stopAuto(); }); });
    connect(analysis_.get(), &analysis::AnalysisWindow::failureActionsAsked, this,
            [this] { failureActions_->choose(analysis_.get()); });
    connect(analysis_.get(), &analysis::AnalysisWindow::frameFailed, this,
            [this](const values::Frame& frame, const analysis::Verdict& verdict) {
                failureActions_->failed(frame, verdict);
            });
}

// "Auto" started, held as its button is, unless it runs already.
void ScopeWindow::startAutoUnlessRunning()
{
    actions_->run(Actions::Held, [this] {
        if (!cycle_->autoRuns())
            cycle_->startAuto();
    });
}

bool ScopeWindow::startRecording(const QString& path)
{
    const panel::Outcome opened = recorder_->start(path);
    if (!opened.ok())
        dialogs_.report(opened);
    return opened.ok();
}

void ScopeWindow::stopRecording()
{
    recorder_->stop();
}

bool ScopeWindow::recording() const
{
    return recorder_->recording();
}

long ScopeWindow::recordedFrames() const
{
    return recorder_->rows();
}

void ScopeWindow::closeEvent(QCloseEvent* event)
{
    if (cycleRunning()) {
        // Closes as soon as the cycle is done, in turn with what was given before.
        event->ignore();
        actions_->run(Actions::Held, [this] { close(); });
        return;
    }
    unload();
    event->accept();
}

void ScopeWindow::unload()
{
    if (!cycle_->close()) // no cycle and no tick from now on
        return;
    if (analysis_)
        analysis_->close(); // the program ends with its window
    ports_->setReopen(false);
    boardlink::CloseAtUnload(board_);
    stopPublishing(); // "offline" said, not left to the broker's will
}

} // namespace app

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_command_button.cpp"
#include "moc_scope_window.cpp"
