#pragma once
// Small pieces the 2D card forms share: a labelled depth field, a labelled
// switch row and the open project's stock height.

#include "project/ProjectManager.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace cardform {

inline QCheckBox* switchRow(QWidget* parent, QVBoxLayout* column, const char* rowName,
                            const char* labelName, const QString& text, const char* switchName)
{
    auto* row = new QHBoxLayout();
    row->setObjectName(QLatin1String(rowName));
    row->setSpacing(6);
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(labelName));
    auto* toggle = new QCheckBox(parent);
    toggle->setObjectName(QLatin1String(switchName));
    toggle->setFixedWidth(40);
    row->addWidget(label);
    row->addWidget(toggle);
    row->addStretch(1);
    column->addLayout(row);
    return toggle;
}

inline UnitDoubleSpinBox* depthField(QWidget* parent, QVBoxLayout* column, const char* labelName,
                                     const QString& text, const char* fieldName)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(labelName));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* field = new UnitDoubleSpinBox(parent);
    field->setObjectName(QLatin1String(fieldName));
    field->setDecimals(3);
    column->addWidget(label);
    column->addWidget(field);
    return field;
}

inline double projectStockHeight()
{
    return ProjectManager::getInstance().getProjectInfo().stStockInfo.height;
}

} // namespace cardform
