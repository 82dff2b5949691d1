#include "ui/device/storage/FileSystemModel.h"

#include <QSet>

#include <algorithm>

namespace {
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
} // namespace

void registerFileItemTypes()
{
    qRegisterMetaType<FileItem>("FileItem");
    qRegisterMetaType<QVector<FileItem>>("QVector<FileItem>");
}

FileSystemModel::FileSystemModel(QObject* parent) : QAbstractTableModel(parent)
{
    registerFileItemTypes();
}

int FileSystemModel::rowCount(const QModelIndex&) const
{
    return m_filteredItems.size();
}

int FileSystemModel::columnCount(const QModelIndex&) const
{
    return 3;
}

QVariant FileSystemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !validRow(index.row()))
        return {};
    const FileItem& item = m_filteredItems[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return item.name;
        case 1:
            return item.modified.toString(kTimeFormat);
        case 2:
            return item.sizeText;
        default:
            return {};
        }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(index.column() == 0
                                       ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                       : Qt::Alignment(Qt::AlignCenter));
    case Qt::UserRole:
        return QVariant::fromValue(item);
    default:
        return {};
    }
}

bool FileSystemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || !validRow(index.row()) || index.column() != 0)
        return false;
    FileItem& item = m_filteredItems[index.row()];
    if (role == Qt::EditRole) {
        const QString name = value.toString().trimmed();
        if (name.isEmpty()) {
            emit renameFailed(name, tr("Name cannot be empty."));
            return false;
        }
        if (name == item.name)
            return true;
        item.name = name;
        if (FileItem* full = original(item.path))
            full->name = name;
        emit dataChanged(index, index);
        emit renameSuccess(index.row(), name);
        return true;
    }
    if (role == Qt::CheckStateRole) {
        const bool checked = value.toInt() == Qt::Checked;
        if (checked == item.selected)
            return true;
        item.selected = checked;
        if (FileItem* full = original(item.path))
            full->selected = checked;
        emit dataChanged(index, index);
        emit selectionChanged();
        emit checkBoxToggled(index.row(), checked);
        return true;
    }
    return false;
}

QVariant FileSystemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return tr("Name");
    case 1:
        return tr("Date Modified");
    case 2:
        return tr("Size");
    default:
        return {};
    }
}

Qt::ItemFlags FileSystemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = QAbstractTableModel::flags(index);
    if (index.column() == 0)
        result |= Qt::ItemIsEditable;
    return result;
}

bool FileSystemModel::compareItems(const FileItem& a, const FileItem& b, int column,
                                   Qt::SortOrder order)
{
    const bool aFolder = a.type == Directory, bFolder = b.type == Directory;
    if (aFolder != bFolder)
        return aFolder;
    const bool ascending = order == Qt::AscendingOrder;
    switch (column) {
    case 0: {
        const int c = QString::compare(a.name, b.name, Qt::CaseInsensitive);
        if (c != 0)
            return ascending ? c < 0 : c > 0;
        break;
    }
    case 1:
        if (a.modified != b.modified)
            return ascending ? a.modified < b.modified : a.modified > b.modified;
        break;
    case 2:
        if (a.size != b.size)
            return ascending ? a.size < b.size : a.size > b.size;
        break;
    default:
        break;
    }
    const int c = QString::compare(a.path, b.path, Qt::CaseSensitive);
    return ascending ? c < 0 : c > 0;
}

void FileSystemModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    QSet<QString> selected;
    for (const FileItem& item : qAsConst(m_filteredItems))
        if (item.selected)
            selected.insert(item.path);
    emit layoutAboutToBeChanged();
    std::sort(m_filteredItems.begin(), m_filteredItems.end(),
              [column, order](const FileItem& a, const FileItem& b) {
                  return compareItems(a, b, column, order);
              });
    emit layoutChanged();
    if (!selected.isEmpty()) {
        bool changed = false;
        for (FileItem& item : m_filteredItems) {
            const bool now = selected.contains(item.path);
            changed = changed || now != item.selected;
            item.selected = now;
        }
        for (FileItem& item : m_items)
            item.selected = selected.contains(item.path);
        if (changed) {
            emit dataChanged(index(0, 0), index(m_filteredItems.size() - 1, 0));
            emit selectionChanged();
        }
    }
    emit sortCompleted();
}

void FileSystemModel::applyFilter()
{
    if (m_filter.isEmpty()) {
        m_filteredItems = m_items;
        return;
    }
    m_filteredItems.clear();
    for (const FileItem& item : qAsConst(m_items))
        if (item.name.contains(m_filter, Qt::CaseInsensitive))
            m_filteredItems.push_back(item);
}

void FileSystemModel::setItems(const QVector<FileItem>& items)
{
    beginResetModel();
    m_items = items;
    applyFilter();
    endResetModel();
    sort(m_sortColumn, m_sortOrder);
}

