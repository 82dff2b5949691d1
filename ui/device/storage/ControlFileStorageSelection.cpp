// ControlFileStorage: the table's row selection, the items' check flags and
// the list of selected items kept in step; the toolbar that follows the
// selection; the selection modes and the context menu. m_syncingSelection
// keeps the handlers from re-entering through the browser's own changes.
#include "ui/device/storage/ControlFileStorage.h"

#include "ui/device/storage/StorageDeletionRun.h"

#include "ui/device/storage/CheckBoxHeaderView.h"
#include "ui/device/storage/FileSystemItemDelegate.h"
#include "ui/device/storage/FileSystemModel.h"
#include "widgets/ModalSeam.h"

#include <QDebug>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

// Creates the menu and its actions once, without putting them together;
// onCustomContextMenuRequested() fills the menu for each click. The actions belong to the browser
// and not to the menu, because QMenu::clear() deletes actions that the menu owns.
void ControlFileStorage::setupContextMenu()
{
    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName(QStringLiteral("fileStorageContextMenu"));
    m_contextMenu->setAttribute(Qt::WA_TranslucentBackground);
    // The existing flags are kept, as they include the popup type that makes this window a menu.
    m_contextMenu->setWindowFlags(m_contextMenu->windowFlags() | Qt::FramelessWindowHint |
                                  Qt::NoDropShadowWindowHint);
    m_selectAction = new QAction(QStringLiteral("Select"), this);
    m_downloadAction = new QAction(QStringLiteral("Download"), this);
    m_renameAction = new QAction(QStringLiteral("Rename"), this);
    m_deleteAction = new QAction(QStringLiteral("Delete"), this);
    m_previewAction = new QAction(QStringLiteral("Preview"), this);
    connect(m_selectAction, &QAction::triggered, this, &ControlFileStorage::onContextSelectAction);
    connect(m_downloadAction, &QAction::triggered, this,
            &ControlFileStorage::onContextDownloadAction);
    connect(m_renameAction, &QAction::triggered, this, &ControlFileStorage::onContextRenameAction);
    connect(m_deleteAction, &QAction::triggered, this, &ControlFileStorage::onContextDeleteAction);
    connect(m_previewAction, &QAction::triggered, this,
            &ControlFileStorage::onContextPreviewAction);
}

// Changes how later clicks select and whether the header's check box can be used. The current
// selection is not touched here.
void ControlFileStorage::onSelectionModeChanged(bool single)
{
    m_singleSelectionMode = single;
    ui.tableView->setSelectionMode(single ? QAbstractItemView::SingleSelection
                                          : QAbstractItemView::ExtendedSelection);
    m_header->setCheckBoxDisabled(single);
}

// Qt returns a row here only if all its columns are selected. This is why selectTableRow() and
// onHeaderClicked() select the full width from column 0 to the last one.
QModelIndexList ControlFileStorage::selectedTableRows() const
{
    return ui.tableView->selectionModel()->selectedRows(0);
}

void ControlFileStorage::selectTableRow(int row, QItemSelectionModel::SelectionFlags command)
{
    const QItemSelection rowSelection(m_model->index(row, 0),
                                      m_model->index(row, m_model->columnCount() - 1));
    ui.tableView->selectionModel()->select(rowSelection, command);
}

// Here the table leads: its selected rows are copied to the check flags, the delegate's count and
// m_selectedItems, in that order. The flags are cleared first, so rows that left the selection
// need no separate handling.
void ControlFileStorage::onTableSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    if (m_syncingSelection)
        return;
    // Stays set until after the signals below, so a slot that changes the selection does not start
    // this method again halfway through.
    m_syncingSelection = true;
    const QModelIndexList rows = selectedTableRows();
    m_model->deselectAll();
    for (const QModelIndex& index : rows)
        m_model->selectItem(index.row(), true);
    m_delegate->setSelectedCount(rows.size());
    ui.tableView->viewport()->update();
    m_selectedItems.clear();
    if (!rows.isEmpty()) {
        for (const QModelIndex& index : rows)
            m_selectedItems.push_back(m_model->getItem(index));
        // This is the last index in the order Qt returns, which need not be the row clicked last.
        // The toolbar buttons act on it.
        m_lastSelectedIndex = rows.last();
    } else {
        // Emptied through the table itself (Ctrl-click on the last selected
        // row): the stale list and index would let the toolbar act on rows
        // the user deselected.
        m_lastSelectedIndex = QModelIndex();
    }
    emit selectionHasItems(m_selectedItems);
    emit selectionStateChanged(!rows.isEmpty());
    m_syncingSelection = false;
}

