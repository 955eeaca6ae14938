// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/trigger_bar.h"

#include "analysis/qt/axes.h"
#include "analysis/qt/controls.h"
#include "analysis/qt/flow_layout.h"
#include "analysis/qt/level_box.h"
#include "values/record.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeySequence>
#include <QPushButton>

#include <utility>

namespace analysis {

TriggerBar::TriggerBar(Bench& bench, QWidget* parent)
    : QWidget(parent),
      bench_(bench)
{
    mode_ = new QComboBox;
    mode_->setObjectName(QStringLiteral("TriggerMode"));
    AddChoice(mode_, tr("Off"), TriggerMode::Off);
    AddChoice(mode_, tr("Auto"), TriggerMode::Auto);
    AddChoice(mode_, tr("Normal"), TriggerMode::Normal);
    AddChoice(mode_, tr("Single"), TriggerMode::Single);
    mode_->setToolTip(tr("Auto: every frame, aligned when it crosses the level. Normal: only frames that cross "
                         "it. Single: the first frame that crosses it, then \"Auto\" stops."));
    edge_ = new QComboBox;
    edge_->setObjectName(QStringLiteral("TriggerEdge"));
    AddChoice(edge_, tr("Rising"), Edge::Rising);
    AddChoice(edge_, tr("Falling"), Edge::Falling);
    level_ = new LevelBox;
    level_->setObjectName(QStringLiteral("TriggerLevel"));
    position_ = new QSpinBox;
    position_->setObjectName(QStringLiteral("TriggerPosition"));
    position_->setRange(0, values::kSamples - 1);
    rate_ = new QDoubleSpinBox;
    rate_->setObjectName(QStringLiteral("SampleRate"));
    rate_->setRange(0, kMostSampleRateHz);
    rate_->setDecimals(1);
    rate_->setSpecialValueText(tr("none"));
    rate_->setSuffix(tr(" Hz"));
    rate_->setToolTip(tr("The board's sample rate: times and frequencies in seconds and Hz instead of samples"));
    auto* row = new FlowLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (auto [label, widget] : {std::pair<QString, QWidget*>{tr("Trigger"), mode_},
                                 {tr("Edge"), edge_},
                                 {tr("Level"), level_},
                                 {tr("Position"), position_},
                                 {tr("Sample rate"), rate_}})
        row->addWidget(Labelled(label, widget));
    for (QWidget* button : buildAutosetButtons())
        row->addWidget(button);
    connectControls();
}

// Their keys work anywhere in the window: none of the scope's own (F5, F6,
// F7, Escape, Ctrl+O, Ctrl+S, Ctrl+Q) nor the window's (Ctrl+C, the arrows,
// Page Up and Down, Home, End). A box being typed in keeps Ctrl+Z for itself.
// The undo is in the button's menu, not a button of its own: a third one
// would wrap the row at the window's first width.
std::vector<QWidget*> TriggerBar::buildAutosetButtons()
{
    auto* level = Button(tr("Level to 50 %"), "LevelToMiddle",
                         tr("The trigger's level at the middle of the newest frames' lowest and highest sample"));
    auto* autoset = Button(tr("Autoset"), "Autoset",
                           tr("Autoset (F9): from the newest frames, the trigger on Auto, rising, at the middle of "
                              "their lowest and highest sample and 10 % in, about three periods across, the "
                              "spectrum's Hann window.\nCtrl+Z or the right-click menu: \"Undo autoset\""));
    autoset->setShortcut(QKeySequence(Qt::Key_F9));
    undo_ = new QAction(tr("Undo autoset"), this);
    undo_->setObjectName(QStringLiteral("UndoAutoset"));
    undo_->setShortcut(QKeySequence::Undo);
    undo_->setShortcutContext(Qt::WindowShortcut);
    addAction(undo_);
    autoset->addAction(undo_);
    autoset->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The numbers said as the window shows them.
    connect(level, &QPushButton::clicked, this,
            [this] { bench_.levelToMiddle(WindowDecimalPoint(), WindowTranslator()); });
    connect(autoset, &QPushButton::clicked, this, [this] { bench_.autoset(WindowDecimalPoint(), WindowTranslator()); });
    connect(undo_, &QAction::triggered, this, [this] { bench_.undoAutoset(WindowTranslator()); });
    return {level, autoset};
}

void TriggerBar::connectControls()
{
    connect(mode_, &QComboBox::currentIndexChanged, this,
            [this] { change([this](TriggerSettings& t) { t.mode = ChoiceOf<TriggerMode>(mode_); }); });
    connect(edge_, &QComboBox::currentIndexChanged, this,
            [this] { change([this](TriggerSettings& t) { t.edge = ChoiceOf<Edge>(edge_); }); });
    connect(level_, &QSpinBox::valueChanged, this,
            [this](int counts) { change([counts](TriggerSettings& t) { t.level = counts; }); });
    connect(position_, &QSpinBox::valueChanged, this,
            [this](int sample) { change([sample](TriggerSettings& t) { t.position = sample; }); });
    connect(rate_, &QDoubleSpinBox::valueChanged, this, [this](double hz) { bench_.setRate(hz); });
}

void TriggerBar::change(const std::function<void(TriggerSettings&)>& field)
{
    TriggerSettings t = bench_.viewer().triggerSettings();
    field(t);
    bench_.setTrigger(t);
}

void TriggerBar::show(Changes c)
{
    const Viewer& viewer = bench_.viewer();
    if (c.touch(Changes::kTrigger)) {
        const TriggerSettings& t = viewer.triggerSettings();
        ShowChoice(mode_, t.mode);
        ShowChoice(edge_, t.edge);
        ShowValue(level_, static_cast<int>(t.level));
        ShowValue(position_, t.position);
        showAutoset();
    }
    if (c.touch(Changes::kCalibration))
        level_->setCalibration(viewer.calibration());
    if (c.touch(Changes::kRate))
        ShowValue(rate_, viewer.sampleRate());
}

// Whoever asked for it (this row, a script), each autoset zooms the trace once.
void TriggerBar::showAutoset()
{
    undo_->setEnabled(bench_.canUndoAutoset());
    const AutosetNote& note = bench_.autosetNote();
    if (note.serial == autosetShown_)
        return;
    autosetShown_ = note.serial;
    if (note.zoom)
        emit autosetZoomed(note.zoom->from, note.zoom->to);
    if (note.zoomBack)
        emit autosetZoomUndone();
}

} // namespace analysis

// moc output compiled here, not in a file of its own.
#include "moc_trigger_bar.cpp"
