// Add Tool and Edit Tool: the cutter editor runs modally on a working
// copy; only after OK and a committed write do the tables, the shown
// cutters and the store follow, so a failed write warns once and leaves the
// page as it was.
#include "library/ui/CutterLibWgt.h"

#include "library/CutterLibraryStore.h"
#include "library/UserWriteSession.h"
#include "library/ui/CutterEditDlg.h"
#include "library/ui/CutterInUse.h"
#include "project/ProjectManager.h"
#include "ui_CutterLibWgt.h"
#include "widgets/ModalSeam.h"

#include <QDateTime>
#include <QTableWidgetItem>
#include <QTreeWidgetItem>

#include <algorithm>

namespace {

// Runs the editor on `tool`; true when it ended with OK, `tool` then holding
// the user's changes.
bool runCutterEditor(Tool& tool)
{
    auto* editor = new CutterEditDlg(nullptr);
    editor->loadTool(&tool);
    const int result = ModalSeam::execDialog(*editor);
    const bool accepted = result == QDialog::Accepted && editor->getTool() != nullptr;
    editor->deleteLater();
    return accepted;
}

// The cutter without the entries the editor marked deleted.
void dropDeletedEntries(Tool& tool)
{
    QList<ToolProperties> entries = tool.getToolProperties();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const ToolProperties& entry) { return entry.deleted; }),
                  entries.end());
    tool.setToolProperties(entries);
}

} // namespace

void CutterLibWgt::selectProjectMaterialRow()
{
    QTableWidget* materials = ui->tableWidget_material;
    if (materials->rowCount() == 0)
        return;
    const QString stock = ProjectManager::getInstance()
                              .getProjectInfo()
                              .stStockInfo.materialobj.materialSubcategoryName;
    bool matched = false;
    for (int row = 0; row < materials->rowCount(); ++row) {
        if (materials->item(row, 0) && materials->item(row, 0)->text() == stock) {
            materials->selectRow(row);
            matched = true;
        }
    }
    if (!matched)
        materials->selectRow(0);
}

void CutterLibWgt::on_btnBrdrAddTool_clicked()
{
    QTreeWidgetItem* current = ui->treeWidget->currentItem();
    if (!current)
        return;
    // On the user root the cutter has an empty group, not none.
    const QString groupId = current->text(1).isNull() ? QStringLiteral("") : current->text(1);
    Tool tool;
    // A number another cutter carries would make the two one tool to the
    // machine's tool table.
    tool.setToolNumber(CutterLibraryStore::instance().nextFreeToolNumber());
    if (!runCutterEditor(tool))
        return;
    tool.setGroupId(groupId);
    dropDeletedEntries(tool);
    // Ids given now stay in the shown cutter, so a later edit replaces
    // these rows instead of adding new ones.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<ToolProperties> entries = tool.getToolProperties();
    for (ToolProperties& entry : entries) {
        if (entry.propertiesId.isEmpty())
            entry.propertiesId = newUserRowId();
        entry.lastUpdateDate = userWriteTime(now);
    }
    tool.setToolProperties(entries);
    const CutterGroupWrites::Outcome outcome = CutterGroupWrites::insertCutter(tool, groupId, now);
    if (!outcome.ok) {
        warnNotSaved(outcome.error);
        return;
    }
    if (outcome.changed)
        database_changed = true;
    const int row = ui->tableWidget_tool->rowCount();
    ui->tableWidget_tool->insertRow(row);
    AddItemSQL(&tool, row, ui->tableWidget_tool, current);
    fillMaterialTable(tool);
    group_tools.append(tool);
    CutterLibraryStore::instance().appendUserCutter(groupId, tool);
    show_info(tool);
    if (ui->tableWidget_tool->rowCount() > 0)
        ui->tableWidget_tool->selectRow(ui->tableWidget_tool->rowCount() - 1);
    selectProjectMaterialRow();
}

void CutterLibWgt::on_btnBrdrEditTool_clicked()
{
    QTreeWidgetItem* current = ui->treeWidget->currentItem();
    const int row = ui->tableWidget_tool->currentRow();
    if (!current || row < 0 || row >= group_tools.size())
        return;
    Tool tool = group_tools.at(row);
    if (!runCutterEditor(tool))
        return;
    // Stored entries keep their dates; one enabled in this edit is new now.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<ToolProperties> entries = tool.getToolProperties();
    for (ToolProperties& entry : entries)
        if (entry.lastUpdateDate.isEmpty())
            entry.lastUpdateDate = userWriteTime(now);
    tool.setToolProperties(entries);
    const CutterGroupWrites::Outcome outcome = CutterGroupWrites::updateCutter(tool, now);
    if (!outcome.ok) {
        warnNotSaved(outcome.error);
        return;
    }
    if (outcome.changed)
        database_changed = true;
    dropDeletedEntries(tool);
    AddItemSQL(&tool, row, ui->tableWidget_tool, current);
    fillMaterialTable(tool);
    group_tools[row] = tool;
    CutterLibraryStore::instance().replaceUserCutter(tool.getGroupId(), tool);
    // The operations that cut with it name it as the library now does.
    CutterInUse::instance().rename(tool);
    show_info(tool);
    selectProjectMaterialRow();
}
