// ControlFileStorage: select, download, upload, rename, delete (one entry or
// a run over several), new folder and preview. Every operation that touches
// the machine is a request signal; the Device page answers through
// emitLsCmd, deleteItems and the download path accessors.
#include "ui/device/storage/ControlFileStorage.h"

#include "base/AppSettings.h"
#include "base/FileDialogStart.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/storage/FileSystemModel.h"
#include "ui/device/storage/StorageDeletionRun.h"
#include "ui/device/storage/StorageListing.h"
#include "ui/device/storage/StoragePreviewDialogs.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QDebug>
#include <QInputDialog>
#include <QSettings>
#include <QStackedWidget>
#include <QTableView>

namespace {

// Machine requests name a folder without its final slash, while FileItem::path keeps it:
// "gcodes/parts/" becomes "gcodes/parts". One slash at most is removed, and a file path passes
// through unchanged. `path` is taken by value, so the caller's string stays as it was.
QByteArray withoutTrailingSlash(QString path)
{
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.toUtf8();
}

} // namespace

// The item is copied first, so a slot that changes the model during the signals cannot alter the
// path used further down. The path reaches CNCStateManager after the request signal, so directly
// connected slots run before it is stored there.
void ControlFileStorage::onSelectButtonClicked(const QModelIndex& index)
{
    const FileItem item = m_model->getItem(index);
    emit selectButtonClicked(item);
    qDebug() << "Select button clicked for:" << item.path;
    m_buttonType = Select;
    emit requestCmdDownLoadFileGCodes(m_buttonType, item.path.toUtf8());
    CNCStateManager::getInstance().setStrSelectFilePath(item.path.toUtf8().toStdString());
}

void ControlFileStorage::onDownloadButtonClicked(const QModelIndex& index)
{
    const FileItem item = m_model->getItem(index);
    emit downloadButtonClicked(item);
    qDebug() << "Download button clicked for:" << item.path;
    // A folder is still announced through downloadButtonClicked, but no request follows and
    // m_buttonType keeps its previous value.
    if (item.type == Directory)
        return;
    m_buttonType = Download;
    emit requestCmdDownLoadFileGCodes(m_buttonType, item.path.toUtf8());
}

void ControlFileStorage::on_pushButton_Upload_clicked()
{
    // A visible status page blocks the upload unless it is there because the listing failed. With
    // the status hidden, or shown after a failure, only access to the directory decides.
    if (!canAccessCurrentDirectory() || (isStatusShown() && !m_listingFailed))
        return;
    m_buttonType = Upload;
    const QString start = filedialogstart::startPath(
        AppSettings::openConfig()->value(QStringLiteral("Project/previousExport")).toString());
    const QString file =
        ModalSeam::getOpenFileName(this, tr("Select File"), start, tr("All files (*.*)"));
    // An empty name means the dialog was cancelled.
    if (file.isEmpty())
        return;
    emit requestUpload(m_buttonType, {file}, m_currentPath);
}

// Looks in the stored listings and does not ask the machine. False therefore also covers a
// directory that has no stored listing. The comparison is exact, including case.
bool ControlFileStorage::containsFileInDirectory(const QString& dir, const QString& fileName) const
{
    // Rows hold names in escaped form, so the searched name is escaped the same way before
    // comparing.
    const QString escaped = QString::fromUtf8(storage_listing::escapedName(fileName).toUtf8());
    // Listings are keyed with a final slash: "gcodes" is looked up as "gcodes/".
    const QString key = dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
    const auto rows = m_directoryData.constFind(key);
    if (rows == m_directoryData.constEnd())
        return false;
    // The empty check comes first because first() must not be called on an empty list.
    for (const QStringList& row : *rows)
        if (!row.isEmpty() && row.first() == escaped)
            return true;
    return false;
}

bool ControlFileStorage::containsFileInTableView(const QString& fileName)
{
    return containsFileInDirectory(m_currentPath, fileName);
}

// Only opens the in-place editor; the delegate later passes the typed name to the model. The flag
// is raised before edit(), which creates the editor before it returns.
void ControlFileStorage::onRenameButtonClicked(const QModelIndex& index)
{
    m_renaming = true;
    ui.tableView->edit(index);
    qDebug() << "Start rename for:" << index.row();
    m_renameOldName = m_model->getItem(index).name;
}

void ControlFileStorage::onRenameFailed(const QString&, const QString& reason)
{
    MyMessageBox::warning(this, tr("Rename Failed"), reason, QMessageBox::Ok);
}

// Builds the full new path and requests the move. The row must still carry the old path when this
// runs, as the parent folder is taken from it.
void ControlFileStorage::onRenameSuccess(int row, const QString& newName)
{
    qDebug() << "Rename success. Row:" << row << "New name:" << newName;
    const FileItem item = m_model->getItem(m_model->index(row, 0));
    QString oldPath = item.path;
    const bool folder = oldPath.endsWith(QLatin1Char('/'));
    QString base = folder ? oldPath.left(oldPath.size() - 1) : oldPath;
    // Keeps the parent with its slash. For "gcodes/parts/" renamed to "tools", base goes from
    // "gcodes/parts" to "gcodes/" and newPath becomes "gcodes/tools/". A path without any slash
    // gives an empty base, because lastIndexOf() returns -1.
    base = base.left(base.lastIndexOf(QLatin1Char('/')) + 1);
    QString newPath = base + newName + (folder ? QStringLiteral("/") : QString());
    if (folder) {
        // Both paths lose the slash together, so the request reads "gcodes/parts" to
        // "gcodes/tools".
        oldPath.chop(1);
        newPath.chop(1);
        qDebug() << "# rename the folder OldFullPath : " << oldPath;
        qDebug() << "# rename the folder NewFullPath : " << newPath;
    }
    emit requestCmdMoveFileGCodes(oldPath.toUtf8(), newPath.toUtf8());
}

