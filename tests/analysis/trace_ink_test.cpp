// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trace as painted over a frame the board sent (kept as a fixture): at
// any zoom or pan, every pixel column between two samples in view has ink,
// and the line breaks only at a missing sample.

#include "analysis/qt/chart_view.h"
#include "analysis/qt/polyline_item.h"
#include "analysis/qt/window.h"
#include "files/recording_reader.h"
#include "tests/analysis/frames.h"

#include <QApplication>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace analysis;

std::vector<std::int16_t> fixtureFrame()
{
    std::vector<values::Frame> frames;
    const QString path = QFINDTESTDATA("fixtures/frame.csv");
    QStringList notes;
    EXPECT_TRUE(files::ReadRecording(path, 1, frames, notes).ok()) << path.toStdString();
    EXPECT_TRUE(notes.isEmpty()) << notes.join('\n').toStdString();
    return frames.empty() ? std::vector<std::int16_t>() : SampleVector(frames.front());
}

// The trace alone, painted as the view paints it: the pixels are its own.
QImage traceInk(TraceView* view)
{
    QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(view->renderHints());
    PolylineItem* trace = view->trace();
    painter.setTransform(trace->sceneTransform() * view->viewportTransform());
    QStyleOptionGraphicsItem option;
    trace->paint(&painter, &option, nullptr);
    return image;
}

bool columnHasInk(const QImage& image, int x)
{
    for (int y = 0; y < image.height(); ++y)
        if (qAlpha(image.pixel(x, y)) > 0)
            return true;
    return false;
}

class TraceInk : public ::testing::Test {
protected:
    void SetUp() override
    {
        QCoreApplication::setOrganizationName(QStringLiteral("korvane-test"));
        frame = fixtureFrame();
        ASSERT_EQ(frame.size(), 513u);
        window.setTriggerSettings({TriggerMode::Off});
        window.setSampleRate(0);
        window.resize(900, 700);
        window.show();
        QApplication::processEvents();
    }
    // Where sample `i` falls on the view's x, in pixels.
    double column(double i) const
    {
        TraceView* view = window.traceView();
        const QRectF area = view->chart()->plotArea();
        const QValueAxis* x = view->xAxis();
        const double scene = area.left() + (i - x->min()) / (x->max() - x->min()) * area.width();
        return view->viewportTransform().map(view->chart()->mapToScene(QPointF(scene, area.top()))).x();
    }
    void zoom(double from, double to)
    {
        window.traceView()->xAxis()->setRange(from, to);
        QApplication::processEvents();
    }

    AnalysisWindow window;
    std::vector<std::int16_t> frame;
};

TEST_F(TraceInk, EveryColumnBetweenSamplesInViewHasInk)
{
    window.takeFrame(FrameOf(std::chrono::system_clock::now(), 1, frame, 0));
    const struct {
        const char* name;
        double from, to;
    } rows[] = {
        {"the whole frame", 0, 512},
        {"samples 37 to 180", 37, 180},
        {"a few samples", 100, 112},
        {"less than two samples", 107.3, 108.9},
        {"edges between samples", 36.6, 180.4},
        {"panned past the end", 450, 600},
        {"panned before the start", -50, 60},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        zoom(row.from, row.to);
        const QImage ink = traceInk(window.traceView());
        const QRectF area = window.traceView()->chart()->plotArea();
        const QChart* chart = window.traceView()->chart();
        const QTransform toView = window.traceView()->viewportTransform();
        const QPointF areaLeft = toView.map(chart->mapToScene(area.topLeft()));
        const QPointF areaRight = toView.map(chart->mapToScene(area.topRight()));
        // From the first sample in view (or the plot's left edge, when the
        // line comes in from outside it) to the last.
        const double first = std::max(0.0, std::floor(row.from)), last = std::min(512.0, std::ceil(row.to));
        const int left = static_cast<int>(std::ceil(std::max(column(first), areaLeft.x())));
        const int right = static_cast<int>(std::floor(std::min(column(last), areaRight.x() - 1)));
        ASSERT_LT(left, right);
        for (int x = left; x <= right; ++x)
            ASSERT_TRUE(columnHasInk(ink, x)) << "no ink at column " << x << " of " << left << ".." << right;
    }
}

TEST_F(TraceInk, TheLineBreaksOnlyAtAMissingSample)
{
    std::vector<std::int16_t> withHole = frame;
    withHole[108] = -1;
    window.takeFrame(FrameOf(std::chrono::system_clock::now(), 1, withHole, 0));
    zoom(37, 180);
    const QImage ink = traceInk(window.traceView());
    // Within the pen's reach of the hole's ends a column may or may not have ink.
    const double pen = 2, holeFrom = column(107), holeTo = column(109);
    for (int x = static_cast<int>(std::ceil(column(37))); x <= static_cast<int>(std::floor(column(180))); ++x) {
        const bool beside = x <= std::floor(holeFrom) || x >= std::ceil(holeTo);
        const bool within = x > holeFrom + pen && x + 1 < holeTo - pen;
        if (beside || within) {
            ASSERT_EQ(columnHasInk(ink, x), beside) << "column " << x << ", the hole " << holeFrom << ".." << holeTo;
        }
    }
}

} // namespace
