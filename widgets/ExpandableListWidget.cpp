/*
 * Ties each entry to its group through the group's index in m_groups, which is the entry's key in
 * m_subItems. Adding an entry only stores it in that map; expandItem turns stored entries into
 * list rows, and collapseItem takes them out again without forgetting them. Clicks arrive in
 * onItemClicked, which flips ExpandedRole and calls one of the two, while selection changes pass
 * through __applySelection to the row widgets. Groups are only appended until clearAllItems
 * empties both containers together, so an index kept as a map key or in a lambda holds its meaning
 * until then.
 */
#include "widgets/ExpandableListWidget.h"

#include <QStyledItemDelegate>
#include <QUuid>

ExpandableListWidget::ExpandableListWidget(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemClicked, this, &ExpandableListWidget::onItemClicked);
    connect(this, &QListWidget::itemSelectionChanged, this,
            &ExpandableListWidget::__applySelection);
}

ExpandableListWidget::~ExpandableListWidget()
{
    // Has to run while the list still exists, because __isRow asks it which entries are rows. The
    // base destructor then deletes the rows.
    __freeHiddenEntries();
}

// The view does not take ownership of the delegate, so the caller keeps it alive while it is in
// use.
void ExpandableListWidget::setCustomItemDelegate(QStyledItemDelegate* delegate)
{
    setItemDelegate(delegate);
}

// Read when an entry is inserted and when a row is clicked, so rows already shown are not rebuilt.
void ExpandableListWidget::setMaterialListFlag(bool material)
{
    m_material = material;
}

void ExpandableListWidget::setRowFactory(ExpandableRowFactory factory)
{
    m_rowFactory = std::move(factory);
}

// Groups made here are found by their item text and pair with the two-argument addSubItem. The
// other overload keeps the name in NameRole and pairs with the four-argument one.
void ExpandableListWidget::addTopLevelItem(const QString& text)
{
    auto* group = new QListWidgetItem(text);
    group->setData(LevelRole, 0);
    group->setData(ExpandedRole, false);
    addItem(group);
    m_groups.append(group);
}

void ExpandableListWidget::addTopLevelItem(const QString& name, const QString& id)
{
    auto* group = new QListWidgetItem;
    group->setData(IdRole, id);
    group->setData(LevelRole, 0);
    group->setData(ExpandedRole, false);
    group->setData(NameRole, name);
    addItem(group);
    if (m_rowFactory) {
        ExpandableListRow* row = m_rowFactory(QString(), name, false);
        setItemWidget(group, row);
        connect(row, &ExpandableListRow::sigAddItem, this, [this, group, name](int) {
            addSubItem(name, "NEW " + name, QUuid::createUuid().toString(QUuid::WithBraces), false);
            // Looked up when the signal arrives: the group gets its index only after this connect,
            // and it is no longer in m_groups after clearAllItems.
            const int index = m_groups.indexOf(group);
            if (index >= 0)
                expandItem(index, true);
        });
    }
    m_groups.append(group);
}

void ExpandableListWidget::addSubItem(const QString& groupText, const QString& text)
{
    for (int i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i]->text() == groupText) {
            auto* entry = new QListWidgetItem(text);
            entry->setData(LevelRole, 1);
            m_subItems.insert(i, entry);
            return;
        }
    }
}

// The first group with this name takes the entry; without a match nothing is created. The entry
// stays out of sight until expandItem runs, even if its group is already open.
void ExpandableListWidget::addSubItem(const QString& groupName, const QString& name,
                                      const QString& id, bool official)
{
    for (int i = 0; i < m_groups.size(); ++i) {
        if (m_groups[i]->data(NameRole).toString() == groupName) {
            auto* entry = new QListWidgetItem;
            entry->setData(IdRole, id);
            entry->setData(LevelRole, 1);
            entry->setData(OfficialRole, official);
            entry->setData(NameRole, name);
            entry->setData(GroupIdRole, m_groups[i]->data(IdRole));
            m_subItems.insert(i, entry); // in front of the group's older entries
            return;
        }
    }
}

