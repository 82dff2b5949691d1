// Browsing and choosing: the tree and tool selections, the button states,
// the information panel, Select and Close, and the preselection a chooser
// opens with.
#include "library/ui/CutterLibWgt.h"

#include "library/CutterLibraryDatabase.h"
#include "library/ui/CutterToolInfo.h"
#include "project/ProjectManager.h"
#include "ui_CutterLibWgt.h"
#include "widgets/MyMessageBox.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace {

// The returned cell has no owner yet; the table that receives it through setItem takes it over and
// deletes it.
QTableWidgetItem* centredCell(const QString& text)
{
    auto* cell = new QTableWidgetItem(text);
    cell->setTextAlignment(Qt::AlignCenter);
    return cell;
}

// Builds the query for one cutter's cutting data with the material's name joined on. The join is
// an inner one, so an entry whose material is in none of the joined tables yields no row, and the
// table can show fewer rows than the cutter has entries. The caller must bind :id.
QString cuttingRowsStatement(bool user)
{
    // A user cutter may refer to an official or a user material, so both material tables are
    // searched. UNION folds equal pairs: a material with the same id and name in both tables gives
    // one row, but the same id under two names gives two rows for one entry.
    if (user) {
        return QStringLiteral(
            "SELECT t_CustomerCutterProperties.*, MaterialList.materialSubcategoryName FROM "
            "t_CustomerCutterProperties JOIN (SELECT materialID, materialSubcategoryName FROM "
            "t_MaterialList UNION SELECT materialID, materialSubcategoryName FROM "
            "t_CustomerMaterialList) AS MaterialList ON t_CustomerCutterProperties.materialId = "
            "MaterialList.materialID WHERE t_CustomerCutterProperties.cutterID = :id");
    }
    return QStringLiteral(
        "SELECT t_TovrinCutterProperties.*, t_MaterialList.materialSubcategoryName "
        "FROM t_TovrinCutterProperties JOIN t_MaterialList ON "
        "t_TovrinCutterProperties.materialId = t_MaterialList.materialID WHERE "
        "t_TovrinCutterProperties.cutterID = :id");
}

} // namespace

// Select is what hands a cutter back, so a caller that wants one passes true here; with false the
// button is hidden as well as disabled.
void CutterLibWgt::set_butten_enabled(const bool& enabled)
{
    ui->btnTxtMainChoose->setVisible(enabled);
    ui->btnTxtMainChoose->setEnabled(enabled);
}

// Sets the buttons for a newly shown item, when no cutter is picked yet: Edit, Duplicate, Copy and
// Delete of cutters end up disabled. Once a cutter is picked, updateToolButtonStates takes over.
void CutterLibWgt::setScopeButtons(QTreeWidgetItem* current, int scope)
{
    // The group buttons themselves: their actions keep their own states,
    // which the context menu sets.
    QToolButton* groupButtons[] = {ui->btnBrdrNewGroup, ui->btnBrdrCopyGroup,
                                   ui->btnBrdrDeleteGroup, ui->btnBrdrExportGroup,
                                   ui->btnBrdrImportGroup};
    // The official groups (scope 0) and no item at all (scope -1) are read-only, so the group
    // commands go off together.
    if (!current || scope != 1) {
        for (QToolButton* button : groupButtons)
            button->setEnabled(false);
        // The order matters: setButtonEnabled lets Paste follow the copied cutter, so Paste must
        // be switched off after it, or a copied cutter could be pasted into an official group.
        setButtonEnabled();
        ui->btnBrdrPasteTool->setEnabled(false);
        return;
    }
    // The user root has no parent and is not itself a group: it can receive new or imported groups
    // and be exported, but it cannot be copied or deleted.
    const bool group = current->parent() != nullptr;
    ui->btnBrdrNewGroup->setEnabled(true);
    ui->btnBrdrExportGroup->setEnabled(true);
    ui->btnBrdrImportGroup->setEnabled(true);
    ui->btnBrdrCopyGroup->setEnabled(group);
    ui->btnBrdrDeleteGroup->setEnabled(group);
    ui->btnBrdrAddTool->setEnabled(true);
    ui->btnBrdrEditTool->setEnabled(false);
    ui->btnBrdrDuplicateTool->setEnabled(false);
    ui->btnBrdrCopyTool->setEnabled(false);
    ui->btnBrdrDeleteTool->setEnabled(false);
    ui->btnBrdrPasteTool->setEnabled(has_copied_tool);
}

