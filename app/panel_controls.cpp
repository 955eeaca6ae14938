// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/panel_controls.h"

#include "app/value_list_model.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>

#include <limits>
#include <utility>

namespace app {

PanelControls::PanelControls(QLabel* label, QLineEdit* text, QComboBox* combo)
    : label_(label),
      text_(text),
      combo_(combo),
      list_(new ValueListModel(combo))
{
    // Text1 holds whole files: no length cap.
    text_->setMaxLength(std::numeric_limits<int>::max());
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    combo_->setEditable(true);
    combo_->setModel(list_);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setCompleter(nullptr);
    combo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    if (auto* view = qobject_cast<QListView*>(combo_->view()))
        view->setUniformItemSizes(true);
    combo_->setEditText(QStringLiteral("Combo1"));
}

void PanelControls::setLabel(const QString& text)
{
    pendingLabel_ = text;
}

void PanelControls::setText(const QString& text)
{
    pendingText_ = text;
}

QString PanelControls::text() const
{
    return pendingText_ ? *pendingText_ : text_->text();
}

void PanelControls::showPending()
{
    if (pendingLabel_)
        label_->setText(*std::exchange(pendingLabel_, std::nullopt));
    if (pendingText_)
        text_->setText(*std::exchange(pendingText_, std::nullopt));
}

void PanelControls::append(const QStringList& texts)
{
    list_->append(texts);
}

void PanelControls::selectFirst()
{
    combo_->setCurrentIndex(0);
    // Selecting entry 0 again does not put its text back by itself.
    combo_->setEditText(list_->at(0));
}

} // namespace app
