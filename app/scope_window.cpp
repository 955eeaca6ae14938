// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/scope_window.h"

#include "analysis/window.h"
#include "app/check_box.h"
#include "app/command_button.h"
#include "app/controls.h"
#include "app/cycle_worker.h"
#include "app/held_input.h"
#include "app/ports.h"
#include "app/readout.h"
#include "app/say.h"
#include "app/value_list_model.h"
#include "files/commands.h"
#include "files/export.h"
#include "link/acquisition.h"
#include "link/serial_board.h"
#include "plot/traces.h"
#include "plot/widget.h"
#include "spectrum/commands.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <limits>
#include <utility>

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
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

} // namespace

ScopeWindow::ScopeWindow(boardlink::Board& board, const QString& dataDir, QWidget* parent)
    : QWidget(parent),
      board_(board),
      dataDir_(dataDir),
      comboList_(new ValueListModel(this)),
      timer1_(new QTimer(this)),
      reopenTimer_(new QTimer(this)),
      held_(new HeldInput(this, [this] { return mode_ == Mode::Cycle; })),
      worker_(new CycleWorker(board))
{
    message_ = [this](const QString& text, const QString& details) {
        modalMessage(isVisible() ? this : nullptr, text, details);
    };
    log_ = Say;
    askText_ = [this](const QString& title, const QString& label) { return QInputDialog::getText(this, title, label); };
    openFolder_ = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    connect(worker_, &CycleWorker::acquired, this, &ScopeWindow::finishCycle);
    connect(this, &ScopeWindow::frameAcquired, this, &ScopeWindow::record);

    setWindowTitle(QStringLiteral("Korvane Scope"));
    resize(kWindowWidth / kTwipsPerPixel, kWindowHeight / kTwipsPerPixel);

    // Every control from the table. No layouts: resizing the window moves nothing.
    for (const Control& c : kControls) {
        const QString caption = QString::fromLatin1(c.caption ? c.caption : "");
        QWidget* w = nullptr;
        switch (c.kind) {
        case ControlKind::Surface: w = picture_ = new plot::PlotWidget(this); break;
        case ControlKind::Button: {
            auto* b = new CommandButton(caption, this);
            b->setAutoDefault(false);
            if (c.help) {
                const QString help = QCoreApplication::translate("app::Controls", c.help);
                b->setToolTip(c.shortcut ? QStringLiteral("%1 (%2)\n%3").arg(caption, QLatin1String(c.shortcut), help)
                                         : QStringLiteral("%1\n%2").arg(caption, help));
            }
            w = b;
            break;
        }
        case ControlKind::CheckBox:
            w = (c.name == std::string_view("Check1") ? com4Box_ : com3Box_) = new ValueCheckBox(caption, this);
            break;
        case ControlKind::TextField: w = text1_ = new QLineEdit(caption, this); break;
        case ControlKind::Label: w = label1_ = new QLabel(caption, this); break;
        case ControlKind::ComboBox: w = combo1_ = new QComboBox(this); break;
        }
        w->setObjectName(QLatin1String(c.name));
        w->setGeometry(PixelRect(c));
        if (c.boldPoints > 0)
            w->setFont(boldFont(c.boldPoints));
    }
    held_->letTypingInto(text1_);
    timer1_->setObjectName(QStringLiteral("Timer1"));

    com4Box_->showValue(1);
    com3Box_->showValue(0);

    // Text1 holds whole files: no length cap.
    text1_->setMaxLength(std::numeric_limits<int>::max());

    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    combo1_->setEditable(true);
    combo1_->setModel(comboList_);
    combo1_->setInsertPolicy(QComboBox::NoInsert);
    combo1_->setCompleter(nullptr);
    combo1_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* view = qobject_cast<QListView*>(combo1_->view()))
        view->setUniformItemSizes(true);
    combo1_->setEditText(QStringLiteral("Combo1"));

    timer1_->setInterval(500);
    timer1_->setTimerType(Qt::PreciseTimer);
    autoButton_ = findChild<QPushButton*>(QStringLiteral("Command2"));
    autoButton_->setCheckable(true); // looks pressed while Timer1 runs

    // The tab order is the table's, both ways, once every control (Combo1's
    // line edit too) exists.
    QWidget* previous = nullptr;
    for (const Control& c : kControls) {
        QWidget* w = findChild<QWidget*>(QLatin1String(c.name));
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }

    reopenTimer_->setInterval(250);
    connect(reopenTimer_, &QTimer::timeout, this, [this] { tryReopen(); });
    connect(picture_, &plot::PlotWidget::noteChanged, this, [this] {
        if (picture_->note().isEmpty())
            lastMissing_.reset();
    });

    setMinimumSize(size());
    setWindowIcon(QIcon::fromTheme(QStringLiteral("korvane-scope"), QIcon(QStringLiteral(":/korvane-scope.svg"))));
    chooseFile_ = [this](const QString& title, const QString& suggested, const QString& filters) {
        return QFileDialog::getSaveFileName(this, title, suggested, filters);
    };

    const std::pair<const char*, void (ScopeWindow::*)()> clicks[] = {
        {"Command1", &ScopeWindow::start},         {"Command2", &ScopeWindow::startAuto},
        {"Command3", &ScopeWindow::open},          {"Command4", &ScopeWindow::save},
        {"Command5", &ScopeWindow::mute},          {"Command6", &ScopeWindow::clearPlot},
        {"Command7", &ScopeWindow::inData},        {"Command8", &ScopeWindow::correlate},
        {"Command9", &ScopeWindow::fastTransform},
    };
    for (const auto& [name, handler] : clicks)
        connect(findChild<QPushButton*>(QLatin1String(name)), &QPushButton::clicked, this,
                [this, handler = handler] { command([this, handler] { (this->*handler)(); }); });
    connect(timer1_, &QTimer::timeout, this, [this] { tick(); });
    connect(com4Box_, &QCheckBox::clicked, this, [this] { command([this] { checkClicked(boardlink::Box::Com4); }); });
    connect(com3Box_, &QCheckBox::clicked, this, [this] { command([this] { checkClicked(boardlink::Box::Com3); }); });
    for (auto [box, port] : {std::pair{com4Box_, 4}, std::pair{com3Box_, 3}}) {
        box->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(box, &QWidget::customContextMenuRequested, this,
                [this, box = box, port = port](const QPoint& at) { showDeviceMenu(port, box->mapToGlobal(at)); });
    }
    // textEdited comes only from the user's edits, never from text set by code
    // or from choosing an entry of the list.
    connect(combo1_->lineEdit(), &QLineEdit::textEdited, this, [this] { command([this] { listEdit(); }); });
    addKeysAndMenus();
}

