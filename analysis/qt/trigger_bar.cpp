// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/trigger_bar.h"

#include "analysis/qt/controls.h"
#include "analysis/qt/flow_layout.h"
#include "analysis/qt/level_box.h"
#include "values/record.h"

#include <QComboBox>
#include <QDoubleSpinBox>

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
    connectControls();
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
    }
    if (c.touch(Changes::kCalibration))
        level_->setCalibration(viewer.calibration());
    if (c.touch(Changes::kRate))
        ShowValue(rate_, viewer.sampleRate());
}

} // namespace analysis

// moc output compiled here, not in a file of its own.
#include "moc_trigger_bar.cpp"