// An entry taken out by collapseItem belongs to no list and fails here. The pointer must be null
// or a live item, since it is dereferenced.
bool ExpandableListWidget::__isRow(QListWidgetItem* item) const
{
    return item && item->listWidget() == this && row(item) >= 0;
}

ExpandableListRow* ExpandableListWidget::__rowOf(QListWidgetItem* item) const
{
    return qobject_cast<ExpandableListRow*>(itemWidget(item));
}

// Does not touch ExpandedRole. On a group that is already open it inserts just the entries not yet
// shown.
void ExpandableListWidget::expandItem(int groupIndex, bool edit)
{
    if (groupIndex < 0 || groupIndex >= m_groups.size() || !__isRow(m_groups[groupIndex]))
        return;
    const int groupRow = row(m_groups[groupIndex]);
    const QList<QListWidgetItem*> newestFirst = m_subItems.values(groupIndex);
    for (int i = 0; i < newestFirst.size(); ++i) {
        // The map returns the newest entry first, so counting from the end puts the oldest on top.
        // With A, B, C added in that order, values gives C, B, A, and i = 0, 1, 2 inserts A, B, C
        // at groupRow + 1, + 2, + 3.
        QListWidgetItem* entry = newestFirst[newestFirst.size() - 1 - i];
        // A shown entry still uses up its i, so a new one lands below it: with A and B shown, C
        // goes to groupRow + 3.
        if (__isRow(entry))
            continue;
        insertItem(groupRow + 1 + i, entry);
        if (m_material && m_rowFactory)
            __makeEntryRow(entry, groupIndex, edit && i == newestFirst.size() - 1);
    }
    if (edit && !newestFirst.isEmpty() && __isRow(newestFirst.last()))
        scrollToItem(newestFirst.last());
}

void ExpandableListWidget::__makeEntryRow(QListWidgetItem* entry, int groupIndex, bool editNow)
{
    if (QWidget* old = itemWidget(entry))
        old->deleteLater();
    const bool official = entry->data(OfficialRole).toBool();
    ExpandableListRow* row =
        m_rowFactory(QStringLiteral("   "), entry->data(NameRole).toString(), official);
    setItemWidget(entry, row);
    if (editNow) {
        // Connected before the emit, or this row would miss the signal.
        connect(this, &ExpandableListWidget::sigEditLineEdit, row,
                &ExpandableListRow::sltEditLineEdit);
        emit sigEditLineEdit(true);
    }
    const QString groupId = entry->data(GroupIdRole).toString();
    const QString id = entry->data(IdRole).toString();
    connect(row, &ExpandableListRow::siglineEditEditFinshed, this,
            [this, entry, groupId, id, official](const QString& text, bool addFlag) {
                // Kept in the entry because collapsing drops the row widget; the next expandItem
                // builds a new one from NameRole.
                entry->setData(NameRole, text);
                emit sigEditFinshed(groupId, id, text, addFlag, official);
            });
    connect(row, &ExpandableListRow::sigDeleteItem, this,
            [this, entry, groupIndex]() { __deleteEntry(entry, groupIndex); });
}

// Runs inside the row widget's own signal: taking the row out hands the
// widget to deleteLater, so it is never deleted while it is emitting.
void ExpandableListWidget::__deleteEntry(QListWidgetItem* entry, int groupIndex)
{
    const QString id = entry->data(IdRole).toString();
    if (__isRow(entry))
        takeItem(row(entry));
    // The entry leaves both the list and the map before the signal, so a listener that calls
    // getAllSubItems no longer finds it.
    m_subItems.remove(groupIndex, entry);
    emit sigDeleteMaterialItem(id, true);
    delete entry;
}

