// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/statistics_panel.h"

#include "analysis/qt/axes.h"
#include "analysis/qt/controls.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace analysis {
namespace {

constexpr int kColumns = 7; // current, min, max, mean, standard deviation, n, unit

// A row's cells in the order of the columns.
std::array<const std::string*, kColumns> CellsOf(const StatisticsRow& r)
{
    return {&r.current, &r.min, &r.max, &r.mean, &r.deviation, &r.count, &r.unit};
}

// The names and units in the words the measurements' table has for them.
QString InWindowWords(const std::string& word)
{
    return QString::fromStdString(WindowTranslator().translate("analysis::Readings", word.c_str()));
}

} // namespace

StatisticsPanel::StatisticsPanel(const Bench& bench, QWidget* parent)
    : QWidget(parent),
      bench_(bench)
{
    table_ = new QTableWidget(static_cast<int>(kQuantities), kColumns);
    table_->setObjectName(QStringLiteral("Statistics"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setToolTip(tr("Over the frames shown since the last reset; n: the whole frames measured of all "
                          "(a frame with samples missing or out of step is counted and left out)"));
    const std::array<std::string, 8> heads = StatisticsHeads(WindowTranslator());
    QHeaderView* across = table_->horizontalHeader();
    // Widths of their own, wide enough for six digits and for the heads: sized
    // to their contents, every cell was measured again on each frame.
    const QFontMetrics metrics = table_->fontMetrics();
    const int number = metrics.horizontalAdvance(QStringLiteral("-00000.00"));
    for (int c = 0; c < kColumns; ++c) {
        const QString head = QString::fromStdString(heads[static_cast<std::size_t>(c) + 1]);
        table_->setHorizontalHeaderItem(c, new QTableWidgetItem(head));
        across->setSectionResizeMode(c, QHeaderView::Fixed);
        table_->setColumnWidth(c, std::max(number, metrics.horizontalAdvance(head)) + 16);
        for (int r = 0; r < table_->rowCount(); ++r) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(c == kColumns - 1 ? Qt::AlignLeft | Qt::AlignVCenter
                                                     : Qt::AlignRight | Qt::AlignVCenter);
            table_->setItem(r, c, item);
        }
    }
    for (int r = 0; r < table_->rowCount(); ++r)
        table_->setVerticalHeaderItem(
            r, new QTableWidgetItem(InWindowWords(NameOf(kAllQuantities[static_cast<std::size_t>(r)]))));
    reset_ = Button(tr("Reset statistics"), "ResetStatistics", tr("Begins the statistics again from the next frame"));
    connect(reset_, &QPushButton::clicked, this, &StatisticsPanel::resetAsked);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(table_, 1);
    column->addWidget(reset_, 0, Qt::AlignLeft);
    fill();
}

void StatisticsPanel::show(Changes changes)
{
    if (changes.touch(Changes::kStatistics))
        fill();
}

// Only a cell whose text is another is set: each set repaints it, and no more.
void StatisticsPanel::fill()
{
    const std::vector<StatisticsRow> rows = StatisticsRows(bench_.statistics(), {WindowDecimalPoint(), true});
    for (int r = 0; r < static_cast<int>(rows.size()) && r < table_->rowCount(); ++r) {
        const auto cells = CellsOf(rows[static_cast<std::size_t>(r)]);
        for (int c = 0; c < kColumns; ++c) {
            const std::string& cell = *cells[static_cast<std::size_t>(c)];
            const QString text = c == kColumns - 1 ? InWindowWords(cell) : QString::fromStdString(cell);
            if (table_->item(r, c)->text() != text)
                table_->item(r, c)->setText(text);
        }
    }
}

} // namespace analysis

// moc output compiled here, not in a file of its own.
#include "moc_statistics_panel.cpp"
