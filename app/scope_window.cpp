#include "scope_window.h"

#include "acquisition.h"
#include "check_box.h"
#include "plot_widget.h"
#include "spectrum_commands.h"
#include "traces.h"
#include "value_list_model.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <limits>
#include <utility>

namespace {

constexpr int kTwipsPerPixel = 15;

// Positions and sizes of the control table are in twips.
void place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QFont boldFont(qreal points)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}

void modalMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Korvane Scope"), text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

ScopeWindow::ScopeWindow(boardlink::Board& board, const QString& dataDir, QWidget* parent)
    : QWidget(parent),
      board_(board),
      dataDir_(dataDir),
      picture_(new plot::PlotWidget(this)),
      startButton_(button(this, "Command1", QStringLiteral("Start"))),
      com4Box_(new ValueCheckBox(QStringLiteral("COM4"), this)),
      com3Box_(new ValueCheckBox(QStringLiteral("COM3"), this)),
      autoButton_(button(this, "Command2", QStringLiteral("Auto"))),
      text1_(new QLineEdit(QStringLiteral("Text1"), this)),
      label1_(new QLabel(QStringLiteral("Label1"), this)),
      combo1_(new QComboBox(this)),
      comboList_(new ValueListModel(this)),
      timer1_(new QTimer(this)),
      panel_{*this, *this, *picture_}
{
    message_ = [this](const QString& text) { modalMessage(isVisible() ? this : nullptr, text); };

    setWindowTitle(QStringLiteral("Korvane Scope"));
    resize(10440 / kTwipsPerPixel, 6270 / kTwipsPerPixel);

    picture_->setObjectName(QStringLiteral("Picture1"));
    com4Box_->setObjectName(QStringLiteral("Check1"));
    com3Box_->setObjectName(QStringLiteral("Check2"));
    text1_->setObjectName(QStringLiteral("Text1"));
    label1_->setObjectName(QStringLiteral("Label1"));
    combo1_->setObjectName(QStringLiteral("Combo1"));
    timer1_->setObjectName(QStringLiteral("Timer1"));

    auto* open = button(this, "Command3", QStringLiteral("OPEN"));
    auto* save = button(this, "Command4", QStringLiteral("SAVE"));
    auto* mute = button(this, "Command5", QStringLiteral("MUTE"));
    auto* clr = button(this, "Command6", QStringLiteral("CLR"));
    auto* inData = button(this, "Command7", QStringLiteral("IN-DATA"));
    auto* bpf = button(this, "Command8", QStringLiteral("BPF"));
    auto* bpfFast = button(this, "Command9", QStringLiteral("BPF-1"));
    inData->setFont(boldFont(9.75));
    bpf->setFont(boldFont(13.5));
    bpfFast->setFont(boldFont(13.5));

    place(picture_, 240, 120, 8175, 4335);
    place(startButton_, 240, 4560, 1095, 375);
    place(com4Box_, 3240, 4680, 855, 255);
    place(com3Box_, 4440, 4680, 855, 255);
    place(autoButton_, 1680, 4560, 975, 375);
    place(text1_, 6240, 4560, 3855, 495);
    place(open, 360, 5280, 1575, 495);
    place(save, 2520, 5280, 1575, 495);
    place(mute, 4800, 5280, 1455, 495);
    place(clr, 6840, 5280, 1095, 495);
    place(label1_, 8520, 240, 1455, 375);
    place(combo1_, 8520, 960, 1815, 315);
    place(inData, 8520, 5280, 1215, 495);
    place(bpf, 8880, 2880, 1215, 615);
    place(bpfFast, 8880, 1800, 1215, 735);

    QWidget* tabOrder[] = {picture_, startButton_, com4Box_, com3Box_, autoButton_, text1_, open, save,
                           mute, clr, label1_, combo1_, inData, bpf, bpfFast};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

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

    connect(startButton_, &QPushButton::clicked, this, [this] { start(); });
    connect(autoButton_, &QPushButton::clicked, this, [this] { startAuto(); });
    connect(timer1_, &QTimer::timeout, this, [this] { tick(); });
    connect(com4Box_, &QCheckBox::clicked, this, [this] { checkClicked(boardlink::Box::Com4); });
    connect(com3Box_, &QCheckBox::clicked, this, [this] { checkClicked(boardlink::Box::Com3); });
    connect(save, &QPushButton::clicked, this, [this] { this->save(); });
    connect(open, &QPushButton::clicked, this, [this] { this->open(); });
    connect(mute, &QPushButton::clicked, this, [this] { this->mute(); });
    connect(clr, &QPushButton::clicked, this, [this] { clearPlot(); });
    connect(inData, &QPushButton::clicked, this, [this] { this->inData(); });
    connect(bpf, &QPushButton::clicked, this, [this] { correlate(); });
    connect(bpfFast, &QPushButton::clicked, this, [this] { fastTransform(); });
    // textEdited comes only from the user's edits, never from text set by code
    // or from choosing an entry of the list.
    connect(combo1_->lineEdit(), &QLineEdit::textEdited, this, [this] { listEdit(); });
}

