// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/flow_layout.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using analysis::FlowPlaces;

TEST(FlowPlaces, RowsWrapWhereTheNextDoesNotFit)
{
    const struct {
        const char* name;
        std::vector<QSize> sizes;
        int width;
        std::vector<QRect> places;
    } rows[] = {
        {"all in one row", {{50, 20}, {30, 20}}, 100, {{0, 0, 50, 20}, {55, 0, 30, 20}}},
        {"exactly the width", {{50, 20}, {45, 20}}, 100, {{0, 0, 50, 20}, {55, 0, 45, 20}}},
        {"one past it wraps", {{50, 20}, {46, 20}}, 100, {{0, 0, 50, 20}, {0, 25, 46, 20}}},
        {"wider than the width: a row of its own",
         {{30, 20}, {150, 20}, {30, 20}},
         100,
         {{0, 0, 30, 20}, {0, 25, 150, 20}, {0, 50, 30, 20}}},
        {"centred in the row's height", {{50, 30}, {30, 10}}, 100, {{0, 0, 50, 30}, {55, 10, 30, 10}}},
        {"a hidden one takes no place", {{50, 20}, {0, 0}, {30, 20}}, 100, {{0, 0, 50, 20}, {}, {55, 0, 30, 20}}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(FlowPlaces(row.sizes, row.width, 5), row.places);
    }
}

// In a widget: at every width from its least, nothing overlaps, nothing is
// outside, nothing is narrower than it asks, and the rows are as high as they need.
TEST(FlowLayout, ControlsWrapWithoutOverlapAtEveryWidth)
{
    QWidget owner;
    auto* flow = new analysis::FlowLayout(&owner);
    std::vector<QWidget*> controls;
    for (const char* text : {"Trigger", "a longer button text", "Clear persistence", "x", "Keep as reference"}) {
        controls.push_back(new QPushButton(QString::fromLatin1(text)));
        flow->addWidget(controls.back());
    }
    controls[3]->hide();
    owner.show();
    const int least = flow->minimumSize().width();
    for (int width = least; width <= 800; width += 7) {
        SCOPED_TRACE(width);
        const int height = flow->heightForWidth(width);
        owner.resize(width, height);
        flow->setGeometry(QRect(0, 0, width, height));
        for (std::size_t a = 0; a < controls.size(); ++a) {
            if (controls[a]->isHidden())
                continue;
            const QRect r = controls[a]->geometry();
            EXPECT_TRUE(QRect(0, 0, width, height).contains(r)) << a;
            EXPECT_GE(r.width(), controls[a]->sizeHint().width()) << a;
            for (std::size_t b = a + 1; b < controls.size(); ++b) {
                if (!controls[b]->isHidden()) {
                    EXPECT_FALSE(r.intersects(controls[b]->geometry())) << a << " and " << b;
                }
            }
        }
    }
}

} // namespace
