// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/chart_view.h"
#include "analysis/qt/history_bar.h"
#include "analysis/qt/plot_pictures.h"
#include "analysis/qt/spectrum_panel.h"
#include "analysis/qt/waterfall_view.h"
#include "analysis/qt/window.h"

#include <QChartView>
#include <QLabel>

namespace analysis {

// Each plot's menu: its picture saved or copied, with the frame's line under it.
void AnalysisWindow::attachPictureMenus()
{
    auto hooks = [this] {
        return PlotPictureMenu::Hooks{
            [this] { return historyBar_->lineText(); },
            [this](const QString& suggested) {
                const QString path =
                    chooseFile_(tr("Save picture"), startingAt(exportName(suggested + QStringLiteral(".png"))),
                                tr("PNG image (*.png);;SVG drawing (*.svg)"));
                if (!path.isEmpty())
                    chosen(path);
                return path;
            },
            [this](const QString& text) { message_(text); },
        };
    };
    auto* trace = new PlotPictureMenu(traceView(), QStringLiteral("trace"), hooks());
    connect(traceView(), &TraceView::menuAsked, trace, &PlotPictureMenu::show);
    for (auto [view, name] : {std::pair<QWidget*, const char*>{spectrumPanel_->chartView(), "spectrum"},
                              std::pair<QWidget*, const char*>{waterfallView(), "waterfall"}}) {
        auto* menu = new PlotPictureMenu(view, QString::fromLatin1(name), hooks());
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, menu,
                [view, menu](const QPoint& at) { menu->show(view->mapToGlobal(at)); });
    }
}

} // namespace analysis