// Sets the cutter buttons from the tree's scope and the picked row. It relies on row n of the tool
// table being entry n of group_tools, so whoever adds or removes one must do the same to the
// other.
void CutterLibWgt::updateToolButtonStates()
{
    const bool user = rootIndexOf(ui->treeWidget->currentItem()) == 1;
    const int row = ui->tableWidget_tool->currentRow();
    // The current row can outlive the selection, so both are checked; the range check covers the
    // moments when the table and group_tools differ in length.
    const bool chosen =
        row >= 0 && row < group_tools.size() && !ui->tableWidget_tool->selectedItems().isEmpty();
    ui->btnBrdrAddTool->setEnabled(user);
    ui->btnBrdrPasteTool->setEnabled(user && has_copied_tool);
    ui->btnBrdrEditTool->setEnabled(user && chosen);
    ui->btnBrdrDuplicateTool->setEnabled(user && chosen);
    ui->btnBrdrDeleteTool->setEnabled(user && chosen);
    // Copy changes nothing in the library, so it is allowed for official cutters too; that is how
    // one gets into a user group through Paste.
    ui->btnBrdrCopyTool->setEnabled(chosen);
}

// Loads the cutters of the newly current item. setPreSelectedTool also calls this directly and
// reads group_tools right afterwards, so the loading must be finished on return.
void CutterLibWgt::on_treeWidget_itemSelectionChanged()
{
    QTreeWidgetItem* current = ui->treeWidget->currentItem();
    if (!current) {
        setScopeButtons(nullptr, -1);
        return;
    }
    // Remembered because the cutter selection later uses it to decide between the official and the
    // user cutting-data table.
    current_root = rootIndexOf(current);
    setScopeButtons(current, current_root);
    // loadGroupTools appends, so both tables and the list are emptied first; otherwise the old
    // group's cutters would stay in front and the rows would no longer match the list.
    ui->tableWidget_tool->setRowCount(0);
    ui->tableWidget_material->setRowCount(0);
    group_tools.clear();
    loadGroupTools(current, current_root);
    ui->btnBrdrAddTool->setEnabled(current_root == 1);
}

// A click on the item that is already current changes no selection, so the buttons are worked out
// again here. setScopeButtons disables the cutter commands, and updateToolButtonStates then turns
// back on those that fit a cutter still picked.
void CutterLibWgt::on_treeWidget_itemClicked(QTreeWidgetItem*, int)
{
    QTreeWidgetItem* current = ui->treeWidget->currentItem();
    setScopeButtons(current, rootIndexOf(current));
    if (current)
        updateToolButtonStates();
}

void CutterLibWgt::on_treeWidget_currentItemChanged(QTreeWidgetItem*, QTreeWidgetItem*)
{
}

// The row must already exist in the table, as in storeCutterCopy, which inserts it before calling
// this.
void CutterLibWgt::AddItemSQL(Tool* tool, int row, QTableWidget* table, QTreeWidgetItem* groupItem)
{
    if (!tool)
        return;
    auto* name = new QTableWidgetItem(tool->getToolName());
    name->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->setItem(row, 0, name);
    table->setItem(row, 1, centredCell(QString::number(tool->getToolNumber())));
    table->setItem(row, 2, centredCell(toolTypeId(QString::number(tool->getToolType()))));
    // Six significant digits without trailing zeros: 12.0 shows as 12, 3.175 as 3.175 and 12.34567
    // as 12.3457.
    table->setItem(row, 3, centredCell(QString::number(tool->getDiameter(), 'g', 6)));
    table->setItem(row, 4, centredCell(groupItem ? groupItem->text(0) : QString()));
}

