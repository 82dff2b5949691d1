// The tree's context menu and the commands that create and rename user
// groups (by the menu, or in place after a double-click). They edit the
// tree in place and write t_CustomerCutterGroup; every write that changed a
// row stamps t_SystemParameters and marks the window changed, which its
// next close event reports once.
#include "library/ui/CutterLibWgt.h"

#include "library/CutterLibraryDatabase.h"
#include "library/CutterLibraryStore.h"
#include "ui_CutterLibWgt.h"
#include "widgets/ModalSeam.h"

#include <QCursor>
#include <QDateTime>
#include <QDebug>
#include <QInputDialog>
#include <QMenu>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// UTC as ISO text in whole seconds, used both for group rows and for customerLastUpdate.
QString treeEditStamp()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// Made by the program, not the database, so the tree item, the row and the store entry can share
// the id from the start.
QString newGroupId()
{
    return QUuid::createUuid().toString(QUuid::WithBraces);
}

// The group insert; true when it stored a row.
bool insertUserGroup(const QString& id, const QString& name, const QVariant& parentId)
{
    QSqlQuery query(CutterLibraryDatabase::handle());
    query.prepare(QStringLiteral("INSERT INTO t_CustomerCutterGroup (cutterGroupid, name, "
                                 "parentId,lastUpdateDate) VALUES (:id, :name, :parentId, "
                                 ":lastUpdateDate)"));
    query.bindValue(QStringLiteral(":id"), id);
    query.bindValue(QStringLiteral(":name"), name);
    // A QVariant, so the caller decides between NULL and an empty string as the mark of a group
    // without a parent.
    query.bindValue(QStringLiteral(":parentId"), parentId);
    query.bindValue(QStringLiteral(":lastUpdateDate"), treeEditStamp());
    if (!query.exec()) {
        qDebug().noquote() << "Error: Fail to insert table. " << query.lastError().text();
        return false;
    }
    qDebug().noquote() << "Table insert!";
    // Qt reports -1 when the count is unknown, which also counts as not stored here.
    return query.numRowsAffected() > 0;
}

// A stored new group joins the store, so that cutters added to it are
// offered by the tool selectors without a reload.
void addNewGroupToStore(const QString& id, const QString& name, const QString& parentId)
{
    Tools group;
    group.setId(id);
    group.setName(name);
    group.setParentId(parentId);
    CutterLibraryStore::instance().addUserGroups({group});
}

} // namespace

// Expects an open connection and is called after a write that changed a row. The statement has no
// WHERE, so it stamps every row of t_SystemParameters. If it fails, database_changed keeps its
// value.
void CutterLibWgt::recordChange(QSqlDatabase& database)
{
    QSqlQuery query(database);
    query.prepare(
        QStringLiteral("UPDATE t_SystemParameters SET customerLastUpdate = :customerLastUpdate"));
    query.bindValue(QStringLiteral(":customerLastUpdate"), treeEditStamp());
    if (!query.exec()) {
        qDebug().noquote() << "Error: Fail to update table t_SystemParameters. "
                           << query.lastError().text();
        return;
    }
    qDebug().noquote() << "Table update t_SystemParameters! ";
    database_changed = true;
}

// The item under the pointer decides only whether the menu opens and what it enables; the commands
// themselves work on the tree's current item. Empty space and the official tree get no menu.
void CutterLibWgt::on_treeWidget_customContextMenuRequested(const QPoint& pos)
{
    QTreeWidgetItem* item = ui->treeWidget->itemAt(pos);
    if (!item || rootIndexOf(item) == 0)
        return;
    QMenu menu(this);
    menu.addAction(ui->action_new_tools_top);
    menu.addAction(ui->action_new_tools);
    menu.addAction(ui->action_rename_tools);
    menu.addAction(ui->action_copy_tools);
    menu.addAction(ui->action_delete_tools);
    menu.addSeparator();
    menu.addAction(ui->action_import_tools);
    menu.addAction(ui->action_export_tools);
    // The actions belong to the window's ui and outlive this menu, so what an earlier opening set
    // is still in force. That is why both branches set rename, copy and delete explicitly: after a
    // click on the root they would otherwise stay disabled for a group.
    ui->action_new_tools_top->setVisible(false);
    ui->action_new_tools->setVisible(true);
    if (item->parent()) {
        ui->action_rename_tools->setEnabled(true);
        ui->action_copy_tools->setEnabled(true);
        ui->action_delete_tools->setEnabled(true);
        ui->action_import_tools->setEnabled(true);
    } else {
        // The user root can take new groups and imports, but cannot be renamed, duplicated or
        // deleted.
        menu.setMinimumWidth(120);
        ui->action_rename_tools->setEnabled(false);
        ui->action_copy_tools->setEnabled(false);
        ui->action_delete_tools->setEnabled(false);
        ui->action_import_tools_top->setVisible(false);
        ui->action_import_tools->setVisible(true);
    }
    ui->action_export_tools->setEnabled(true);
    ModalSeam::execMenu(menu, QCursor::pos());
}

// Creates the group below the current item, whose id becomes the parent id.
void CutterLibWgt::on_action_new_tools_triggered()
{
    const QString name = tr("New Group");
    const QString id = newGroupId();
    QTreeWidgetItem* current = ui->treeWidget->currentItem();
    if (!current)
        return;
    // Empty when the current item is the root, which carries no id.
    const QString parentId = current->text(1);
    auto* item = new QTreeWidgetItem(QStringList{name, id, parentId}, 0);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    current->addChild(item);
    ui->treeWidget->expandAll();

    if (!CutterLibraryDatabase::open())
        return;
    if (CutterLibraryDatabase::hasTable(QStringLiteral("t_CustomerCutterGroup"))) {
        qDebug().noquote() << "contains tables.";
        // Under the user root the parent is NULL.
        const QVariant parent = parentId.isEmpty() ? QVariant(QVariant::String) : parentId;
        // The stamp and the store entry follow only a stored row. The store gets the parent id as
        // text, so a group that has NULL in the table has an empty parent there.
        if (insertUserGroup(id, name, parent)) {
            recordChange(CutterLibraryDatabase::handle());
            addNewGroupToStore(id, name, parentId);
        }
    }
    CutterLibraryDatabase::close();
}

