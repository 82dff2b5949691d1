#pragma once
// A two-level list on a flat QListWidget: group rows, and entry rows that
// are inserted under their group when it expands and taken out when it
// collapses. A click on a group toggles it.
//
// In material-list mode every row shows an editable row widget made by the
// installed factory, whose add, rename and delete actions become this
// list's signals.
//
// Ownership: group rows belong to the list. An entry is a row only while
// its group is expanded; otherwise only the entry map holds it, and the
// list frees such entries when it forgets them (clearAllItems, destruction).

#include "widgets/ExpandableListRow.h"

#include <QList>
#include <QListWidget>
#include <QMultiMap>

class QStyledItemDelegate;

class ExpandableListWidget : public QListWidget
{
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole,
        LevelRole = Qt::UserRole + 1,
        ExpandedRole = Qt::UserRole + 2,
        OfficialRole = Qt::UserRole + 3,
        NameRole = Qt::UserRole + 4,
        GroupIdRole = Qt::UserRole + 5,
    };

    explicit ExpandableListWidget(QWidget* parent = nullptr);
    ~ExpandableListWidget() override;

    void setCustomItemDelegate(QStyledItemDelegate* delegate);
    void setMaterialListFlag(bool material);
    void setRowFactory(ExpandableRowFactory factory);

    void addTopLevelItem(const QString& text);
    void addTopLevelItem(const QString& name, const QString& id);
    void addSubItem(const QString& groupText, const QString& text);
    void addSubItem(const QString& groupName, const QString& name, const QString& id,
                    bool official);
    void expandItem(int groupIndex, bool edit);
    void collapseItem(int groupIndex);
    void expandParentAndSelectItem(QListWidgetItem* entry);
    QList<QListWidgetItem*> getAllSubItems() const;
    void clearAllItems();

public slots:
    void onItemClicked(QListWidgetItem* item);
    void deleteMaterialObjItem();

signals:
    void sigEditFinshed(QString parentId, QString materialObjId, QString text, bool addFlag,
                        bool btovrinofficial);
    void sigDeleteMaterialItem(QString materialObjId, bool bmaterialObj);
    void sigEditLineEdit(bool addFlag);

private:
    bool __isRow(QListWidgetItem* item) const;
    ExpandableListRow* __rowOf(QListWidgetItem* item) const;
    void __makeEntryRow(QListWidgetItem* entry, int groupIndex, bool editNow);
    void __deleteEntry(QListWidgetItem* entry, int groupIndex);
    void __applySelection();
    void __freeHiddenEntries();

    bool m_material = false;
    QList<QListWidgetItem*> m_groups;
    QMultiMap<int, QListWidgetItem*> m_subItems;
    ExpandableRowFactory m_rowFactory;
};