// Shows the picked cutter: its cutting data is read afresh from the database, a material row is
// preselected, and the picture and dimensions follow. An emptied selection only clears the picture
// and the dimensions.
void CutterLibWgt::on_tableWidget_tool_itemSelectionChanged()
{
    updateToolButtonStates();
    if (ui->tableWidget_tool->selectedItems().isEmpty()) {
        ui->label_tool->setText(QString());
        ui->label_tool->setStyleSheet(QString());
        ui->tableWidget_tool_infomation->removeColumn(0);
        return;
    }
    const int row = ui->tableWidget_tool->currentRow();
    if (row < 0 || row >= group_tools.size())
        return;
    // Work goes on in a copy, which is written back to group_tools at the end.
    Tool tool = group_tools.at(row);
    if (CutterLibraryDatabase::open()) {
        QTableWidget* materials = ui->tableWidget_material;
        materials->setRowCount(0);
        const bool user = current_root != 0;
        const QString table = user ? QStringLiteral("t_CustomerCutterProperties")
                                   : QStringLiteral("t_TovrinCutterProperties");
        // In a library file without this table the cutter simply shows no material rows.
        if (CutterLibraryDatabase::hasTable(table)) {
            QSqlQuery query(CutterLibraryDatabase::handle());
            query.prepare(cuttingRowsStatement(user));
            query.bindValue(QStringLiteral(":id"), tool.getId());
            if (!user)
                qDebug().noquote() << tool.getId();
            if (!query.exec()) {
                qDebug().noquote() << "Error: Fail to select data. " << query.lastError().text();
            } else {
                while (query.next()) {
                    const QSqlRecord r = query.record();
                    const int at = materials->rowCount();
                    materials->insertRow(at);
                    auto* name = centredCell(r.value("materialSubcategoryName").toString());
                    // The entry's id travels hidden in the name cell. Select and
                    // setPreSelectedTool find the entry by it, so a row without it could not be
                    // chosen.
                    name->setData(Qt::UserRole, r.value("propertiesId").toString());
                    materials->setItem(at, 0, name);
                    const char* shown[] = {"spindleSpeed", "feedRate", "plungeFeedRate",
                                           "stepDown",     "stepOver", "stepOverPercent"};
                    for (int c = 0; c < 6; ++c)
                        materials->setItem(at, c + 1, centredCell(r.value(shown[c]).toString()));
                    materials->setItem(at, 7,
                                       centredCell(coolantDisplayText(r.value("coolant").toInt())));
                    // Each row overwrites the cutter's working values, so after three rows it
                    // carries those of the third, whichever row is selected below. Select
                    // therefore sets them again from the picked row.
                    tool.setMaterialPropertyId(r.value("propertiesId").toString());
                    tool.setMaterial(r.value("materialSubcategoryName").toString());
                    tool.setSpindleSpeed(r.value("spindleSpeed").toInt());
                    tool.setFeedrate(r.value("feedRate").toInt());
                    tool.setPlungeFeedrate(r.value("plungeFeedRate").toInt());
                    tool.setStepDown(r.value("stepDown").toDouble());
                    // The two step-overs are easy to swap: the column stepOver goes to
                    // setStepOverMM, and stepOverPercent goes to setStepOver.
                    tool.setStepOverMM(r.value("stepOver").toDouble());
                    tool.setStepOver(r.value("stepOverPercent").toDouble());
                    tool.setCoolant(r.value("coolant").toInt());
                }
            }
        }
        // The query went out of scope with the block above, so no statement is still open when the
        // database is closed.
        CutterLibraryDatabase::close();
        if (materials->rowCount() > 0) {
            // The row is matched by the material's shown name, not its id. The loop does not stop
            // at a hit, so if rows 1 and 3 both carry the stock's name, row 3 ends as the current
            // one; with no hit the first row is taken.
            const QString stock = ProjectManager::getInstance()
                                      .getProjectInfo()
                                      .stStockInfo.materialobj.materialSubcategoryName;
            bool matched = false;
            for (int r = 0; r < materials->rowCount(); ++r) {
                if (materials->item(r, 0)->text() == stock) {
                    materials->selectRow(r);
                    matched = true;
                }
            }
            if (!matched)
                materials->selectRow(0);
        }
    }
    group_tools[row] = tool;
    show_info(tool);
}

