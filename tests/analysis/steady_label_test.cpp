// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A label in a box of its own against a plain label set up as the analysis
// window set its changing labels up before: the same place in a row, and no
// new layout for a new text.

#include "analysis/qt/steady_label.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using analysis::SteadyLabel;

// Counts the layout requests a widget receives.
class LayoutRequests : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

// A row as the history row is: a stretching slider, the label, two buttons.
struct Row {
    LayoutRequests requests;
    QWidget widget;
    QLabel* label = nullptr;

    Row(bool steady, int leastWidth, int width)
    {
        auto* layout = new QHBoxLayout(&widget);
        layout->addWidget(new QSlider(Qt::Horizontal), 1);
        if (steady) {
            auto* box = new SteadyLabel(leastWidth);
            label = box->label();
            layout->addWidget(box);
        } else {
            label = new QLabel;
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
            label->setMinimumWidth(leastWidth);
            layout->addWidget(label);
        }
        layout->addWidget(new QPushButton(QStringLiteral("Export frame\u2026")));
        layout->addWidget(new QPushButton(QStringLiteral("Export history\u2026")));
        label->setText(QStringLiteral("no frames yet"));
        widget.resize(width, 40);
        widget.show();
        // Showing lays the row out in two rounds; the count starts after them.
        QApplication::processEvents();
        QApplication::processEvents();
        widget.installEventFilter(&requests);
    }
    QRect labelRect() const { return QRect(label->mapTo(&widget, QPoint()), label->size()); }
};

TEST(SteadyLabel, StandsWhereAPlainLabelStoodAndANewTextLaysNothingOut)
{
    struct Case {
        const char* name;
        int leastWidth;
        int width;
    } cases[] = {
        {"roomy", 120, 900},
        {"wider than its place", 340, 500}, // the row is too narrow: the label lies under the buttons
        {"narrow", 120, 300},
    };
    for (const Case& c : cases) {
        Row plain(false, c.leastWidth, c.width);
        Row steady(true, c.leastWidth, c.width);
        EXPECT_EQ(steady.labelRect(), plain.labelRect()) << c.name;

        const QString text = QStringLiteral("frame 1234 (1000 of 1000), 12:34:56.789, newest");
        plain.label->setText(text);
        steady.label->setText(text);
        QApplication::processEvents();
        EXPECT_GT(plain.requests.count, 0) << c.name << ": a plain label asks for a new layout";
        EXPECT_EQ(steady.requests.count, 0) << c.name;
        EXPECT_EQ(steady.labelRect(), plain.labelRect()) << c.name << ": after the new text";
        EXPECT_EQ(steady.label->text(), text) << c.name;
    }
}

// A new font changes the line's height: the box is measured again.
TEST(SteadyLabel, FollowsTheFontsLineHeight)
{
    Row steady(true, 120, 600);
    const int before = steady.label->height();
    QFont big = steady.widget.font();
    big.setPointSizeF(big.pointSizeF() * 2);
    steady.widget.setFont(big);
    QApplication::processEvents();
    EXPECT_GT(steady.label->height(), before);
    EXPECT_EQ(steady.label->height(), steady.label->sizeHint().height());
}

// Wrapped, the box is as high as its text's lines at its width: a new text
// of as many lines lays nothing out, one of more lines makes room for them.
TEST(SteadyLabel, WrappedItIsAsHighAsItsLines)
{
    LayoutRequests requests;
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    auto* above = new QSlider(Qt::Vertical);
    above->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    layout->addWidget(above, 1);
    auto* box = new SteadyLabel(120);
    box->wrapLines();
    layout->addWidget(box);
    QLabel* label = box->label();
    label->setText(QStringLiteral("x1 128 samples\ny1 64 counts"));
    column.resize(300, 400);
    column.show();
    QApplication::processEvents();
    QApplication::processEvents();
    column.installEventFilter(&requests);
    const auto whole = [label] {
        const QRect room = label->contentsRect();
        const QRect needs = label->fontMetrics().boundingRect(room, Qt::TextWordWrap, label->text());
        return needs.width() <= room.width() && needs.height() <= room.height();
    };
    const int lines = label->fontMetrics().lineSpacing();
    EXPECT_TRUE(whole());
    EXPECT_LT(label->height(), 3 * lines) << "two lines";

    const struct {
        const char* name;
        QString text;
        bool laidOut;
        int leastLines, mostLines;
    } rows[] = {
        {"as many lines", QStringLiteral("x1 384 samples\ny1 192 counts"), false, 2, 2},
        {"a line longer than the box is wide",
         QStringLiteral(
             "t1 -5000000\u00a0s, t2 5000000\u00a0s, \u0394t 10000000\u00a0s, 1/\u0394t 0.0000001000\u00a0Hz\n"
             "y1 -1001000000000000000\u00a0abcdefghijklmnop"),
         true, 4, 8},
        {"back to two", QStringLiteral("x1 0 samples\ny1 0 counts"), true, 2, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        requests.count = 0;
        label->setText(row.text);
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_EQ(requests.count > 0, row.laidOut);
        EXPECT_TRUE(whole()) << label->text().toStdString();
        EXPECT_GE(label->height(), row.leastLines * lines);
        EXPECT_LT(label->height(), (row.mostLines + 1) * lines);
        EXPECT_EQ(label->text(), row.text);
    }
}

} // namespace

namespace {

// What these labels say holds paths, names and units from files: markup in
// them is shown as its characters, one line of the label's own font, never a
// heading, a picture or a link.
TEST(SteadyLabel, MarkupFromAFileIsShownAsItsCharacters)
{
    SteadyLabel plain(120), marked(120);
    plain.label()->setText(QStringLiteral("<x>HACKED</x> <y src='z'> <z href='w'>click</z>"));
    marked.label()->setText(QStringLiteral("<h1>HACKED</h1> <img src='z'> <a href='w'>click</a>"));
    EXPECT_EQ(marked.label()->sizeHint().height(), plain.label()->sizeHint().height()) << "one line, no heading";
    EXPECT_GT(marked.label()->sizeHint().width(),
              QFontMetrics(marked.label()->font()).horizontalAdvance("HACKED click"))
        << "the tags are there as characters";
}

} // namespace
