#pragma once
// Small pieces the card forms share: a labelled depth field, a labelled
// switch row, the 3D cards' recommend button with its labelled tool slot
// and the open project's stock height.

#include "library/CutterLibraryStore.h"
#include "project/ProjectManager.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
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

// The 3D cards' "btnTxtGenerateCutter" and, under `labelText` ("label_4"),
// the slot "lwCutter" without its path and delete controls.
struct CutterSlotParts
{
    QPushButton* button = nullptr;
    CutterCmbWgt* slot = nullptr;
};

inline CutterSlotParts cutterSlot(QWidget* parent, QVBoxLayout* column, const QString& labelText)
{
    CutterSlotParts parts;
    parts.button = new QPushButton(
        QCoreApplication::translate("SchemeItemCardBase", "Recommended tools"), parent);
    parts.button->setObjectName(QStringLiteral("btnTxtGenerateCutter"));
    parts.button->setFixedHeight(32);
    column->addWidget(parts.button);
    auto* label = new QLabel(labelText, parent);
    label->setObjectName(QStringLiteral("label_4"));
    column->addWidget(label);
    parts.slot = new CutterCmbWgt(parent);
    parts.slot->setObjectName(QStringLiteral("lwCutter"));
    parts.slot->setMinimumHeight(32);
    parts.slot->setIsShowPath(false);
    parts.slot->setIsShowDelBtn(false);
    column->addWidget(parts.slot);
    return parts;
}

// A label put above the choose-objects button, at the top of the body.
inline QLabel* objectsLabel(QWidget* parent, QVBoxLayout* column, const char* name)
{
    auto* label = new QLabel(QCoreApplication::translate("SchemeItemCardBase", "Objects"), parent);
    label->setObjectName(QLatin1String(name));
    column->insertWidget(0, label);
    return label;
}

// The library's cutter of a record's id, read without the library window;
// an empty or unknown id gives an empty tool.
inline Tool libraryTool(const QString& id)
{
    Tool tool;
    if (!id.isEmpty())
        CutterLibraryStore::instance().getCutterFromSql(id, tool);
    return tool;
}

inline double projectStockHeight()
{
    return ProjectManager::getInstance().getProjectInfo().stStockInfo.height;
}

} // namespace cardform
