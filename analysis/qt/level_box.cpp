// SPDX-FileCopyrightText: 2026 Korvane Scope developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "analysis/qt/level_box.h"

#include "analysis/numbers.h"
#include "analysis/qt/axes.h"
#include "analysis/setup.h"
#include "analysis/unit_texts.h"

namespace analysis {

LevelBox::LevelBox(QWidget* parent)
    : QSpinBox(parent)
{
    setRange(0, kMostLevel);
    setCalibration({});
}

void LevelBox::setCalibration(const Calibration& calibration)
{
    calibration_ = calibration;
    // A new suffix shows the value again in the new unit, whatever it is.
    setSuffix(QStringLiteral(" ") + QString::fromStdString(UnitText(calibration.unit, WindowTranslator())));
}

void LevelBox::stepBy(int steps)
{
    QSpinBox::stepBy(calibration_.gain < 0 ? -steps : steps);
}

QString LevelBox::textFromValue(int counts) const
{
    return QString::fromStdString(LevelNumber(counts, calibration_, WindowDecimalPoint()));
}

// The text without the unit after it.
QString LevelBox::typed(const QString& text) const
{
    const QString unit = suffix().trimmed();
    QString number = text.trimmed();
    if (!unit.isEmpty() && number.endsWith(unit))
        number.chop(unit.size());
    return number.trimmed();
}

int LevelBox::valueFromText(const QString& text) const
{
    return LevelCounts(typed(text).toStdString(), calibration_, WindowDecimalPoint()).value_or(value());
}

// A number on its way to one (a sign, a mark) may still be typed; one past the counts may not be left.
QValidator::State LevelBox::validate(QString& text, int&) const
{
    const QString number = typed(text);
    if (LevelCounts(number.toStdString(), calibration_, WindowDecimalPoint()))
        return QValidator::Acceptable;
    return number.size() <= 40 ? QValidator::Intermediate : QValidator::Invalid;
}

} // namespace analysis