ScopeWindow::~ScopeWindow()
{
    analysis_.reset();
    delete worker_; // the link is the worker's until its reads are done
    worker_ = nullptr;
    unload();
}

void ScopeWindow::load()
{
    boardlink::OpenAtStartup(board_, *this);
    updatePortToolTips();
}

void ScopeWindow::setReopen(bool on)
{
    if (on)
        reopenTimer_->start();
    else
        reopenTimer_->stop();
}

bool ScopeWindow::reopens() const
{
    return reopenTimer_->isActive();
}

// Never during a cycle or an operation (a message box may wait): the port
// comes back between them, with the boxes as they are.
void ScopeWindow::tryReopen()
{
    if (mode_ != Mode::Idle || !board_.lost())
        return;
    if (board_.reopen())
        updatePortToolTips();
}

analysis::AnalysisWindow* ScopeWindow::showAnalysis()
{
    if (!analysis_) {
        analysis_ = std::make_unique<analysis::AnalysisWindow>();
        // After the cycle has ended and what was held has run: the analysis
        // never lengthens a cycle.
        connect(this, &ScopeWindow::frameAcquired, analysis_.get(), [this](const boardlink::Frame& f) {
            QMetaObject::invokeMethod(
                analysis_.get(), [this, f] { analysis_->takeFrame(f.at, f.number, f.samples); }, Qt::QueuedConnection);
        });
        // Single starts "Auto" when it is not running, and stops it the way Escape does.
        connect(analysis_.get(), &analysis::AnalysisWindow::startAutoRequested, this, [this] {
            command([this] {
                if (!timer1_->isActive())
                    autoButton_->click();
            });
        });
        connect(analysis_.get(), &analysis::AnalysisWindow::stopAutoRequested, this,
                [this] { command([this] { stopAuto(); }); });
    }
    analysis_->show();
    analysis_->raise();
    analysis_->activateWindow();
    return analysis_.get();
}