void CutterLibWgt::show_info(Tool tool)
{
    const QString picture = CutterToolInfo::pictureStyleSheet(tool.getToolType());
    if (!picture.isEmpty())
        ui->label_tool->setStyleSheet(picture);
    // Dropping the columns deletes the previous cutter's cells, and the new row count cuts off
    // surplus rows with their headers: going from 12 rows to 9 removes rows 9 to 11.
    QTableWidget* info = ui->tableWidget_tool_infomation;
    while (info->columnCount() > 0)
        info->removeColumn(0);
    info->insertColumn(0);
    const QList<CutterToolInfo::Row> rows = CutterToolInfo::rows(tool);
    info->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        // The leading rows are common to the cutter types and their headers are not touched here;
        // only the rows from kCommonRows on get a header of their own.
        if (r >= CutterToolInfo::kCommonRows) {
            info->setVerticalHeaderItem(r, new QTableWidgetItem(tr(rows[r].header)));
        }
        auto* cell = new QTableWidgetItem(rows[r].value);
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        info->setItem(r, 0, cell);
    }
    info->horizontalHeader()->setStretchLastSection(true);
}

// Why no cutter can be chosen yet: no cutter picked, a cutter with no
// cutting data for any material (a new one has none until a material row
// is added), or none of its material rows picked.
QString CutterLibWgt::chooseRefusalText() const
{
    const int row = ui->tableWidget_tool->currentRow();
    if (ui->tableWidget_tool->selectedItems().isEmpty() || row < 0 || row >= group_tools.size())
        return tr("Please select a cutter in the list.");
    if (group_tools.at(row).getToolProperties().isEmpty())
        return tr("The cutter \"%1\" has no cutting data for any material yet. Edit the cutter "
                  "and add a material row to it before choosing it.")
            .arg(group_tools.at(row).getToolName());
    // This also answers for a material row whose id is not among the cutter's entries in
    // group_tools.
    return tr("Please select one of the cutter's material rows (its cutting data).");
}

// Turns the picked cutter and material row into the result that callers read after the dialog
// closes. Without a matching entry it explains why and stays open.
void CutterLibWgt::on_btnTxtMainChoose_clicked()
{
    QTableWidget* tools = ui->tableWidget_tool;
    QTableWidget* materials = ui->tableWidget_material;
    const int row = tools->currentRow();
    const int materialRow = materials->currentRow();
    // The entry is the one the material row names by its id: the rows are
    // read again from the database and need not line up with the list.
    int entry = -1;
    if (!tools->selectedItems().isEmpty() && !materials->selectedItems().isEmpty() && row >= 0 &&
        row < group_tools.size() && materialRow >= 0 && materials->item(materialRow, 0)) {
        const QString propertyId = materials->item(materialRow, 0)->data(Qt::UserRole).toString();
        const QList<ToolProperties> entries = group_tools.at(row).getToolProperties();
        for (int i = 0; i < entries.size() && entry < 0; ++i) {
            if (entries.at(i).propertiesId == propertyId)
                entry = i;
        }
    }
    if (entry < 0) {
        MyMessageBox::information(this, tr("Prompt"), chooseRefusalText(), QMessageBox::Ok,
                                  QMessageBox::NoButton);
        return;
    }
    // The chosen values go into a copy, so the cutter in group_tools keeps its own.
    Tool chosen = group_tools.at(row);
    const ToolProperties data = chosen.getToolProperties().at(entry);
    chosen.setFeedrate(data.feedRate);
    chosen.setPlungeFeedrate(data.plungeFeedRate);
    chosen.setSpindleSpeed(data.spindleSpeed);
    chosen.setStepDown(data.stepDown);
    chosen.setStepOver(data.stepOverPercent);
    chosen.setStepOverMM(data.stepOver);
    chosen.setCoolant(data.coolant);
    chosen.setMaterial(data.materialSubcategoryName);
    chosen.setMaterialPropertyId(data.propertiesId);
    tool_selected = true;
    selected_tool = chosen;

    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const QString stock = project.stStockInfo.materialobj.materialId;
    // Besides the chosen cutter, the callers get the cutters of the shown group that fit the
    // project: the handle matches one of its clamp diameters and there is cutting data for the
    // stock material. The chosen cutter is not added specially, and a project without clamp
    // diameters gives an empty list.
    selected_tool_list.clear();
    for (const Tool& tool : group_tools) {
        const bool fits = std::any_of(
            project.lstClamDiameter.begin(), project.lstClamDiameter.end(),
            [&](double d) { return std::fabs(tool.getHandleDiameter() - d) < 0.000001; });
        const QList<ToolProperties> entries = tool.getToolProperties();
        const bool cuts = std::any_of(entries.begin(), entries.end(), [&](const ToolProperties& e) {
            return e.materialId == stock;
        });
        if (fits && cuts)
            selected_tool_list.append(tool);
    }
    accept();
}

