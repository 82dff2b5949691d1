/*
 * Each helper builds a label and a spin box, stacks them in the caller's column and hands back the
 * spin box, so a card needs to keep only the pointer it reads and writes.
 */
#pragma once
// The speed and power fields both laser cards show, with their units,
// ranges and labels.

#include "widgets/UnitDoubleSpinBox.h"

#include <QLabel>
#include <QSizePolicy>
#include <QVBoxLayout>

namespace laserfields {

// `parent` owns both widgets and `column` only arranges them, so the column need not belong to a
// widget yet, as in both laser cards, which attach it after filling it.
inline UnitDoubleSpinBox* addField(QWidget* parent, QVBoxLayout* column, const char* labelName,
                                   const QString& text, const char* fieldName, const QString& unit,
                                   double min, double max)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(labelName));
    label->setMinimumHeight(18);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* field = new UnitDoubleSpinBox(parent);
    field->setObjectName(QLatin1String(fieldName));
    field->setMinimumHeight(32);
    field->setCustomUnit(unit);
    field->setRange(min, max);
    column->addWidget(label);
    column->addWidget(field);
    return field;
}

// The range starts at 0.01 rather than at zero, so a speed of 0 lies outside it.
inline UnitDoubleSpinBox* addSpeed(QWidget* parent, QVBoxLayout* column, const QString& text)
{
    return addField(parent, column, "label_speed", text, "lineEdit_speed", QStringLiteral("mm/min"),
                    0.01, 99999.99);
}

inline UnitDoubleSpinBox* addPower(QWidget* parent, QVBoxLayout* column, const QString& text)
{
    return addField(parent, column, "label_power", text, "lineEdit_power", QStringLiteral("%"), 0.0,
                    100.0);
}

} // namespace laserfields