bool ScopeWindow::startRecording(const QString& path)
{
    auto recording = std::make_unique<files::Recording>();
    const panel::Outcome opened = recording->open(path);
    if (!opened.ok()) {
        operation([&] { report(opened); });
        return false;
    }
    recording_ = std::move(recording);
    log_(tr("recording every frame to %1").arg(path));
    return true;
}

void ScopeWindow::stopRecording()
{
    if (!recording_)
        return;
    log_(tr("recording to %1 stopped after %2 frames").arg(recording_->path(), QString::number(recording_->rows())));
    recording_.reset();
}

bool ScopeWindow::recording() const
{
    return recording_ != nullptr;
}

long ScopeWindow::recordedFrames() const
{
    return recording_ ? recording_->rows() : 0;
}

// Each frame as it was acquired; a failed write (or a file gone from under
// it) ends the recording with its message, in the log and in a box, and
// touches nothing else.
void ScopeWindow::record(const boardlink::Frame& frame)
{
    if (!recording_)
        return;
    const panel::Outcome written =
        recording_->append(files::RecordingRow(frame.at, frame.number, frame.missing, frame.samples));
    if (written.ok())
        return;
    recording_.reset();
    log_(written.message());
    command([this, written] { operation([&] { report(written); }); });
}

void ScopeWindow::chooseRecording()
{
    const QString path =
        chooseFile_(tr("Record every frame to"), QDir(dataDir_.path()).filePath(QStringLiteral("recording.csv")),
                    tr("CSV table (*.csv)"));
    if (!path.isEmpty())
        startRecording(path);
}

void ScopeWindow::updatePortToolTips()
{
    const boardlink::Board::PortState com4 = board_.portState(4), com3 = board_.portState(3);
    com4Box_->setToolTip(PortToolTip(4, com4, lastMissing_));
    com3Box_->setToolTip(PortToolTip(3, com3, lastMissing_));
}

// The devices there are and "Default"; a choice is kept and used from the
// next open on (checking the box opens it).
void ScopeWindow::showDeviceMenu(int port, const QPoint& at)
{
    if (!choices_.list || !choices_.choose)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("DeviceMenu"));
    const boardlink::Board::PortState state = board_.portState(port);
    const bool chosen = state.source == boardlink::SourceText(boardlink::Source::Stored, port);
    for (const boardlink::SerialDevice& device : choices_.list()) {
        QAction* a = menu.addAction(DeviceLabel(device), this, [this, port, path = device.path] {
            choices_.choose(port, path);
            updatePortToolTips();
        });
        a->setCheckable(true);
        a->setChecked(chosen && state.device == device.path);
        if (!device.problem.empty())
            a->setToolTip(QString::fromStdString(device.problem));
    }
    menu.addSeparator();
    menu.addAction(tr("Other device\u2026"), this,
                   [this, port] { command([this, port] { chooseOtherDevice(port); }); });
    QAction* byDefault = menu.addAction(tr("Default"), this, [this, port] {
        choices_.choose(port, {});
        updatePortToolTips();
    });
    byDefault->setCheckable(true);
    byDefault->setChecked(!chosen);
    menu.addSeparator();
    QAction* reopen = menu.addAction(tr("Reopen when the device returns"), this, [this](bool on) {
        setReopen(on);
        StoreReopen(on);
    });
    reopen->setCheckable(true);
    reopen->setChecked(reopens());
    reopen->setToolTip(tr("When the open port's device goes away (an adapter pulled, a board reset), open it "
                          "again as soon as it is back, with the same settings."));
    menu.setToolTipsVisible(true);
    menu.exec(at);
}

// A path typed by hand: a character device, or a link to one.
void ScopeWindow::chooseOtherDevice(int port)
{
    operation([this, port] {
        const QString path =
            askText_(tr("Other device"), tr("The device of COM%1, e.g. /dev/korvane-board:").arg(port)).trimmed();
        if (path.isEmpty())
            return;
        if (const std::string why = boardlink::NotADevice(path.toStdString()); !why.empty()) {
            message_(tr("%1 cannot be COM%2: %3.").arg(path, QString::number(port), QString::fromStdString(why)),
                     QString());
            return;
        }
        choices_.choose(port, path.toStdString());
    });
    updatePortToolTips();
}