void ControlFileStorage::__deleteOneItem(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_buttonType = DeleteOne;
    const FileItem item = m_model->getItem(index);
    const QString question = item.type == Directory
                                 ? tr("Are you sure you want to delete the folder \"%1\" ?")
                                 : tr("Are you sure you want to delete the file \"%1\" ?");
    const int answer = MyMessageBox::question(this, tr("Confirm Deletion"),
                                              question.arg(storage_listing::displayName(item.name)),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The row disappears before the machine has answered. From here on only the copy in `item` may
    // be used, since `index` no longer stands for this entry.
    m_model->removeItem(index.row());
    qDebug() << "Deleted:" << item.path;
    emit deleteButtonClicked(item);
    // Set again because other handlers can run during the dialog and the signals above, and the
    // request must carry DeleteOne.
    m_buttonType = DeleteOne;
    emit requestCmdDelGCodes(m_buttonType, withoutTrailingSlash(item.path));
}

// `index` counts only in single selection mode. Otherwise the list of selected items decides what
// is deleted.
void ControlFileStorage::onDeleteButtonClicked(const QModelIndex& index)
{
    if (m_singleSelectionMode) {
        __deleteOneItem(index);
        return;
    }
    if (m_selectedItems.size() == 1)
        __deleteOneItem(m_model->indexForItem(m_selectedItems.first()));
    else
        __deleteItems(m_selectedItems);
}

// `items` supplies the number in the question, while the run itself consumes m_selectedItems.
// Callers therefore have to pass that same list.
void ControlFileStorage::__deleteItems(const QVector<FileItem>& items)
{
    const int answer = MyMessageBox::question(
        this, tr("Confirm Deletion"),
        tr("Are you sure you want to delete the selected %1 item(s)?").arg(items.size()),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    m_buttonType = DeleteMany;
    m_deletion->start(m_selectedItems.size());
    deleteItems();
}

void ControlFileStorage::appendDelFailedItems(const QString& name)
{
    m_deletion->addFailure(name);
}

// One step of the run: a call sends one request and returns, and the next call comes with the
// answer. With three items the progress gets 3, 2 and 1, and the fourth call finds the list empty
// and finishes. Entries go from the end of the list.
void ControlFileStorage::deleteItems()
{
    if (!m_selectedItems.isEmpty()) {
        m_deletion->showProgress(m_selectedItems.size());
        const FileItem item = m_selectedItems.takeLast();
        emit requestCmdDelGCodes(m_buttonType, withoutTrailingSlash(item.path));
        return;
    }
    // The outcome is told before end() closes the run. onHeaderClicked() leaves m_selectedItems
    // alone while running() holds, so the reset has to follow end().
    m_deletion->tellOutcome(this);
    emitLsCmd();
    m_deletion->end();
    onHeaderClicked(false);
    m_deletion->closeProgress();
}

void ControlFileStorage::on_btnBrdrNewFolder_clicked()
{
    if (!canAccessCurrentDirectory() || (isStatusShown() && !m_listingFailed) ||
        m_currentPath.isEmpty())
        return;
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("newFolderDialog"));
    dialog.setWindowTitle(QStringLiteral("New Folder"));
    dialog.setLabelText(QStringLiteral("Enter folder name:"));
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(QStringLiteral("NewFolderName"));
    if (ModalSeam::execDialog(dialog) != QDialog::Accepted)
        return;
    const QString name = dialog.textValue();
    if (name.isEmpty())
        return;
    // No separator is inserted, so m_currentPath has to end with a slash: "gcodes/" and "parts"
    // give "gcodes/parts".
    const QString path = m_currentPath + name;
    qDebug() << "# new folder cmd : " << path;
    emit requestCmdNewFolder(path.toUtf8());
}

// previewButtonClicked goes out for any type. Images and videos then open a preview and set
// m_buttonType; other entries get a message and leave it unchanged.
void ControlFileStorage::onPreviewButtonClicked(const QModelIndex& index)
{
    const FileItem item = m_model->getItem(index);
    emit previewButtonClicked(item);
    qDebug() << "Preview button clicked for:" << item.path;
    if (item.type == Image) {
        m_buttonType = Preview;
        m_previews->showImage(item.path, storage_listing::displayName(item.name));
        return;
    }
    if (item.type == Video) {
        m_buttonType = Preview;
        // Announced before the dialog call, so directly connected slots have finished when
        // showVideo() starts.
        emit sigPreviewVideoRequested(item.path);
        m_previews->showVideo(item.path, storage_listing::displayName(item.name));
        return;
    }
    MyMessageBox::information(this, tr("tips"),
                              item.type == Directory
                                  ? tr("The current file is a directory, preview is not supported.")
                                  : tr("Preview not supported for this file type."),
                              QMessageBox::Ok);
}
