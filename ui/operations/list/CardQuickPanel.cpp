/*
 * Holds what the quick-setting panels have in common: the link to one operation, the calls back to
 * the card and the building of labelled rows. Derived constructors add rows and connect signals,
 * and load() then binds an operation and has the derived class fill its fields.
 */
#include "ui/operations/list/CardQuickPanel.h"

#include "model/Paths.h"
#include "widgets/CusComboBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

CardQuickPanel::CardQuickPanel(const QString& objectName, Hooks panelHooks, QWidget* parent)
    : QWidget(parent), hooks(std::move(panelHooks))
{
    setObjectName(objectName);
    rowLayout = new QVBoxLayout(this);
    // Drops the three-letter prefix of the panel's name: "wgtDepth" gives "layoutDepth".
    rowLayout->setObjectName(QStringLiteral("layout") + objectName.mid(3));
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(8);
}

void CardQuickPanel::load(Paths* path)
{
    // Bound before the fields are set: the list and switch handlers that
    // setting them runs compare with this operation and find no difference.
    bound = path;
    if (path)
        fill(*path);
}

void CardQuickPanel::reportChange() const
{
    // A hook may be left empty; calling an empty std::function would throw.
    if (hooks.changed)
        hooks.changed();
}

void CardQuickPanel::relayout() const
{
    if (hooks.relayout)
        hooks.relayout();
}

QLabel* CardQuickPanel::rowLabel(const char* name, const QString& caption, QWidget* parent) const
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

namespace {

// Stretch factors share the width left after spacing: of 308 pixels, 8 are the gap and label and
// field get about 100 and 200, size hints permitting.
QHBoxLayout* labelledRow(QBoxLayout* into, QLabel* label, QWidget* field)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(label, 1);
    row->addWidget(field, 2);
    into->addLayout(row);
    return row;
}

} // namespace

UnitDoubleSpinBox* CardQuickPanel::addNumber(const char* name, const QString& label,
                                             QBoxLayout* into)
{
    auto* field = new UnitDoubleSpinBox(this);
    field->setObjectName(QLatin1String(name));
    // Without a layout of its own the row goes to the end of the panel. The temporary byte array
    // lives until this statement ends, long enough for rowLabel to copy the name.
    labelledRow(into ? into : rowLayout,
                rowLabel(QByteArray("lbl_").append(name).constData(), label, this), field);
    return field;
}

CusComboBox* CardQuickPanel::addList(const char* name, const QString& label,
                                     const QStringList& items, QBoxLayout* into)
{
    auto* list = new CusComboBox(this);
    list->setObjectName(QLatin1String(name));
    // The entries are in place before the caller gets the list and can connect to it.
    list->addItems(items);
    labelledRow(into ? into : rowLayout,
                rowLabel(QByteArray("lbl_").append(name).constData(), label, this), list);
    return list;
}

QCheckBox* CardQuickPanel::addSwitch(const char* name, const QString& caption, QBoxLayout* into)
{
    // The application style sheet draws "chkSwitch..." boxes as switches.
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    box->setFixedHeight(20);
    (into ? into : rowLayout)->addWidget(box);
    return box;
}
