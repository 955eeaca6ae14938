// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/views_bar.h"

#include "analysis/qt/controls.h"
#include "analysis/qt/flow_layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace analysis {

ViewsBar::ViewsBar(Bench& bench, QWidget* parent)
    : QWidget(parent),
      bench_(bench)
{
    average_ = new QSpinBox;
    average_->setObjectName(QStringLiteral("Average"));
    // Its least, "off", is what the settings file keeps for no mean.
    average_->setRange(Averager::kFewest - 1, Averager::kMost);
    average_->setSpecialValueText(tr("off"));
    average_->setToolTip(tr("The mean of the last N frames shown: measured, transformed and drawn"));
    persistence_ = new QCheckBox(tr("Persistence"));
    persistence_->setObjectName(QStringLiteral("Persistence"));
    persistence_->setToolTip(tr("Where the last frames went, under the trace: older and rarer paths fainter"));
    auto* clear = Button(tr("Clear persistence"), "ClearPersistence");
    auto* keep = Button(tr("Keep as reference"), "KeepReference",
                        tr("The frame shown becomes the reference, drawn under the live trace"));
    auto* save = Button(tr("Save reference\u2026"), "SaveReference");
    auto* load = Button(tr("Load reference\u2026"), "LoadReference");
    waterfall_ = new QCheckBox(tr("Waterfall"));
    waterfall_->setObjectName(QStringLiteral("WaterfallShown"));
    auto* open = Button(tr("Open recording\u2026"), "OpenRecording");
    // Beside the mean: the row of the reference grows by the progress while a recording is read.
    auto* limits = Button(tr("Limits\u2026"), "Limits",
                          tr("A range for any measurement and a mask around the reference: each whole frame passes "
                             "or fails, and the failing ones are marked in the history; a setup keeps them"));
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("LoadProgress"));
    progress_->setRange(0, 1000);
    progress_->setMaximumWidth(160);
    progress_->hide();
    // Rows of their own: in one, the Russian captions made the window wider
    // than a scope and this window side by side on a laptop's screen.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    for (const auto& row :
         {std::initializer_list<QWidget*>{Labelled(tr("Average"), average_), persistence_, clear, waterfall_, limits},
          std::initializer_list<QWidget*>{keep, save, load, open, progress_},
          std::initializer_list<QWidget*>{buildTrendControls()}}) {
        auto* line = new FlowLayout;
        for (QWidget* w : row)
            line->addWidget(w);
        rows->addLayout(line);
    }
    connect(average_, &QSpinBox::valueChanged, this, [this](int n) { bench_.setAverage(n); });
    connect(persistence_, &QCheckBox::toggled, this, [this](bool on) { bench_.setPersistence(on); });
    connect(waterfall_, &QCheckBox::toggled, this, [this](bool on) { bench_.setWaterfallShown(on); });
    connect(clear, &QPushButton::clicked, this, [this] { bench_.clearPersistence(); });
    connect(keep, &QPushButton::clicked, this, [this] { bench_.keepReference(); });
    connect(save, &QPushButton::clicked, this, &ViewsBar::saveReferenceAsked);
    connect(load, &QPushButton::clicked, this, &ViewsBar::loadReferenceAsked);
    connect(open, &QPushButton::clicked, this, &ViewsBar::openRecordingAsked);
    connect(limits, &QPushButton::clicked, this, &ViewsBar::limitsAsked);
}

// The trend's three controls in one box, so that they wrap together.
QWidget* ViewsBar::buildTrendControls()
{
    trend_ = new QCheckBox(tr("Trend"));
    trend_->setObjectName(QStringLiteral("TrendShown"));
    trend_->setToolTip(tr("A measurement over time, under the trace: the line of its values and the band from the "
                          "least to the greatest, broken where frames were not whole"));
    trendQuantity_ = new QComboBox;
    trendQuantity_->setObjectName(QStringLiteral("TrendQuantity"));
    for (Quantity q : kAllQuantities)
        AddChoice(trendQuantity_, QCoreApplication::translate("analysis::Readings", NameOf(q)), q);
    trendSpan_ = new QComboBox;
    trendSpan_->setObjectName(QStringLiteral("TrendSpan"));
    trendSpan_->setToolTip(tr("How far back the trend goes: a shorter span drops what is older at once"));
    for (TrendSpan span : kTrendSpans)
        AddChoice(trendSpan_, span == TrendSpan::All ? tr("all") : tr("%1 h").arg(HoursOf(span)), span);
    connect(trend_, &QCheckBox::toggled, this, [this](bool on) { bench_.setTrendShown(on); });
    connect(trendQuantity_, &QComboBox::currentIndexChanged, this,
            [this] { bench_.setTrendQuantity(ChoiceOf<Quantity>(trendQuantity_)); });
    connect(trendSpan_, &QComboBox::currentIndexChanged, this,
            [this] { bench_.setTrendSpan(ChoiceOf<TrendSpan>(trendSpan_)); });
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w :
         {static_cast<QWidget*>(trend_), static_cast<QWidget*>(trendQuantity_), static_cast<QWidget*>(trendSpan_)})
        line->addWidget(w);
    return box;
}

void ViewsBar::show(Changes c)
{
    if (c.touch(Changes::kAverage))
        ShowValue(average_, std::max(bench_.viewer().averager().frames(), average_->minimum()));
    if (c.touch(Changes::kPersistence))
        ShowChecked(persistence_, bench_.overlays().persistenceOn());
    if (c.touch(Changes::kWaterfallShown))
        ShowChecked(waterfall_, bench_.waterfallShown());
    if (c.touch(Changes::kTrend)) {
        ShowChecked(trend_, bench_.trendShown());
        ShowChoice(trendQuantity_, bench_.trends().quantity());
        ShowChoice(trendSpan_, bench_.trends().span());
    }
}

} // namespace analysis

// moc output compiled here, not in a file of its own.
#include "moc_views_bar.cpp"
