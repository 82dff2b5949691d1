// Duplicate, Paste and Delete of single user cutters. Each writes in one
// transaction (CutterGroupWrites); only when it committed do the tables,
// the shown cutters, the clipboard and the store follow, so a failure warns
// once and leaves the page as it was.
#include "library/ui/CutterLibWgt.h"

#include "library/CutterCopyIdentity.h"
#include "library/CutterLibraryStore.h"
#include "library/CutterStatements.h"
#include "library/ui/CutterInUse.h"
#include "ui_CutterLibWgt.h"
#include "widgets/MyMessageBox.h"

#include <QDateTime>
#include <QMessageBox>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>

#include <memory>

namespace {

QTableWidgetItem* cutterCommandCell(const QString& text)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setTextAlignment(Qt::AlignCenter);
    return cell;
}

} // namespace

void CutterLibWgt::fillMaterialTable(const Tool& tool)
{
    QTableWidget* materials = ui->tableWidget_material;
    materials->setRowCount(0);
    for (const ToolProperties& entry : tool.getToolProperties()) {
        if (entry.deleted)
            continue;
        const int row = materials->rowCount();
        materials->insertRow(row);
        QTableWidgetItem* name = cutterCommandCell(entry.materialSubcategoryName);
        name->setData(Qt::UserRole, entry.propertiesId);
        materials->setItem(row, 0, name);
        materials->setItem(row, 1, cutterCommandCell(QString::number(entry.spindleSpeed)));
        materials->setItem(row, 2, cutterCommandCell(QString::number(entry.feedRate)));
        materials->setItem(row, 3, cutterCommandCell(QString::number(entry.plungeFeedRate)));
        materials->setItem(row, 4, cutterCommandCell(QString::number(entry.stepDown, 'g', 6)));
        materials->setItem(row, 5, cutterCommandCell(QString::number(entry.stepOver, 'g', 6)));
        materials->setItem(row, 6,
                           cutterCommandCell(QString::number(entry.stepOverPercent, 'g', 6)));
        materials->setItem(row, 7, cutterCommandCell(coolantDisplayText(entry.coolant)));
    }
}

bool CutterLibWgt::storeCutterCopy(const Tool& source, QTreeWidgetItem* groupItem)
{
    const std::unique_ptr<Tool> copy(CopyTool(source));
    // On the user root the copy has an empty group, not none.
    const QString groupId = groupItem->text(1).isNull() ? QStringLiteral("") : groupItem->text(1);
    copy->setGroupId(groupId);
    const CutterGroupWrites::Outcome outcome =
        CutterGroupWrites::insertCutter(*copy, groupId, QDateTime::currentDateTimeUtc());
    if (!outcome.ok) {
        warnNotSaved(outcome.error);
        return false;
    }
    if (outcome.changed)
        database_changed = true;
    const int row = ui->tableWidget_tool->rowCount();
    ui->tableWidget_tool->insertRow(row);
    AddItemSQL(copy.get(), row, ui->tableWidget_tool, groupItem);
    fillMaterialTable(*copy);
    group_tools.append(*copy);
    CutterLibraryStore::instance().appendUserCutter(groupId, *copy);
    return true;
}

void CutterLibWgt::on_btnBrdrDuplicateTool_clicked()
{
    QTreeWidgetItem* current = ui->treeWidget->currentItem();
    const int row = ui->tableWidget_tool->currentRow();
    if (!current || row < 0 || row >= group_tools.size())
        return;
    // A duplicate is a new cutter beside its source: its own name and a
    // free tool number, so neither list nor machine confuses the two.
    const CutterLibraryStore& store = CutterLibraryStore::instance();
    Tool source = group_tools.at(row);
    // The shown group's cutters count too: those outside any group are in
    // no group list.
    const CutterCopyIdentity identity = cutterCopyIdentity(
        source, store.getToolGroupList() + store.getToolGroupCustomerList(), group_tools);
    source.setToolName(identity.name);
    source.setToolNumber(identity.toolNumber);
    storeCutterCopy(source, current);
}

void CutterLibWgt::on_btnBrdrPasteTool_clicked()
{
    QTreeWidgetItem* current = ui->treeWidget->currentItem();
    if (!current || rootIndexOf(current) != 1 || !has_copied_tool)
        return;
    if (!storeCutterCopy(copied_tool, current))
        return; // the clipboard stays for another try
    has_copied_tool = false;
    ui->btnBrdrPasteTool->setEnabled(false);
}

void CutterLibWgt::on_btnBrdrDeleteTool_clicked()
{
    const int row = ui->tableWidget_tool->currentRow();
    if (row < 0 || row >= group_tools.size())
        return;
    const Tool tool = group_tools.at(row);
    // An operation of the open project that cuts with it is named: it will
    // need another cutter.
    const QStringList users = CutterInUse::operationsUsing(tool.getId());
    const QString asked =
        users.isEmpty()
            ? tr("Are you sure you want to delete the corresponding tool and its "
                 "corresponding machining attributes?")
            : tr("\"%1\" is used by the operation(s) %2 of the open project. If you delete "
                 "it, these operations have no cutter until you choose one for them.\n\n"
                 "Delete the tool and its machining attributes?")
                  .arg(tool.getToolName(), users.join(QStringLiteral(", ")));
    // Only Yes deletes; closing the box is no.
    if (MyMessageBox::question(nullptr, tr("CONFIRM"), asked,
                               QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No)) !=
        QMessageBox::Yes)
        return;
    const CutterGroupWrites::Outcome outcome =
        CutterGroupWrites::deleteCutter(tool.getId(), QDateTime::currentDateTimeUtc());
    if (!outcome.ok) {
        warnNotSaved(outcome.error);
        return;
    }
    if (outcome.changed)
        database_changed = true;
    ui->tableWidget_material->setRowCount(0);
    ui->tableWidget_tool->removeRow(row);
    group_tools.removeAt(row);
    CutterLibraryStore::instance().removeUserCutter(tool.getGroupId(), tool.getId());
    CutterInUse::instance().forget(tool);
    if (ui->tableWidget_tool->rowCount() == 0) {
        for (QPushButton* button : {ui->btnBrdrEditTool, ui->btnBrdrDeleteTool,
                                    ui->btnBrdrDuplicateTool, ui->btnBrdrCopyTool})
            button->setEnabled(false);
        ui->btnBrdrPasteTool->setEnabled(has_copied_tool);
        ui->btnBrdrAddTool->setEnabled(true);
    }
}