void CutterLibWgt::on_pushButton_cancel_clicked()
{
    // Only the flag is reset; selected_tool and its list keep what an earlier run chose, so
    // callers must ask isToolSelected first.
    tool_selected = false;
    reject();
}

void CutterLibWgt::on_btnBrdrCopyTool_clicked()
{
    const int row = ui->tableWidget_tool->currentRow();
    if (ui->tableWidget_tool->selectedItems().isEmpty() || row < 0 || row >= group_tools.size())
        return;
    // A full copy, so it outlasts a change of group, which empties group_tools.
    copied_tool = group_tools.at(row);
    has_copied_tool = true;
    if (rootIndexOf(ui->treeWidget->currentItem()) == 1)
        ui->btnBrdrPasteTool->setEnabled(true);
}

void CutterLibWgt::setPreSelectedTool(QString toolId, QString propertyId)
{
    QTreeWidget* tree = ui->treeWidget;
    const auto showOfficialRoot = [tree] { tree->setCurrentItem(tree->topLevelItem(0)); };
    if (toolId.isEmpty()) {
        showOfficialRoot();
        return;
    }
    if (!CutterLibraryDatabase::open()) {
        showOfficialRoot();
        return;
    }
    // The scope is both the index into the two table names and the index of the root item, so the
    // tables must stay in the order of the roots. A user cutter is not found at 0, is found at 1,
    // and leads to the second root.
    int scope = -1;
    QString groupId;
    const QString tables[] = {QStringLiteral("t_TovrinCutterList"),
                              QStringLiteral("t_CustomCutterList")};
    for (int i = 0; i < 2 && scope < 0; ++i) {
        // The table name comes only from the two fixed names.
        QSqlQuery query(CutterLibraryDatabase::handle());
        query.prepare(QStringLiteral("SELECT groupId FROM %1 WHERE cutterId = :id").arg(tables[i]));
        query.bindValue(QStringLiteral(":id"), toolId);
        if (!query.exec()) {
            qDebug().noquote() << "Error: Failed to query tool group." << query.lastError().text();
            // A failed query on one table does not end the search; the other is still tried.
            continue;
        }
        if (query.next()) {
            groupId = query.value(0).toString();
            scope = i;
        }
    }
    CutterLibraryDatabase::close();
    if (scope < 0) {
        showOfficialRoot();
        return;
    }
    QTreeWidgetItem* item = tree->topLevelItem(scope);
    // A cutter with an empty group id lies directly on its root, so the root itself is shown.
    if (!groupId.isEmpty())
        item = findItem(item, groupId);
    if (!item) {
        showOfficialRoot();
        return;
    }
    for (QTreeWidgetItem* up = item->parent(); up; up = up->parent())
        up->setExpanded(true);
    // Setting the item that is already current sends no signal, so the handler is called directly.
    // Either way group_tools holds this group's cutters before the loop below searches it.
    if (tree->currentItem() == item)
        on_treeWidget_itemSelectionChanged();
    else
        tree->setCurrentItem(item);
    tree->scrollToItem(item);

    for (int row = 0; row < group_tools.size(); ++row) {
        if (group_tools.at(row).getId() != toolId)
            continue;
        // Selecting the row fills the material table at once and preselects the stock's material.
        // The search for propertyId must come after it and replaces that choice; if the id is not
        // found, the preselected row stays.
        ui->tableWidget_tool->selectRow(row);
        ui->tableWidget_tool->scrollToItem(ui->tableWidget_tool->item(row, 0));
        if (!propertyId.isEmpty()) {
            QTableWidget* materials = ui->tableWidget_material;
            for (int m = 0; m < materials->rowCount(); ++m) {
                if (materials->item(m, 0)->data(Qt::UserRole).toString() == propertyId) {
                    materials->selectRow(m);
                    materials->scrollToItem(materials->item(m, 0));
                    break;
                }
            }
        }
        break;
    }
}