// Renames the current group through a dialog. Cancel or an empty name leaves it alone; OK with the
// old name still writes the row and stamps the change.
void CutterLibWgt::on_action_rename_tools_triggered()
{
    QTreeWidgetItem* current = ui->treeWidget->currentItem();
    if (!current)
        return;
    QInputDialog dialog(this);
    dialog.setWindowTitle(tr("rename"));
    dialog.setLabelText(tr("please input new name"));
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(current->text(0));
    if (ModalSeam::execDialog(dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.textValue();
    if (name.isEmpty())
        return;
    current->setText(0, name);
    ui->treeWidget->expandAll();
    storeGroupName(current);
}

// The common end of both ways to rename. It takes id and new name from the item, so the caller
// must have set the text before.
void CutterLibWgt::storeGroupName(QTreeWidgetItem* group)
{
    const QString name = group->text(0);
    CutterLibraryStore::instance().renameUserGroup(group->text(1), name);

    if (!CutterLibraryDatabase::open())
        return;
    QSqlQuery query(CutterLibraryDatabase::handle());
    query.prepare(
        QStringLiteral("UPDATE t_CustomerCutterGroup SET name =:name WHERE cutterGroupid=:id"));
    query.bindValue(QStringLiteral(":name"), name);
    query.bindValue(QStringLiteral(":id"), group->text(1));
    if (!query.exec()) {
        qDebug().noquote() << "Error: Fail to update table. " << query.lastError().text();
    } else {
        qDebug().noquote() << "Table Update!";
        // An id without a row in the table affects nothing, so no change is recorded for it.
        if (query.numRowsAffected() > 0)
            recordChange(CutterLibraryDatabase::handle());
    }
    CutterLibraryDatabase::close();
}

// Only starts the rename; on_treeWidget_itemChanged finishes it and does the storing.
void CutterLibWgt::on_treeWidget_itemDoubleClicked(QTreeWidgetItem* item, int column)
{
    // The groups the Rename command renames (the user's, not their root)
    // are renamed in place as well.
    if (!item || column != 0 || !item->parent() || rootIndexOf(item) != 1)
        return;
    // Changing the flags can itself raise itemChanged. It comes before renamingGroup is set, so
    // that signal is not taken for the end of the edit.
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    renamingGroup = item;
    // The old name serves twice at the end of the edit: to restore an emptied name and to
    // recognise an unchanged one.
    renamingFrom = item->text(0);
    ui->treeWidget->editItem(item, 0);
}

// Ends the rename begun by the double-click. From "Mills", the text "Drills" is stored, "Mills"
// again writes nothing, and an empty text puts "Mills" back.
void CutterLibWgt::on_treeWidget_itemChanged(QTreeWidgetItem* item, int column)
{
    // Only the end of an edit in place: the tree's own changes (building
    // it, Rename) are not edits.
    if (!item || item != renamingGroup || column != 0)
        return;
    // Cleared before anything else, so later changes to this item are ignored until the next
    // double-click.
    renamingGroup = nullptr;
    if (item->text(0).isEmpty()) {
        // Putting the old name back is a change too; the blocker keeps the tree from announcing
        // it.
        const QSignalBlocker quiet(ui->treeWidget);
        item->setText(0, renamingFrom);
        return;
    }
    if (item->text(0) != renamingFrom)
        storeGroupName(item);
}

// Adds a group directly below the user root, whatever is selected. It needs the two roots
// updateNew builds, since it takes the top-level item at index 1.
void CutterLibWgt::on_action_new_tools_top_triggered()
{
    const QString name = tr("New Group");
    const QString id = newGroupId();
    auto* item = new QTreeWidgetItem(QStringList{name, id});
    ui->treeWidget->topLevelItem(1)->addChild(item);
    ui->treeWidget->expandAll();

    if (!CutterLibraryDatabase::open())
        return;
    QSqlDatabase& database = CutterLibraryDatabase::handle();
    if (CutterLibraryDatabase::hasTable(QStringLiteral("t_CustomerCutterGroup"))) {
        qDebug().noquote() << "contains tables.";
    } else {
        qDebug().noquote() << "not contains tables.";
        QSqlQuery create(database);
        if (create.exec(QStringLiteral("create table tool_group(id varchar primary key, name "
                                       "varchar);")))
            qDebug().noquote() << "Table created!";
        else
            qDebug().noquote() << "Error: Fail to create table. " << create.lastError().text();
    }
    // The parent is stored as an empty string here, not NULL as in on_action_new_tools_triggered;
    // updateNew tests with isEmpty(), so it puts either kind directly below the root.
    if (insertUserGroup(id, name, QStringLiteral(""))) {
        recordChange(database);
        addNewGroupToStore(id, name, QStringLiteral(""));
    }
    CutterLibraryDatabase::close();
}

// The import takes the current item as its target, so the user root is selected first; it stays
// selected even if the file dialog is cancelled.
void CutterLibWgt::on_action_import_tools_top_triggered()
{
    ui->treeWidget->setCurrentItem(ui->treeWidget->topLevelItem(1));
    on_action_import_tools_triggered();
}

void CutterLibWgt::on_action_delete_all_tools_triggered()
{
}

void CutterLibWgt::on_action_export_all_tools_triggered()
{
}