// Serves the header's check box and, with false, also as the general way to empty the selection.
// Unlike its neighbours it does not test m_syncingSelection first, so it takes effect even when
// called from within a synchronised change.
void ControlFileStorage::onHeaderClicked(bool checked)
{
    m_syncingSelection = true;
    if (checked) {
        m_model->selectAll();
        // An empty table has no last row; without the check the range would be built from the
        // invalid row -1.
        if (m_model->rowCount() > 0)
            ui.tableView->selectionModel()->select(
                QItemSelection(m_model->index(0, 0),
                               m_model->index(m_model->rowCount() - 1, m_model->columnCount() - 1)),
                QItemSelectionModel::Select);
    } else {
        m_model->deselectAll();
        ui.tableView->selectionModel()->clearSelection();
    }
    const QModelIndexList rows = selectedTableRows();
    m_delegate->setSelectedCount(rows.size());
    // A running multi-item delete uses the list as its queue: a rebuild of
    // the path bar or a listing while it runs must not empty it.
    if (!m_deletion->running()) {
        m_selectedItems.clear();
        if (!rows.isEmpty()) {
            for (const QModelIndex& index : rows)
                m_selectedItems.push_back(m_model->getItem(index));
            m_lastSelectedIndex = rows.last();
        }
    }
    // During a delete run this carries the entries still queued, while the state signal below
    // reports the rows really selected.
    emit selectionHasItems(m_selectedItems);
    emit selectionStateChanged(!rows.isEmpty());
    ui.tableView->viewport()->update();
    m_syncingSelection = false;
}

void ControlFileStorage::onCheckBoxToggled(int row, bool checked)
{
    if (m_syncingSelection)
        return;
    m_syncingSelection = true;
    ui.tableView->selectionModel()->select(m_model->index(row, 0),
                                           checked ? QItemSelectionModel::Select
                                                   : QItemSelectionModel::Deselect);
    m_syncingSelection = false;
}

// Works in the opposite direction to onTableSelectionChanged(). Sorting moves the items together
// with their check flags, so the table selection is rebuilt from the flags. If a checked item
// moves from row 0 to row 4, row 0 is cleared and row 4 selected.
void ControlFileStorage::onSortCompleted()
{
    if (m_syncingSelection)
        return;
    m_syncingSelection = true;
    ui.tableView->selectionModel()->clearSelection();
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->getItem(m_model->index(row, 0)).selected)
            selectTableRow(row, QItemSelectionModel::Select);
    m_delegate->setSelectedCount(selectedTableRows().size());
    ui.tableView->viewport()->update();
    m_syncingSelection = false;
}

// Refreshes what is derived from the selection. The delegate needs the count because it draws the
// row's buttons only when exactly one row is selected.
void ControlFileStorage::onSelectionChanged()
{
    updateHeaderCheckBoxState();
    m_delegate->setSelectedCount(selectedTableRows().size());
    ui.tableView->viewport()->update();
}

void ControlFileStorage::updateHeaderCheckBoxState()
{
    m_header->setChecked(m_model->isAllSelected());
}

// An invalid index has no model, so the delegate cannot ask for a repaint of the old row itself.
// The update of the whole viewport does that instead.
void ControlFileStorage::clearHoverStates()
{
    m_delegate->setHoveredRow(QModelIndex());
    m_delegate->setHoveredCheckBox(QModelIndex());
    ui.tableView->viewport()->update();
}

// onHeaderClicked(false) leaves m_lastSelectedIndex as it was when no row remains. It is cleared
// here together with the context index, so that toolbar and menu actions do not use a row from
// before the reset.
void ControlFileStorage::resetFileSelection()
{
    onHeaderClicked(false);
    m_lastSelectedIndex = QModelIndex();
    m_contextIndex = QModelIndex();
    clearHoverStates();
    __updateCkeackState(true);
}

// The argument means hide: true hides the five buttons and false shows them. New folder and Upload
// are left alone.
void ControlFileStorage::__updateCkeackState(const bool& hide)
{
    for (QPushButton* button : {ui.btnBrdrPreview, ui.btnBrdrSelected, ui.btnBrdrDownload,
                                ui.btnBrdrRename, ui.btnBrdrDelete})
        button->setVisible(!hide);
}

// Chooses the toolbar buttons. A single folder offers Rename and Delete; an image or video adds
// Preview and Download; another file adds Select and Download. Several items in extended mode
// leave at most Delete.
void ControlFileStorage::onSelectionHasItems(const QVector<FileItem>& items)
{
    if (items.isEmpty()) {
        __updateCkeackState(true);
        return;
    }
    if (items.size() == 1 || m_singleSelectionMode) {
        bool folder = false;
        for (const FileItem& item : items)
            folder = folder || item.type == Directory;
        const bool picture = items.first().type == Video || items.first().type == Image;
        ui.btnBrdrPreview->setVisible(!folder && picture);
        ui.btnBrdrSelected->setVisible(!folder && !picture);
        ui.btnBrdrDownload->setVisible(!folder);
        ui.btnBrdrRename->setVisible(true);
        ui.btnBrdrDelete->setVisible(true);
        return;
    }
    __updateCkeackState(true);
    ui.btnBrdrDelete->setVisible(!m_selectedItems.isEmpty());
}