void FileSystemModel::setFilter(const QString& text)
{
    m_filter = text.trimmed();
    beginResetModel();
    applyFilter();
    endResetModel();
    sort(m_sortColumn, m_sortOrder);
}

void FileSystemModel::clearFilter()
{
    setFilter(QString());
}

void FileSystemModel::clearItems()
{
    beginResetModel();
    m_filteredItems.clear();
    endResetModel();
}

FileItem FileSystemModel::getItem(const QModelIndex& index) const
{
    if (!index.isValid() || !validRow(index.row()))
        return FileItem();
    return m_filteredItems[index.row()];
}

QModelIndex FileSystemModel::indexForRow(int row) const
{
    return validRow(row) ? index(row, 0) : QModelIndex();
}

QModelIndex FileSystemModel::indexForItem(const FileItem& item) const
{
    for (int r = 0; r < m_filteredItems.size(); ++r)
        if (m_filteredItems[r].path == item.path)
            return index(r, 0);
    return {};
}

int FileSystemModel::findRowInOriginal(const FileItem& item) const
{
    for (int r = 0; r < m_items.size(); ++r)
        if (m_items[r].path == item.path)
            return r;
    return -1;
}

bool FileSystemModel::isNameDuplicate(const QString& name, int excludeRow) const
{
    for (int r = 0; r < m_filteredItems.size(); ++r)
        if (r != excludeRow && m_filteredItems[r].name == name)
            return true;
    return false;
}

int FileSystemModel::determineFileType(const QString& path)
{
    if (path.endsWith(QLatin1Char('/')))
        return Directory;
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && path.mid(dot + 1).toLower() == QLatin1String("nc"))
        return GCode;
    return Other;
}

FileItem* FileSystemModel::original(const QString& path)
{
    for (FileItem& item : m_items)
        if (item.path == path)
            return &item;
    return nullptr;
}

void FileSystemModel::setSelectedEverywhere(bool selected)
{
    for (FileItem& item : m_items)
        item.selected = selected;
    for (FileItem& item : m_filteredItems)
        item.selected = selected;
    emit dataChanged(index(0, 0), index(m_filteredItems.size() - 1, 0));
    emit selectionChanged();
}

void FileSystemModel::selectAll()
{
    setSelectedEverywhere(true);
}

void FileSystemModel::deselectAll()
{
    setSelectedEverywhere(false);
}

void FileSystemModel::selectItem(int row, bool selected)
{
    if (!validRow(row) || m_filteredItems[row].selected == selected)
        return;
    m_filteredItems[row].selected = selected;
    if (FileItem* full = original(m_filteredItems[row].path))
        full->selected = selected;
    emit dataChanged(index(row, 0), index(row, 0));
    emit selectionChanged();
}

void FileSystemModel::toggleSelection(const QModelIndex& idx)
{
    if (!idx.isValid() || !validRow(idx.row()))
        return;
    FileItem& item = m_filteredItems[idx.row()];
    item.selected = !item.selected;
    if (FileItem* full = original(item.path))
        full->selected = item.selected;
    emit dataChanged(idx, idx);
    emit selectionChanged();
}

bool FileSystemModel::isAllSelected() const
{
    if (m_filteredItems.isEmpty())
        return false;
    return std::all_of(m_filteredItems.begin(), m_filteredItems.end(),
                       [](const FileItem& item) { return item.selected; });
}

QVector<int> FileSystemModel::selectedRows() const
{
    QVector<int> rows;
    for (int r = 0; r < m_filteredItems.size(); ++r)
        if (m_filteredItems[r].selected)
            rows.push_back(r);
    return rows;
}

void FileSystemModel::removeItem(int row)
{
    if (!validRow(row))
        return;
    const QString path = m_filteredItems[row].path;
    beginRemoveRows(QModelIndex(), row, row);
    m_filteredItems.removeAt(row);
    for (int r = 0; r < m_items.size(); ++r)
        if (m_items[r].path == path) {
            m_items.removeAt(r);
            break;
        }
    endRemoveRows();
    emit selectionChanged();
}

void FileSystemModel::removeSelectedItems()
{
    QSet<QString> paths;
    for (const FileItem& item : qAsConst(m_filteredItems))
        if (item.selected)
            paths.insert(item.path);
    if (paths.isEmpty())
        return;
    for (int r = m_filteredItems.size() - 1; r >= 0; --r) {
        if (!m_filteredItems[r].selected)
            continue;
        beginRemoveRows(QModelIndex(), r, r);
        m_filteredItems.removeAt(r);
        endRemoveRows();
    }
    for (int r = m_items.size() - 1; r >= 0; --r)
        if (paths.contains(m_items[r].path))
            m_items.removeAt(r);
    emit selectionChanged();
}