void ScopeWindow::unload()
{
    if (mode_ == Mode::Closed)
        return;
    mode_ = Mode::Closed;
    if (analysis_)
        analysis_->close(); // the program ends with its window
    stopAuto();
    reopenTimer_->stop();
    boardlink::CloseAtUnload(board_);
}

void ScopeWindow::closeEvent(QCloseEvent* event)
{
    if (cycleRunning()) {
        // Closes as soon as the cycle is done, in turn with what was given before.
        event->ignore();
        held_->hold([this] { close(); });
        return;
    }
    unload();
    event->accept();
}

void ScopeWindow::command(const std::function<void()>& handler)
{
    if (cycleRunning())
        held_->hold(handler);
    else
        handler();
}

void ScopeWindow::operation(const std::function<void()>& body)
{
    const Mode was = mode_;
    if (was == Mode::Idle)
        mode_ = Mode::Operation;
    body();
    if (was == Mode::Idle && mode_ == Mode::Operation)
        mode_ = Mode::Idle;
}

void ScopeWindow::run(const std::function<panel::Outcome()>& op)
{
    operation([&] {
        const panel::Outcome outcome = op();
        showPendingTexts();
        report(outcome);
    });
}

void ScopeWindow::report(const panel::Outcome& outcome)
{
    if (!outcome.ok())
        message_(outcome.message(), QString());
}

// The waits of a cycle run on a worker that alone uses the link until it hands
// the 513 samples back; the stores, the drawing and the bytes after each
// segment follow here, on the window's thread, in the cycle's order.
void ScopeWindow::start()
{
    mode_ = Mode::Cycle;
    worker_->start();
}

void ScopeWindow::finishCycle(const boardlink::Samples& samples)
{
    std::array<double, values::kSamples + 1> drawn{}; // cell 513 is never written: 0
    for (int i = 0; i < values::kSamples; ++i) {
        stores_.AcquiredSamples[i] = values::DynamicValue(samples[i]);
        drawn[i] = samples[i];
    }
    plot::RedrawAcquisition(*picture_, drawn, [this] { boardlink::SendSegmentBytes(board_); });
    board_.flush();
    spectrumShown_ = false;
    const int missing = boardlink::MissingSamples(samples);
    noteMissing(missing);
    updatePortToolTips();
    mode_ = Mode::Idle;
    emit frameAcquired({samples, missing, std::chrono::system_clock::now(), ++frames_});
    held_->release();
}

// A cycle that missed samples says so over the plot (the trace and the stores
// keep the -1s, as the board link gave them), and the log gets a line when
// the board stops or starts answering.
void ScopeWindow::noteMissing(int missing)
{
    // The port the cycle ran on: the open one, or the one whose device went away.
    int port = 0;
    boardlink::Board::PortState state;
    for (int n : kPorts)
        if ((state = board_.portState(n)).open || !state.lost.empty()) {
            port = n;
            break;
        }
    if (const auto line = answers_.after(port, missing, boardlink::TimeOfDay()))
        log_(QString::fromStdString(*line));
    lastMissing_ = missing;
    if (missing == 0)
        return;
    const QString of = tr("%1 of %2 samples missing").arg(missing).arg(values::kSamples);
    if (port == 0)
        picture_->setNote(tr("No port open: %1").arg(of));
    else if (!state.open)
        picture_->setNote(
            QStringLiteral("COM%1: %2: %3").arg(QString::number(port), QString::fromStdString(state.lost), of));
    else if (missing == values::kSamples)
        picture_->setNote(
            tr("No answer from COM%1 (%2): %3").arg(QString::number(port), QString::fromStdString(state.device), of));
    else
        picture_->setNote(QStringLiteral("COM%1: %2").arg(port).arg(of));
}

void ScopeWindow::startAuto()
{
    if (!timer1_->isActive()) // a second press must not restart the interval
        timer1_->start();
    autoButton_->setChecked(true);
}

// Escape, and "Stop Auto" on the button's menu: no tick after this one.
void ScopeWindow::stopAuto()
{
    timer1_->stop();
    autoButton_->setChecked(false);
}

