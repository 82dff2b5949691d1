// The group tree: building it from the lists, finding and placing group
// items, and the rebuild after a sync.
#include "library/ui/CutterLibWgt.h"

#include "library/CutterLibraryStore.h"
#include "ui_CutterLibWgt.h"

#include <memory>

namespace {

// The item whose persistent editor is open and its column; a blank item of
// no tree until an editor opens.
QTreeWidgetItem*& editorItem()
{
    // The unique_ptr keeps ownership of the blank; the returned reference is to the plain pointer,
    // so openEditor can point it at a tree item without taking that item over.
    static std::unique_ptr<QTreeWidgetItem> blank = std::make_unique<QTreeWidgetItem>();
    static QTreeWidgetItem* item = blank.get();
    return item;
}

int& editorColumn()
{
    static int column = 0;
    return column;
}

QTreeWidgetItem* makeGroupItem(const Tools& group)
{
    return new QTreeWidgetItem(QStringList{group.getName(), group.getId(), group.getParentId()});
}

} // namespace

// Climbs to the topmost ancestor. With the tree built by updateNew, 0 is the official root and 1
// the user's; -1 means no item, or one outside this tree.
int CutterLibWgt::rootIndexOf(QTreeWidgetItem* item) const
{
    if (!item)
        return -1;
    while (item->parent())
        item = item->parent();
    return ui->treeWidget->indexOfTopLevelItem(item);
}

// Rebuilds both roots; clear() deletes the old items, so no item pointer taken before may be used
// afterwards. A group is placed only if its parent already is: with B below A, the order A, B
// shows both, while B, A leaves B out.
void CutterLibWgt::updateNew()
{
    QTreeWidget* tree = ui->treeWidget;
    tree->clear();
    const auto addRoot = [&](const QString& name, const Tool_list& list) {
        auto* root = new QTreeWidgetItem(QStringList{name});
        tree->addTopLevelItem(root);
        const QList<Tools> groups = list.getTool_list();
        for (const Tools& group : groups) {
            if (group.getParentId().isEmpty())
                root->addChild(makeGroupItem(group));
            else
                searchAndInsertItem(root, group);
        }
        return root;
    };
    QTreeWidgetItem* official = addRoot(tr("Tovrin Tools"), tool_list);
    addRoot(tr("Custom Tools"), tool_list_customer);
    tree->expandAll();
    tree->setCurrentItem(official);
}

// Depth first, the start item included. The roots have no id text, so an empty groupId finds the
// root itself.
QTreeWidgetItem* CutterLibWgt::findItem(QTreeWidgetItem* item, const QString& groupId)
{
    if (!item)
        return nullptr;
    if (item->text(1) == groupId)
        return item;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (child->text(1) == groupId)
            return child;
        if (QTreeWidgetItem* found = findItem(child, groupId))
            return found;
    }
    return nullptr;
}

// Compares the parent id with the items below `item`, not with `item` itself, so callers attach
// its direct children on their own. If several items carry the id, the group is added below each;
// if none does, it is not added.
void CutterLibWgt::searchAndInsertItem(QTreeWidgetItem* item, Tools group)
{
    if (!item || item->childCount() == 0)
        return;
    // The count before: an item added here is not searched again.
    const int count = item->childCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (child->text(1) == group.getParentId())
            child->addChild(makeGroupItem(group));
        else
            searchAndInsertItem(child, group);
    }
}

// Unlike updateNew, shows one root filled from tool_list alone, without the user's groups.
void CutterLibWgt::update()
{
    QTreeWidget* tree = ui->treeWidget;
    tree->clear();
    auto* root = new QTreeWidgetItem(QStringList{tr("All")});
    tree->addTopLevelItem(root);
    const QList<Tools> groups = tool_list.getTool_list();
    for (const Tools& group : groups) {
        if (group.getParentId().isEmpty())
            root->addChild(makeGroupItem(group));
        else
            searchAndInsertItem(root, group);
    }
    tree->expandAll();
    tree->setCurrentItem(root);
}

void CutterLibWgt::receiveData(QString)
{
    update();
    setButtonEnabled();
    ui->label_tool->setText(QString());
}

void CutterLibWgt::openEditor(QTreeWidgetItem* item, int column)
{
    ui->treeWidget->openPersistentEditor(item, column);
    editorItem() = item;
    editorColumn() = column;
}

void CutterLibWgt::closeEditor()
{
}

// Children are visited first, then the item is hidden if its name matches exactly, case included.
void CutterLibWgt::hide_Item(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        hide_Item(item->child(i));
    if (item->text(0) == QLatin1String("aaa"))
        item->setHidden(true);
}

// Root index and group id are read before the rebuild, because updateNew deletes the item
// `current` points to.
void CutterLibWgt::onLibraryChanged()
{
    QTreeWidgetItem* current = ui->treeWidget->currentItem();
    const int root = rootIndexOf(current);
    const QString groupId = current ? current->text(1) : QString();
    CutterLibraryStore::instance().getAllToolListFromDatabase();
    updateNew();
    if (root < 0)
        return;
    // Searches only the root that was selected before. If the group has gone, the selection stays
    // on the official root, where updateNew put it.
    QTreeWidgetItem* again = findItem(ui->treeWidget->topLevelItem(root), groupId);
    if (again && again != ui->treeWidget->currentItem())
        ui->treeWidget->setCurrentItem(again);
}
