/*
 * Creates the dialog's widgets, layouts and actions in setupUi and fills in their texts in
 * retranslateUi, which can run again by itself. The pointers kept here own nothing, since Qt
 * parents delete the widgets. The object names are part of the wiring: the dialog connects its
 * slots by them, so renaming one here without its slot breaks that connection without a compile
 * error.
 */
#include "ui/operations/export/ExportPathsForm.h"

#include "ui/operations/export/CheckOnceDelegate.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Uses the dialog's translation context, as this struct is no QObject and has no tr() of its own.
QString exportText(const char* text)
{
    return QCoreApplication::translate("ExportPathsWidget", text);
}
} // namespace

void ExportPathsForm::setupUi(QDialog* dialog)
{
    dialog->setObjectName("ExportPathsWidget");
    dialog->resize(900, 685);
    // The width limits hold only until the dialog is shown, when showEvent fixes the width at 959
    // or more. The height keeps its range of 500 to 685.
    dialog->setMinimumSize(800, 500);
    dialog->setMaximumSize(900, 685);

    auto* outer = new QHBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    leftPane = new QWidget(dialog);
    leftPane->setObjectName("widget");
    // With side margins of 12 each, 242 leaves 218 for the tree, so this width decides and the
    // tree's maximum of 300 is not reached.
    leftPane->setFixedWidth(242);
    auto* left = new QVBoxLayout(leftPane);
    left->setContentsMargins(12, 12, 12, 0);
    left->setSpacing(12);
    labelToolPaths = new QLabel(leftPane);
    labelToolPaths->setObjectName("label_toolPaths");
    labelToolPaths->setMinimumHeight(56);
    treeWidgetPaths = new QTreeWidget(leftPane);
    treeWidgetPaths->setObjectName("treeWidget_Paths");
    treeWidgetPaths->setMaximumWidth(300);
    treeWidgetPaths->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeWidgetPaths->setSelectionMode(QAbstractItemView::NoSelection);
    treeWidgetPaths->setIndentation(16);
    treeWidgetPaths->setIconSize(QSize(16, 16));
    treeWidgetPaths->setUniformRowHeights(true);
    // Groups stay open and a double click is left free, because the dialog uses it to toggle the
    // check box of the item.
    treeWidgetPaths->setExpandsOnDoubleClick(false);
    treeWidgetPaths->setItemsExpandable(false);
    treeWidgetPaths->setRootIsDecorated(false);
    treeWidgetPaths->setHeaderLabel(QStringLiteral("1"));
    treeWidgetPaths->header()->hide();
    // A view does not take ownership of its delegate, so the tree is also made its parent.
    treeWidgetPaths->setItemDelegate(new CheckOnceDelegate(treeWidgetPaths));
    labelLeftOut = new QLabel(leftPane);
    labelLeftOut->setObjectName("labelLeftOut");
    labelLeftOut->setWordWrap(true);
    // Toolpath names go into this label; as plain text, markup in a name is shown and not
    // rendered.
    labelLeftOut->setTextFormat(Qt::PlainText);
    labelLeftOut->hide();
    left->addWidget(labelToolPaths);
    left->addWidget(treeWidgetPaths);
    left->addWidget(labelLeftOut);
    outer->addWidget(leftPane);

    auto* right = new QWidget(dialog);
    rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 24, 24, 24);
    tableWidget = new QTableWidget(right);
    tableWidget->setObjectName("tableWidget");
    // The column count has to be set before the header labels, which are applied only to existing
    // columns.
    tableWidget->setColumnCount(4);
    rightColumn->addWidget(tableWidget);

    // The buttons take the width their labels need (no fixed widths), so a
    // longer label or a larger font widens the dialog instead of clipping.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(7);
    btnSetToolNumber = new QPushButton(right);
    btnSetToolNumber->setObjectName("btnSetToolNumber");
    btnSetToolNumber->setIcon(QIcon(":/images/menu/iconSet.svg"));
    btnSetToolNumber->setIconSize(QSize(16, 16));
    btnSetToolNumber->setMinimumHeight(32);
    chkSwitchArcFitting = new QCheckBox(right);
    chkSwitchArcFitting->setObjectName("chkSwitchArcFitting");
    btnMainSendToMachine = new QPushButton(right);
    btnMainSendToMachine->setObjectName("btnMainSendToMachine");
    btnMainSendToMachine->setMinimumHeight(32);
    btnTxtExport = new QPushButton(right);
    btnTxtExport->setObjectName("btnTxtExport");
    btnTxtExport->setMinimumHeight(32);
    pushButtonCancel = new QPushButton(right);
    pushButtonCancel->setObjectName("pushButton_cancel");
    pushButtonCancel->setMinimumHeight(32);
    // Esc clicks this button, so the key and the mouse leave through the same slot.
    pushButtonCancel->setShortcut(QKeySequence(QStringLiteral("Esc")));
    buttons->addWidget(btnSetToolNumber);
    buttons->addStretch();
    buttons->addWidget(chkSwitchArcFitting);
    buttons->addWidget(btnMainSendToMachine);
    buttons->addWidget(btnTxtExport);
    buttons->addWidget(pushButtonCancel);
    rightColumn->addLayout(buttons);
    // The left pane has a fixed width, so the right column takes all extra width.
    outer->addWidget(right, 1);

    // The actions are only created here; the dialog puts them into the menu of the Set Tool Number
    // button.
    actionBatchAssign = new QAction(dialog);
    actionBatchAssign->setObjectName("actionBatchAssign");
    actionBatchAssign->setIcon(QIcon(":/images/menu/iconEdit.svg"));
    actionAutoAssign = new QAction(dialog);
    actionAutoAssign->setObjectName("actionAutoAssign");
    actionAutoAssign->setIcon(QIcon(":/images/menu/iconAutoAssign.svg"));

    // Comes last because it writes through nearly all the pointers set above.
    retranslateUi(dialog);
}

void ExportPathsForm::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(exportText("Dialog"));
    labelToolPaths->setText(exportText("Path List"));
    tableWidget->setHorizontalHeaderLabels({exportText("Tool Number"), exportText("Tool Name"),
                                            exportText("Path Name"), exportText("Tool Type")});
    btnSetToolNumber->setText(exportText("Set Tool Number"));
    chkSwitchArcFitting->setText(exportText("Enable arc fitting(Beta)"));
    btnMainSendToMachine->setText(exportText("Send to Machine"));
    btnTxtExport->setText(exportText("Export"));
    pushButtonCancel->setText(exportText("Cancel"));
    actionBatchAssign->setText(exportText("Batch Assign"));
    actionAutoAssign->setText(exportText("Auto Assign"));
}