void ScopeWindow::tick()
{
    switch (mode_) {
    case Mode::Idle: start(); break;
    case Mode::Cycle:
        // Ticks that fall due during a cycle collapse into one, run after it.
        held_->holdOnce(timer1_, [this] {
            if (timer1_->isActive()) // not stopped meanwhile
                tick();
        });
        break;
    case Mode::Operation: // a message box or a dialog waits: dropped, cycles never run inside one
    case Mode::Closed: break;
    }
}

void ScopeWindow::checkClicked(boardlink::Box b)
{
    // A switch can wait at its message box, and it sets the boxes (running this
    // again) from inside itself: the outermost run is the operation.
    operation([&] { boardlink::SwitchPort(board_, *this, b); });
    if (mode_ == Mode::Idle)
        updatePortToolTips();
}

void ScopeWindow::save()
{
    run([this] { return files::Save(dataDir_, stores_, *this, *this); });
}

void ScopeWindow::open()
{
    run([this] { return files::Open(dataDir_, stores_, *this); });
}

void ScopeWindow::mute()
{
    spectrumShown_ = false;
    run([this] { return files::Mute(dataDir_, stores_, *this, *picture_); });
}

void ScopeWindow::clearPlot()
{
    spectrumShown_ = false;
    run([this] { return files::Clear(dataDir_, *this, *picture_); });
}

void ScopeWindow::inData()
{
    spectrumShown_ = false;
    run([this] { return files::InData(dataDir_, stores_, *this, *picture_); });
}

void ScopeWindow::listEdit()
{
    run([this] {
        files::ListEdit(stores_, *this);
        return panel::Outcome::Done();
    });
}

void ScopeWindow::correlate()
{
    run([this] {
        const panel::Outcome outcome = spectrum::RunCorrelation(dataDir_, stores_, *this, *picture_);
        if (outcome.ok()) {
            spectrumShown_ = true;
            picture_->setNote({}); // drawn over with what the files hold
        }
        return outcome;
    });
}

void ScopeWindow::fastTransform()
{
    run([this] {
        const panel::Outcome outcome = spectrum::RunFastTransform(dataDir_, stores_, *this, *picture_);
        if (outcome.ok()) {
            spectrumShown_ = true;
            picture_->setNote({});
        }
        return outcome;
    });
}

// An operation may put a thousand texts into Label1 and Text1, and the window
// repaints only after it anyway: the controls get the last of them when the
// operation ends. Reading Text1 back inside the operation gives exactly what
// was put there, as the control itself would.
void ScopeWindow::setLabel(const QString& text)
{
    pendingLabel_ = text;
}

void ScopeWindow::setText(const QString& text)
{
    pendingText_ = text;
}

QString ScopeWindow::text() const
{
    return pendingText_ ? *pendingText_ : text1_->text();
}

void ScopeWindow::showPendingTexts()
{
    if (pendingLabel_)
        label1_->setText(*std::exchange(pendingLabel_, std::nullopt));
    if (pendingText_)
        text1_->setText(*std::exchange(pendingText_, std::nullopt));
}

void ScopeWindow::append(const QStringList& texts)
{
    comboList_->append(texts);
}

void ScopeWindow::selectFirst()
{
    combo1_->setCurrentIndex(0);
    // Selecting entry 0 again does not put its text back by itself.
    combo1_->setEditText(comboList_->at(0));
}

ValueCheckBox* ScopeWindow::box(boardlink::Box b) const
{
    return b == boardlink::Box::Com4 ? com4Box_ : com3Box_;
}

int ScopeWindow::boxValue(boardlink::Box b) const
{
    return box(b)->value();
}

void ScopeWindow::setBoxValue(boardlink::Box b, int value)
{
    box(b)->showValue(value);
    checkClicked(b); // a value set from code raises the box's click, as a user's click does
}

void ScopeWindow::showMessage(const std::string& text)
{
    QStringList details;
    for (const std::string& failure : board_.takeOpenFailures())
        details << QString::fromStdString(failure);
    message_(QString::fromStdString(text), details.join(QLatin1Char('\n')));
}

