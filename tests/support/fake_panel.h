#pragma once

#include "commands.h"
#include "qt_print.h"
#include "recording_surface.h"

// Label1, Text1, the list of Combo1 and Picture1 as plain data.
class FakePanel : public files::EntryDisplay, public files::ValueList {
public:
    QString label = QStringLiteral("Label1");
    QString textField = QStringLiteral("Text1");
    QStringList list;
    int selected = -1;
    QString field = QStringLiteral("Combo1");
    RecordingSurface surface;
    files::Panel panel{*this, *this, surface};

    void setLabel(const QString& t) override { label = t; }
    void setText(const QString& t) override { textField = t; }
    QString text() const override { return textField; }
    void append(const QStringList& texts) override { list += texts; }
    void selectFirst() override
    {
        selected = 0;
        field = list.value(0);
    }
};
