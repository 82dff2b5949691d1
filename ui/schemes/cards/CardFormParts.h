#pragma once
// Small pieces the card forms share: a labelled depth field, a labelled
// switch row, a block of a caption above its field, a caption above two
// radio buttons, the recommend button, a tool slot without its path and
// delete controls, the 3D cards' recommend button with its labelled tool
// slot and the open project's stock height.

#include "library/CutterLibraryStore.h"
#include "project/ProjectManager.h"
#include "ui/operations/cutter/CutterCmbWgt.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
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

// A caption fixed at 18 pixels, its text left and centred in height.
inline QLabel* fixCaption(QLabel* label)
{
    label->setFixedHeight(18);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// A block widget `blockName` with the caption `labelName` above `field`
// (spacing 8, no margins), added to `column`; the field moves into it.
struct LabelledBlock
{
    QWidget* block = nullptr;
    QLabel* label = nullptr;
};

inline LabelledBlock labelledBlock(QWidget* parent, QVBoxLayout* column, const char* blockName,
                                   const char* labelName, const QString& text, QWidget* field)
{
    LabelledBlock parts;
    parts.block = new QWidget(parent);
    parts.block->setObjectName(QLatin1String(blockName));
    auto* inner = new QVBoxLayout(parts.block);
    inner->setSpacing(8);
    inner->setContentsMargins(0, 0, 0, 0);
    parts.label = new QLabel(text, parts.block);
    parts.label->setObjectName(QLatin1String(labelName));
    field->setParent(parts.block);
    inner->addWidget(parts.label);
    inner->addWidget(field);
    column->addWidget(parts.block);
    return parts;
}

// Two radio buttons side by side in the row `rowName` under the caption
// `labelName`, both in the column `columnName` added to `column`; a
// trailing stretch keeps them left when `packLeft`.
struct RadioPair
{
    QRadioButton* first = nullptr;
    QRadioButton* second = nullptr;
};

struct RadioSpec
{
    const char* name;
    QString text;
};

inline RadioPair captionedRadios(QWidget* parent, QVBoxLayout* column, const char* columnName,
                                 const char* labelName, const QString& caption, const char* rowName,
                                 const RadioSpec& first, const RadioSpec& second, bool packLeft)
{
    auto* pair = new QVBoxLayout();
    pair->setObjectName(QLatin1String(columnName));
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(labelName));
    pair->addWidget(label);
    auto* row = new QHBoxLayout();
    row->setObjectName(QLatin1String(rowName));
    RadioPair radios;
    radios.first = new QRadioButton(first.text, parent);
    radios.first->setObjectName(QLatin1String(first.name));
    radios.second = new QRadioButton(second.text, parent);
    radios.second->setObjectName(QLatin1String(second.name));
    row->addWidget(radios.first);
    row->addWidget(radios.second);
    if (packLeft)
        row->addStretch(1);
    pair->addLayout(row);
    column->addLayout(pair);
    return radios;
}

// A "Recommended tools" button 32 pixels high.
inline QPushButton* recommendButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(
        QCoreApplication::translate("SchemeItemCardBase", "Recommended tools"), parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedHeight(32);
    return button;
}

// A tool slot that shows neither the tool's path nor a delete button.
inline CutterCmbWgt* toolSlot(QWidget* parent, const char* name)
{
    auto* slot = new CutterCmbWgt(parent);
    slot->setObjectName(QLatin1String(name));
    slot->setIsShowPath(false);
    slot->setIsShowDelBtn(false);
    return slot;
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
    parts.button = recommendButton(parent, "btnTxtGenerateCutter");
    column->addWidget(parts.button);
    auto* label = new QLabel(labelText, parent);
    label->setObjectName(QStringLiteral("label_4"));
    column->addWidget(label);
    parts.slot = toolSlot(parent, "lwCutter");
    parts.slot->setMinimumHeight(32);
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
