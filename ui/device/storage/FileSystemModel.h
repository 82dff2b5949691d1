#pragma once
// The table model behind the machine file browser: the folder's entries as
// FileItem values in three columns (name, modification time, size). It keeps
// the full list as last loaded and the shown list, the full list narrowed by
// a name filter and put into the current sort; model rows are rows of the
// shown list. Each list holds its own copy of an item: every change of a name
// or a check flag on a shown item is made to the first full-list item of the
// same path as well. Sort and filter survive every reload. Main thread only.

#include "ui/device/storage/FileItem.h"

#include <QAbstractTableModel>
#include <QVector>

class FileSystemModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit FileSystemModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    void setItems(const QVector<FileItem>& items);
    void setFilter(const QString& text);
    void clearFilter();
    // Empties the shown list only; a later filter change shows the full list.
    void clearItems();
    // Rebuilds the shown list; emits nothing (callers wrap it in a reset).
    void applyFilter();

    FileItem getItem(const QModelIndex& index) const;
    QModelIndex indexForRow(int row) const;
    QModelIndex indexForItem(const FileItem& item) const;
    int findRowInOriginal(const FileItem& item) const;
    bool isNameDuplicate(const QString& name, int excludeRow) const;
    static int determineFileType(const QString& path);
    static bool compareItems(const FileItem& a, const FileItem& b, int column, Qt::SortOrder order);

    void selectAll();
    void deselectAll();
    void selectItem(int row, bool selected);
    void toggleSelection(const QModelIndex& index);
    bool isAllSelected() const;
    QVector<int> selectedRows() const;

    void removeItem(int row);
    void removeSelectedItems();

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    QString filter() const { return m_filter; }
    const QVector<FileItem>& allItems() const { return m_items; }

signals:
    void selectionChanged();
    void checkBoxToggled(int row, bool checked);
    void sortCompleted();
    void renameSuccess(int row, QString newName);
    void renameFailed(QString name, QString reason);

private:
    bool validRow(int row) const { return row >= 0 && row < m_filteredItems.size(); }
    // The first full-list item with this path, or null.
    FileItem* original(const QString& path);
    void setSelectedEverywhere(bool selected);

    QVector<FileItem> m_items;
    QVector<FileItem> m_filteredItems;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QString m_filter;
};