// This and the following toolbar slots act on m_lastSelectedIndex, and do nothing while it is
// invalid.
void ControlFileStorage::on_btnBrdrPreview_clicked()
{
    if (m_lastSelectedIndex.isValid())
        onPreviewButtonClicked(m_lastSelectedIndex);
}

void ControlFileStorage::on_btnBrdrSelected_clicked()
{
    if (m_lastSelectedIndex.isValid())
        onSelectButtonClicked(m_lastSelectedIndex);
}

void ControlFileStorage::on_btnBrdrDownload_clicked()
{
    if (m_lastSelectedIndex.isValid())
        onDownloadButtonClicked(m_lastSelectedIndex);
}

void ControlFileStorage::on_btnBrdrRename_clicked()
{
    if (m_lastSelectedIndex.isValid())
        onRenameButtonClicked(m_lastSelectedIndex);
}

// In extended mode the index merely shows that something was selected; onDeleteButtonClicked()
// then works on m_selectedItems.
void ControlFileStorage::on_btnBrdrDelete_clicked()
{
    if (m_lastSelectedIndex.isValid())
        onDeleteButtonClicked(m_lastSelectedIndex);
}

// The clicked index is kept in m_contextIndex because the action handlers run later and receive no
// index. A click below the last row makes it invalid and shows no menu.
void ControlFileStorage::onCustomContextMenuRequested(const QPoint& pos)
{
    m_contextIndex = ui.tableView->indexAt(pos);
    if (!m_contextIndex.isValid())
        return;
    m_contextMenu->clear();
    if (m_singleSelectionMode) {
        const FileItem item = m_model->getItem(m_contextIndex);
        const bool isFile = item.type != Directory;
        if (isFile) {
            // The first entry follows the end of the name, compared with case, and not item.type.
            // "part.nc" gets Select, Download, Rename and Delete; "clip.avi" gets Preview in place
            // of Select; other files start with Download.
            if (item.name.endsWith(QLatin1String(".nc")))
                m_contextMenu->addAction(m_selectAction);
            else if (item.name.endsWith(QLatin1String(".avi")) ||
                     item.name.endsWith(QLatin1String(".jpg")))
                m_contextMenu->addAction(m_previewAction);
            m_contextMenu->addAction(m_downloadAction);
        }
        m_contextMenu->addAction(m_renameAction);
        m_contextMenu->addAction(m_deleteAction);
        emit contextMenuRequested(item, isFile, isFile, true, true);
    } else {
        // With extended selection the menu concerns all selected rows, not just the clicked one,
        // and offers Delete alone.
        const QModelIndexList rows = selectedTableRows();
        bool folder = false;
        for (const QModelIndex& index : rows)
            if (m_model->getItem(index).type == Directory) {
                folder = true;
                break;
            }
        m_contextMenu->addAction(m_deleteAction);
        emit contextMenuRequestedMultiple(rows.size(), folder, !folder, true);
    }
    // The position arrives in viewport coordinates, so the viewport does the mapping. The menu has
    // to be filled before this call, which shows it.
    ModalSeam::execMenu(*m_contextMenu, ui.tableView->viewport()->mapToGlobal(pos));
}

void ControlFileStorage::onContextSelectAction()
{
    if (m_contextIndex.isValid())
        onSelectButtonClicked(m_contextIndex);
}

// Single mode requests the clicked entry. Otherwise the selected rows are collected into one
// signal, and no download request is sent from here.
void ControlFileStorage::onContextDownloadAction()
{
    if (m_singleSelectionMode) {
        if (m_contextIndex.isValid())
            onDownloadButtonClicked(m_contextIndex);
        return;
    }
    QVector<FileItem> items;
    for (const QModelIndex& index : selectedTableRows()) {
        items.push_back(m_model->getItem(index));
        qDebug() << "Downloading:" << items.back().path;
    }
    emit downloadMultipleClicked(items);
}

void ControlFileStorage::onContextRenameAction()
{
    if (m_contextIndex.isValid())
        onRenameButtonClicked(m_contextIndex);
}

// In extended mode the table's selection decides: no row does nothing, one row goes through the
// single question, and two or more start a run over m_selectedItems.
void ControlFileStorage::onContextDeleteAction()
{
    if (m_singleSelectionMode) {
        if (m_contextIndex.isValid())
            onDeleteButtonClicked(m_contextIndex);
        return;
    }
    const QModelIndexList rows = selectedTableRows();
    if (rows.size() == 1)
        onDeleteButtonClicked(rows.first());
    else if (rows.size() >= 2)
        __deleteItems(m_selectedItems);
}

void ControlFileStorage::onContextPreviewAction()
{
    if (m_lastSelectedIndex.isValid())
        onPreviewButtonClicked(m_lastSelectedIndex);
}