ScopeWindow::~ScopeWindow()
{
    unload();
}

void ScopeWindow::load()
{
    boardlink::OpenAtStartup(board_, *this);
}

void ScopeWindow::unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    timer1_->stop();
    boardlink::CloseAtUnload(board_);
}

void ScopeWindow::closeEvent(QCloseEvent* event)
{
    unload();
    event->accept();
}

void ScopeWindow::run(const std::function<files::Outcome()>& operation)
{
    busy_ = true;
    const files::Outcome outcome = operation();
    showPendingTexts();
    report(outcome);
    busy_ = false;
}

void ScopeWindow::report(const files::Outcome& outcome)
{
    if (outcome)
        message_(outcome->message);
}

void ScopeWindow::start()
{
    run([this]() -> files::Outcome {
        const boardlink::Samples samples = boardlink::Acquire(board_);
        for (int i = 0; i < boardlink::kSampleCount; ++i)
            stores_.AcquiredSamples[i] = DynamicValue(samples[i]);
        std::array<double, boardlink::kSampleCount + 1> values{};  // cell 513 is never written: 0
        for (int i = 0; i < boardlink::kSampleCount; ++i)
            values[i] = samples[i];
        plot::RedrawAcquisition(*picture_, values, [this] { boardlink::SendSegmentBytes(board_); });
        board_.flush();
        return std::nullopt;
    });
}

void ScopeWindow::startAuto()
{
    if (!timer1_->isActive())  // a second press must not restart the interval
        timer1_->start();
}

void ScopeWindow::tick()
{
    // A tick that falls due inside another operation (a message box waiting)
    // is dropped: cycles never run inside one another.
    if (busy_ || unloaded_)
        return;
    start();
}

void ScopeWindow::checkClicked(boardlink::Box b)
{
    // A switch can wait at its message box, and it sets the boxes (running this
    // again) from inside itself: only the outermost run marks the window free.
    const bool outer = !busy_;
    busy_ = true;
    boardlink::SwitchPort(board_, *this, b);
    if (outer)
        busy_ = false;
}

void ScopeWindow::save()
{
    run([this] { return files::Save(dataDir_, stores_, panel_); });
}

void ScopeWindow::open()
{
    run([this] { return files::Open(dataDir_, stores_, panel_); });
}

void ScopeWindow::mute()
{
    run([this] { return files::Mute(dataDir_, stores_, panel_); });
}

void ScopeWindow::clearPlot()
{
    run([this] { return files::Clear(dataDir_, panel_); });
}

void ScopeWindow::inData()
{
    run([this] { return files::InData(dataDir_, stores_, panel_); });
}

void ScopeWindow::listEdit()
{
    run([this]() -> files::Outcome {
        files::ListEdit(stores_, panel_);
        return std::nullopt;
    });
}

void ScopeWindow::correlate()
{
    run([this] { return spectrum::RunCorrelation(dataDir_, stores_, panel_); });
}

void ScopeWindow::fastTransform()
{
    run([this] { return spectrum::RunFastTransform(dataDir_, stores_, panel_); });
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
    checkClicked(b);  // a value set from code raises the box's click, as a user's click does
}

void ScopeWindow::showMessage(const std::string& text)
{
    message_(QString::fromStdString(text));
}