// takeItem hands the item back without deleting it, and the map keeps it for the next expandItem.
void ExpandableListWidget::collapseItem(int groupIndex)
{
    for (QListWidgetItem* entry : m_subItems.values(groupIndex)) {
        if (__isRow(entry))
            takeItem(row(entry));
    }
}

void ExpandableListWidget::onItemClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    if (item->data(LevelRole).toInt() == 0) {
        const int index = m_groups.indexOf(item);
        const bool wasExpanded = item->data(ExpandedRole).toBool();
        item->setData(ExpandedRole, !wasExpanded);
        // Button 0 is hidden on all groups first, so at most the group just opened shows it. Other
        // open groups stay open.
        for (QListWidgetItem* group : m_groups) {
            if (ExpandableListRow* row = __rowOf(group))
                row->setButtonVisible(0, false);
        }
        if (wasExpanded) {
            collapseItem(index);
        } else {
            expandItem(index, false);
            if (m_material) {
                if (ExpandableListRow* row = __rowOf(item))
                    row->setButtonVisible(0, true);
            }
        }
        return;
    }
    if (!m_material)
        return;
    const int groupIndex = m_subItems.key(item, -1);
    if (groupIndex >= 0) {
        // Hides button 1 across the group, the clicked entry included, so a click that deselects
        // the entry leaves it hidden. Official entries do not get it back below.
        for (QListWidgetItem* sibling : m_subItems.values(groupIndex)) {
            if (ExpandableListRow* row = __rowOf(sibling))
                row->setButtonVisible(1, false);
        }
    }
    if (!item->data(OfficialRole).toBool()) {
        if (ExpandableListRow* row = __rowOf(item))
            row->setButtonVisible(1, item->isSelected());
    }
}

void ExpandableListWidget::expandParentAndSelectItem(QListWidgetItem* entry)
{
    if (!entry)
        return;
    const int groupIndex = m_subItems.key(entry, -1);
    if (groupIndex < 0 || groupIndex >= m_groups.size())
        return;
    QListWidgetItem* group = m_groups[groupIndex];
    // A hidden entry is not a row and cannot become current, so its group opens first. The flag is
    // set here because expandItem does not set it; otherwise the next click would try to expand
    // the open group.
    if (!group->data(ExpandedRole).toBool()) {
        group->setData(ExpandedRole, true);
        expandItem(groupIndex, false);
    }
    setCurrentItem(entry);
}

// Goes by group index, newest entry first within a group, hidden entries included. keys() instead
// of uniqueKeys() would repeat a group's whole list once per entry.
QList<QListWidgetItem*> ExpandableListWidget::getAllSubItems() const
{
    QList<QListWidgetItem*> all;
    for (int key : m_subItems.uniqueKeys())
        all.append(m_subItems.values(key));
    return all;
}

// Skips entries that are rows, since the list deletes those. The freed pointers stay in
// m_subItems, so the map must be cleared or destroyed right after.
void ExpandableListWidget::__freeHiddenEntries()
{
    for (QListWidgetItem* entry : m_subItems) {
        if (!__isRow(entry))
            delete entry;
    }
}

void ExpandableListWidget::clearAllItems()
{
    // Entries of collapsed groups are held by nothing else: free them here.
    __freeHiddenEntries();
    m_groups.clear();
    m_subItems.clear();
}

void ExpandableListWidget::deleteMaterialObjItem()
{
}

// Clears the mark on unselected rows, then sets it on one: with several selected, just the first
// of selectedItems is marked. Items without a row widget are skipped.
void ExpandableListWidget::__applySelection()
{
    for (int i = 0; i < count(); ++i) {
        QListWidgetItem* it = item(i);
        if (ExpandableListRow* row = __rowOf(it); row && !it->isSelected())
            row->setSelected(false);
    }
    const QList<QListWidgetItem*> selected = selectedItems();
    if (!selected.isEmpty()) {
        if (ExpandableListRow* row = __rowOf(selected.first()))
            row->setSelected(true);
    }
}
