/*
 * Builds the material library window's widget tree in code and fills in its translated captions.
 * setupUi creates the widgets through small helpers that set parent and object name in one step,
 * nests them in layouts, calls retranslateUi for the texts and last binds the dialog's slots by
 * object name. The widgets and actions are Qt children of the dialog or of its field panel, so Qt
 * deletes them and the form's pointers own nothing. setupUi has to run before anything uses those
 * pointers.
 */
#include "library/ui/MaterialLibDialogForm.h"

#include "widgets/CusComboBox.h"
#include "widgets/ExpandableListWidget.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Looks a caption up under the MaterialLibDlg context. Translations are keyed by context and
// source text, so changing either one here makes the lookup fall back to the English text passed
// in.
QString dlgText(const char* text)
{
    return QCoreApplication::translate("MaterialLibDlg", text);
}

// Passing the parent to the constructor hands ownership to Qt. The object name must match the slot
// names exactly, since a misspelt one still compiles and merely leaves the slot unbound.
template <typename T> T* named(QWidget* parent, const char* name)
{
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The width may run from 60 to 120 pixels, which leaves a longer translated caption some room to
// grow; the height has only a lower bound.
QPushButton* headerButton(QWidget* parent, const char* name, const char* icon)
{
    auto* button = named<QPushButton>(parent, name);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setMinimumSize(60, 32);
    button->setMaximumWidth(120);
    return button;
}

QLabel* fieldLabel(QWidget* parent, const char* name)
{
    auto* label = named<QLabel>(parent, name);
    label->setMinimumHeight(20);
    return label;
}

// Equal minimum and maximum heights pin the box at 32 pixels, while its width starts at 100 and
// may grow with the panel.
UnitDoubleSpinBox* sizeBox(QWidget* parent, const char* name, const char* initial)
{
    auto* box = named<UnitDoubleSpinBox>(parent, name);
    box->setMinimumSize(100, 32);
    box->setMaximumHeight(32);
    box->setText(QString::fromLatin1(initial));
    return box;
}

// The dialog owns the action, but it is put in no menu here; code that shows it reaches it through
// the form's pointer or its name.
QAction* namedAction(QDialog* dialog, const char* name)
{
    auto* action = new QAction(dialog);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

namespace Ui {

// Assembles the form from the outside in: header row, lists, field panel, button row, actions.
// Creation order is also the default Tab order, so moving a block changes keyboard navigation even
// if the layout looks the same.
void MaterialLibDlg::setupUi(QDialog* dialog)
{
    // A name the caller has already set is kept, so style sheet rules written for it go on
    // matching.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("MaterialLibDlg"));
    dialog->resize(1067, 659);
    dialog->setMinimumWidth(800);
    auto* verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    // Created without a parent, because addLayout below hands it to the outer layout, which then
    // owns it. The other nested layouts work the same way.
    auto* header = new QHBoxLayout;
    header->setObjectName(QStringLiteral("horizontalLayout_5"));
    label_material_list = named<QLabel>(dialog, "label_material_list");
    // The same fixed 264 pixels as the material list below, so the caption stays above its column
    // when the dialog is resized.
    label_material_list->setFixedWidth(264);
    label_material_list->setMinimumHeight(32);
    header->addWidget(label_material_list);
    auto* headerButtons = new QHBoxLayout;
    headerButtons->setObjectName(QStringLiteral("horizontalLayout_3"));
    btnBrdrAdd = headerButton(dialog, "btnBrdrAdd", ":/images/Basic/btnAdd.svg");
    btnBrdrEdit = headerButton(dialog, "btnBrdrEdit", ":/images/Basic/btnEdit.svg");
    btnBrdrMaterDelete = headerButton(dialog, "btnBrdrMaterDelete", ":/images/Basic/btnDelete.svg");
    headerButtons->addWidget(btnBrdrAdd);
    headerButtons->addWidget(btnBrdrEdit);
    headerButtons->addWidget(btnBrdrMaterDelete);
    // Takes up the spare width, which keeps the three buttons at the left of their column.
    headerButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    header->addLayout(headerButtons);
    label_material_spec = named<QLabel>(dialog, "label_material_spec");
    header->addWidget(label_material_spec);
    // The shares 1:2:1 are repeated for the body and have to change together with it. As the first
    // column is fixed at 264 pixels, the remaining width is split between the other two at about 2
    // to 1.
    header->setStretch(0, 1);
    header->setStretch(1, 2);
    header->setStretch(2, 1);
    verticalLayout->addLayout(header);

    auto* body = new QHBoxLayout;
    body->setObjectName(QStringLiteral("horizontalLayout_4"));
    listWidget = named<ExpandableListWidget>(dialog, "listWidget");
    listWidget->setFixedWidth(264);
    listWidget->setMinimumHeight(236);
    // With this policy a right click emits customContextMenuRequested, which the dialog's slot of
    // that name receives; the default policy would not send the signal.
    listWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    listWidget->setDragDropMode(QAbstractItemView::NoDragDrop);
    listWidget->setStyleSheet(QStringLiteral("QListWidget::item { padding-left: 5px; }"));
    listWidget_MaterialSpec = named<QListWidget>(dialog, "listWidget_MaterialSpec");
    listWidget_MaterialSpec->setContextMenuPolicy(Qt::CustomContextMenu);
    listWidget_MaterialSpec->setDragDropMode(QAbstractItemView::NoDragDrop);

    auto* side = new QVBoxLayout;
    side->setObjectName(QStringLiteral("verticalLayout_3"));
    widgetMaterialParm = named<QWidget>(dialog, "widgetMaterialParm");
    auto* panel = new QVBoxLayout(widgetMaterialParm);
    panel->setObjectName(QStringLiteral("verticalLayout_2"));
    panel->setSpacing(9);
    panel->setContentsMargins(4, 0, 0, 0);
    line = named<QFrame>(widgetMaterialParm, "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    panel->addWidget(line);
    lblRoughcast = named<QLabel>(widgetMaterialParm, "lblRoughcast");
    lblRoughcast->setFixedSize(150, 110);
    // font() gives read-only access, so the size is changed in a copy and set back; the family and
    // the other traits stay as they were.
    QFont small = lblRoughcast->font();
    small.setPointSize(9);
    lblRoughcast->setFont(small);
    // Stretches the picture to the full 150 by 110 label without keeping its proportions.
    lblRoughcast->setScaledContents(true);
    lblRoughcast->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblRoughcast->setPixmap(QPixmap(QStringLiteral(":/images/rough-4axis-1.png")));
    panel->addWidget(lblRoughcast);
    label_name = fieldLabel(widgetMaterialParm, "label_name");
    panel->addWidget(label_name);
    lineEdit_name = named<QLineEdit>(widgetMaterialParm, "lineEdit_name");
    lineEdit_name->setMinimumHeight(32);
    panel->addWidget(lineEdit_name);
    label_shape = fieldLabel(widgetMaterialParm, "label_shape");
    panel->addWidget(label_shape);
    comboBox_shape = named<CusComboBox>(widgetMaterialParm, "comboBox_shape");
    comboBox_shape->setMinimumHeight(32);
    // Two empty entries hold the places that retranslateUi fills by index: 0 is the cuboid, 1 the
    // cylinder. They have to exist before it runs.
    comboBox_shape->addItem(QString());
    comboBox_shape->addItem(QString());
    panel->addWidget(comboBox_shape);
    label_length = fieldLabel(widgetMaterialParm, "label_length");
    panel->addWidget(label_length);
    lineEdit_Length = sizeBox(widgetMaterialParm, "lineEdit_Length", "100");
    panel->addWidget(lineEdit_Length);
    label_width = fieldLabel(widgetMaterialParm, "label_width");
    panel->addWidget(label_width);
    lineEdit_Width = sizeBox(widgetMaterialParm, "lineEdit_Width", "100");
    panel->addWidget(lineEdit_Width);
    label_height = fieldLabel(widgetMaterialParm, "label_height");
    panel->addWidget(label_height);
    lineEdit_Height = sizeBox(widgetMaterialParm, "lineEdit_Height", "20");
    panel->addWidget(lineEdit_Height);
    label_diameter = fieldLabel(widgetMaterialParm, "label_diameter");
    panel->addWidget(label_diameter);
    lineEdit_Diameter = sizeBox(widgetMaterialParm, "lineEdit_Diameter", "30");
    panel->addWidget(lineEdit_Diameter);
    // Outside the layout and stacked under the shape picture: the chosen
    // category's picture.
    label_rough_image = named<QLabel>(widgetMaterialParm, "label_rough_image");
    // The coordinates are the panel's own: the label covers x 14 to 153 and y 12 to 112, and does
    // not move when the panel's margins or spacing change.
    label_rough_image->setGeometry(14, 12, 139, 100);
    label_rough_image->setFixedSize(139, 100);
    label_rough_image->setScaledContents(true);
    label_rough_image->lower();
    side->addWidget(widgetMaterialParm);
    // Absorbs the spare height, so the fields stay at the top and the buttons at the bottom.
    side->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->setSpacing(8);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnMainEdit = named<QPushButton>(dialog, "btnMainEdit");
    btnMainEdit->setIcon(QIcon(QStringLiteral(":/images/Basic/btnEdit.svg")));
    btnMainEdit->setMinimumSize(100, 32);
    buttons->addWidget(btnMainEdit);
    pushButton_cancel = named<QPushButton>(dialog, "pushButton_cancel");
    pushButton_cancel->setMinimumSize(60, 32);
    buttons->addWidget(pushButton_cancel);
    btnMainApply = named<QPushButton>(dialog, "btnMainApply");
    btnMainApply->setMinimumSize(60, 32);
    buttons->addWidget(btnMainApply);
    side->addLayout(buttons);
    // The stretch indexes below count in this order: material list, size list, side column.
    body->addWidget(listWidget);
    body->addWidget(listWidget_MaterialSpec);
    body->addLayout(side);
    body->setStretch(0, 1);
    body->setStretch(1, 2);
    body->setStretch(2, 1);
    verticalLayout->addLayout(body);

    action_move_up = namedAction(dialog, "action_move_up");
    action_move_down = namedAction(dialog, "action_move_down");
    action_delete_material = namedAction(dialog, "action_delete_material");

    // Comes before the slots are bound, so signals sent while the first texts go in do not reach
    // the slots bound by name.
    retranslateUi(dialog);
    // Has to stay last: it searches the children that exist now and ties, for example, clicked of
    // btnBrdrAdd to on_btnBrdrAdd_clicked. A widget created or renamed afterwards would not be
    // bound.
    QMetaObject::connectSlotsByName(dialog);
}

// Sets only texts and the shortcut, so it can be called again after a language change without
// touching the entered values. It uses the widget pointers unchecked and therefore needs a
// finished setupUi.
void MaterialLibDlg::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(dlgText("Material Library"));
    label_material_list->setText(dlgText("Material List:"));
    btnBrdrAdd->setText(dlgText("Add"));
    btnBrdrEdit->setText(dlgText("Edit"));
    btnBrdrMaterDelete->setText(dlgText("Delete"));
    label_material_spec->setText(dlgText("Material Specifications:"));
    label_name->setText(dlgText("Material Name"));
    label_shape->setText(dlgText("Material Shape"));
    comboBox_shape->setItemText(0, dlgText("Cuboid"));
    comboBox_shape->setItemText(1, dlgText("Cylinder"));
    label_length->setText(dlgText("Length(X)"));
    label_width->setText(dlgText("Width(Y)"));
    label_height->setText(dlgText("Height(Z)"));
    label_diameter->setText(dlgText("Diameter(D)"));
    btnMainEdit->setText(dlgText("Edit"));
    pushButton_cancel->setText(dlgText("Cancel"));
    // Has to follow setText, which replaces a button's shortcut with the one its text defines, or
    // clears it. While the button is visible and enabled, Esc clicks it; otherwise the key reaches
    // QDialog, which rejects the dialog.
    pushButton_cancel->setShortcut(QKeySequence(QStringLiteral("Esc")));
    btnMainApply->setText(dlgText("Apply"));
    action_move_up->setText(dlgText("Move Up"));
    action_move_up->setToolTip(dlgText("Move Up"));
    action_move_down->setText(dlgText("Move Down"));
    action_move_down->setToolTip(dlgText("Move Down"));
    action_delete_material->setText(dlgText("Delete"));
    action_delete_material->setToolTip(dlgText("Delete"));
}

} // namespace Ui
