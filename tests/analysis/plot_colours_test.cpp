// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plots stay readable on a light desktop and on a dark one: the trace as
// painted, the spectrum, the cursors, the trigger's marks and the axes' labels
// stand out from the background the view fills.

#include "analysis/qt/chart_view.h"
#include "analysis/qt/window.h"
#include "tests/analysis/frames.h"

#include <QAbstractAxis>
#include <QApplication>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace analysis;

// WCAG's contrast ratio of two colours: 1 (the same) to 21 (black on white).
double Contrast(QColor a, QColor b)
{
    auto luminance = [](QColor c) {
        auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette Dark()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    p.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    p.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    return p;
}

// The most common colour of the trace's own pixels, painted on the view's background.
QColor TraceColour(TraceView* view)
{
    const QImage all = view->grab().toImage();
    const QColor background = view->backgroundBrush().color();
    QColor best = background;
    double most = 1;
    for (int y = 0; y < all.height(); ++y)
        for (int x = 0; x < all.width(); ++x) {
            const QColor c = all.pixelColor(x, y);
            if (const double k = Contrast(c, background); k > most) {
                most = k;
                best = c;
            }
        }
    return best;
}

TEST(PlotColours, ReadableOnALightDesktopAndOnADarkOne)
{
    QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
    const QPalette before = QApplication::palette();
    const struct {
        const char* name;
        QPalette palette;
    } rows[] = {{"light", before}, {"dark", Dark()}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QApplication::setPalette(row.palette);
        AnalysisWindow window;
        window.setTriggerSettings({TriggerMode::Normal, Edge::Rising, 100});
        window.resize(900, 700);
        window.show();
        window.takeFrame(FrameOf(std::chrono::system_clock::now(), 1, sineFrame(128, 80, 64), 0));
        QApplication::processEvents();
        TraceView* view = window.traceView();
        const QColor background = view->backgroundBrush().color();
        EXPECT_EQ(background, row.palette.color(QPalette::Base)) << "the view fills the desktop's base";
        EXPECT_GE(Contrast(TraceColour(view), background), 7.0) << "the trace as painted";
        for (QAbstractSeries* s : view->chart()->series()) {
            if (auto* line = qobject_cast<QLineSeries*>(s)) {
                EXPECT_GE(Contrast(line->pen().color(), background), 3.0) << "cursor or trigger mark";
            }
        }
        auto* spectrum = window.findChild<QChartView*>(QStringLiteral("Spectrum"));
        ASSERT_NE(spectrum, nullptr);
        for (QChart* chart : {view->chart(), spectrum->chart()}) {
            for (QAbstractAxis* axis : chart->axes())
                EXPECT_GE(Contrast(axis->labelsBrush().color(), background), 4.5) << "an axis' labels";
        }
    }
    QApplication::setPalette(before);
}

} // namespace
