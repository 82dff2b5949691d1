// Duplicating and deleting a user group with everything below it, and
// showing groups stored below a target. Each
// command is one transaction (CutterGroupWrites); only when it committed do
// the tree and the store follow, so a failure shows nothing that is not
// stored: it warns once and leaves the window as it was.
#include "library/ui/CutterLibWgt.h"

#include "library/CutterGroupWrites.h"
#include "library/CutterLibraryStore.h"
#include "library/ui/CutterInUse.h"
#include "ui_CutterLibWgt.h"
#include "widgets/MyMessageBox.h"

#include <QDateTime>
#include <QDebug>
#include <QMessageBox>
#include <QTreeWidgetItem>

void collectSubtreeItems(QTreeWidgetItem* item, int parent,
                         QList<CutterGroupWrites::SubtreeGroup>& groups,
                         QList<QTreeWidgetItem*>& items)
{
    groups.append({item->text(1), item->text(0), parent});
    items.append(item);
    const int index = groups.size() - 1;
    for (int i = 0; i < item->childCount(); ++i)
        collectSubtreeItems(item->child(i), index, groups, items);
}

void CutterLibWgt::warnNotSaved(const QString& reason)
{
    qDebug().noquote() << "Tool library not saved:" << reason;
    MyMessageBox::warning(this, tr("Warning"),
                          tr("The tool library could not be saved. Nothing was changed."));
}

void CutterLibWgt::copyTreeWidgetItem(QTreeWidgetItem* source, QTreeWidgetItem* targetParent)
{
    if (!source)
        return;
    QList<CutterGroupWrites::SubtreeGroup> groups;
    QList<QTreeWidgetItem*> sources;
    collectSubtreeItems(source, -1, groups, sources);
    const QString targetId = targetParent ? targetParent->text(1) : QString();
    QList<Tools> copies;
    const CutterGroupWrites::Outcome outcome =
        CutterGroupWrites::copySubtree(groups, targetId, QDateTime::currentDateTimeUtc(), copies);
    if (!outcome.ok) {
        warnNotSaved(outcome.error);
        return;
    }
    if (outcome.changed)
        database_changed = true;

    showStoredGroups(groups, copies, targetParent);
}

void CutterLibWgt::showStoredGroups(const QList<CutterGroupWrites::SubtreeGroup>& placed,
                                    const QList<Tools>& stored, QTreeWidgetItem* target)
{
    // The new items mirror the placed shape, collapsed.
    QList<QTreeWidgetItem*> made;
    for (int i = 0; i < stored.size() && i < placed.size(); ++i) {
        const Tools& group = stored[i];
        auto* item = new QTreeWidgetItem(
            QStringList{group.getName(), group.getId(), group.getParentId()}, 0);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        QTreeWidgetItem* parent = placed[i].parent < 0 ? target : made[placed[i].parent];
        if (parent)
            parent->addChild(item);
        else
            ui->treeWidget->addTopLevelItem(item);
        made << item;
    }
    CutterLibraryStore::instance().addUserGroups(stored);
}

void CutterLibWgt::on_action_copy_tools_triggered()
{
    QTreeWidgetItem* current = ui->treeWidget->currentItem();
    // Official groups are not duplicated; nor is a root, whose copy would
    // become a third top-level item and shift the roots' indexes.
    if (!current || rootIndexOf(current) == 0 || !current->parent())
        return;
    copyTreeWidgetItem(current, current->parent());
}

void CutterLibWgt::on_action_delete_tools_triggered()
{
    QTreeWidgetItem* current = ui->treeWidget->currentItem();
    // The roots stay (every later look-up relies on two top-level items);
    // official groups are not the user's to delete.
    if (!current || !current->parent() || rootIndexOf(current) == 0)
        return;
    QList<CutterGroupWrites::SubtreeGroup> groups;
    QList<QTreeWidgetItem*> items;
    collectSubtreeItems(current, -1, groups, items);
    QStringList ids;
    for (const CutterGroupWrites::SubtreeGroup& group : groups)
        ids << group.id;
    // The cutters that go with the groups; an operation of the open
    // project that cuts with one is named, as when that cutter alone is
    // deleted: it will need another cutter.
    QList<Tool> cutters;
    for (const Tools& group : CutterLibraryStore::instance().getToolGroupCustomerList())
        if (ids.contains(group.getId()))
            cutters << group.getTools();
    QStringList used;
    QStringList users;
    for (const Tool& cutter : cutters) {
        const QStringList names = CutterInUse::operationsUsing(cutter.getId());
        if (names.isEmpty())
            continue;
        used << QStringLiteral("\"%1\"").arg(cutter.getToolName());
        for (const QString& name : names)
            if (!users.contains(name))
                users << name;
    }
    const QString asked =
        users.isEmpty()
            ? tr("Are you sure you want to delete the corresponding tool group and the tools "
                 "below it?")
            : tr("The group's tool(s) %1 are used by the operation(s) %2 of the open project. "
                 "If you delete the group, these operations have no cutter until you choose "
                 "one for them.\n\nDelete the tool group and the tools below it?")
                  .arg(used.join(QStringLiteral(", ")), users.join(QStringLiteral(", ")));
    // Only Yes deletes; closing the box is no.
    if (MyMessageBox::question(nullptr, tr("CONFIRM"), asked,
                               QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No)) !=
        QMessageBox::Yes)
        return;
    const CutterGroupWrites::Outcome outcome =
        CutterGroupWrites::deleteGroups(ids, QDateTime::currentDateTimeUtc());
    if (!outcome.ok) {
        warnNotSaved(outcome.error);
        return;
    }
    if (outcome.changed)
        database_changed = true;
    delete current->parent()->takeChild(current->parent()->indexOfChild(current));
    CutterLibraryStore::instance().removeUserGroups(ids);
    for (const Tool& cutter : cutters)
        CutterInUse::instance().forget(cutter);
}