// The keyboard and the context menus, all additions to the event table: each
// runs what its button runs, held like a click while a cycle waits.
void ScopeWindow::addKeysAndMenus()
{
    for (const Control& c : kControls)
        if (c.shortcut) {
            auto* button = findChild<QPushButton*>(QLatin1String(c.name));
            auto* key = new QShortcut(QKeySequence(QLatin1String(c.shortcut)), this);
            connect(key, &QShortcut::activated, this, [this, button] { command([button] { button->click(); }); });
        }
    connect(new QShortcut(QKeySequence(QStringLiteral("Ctrl+Q")), this), &QShortcut::activated, this,
            [this] { command([this] { close(); }); });
    connect(new QShortcut(QKeySequence(Qt::Key_F7), this), &QShortcut::activated, this,
            [this] { command([this] { showAnalysis(); }); });
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            [this] { command([this] { stopAuto(); }); });

    autoButton_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(autoButton_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("AutoMenu"));
        QAction* stop = menu.addAction(tr("Stop Auto"), this, [this] { command([this] { stopAuto(); }); });
        stop->setShortcut(Qt::Key_Escape);
        stop->setEnabled(timer1_->isActive());
        menu.exec(autoButton_->mapToGlobal(at));
    });

    picture_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(picture_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { showPictureMenu(picture_->mapToGlobal(at)); });
    auto* copy = new QShortcut(QKeySequence::Copy, picture_, nullptr, nullptr, Qt::WidgetShortcut);
    connect(copy, &QShortcut::activated, this, [this] { command([this] { copyPicture(); }); });
    picture_->setReadout([this](double x, double y) { return ReadoutText(x, y, stores_, spectrumShown_); });
}

void ScopeWindow::showPictureMenu(const QPoint& at)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PictureMenu"));
    // An entry that may ask for a file or show a message: held like a click
    // during a cycle, then run as an operation (no tick inside it).
    auto withDialog = [this](void (ScopeWindow::*entry)()) {
        return [this, entry] { command([this, entry] { operation([this, entry] { (this->*entry)(); }); }); };
    };
    menu.addAction(tr("Save picture\u2026"), this, withDialog(&ScopeWindow::savePicture));
    menu.addAction(tr("Copy picture"), this, [this] { command([this] { copyPicture(); }); })
        ->setShortcut(QKeySequence::Copy);
    menu.addAction(tr("Analysis\u2026"), this, [this] { command([this] { showAnalysis(); }); })
        ->setShortcut(QKeySequence(Qt::Key_F7));
    menu.addAction(tr("Export data\u2026"), this, withDialog(&ScopeWindow::exportData));
    menu.addSeparator();
    if (recording_)
        menu.addAction(tr("Stop recording (%1 frames in %2)")
                           .arg(QString::number(recording_->rows()), QFileInfo(recording_->path()).fileName()),
                       this, [this] { command([this] { stopRecording(); }); });
    else
        menu.addAction(tr("Record\u2026"), this, withDialog(&ScopeWindow::chooseRecording));
    menu.addSeparator();
    menu.addAction(tr("Open data folder"), this, withDialog(&ScopeWindow::openDataFolder));
    menu.exec(at);
}

void ScopeWindow::openDataFolder()
{
    if (!openFolder_(dataDir_.path()))
        message_(tr("No file manager could be started for the data folder. It is %1").arg(dataDir_.path()), QString());
}

void ScopeWindow::savePicture()
{
    const QString path = chooseFile_(tr("Save picture"), QDir(dataDir_.path()).filePath(QStringLiteral("scope.png")),
                                     tr("PNG image (*.png);;SVG drawing (*.svg)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!picture_->savePicture(path, &error))
        message_(tr("Could not write %1: %2.").arg(path, error), QString());
}

void ScopeWindow::copyPicture()
{
    QGuiApplication::clipboard()->setImage(picture_->picture());
}

// The numbers of what is on the plot: the spectrum once "BPF" or "BPF-1" drew
// it, else the samples of the last acquisition.
void ScopeWindow::exportData()
{
    const QString suggested = spectrumShown_ ? QStringLiteral("spectrum.csv") : QStringLiteral("samples.csv");
    const QString path =
        chooseFile_(tr("Export data"), QDir(dataDir_.path()).filePath(suggested), tr("CSV table (*.csv)"));
    if (path.isEmpty())
        return;
    report(files::WriteExport(path, spectrumShown_ ? files::SpectrumCsv(stores_) : files::SamplesCsv(stores_)));
}

} // namespace app

// moc output compiled here, not in a file of its own (one parse of the Qt headers fewer).
#include "moc_command_button.cpp"
#include "moc_scope_window.cpp"
