// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/history_bar.h"

#include "analysis/qt/controls.h"
#include "analysis/qt/flow_layout.h"
#include "analysis/qt/steady_label.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace analysis {

MarkedSlider::MarkedSlider()
    : QSlider(Qt::Horizontal)
{
}

void MarkedSlider::setMarks(std::vector<std::size_t> marks)
{
    marks_ = std::move(marks);
    place();
}

void MarkedSlider::resizeEvent(QResizeEvent* event)
{
    QSlider::resizeEvent(event);
    place();
}

void MarkedSlider::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    if (ticks_.empty())
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(0xd0, 0x20, 0x20), 2));
    const int bottom = height() - 1, top = height() - std::max(4, height() / 3);
    for (int x : ticks_)
        painter.drawLine(x, top, x, bottom);
}

// Where the handle's middle is at each frame marked, a tick a pixel column;
// painted again only when a tick moves.
void MarkedSlider::place()
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int span = std::max(0, groove.width() - handle.width());
    std::vector<int> ticks;
    for (std::size_t frame : marks_) {
        const int value = static_cast<int>(std::min<std::size_t>(frame, static_cast<std::size_t>(maximum())));
        const int x = groove.x() + handle.width() / 2 +
            QStyle::sliderPositionFromValue(minimum(), maximum(), value, span, option.upsideDown);
        if (ticks.empty() || ticks.back() != x)
            ticks.push_back(x);
    }
    if (ticks != ticks_) {
        ticks_ = std::move(ticks);
        update();
    }
}

HistoryBar::HistoryBar(Bench& bench, QWidget* parent)
    : QWidget(parent),
      bench_(bench)
{
    slider_ = new MarkedSlider;
    slider_->setObjectName(QStringLiteral("HistorySlider"));
    slider_->setRange(0, 0);
    slider_->setToolTip(tr("The last frames: Left and Right (or Page Up and Page Down) step, End follows the newest"));
    kept_ = new QSpinBox;
    kept_->setObjectName(QStringLiteral("HistorySize"));
    kept_->setRange(kFewestHistory, kMostHistory);
    kept_->setPrefix(tr("keep "));
    kept_->setSuffix(tr(" frames"));
    auto* exportShown = Button(tr("Export frame\u2026"), "ExportFrame");
    auto* exportAll = Button(tr("Export history\u2026"), "ExportHistory");
    row_ = new QBoxLayout(QBoxLayout::LeftToRight);
    row_->addWidget(slider_, 1);
    // Beside the slider while it keeps a third of the row, else under it, wrapping.
    besideSlider_ = new FlowLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{kept_, exportShown, exportAll})
        besideSlider_->addWidget(w);
    row_->addLayout(besideSlider_);
    // The line has a row of its own, as wide as the window: cut short, it
    // would hide whether the frame is whole; beside the slider, at its
    // longest, it left the slider too short to pick a frame with. At its
    // longest (out of step and a mean with samples outside) it wraps.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(row_);
    SteadyLabel* line = SteadyLine(line_, "HistoryText");
    line->wrapLines();
    column->addWidget(line);
    connect(slider_, &QSlider::valueChanged, this, [this](int v) {
        if (v == slider_->maximum())
            bench_.showNewest();
        else
            bench_.show(static_cast<std::size_t>(v));
    });
    connect(kept_, &QSpinBox::valueChanged, this, [this](int n) { bench_.setHistorySize(n); });
    connect(exportShown, &QPushButton::clicked, this, [this] { emit exportAsked(false); });
    connect(exportAll, &QPushButton::clicked, this, [this] { emit exportAsked(true); });
}

void HistoryBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    SideBySide(row_, width() - row_->spacing() - besideSlider_->sizeHint().width() >= width() / 3);
}

// The slider and the line under it say where in the history the bench is.
void HistoryBar::show(Changes c)
{
    // The marks go with the frames: after the slider's range.
    if (c.touch(Changes::kHistory | Changes::kShown | Changes::kSource))
        showPlace();
    if (c.touch(Changes::kHistory | Changes::kVerdict))
        slider_->setMarks(bench_.limitCheck().judging() ? bench_.failingFrames() : std::vector<std::size_t>{});
}

void HistoryBar::showPlace()
{
    const Viewer& viewer = bench_.viewer();
    {
        const QSignalBlocker quiet(slider_);
        slider_->setRange(0, std::max(0, static_cast<int>(viewer.history().size()) - 1));
        if (const auto at = viewer.position())
            slider_->setValue(static_cast<int>(*at));
    }
    ShowValue(kept_, static_cast<int>(viewer.history().capacity()));
    const QString source = QString::fromStdString(viewer.source());
    Say(line_, source.isEmpty() ? frameLine() : tr("%1: %2").arg(source, frameLine()));
}

QString HistoryBar::lineText() const
{
    return line_->text();
}

// Which frame is shown and where in the history it is: "frame 12 (3 of 40),
// 12:03:07.412, newest", or that it has left the history; what is not whole
// in it, and what of it the alignment left out of the measurements.
QString HistoryBar::frameLine() const
{
    const Viewer& viewer = bench_.viewer();
    const History& history = viewer.history();
    if (!viewer.haveFrame())
        return history.size() == 0 ? tr("no frames yet") : tr("no frame shown yet, %1 kept").arg(history.size());
    const qint64 ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(viewer.shownTime().time_since_epoch()).count();
    // A frame whose file kept no time (a session's) says so instead of a time.
    const QString time = viewer.shownTime() == values::kNoTime
        ? tr("no time kept")
        : QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm:ss.zzz"));
    const Measurements& measured = viewer.measurements();
    const auto at = viewer.shownIndex();
    // "newest": following the frames, at the newest kept (Normal waiting follows an older one).
    const QString notes = (viewer.live() && at && *at + 1 == history.size() ? tr(", newest") : QString()) +
        (measured.suspect > 0 ? tr(", answer out of step: not whole") : QString()) +
        (measured.outside > 0 ? tr(", %n samples outside the frame", nullptr, measured.outside) : QString());
    if (!at)
        return tr("frame %1 (gone from the history), %2%3").arg(viewer.shownNumber()).arg(time, notes);
    return tr("frame %1 (%2 of %3), %4%5").arg(viewer.shownNumber()).arg(*at + 1).arg(history.size()).arg(time, notes);
}

} // namespace analysis

// moc output compiled here, not in a file of its own.
#include "moc_history_bar.cpp"
