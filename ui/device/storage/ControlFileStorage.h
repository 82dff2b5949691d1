#pragma once
// The Device side's page of the connected machine's SD card: the G-code
// tree "/sd/gcodes/" and the timelapse tree "/sd/videos/" in a table with a
// breadcrumb path bar, a name filter, a selection the toolbar follows, and
// the file operations. The page never talks to the machine: it emits
// request signals with machine paths (UTF-8 bytes, names exactly as
// listed), and the Device page turns them into commands and calls back
// (setUpResponse, emitLsCmd, deleteItems, the download path accessors).
//
// A thin facade: the listing reader is storage_listing, the rows live in
// FileSystemModel, the cells in FileSystemItemDelegate and
// CheckBoxHeaderView, the breadcrumbs in StoragePathBar, a deletion of
// several files in StorageDeletionRun, the preview windows in
// StoragePreviewDialogs and a transfer's local paths in
// StorageTransferPaths; the class's own work is split by concern over
// ControlFileStorage*.cpp (listing and navigation, selection and context
// menu, file operations). Main thread only.

#include "ui/device/storage/ButtonType.h"
#include "ui/device/storage/ControlFileStorageForm.h"
#include "ui/device/storage/FileItem.h"
#include "ui/device/storage/StorageTransferPaths.h"

#include <QByteArray>
#include <QItemSelection>
#include <QMap>
#include <QModelIndex>
#include <QStringList>
#include <QVector>
#include <QWidget>

class CheckBoxHeaderView;
class FileSystemItemDelegate;
class FileSystemModel;
class ImagePreviewDlg;
class MachineController;
class QAction;
class QLabel;
class QMenu;
class QProgressDialog;
class StorageDeletionRun;
class StoragePathBar;
class StoragePreviewDialogs;
class TimelapsePreviewDlg;

class ControlFileStorage : public QWidget
{
    Q_OBJECT

public:
    static const QString cmd_GCODES;
    static const QString cmd_TIMELAPSE;
    static constexpr int pre_SD_LENGTH = 4;

    explicit ControlFileStorage(QWidget* parent = nullptr);
    ~ControlFileStorage() override;

    // Listing and navigation.
    void initSDPath();
    void emitLsCmd();
    void setUpResponse(const QByteArray& reply);
    // The machine refused to list the folder (its answer) or never
    // answered (empty): its words and what the user can do instead of
    // "Loading...", with New folder and Upload at hand.
    void showListingFailure(const QString& answer);
    void upDataGCodesPath();
    void clearFileFilter();
    void setUIEnabled(bool enabled);
    void setMachineController(MachineController* controller);
    QString currentSDPath() const { return m_currentPath; }
    bool canAccessCurrentDirectory() const;

    // File operations, called back by the Device page.
    void deleteItems();
    void appendDelFailedItems(const QString& name);
    StorageTransferPaths& transferPaths() { return m_transferPaths; }
    bool containsFileInDirectory(const QString& dir, const QString& fileName) const;
    bool containsFileInTableView(const QString& fileName);

    // Read-outs for the Device page and tests.
    ButtonType buttonType() const { return m_buttonType; }
    const QVector<FileItem>& selectedItems() const { return m_selectedItems; }
    QModelIndex lastSelectedIndex() const { return m_lastSelectedIndex; }
    QModelIndex contextIndex() const { return m_contextIndex; }
    bool isSingleSelectionMode() const { return m_singleSelectionMode; }
    FileSystemModel* fileModel() const { return m_model; }
    FileSystemItemDelegate* itemDelegate() const { return m_delegate; }
    CheckBoxHeaderView* headerView() const { return m_header; }
    QMenu* contextMenu() const { return m_contextMenu; }
    QProgressDialog* deleteProgress() const;
    ImagePreviewDlg* imageDialog() const;
    TimelapsePreviewDlg* timelapseDialog() const;
    QString statusText() const;
    bool isStatusShown() const;
    static QString formatFileSize(qint64 bytes);
    static QString formatDateTime(const QString& text);

public slots:
    void onSelectionModeChanged(bool single);
    void onHeaderClicked(bool checked);
    void sltNavigateToPath(const QString& path);

signals:
    void requestUpload(ButtonType btn, QStringList filePaths, QString currentPath);
    void requestCmdLsGCodes(QByteArray cmd);
    void requestCmdDelGCodes(ButtonType btn, QByteArray cmd);
    void requestCmdMoveFileGCodes(QByteArray source, QByteArray destination);
    void requestCmdDownLoadFileGCodes(ButtonType btn, QByteArray cmd);
    void requestCmdNewFolder(QByteArray cmd);
    void selectButtonClicked(FileItem item);
    void previewButtonClicked(FileItem item);
    void downloadButtonClicked(FileItem item);
    void downloadMultipleClicked(QVector<FileItem> items);
    void renameButtonClicked(FileItem item);
    void deleteButtonClicked(FileItem item);
    void deleteMultipleClicked(QVector<FileItem> items);
    void directoryDoubleClicked(FileItem item);
    void selectionHasItems(QVector<FileItem> selectedItems);
    void selectionStateChanged(bool hasSelection);
    void contextMenuRequested(FileItem item, bool showSelect, bool showDownload, bool showRename,
                              bool showDelete);
    void contextMenuRequestedMultiple(int selectedCount, bool containsDirectory, bool showDownload,
                                      bool showDelete);
    void sigPreviewVideoRequested(QString path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    // Listing and navigation.
    void on_pushButton_GCodes_clicked();
    void on_pushButton_Timelapse_clicked();
    void onTableViewDoubleClicked(const QModelIndex& index);
    void onHeaderSectionClicked(int logicalIndex);
    void onSectionResized(int logicalIndex, int oldSize, int newSize);
    void onSearchTextChanged();
    void on_btnMainFileSearch_clicked();
    // Selection and context menu.
    void onTableSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onCheckBoxToggled(int row, bool checked);
    void onSortCompleted();
    void onSelectionChanged();
    void onSelectionHasItems(const QVector<FileItem>& selectedItems);
    void onCustomContextMenuRequested(const QPoint& pos);
    void onContextSelectAction();
    void onContextDownloadAction();
    void onContextRenameAction();
    void onContextDeleteAction();
    void onContextPreviewAction();
    void on_btnBrdrPreview_clicked();
    void on_btnBrdrSelected_clicked();
    void on_btnBrdrDownload_clicked();
    void on_btnBrdrRename_clicked();
    void on_btnBrdrDelete_clicked();
    // File operations.
    void onSelectButtonClicked(const QModelIndex& index);
    void onDownloadButtonClicked(const QModelIndex& index);
    void onRenameButtonClicked(const QModelIndex& index);
    void onDeleteButtonClicked(const QModelIndex& index);
    void onPreviewButtonClicked(const QModelIndex& index);
    void onRenameSuccess(int row, const QString& newName);
    void onRenameFailed(const QString& name, const QString& reason);
    void on_btnBrdrNewFolder_clicked();
    void on_pushButton_Upload_clicked();

private:
    // Listing and navigation.
    void __InitUi();
    void __InitConnections();
    void navigateToDirectory(const QString& path);
    void loadDirectory(const QString& path, const QVector<QStringList>& rows);
    void showDirectoryStatus(const QString& text);
    void updateDirectoryControls(bool enabled);
    void adjustTableColumns();
    void __clearDirectoryData() { m_directoryData.clear(); }
    static QString getParentPath(const QString& path);
    // Selection and context menu.
    void setupContextMenu();
    void resetFileSelection();
    void __updateCkeackState(const bool& hide);
    void updateHeaderCheckBoxState();
    void clearHoverStates();
    // The rows the table's selection model reports as wholly selected.
    QModelIndexList selectedTableRows() const;
    void selectTableRow(int row, QItemSelectionModel::SelectionFlags command);
    // The path bar shows `shownPath` in the room beside the action buttons.
    void showPathBar(const QString& shownPath);
    QString shownCurrentPath() const { return m_currentPath.mid(pre_SD_LENGTH); }
    // File operations.
    void __deleteOneItem(const QModelIndex& index);
    void __deleteItems(const QVector<FileItem>& items);

    ControlFileStorageForm ui;
    QLabel* directoryStatus = nullptr;
    FileSystemModel* m_model = nullptr;
    FileSystemItemDelegate* m_delegate = nullptr;
    CheckBoxHeaderView* m_header = nullptr;

    QString m_currentPath = cmd_GCODES;
    int m_rootKind = 1;
    QMap<QString, QVector<QStringList>> m_directoryData;
    MachineController* m_machineController = nullptr;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_renaming = false;
    bool m_listingFailed = false; // the status shows a refused listing
    bool m_firstShow = true;

    bool m_singleSelectionMode = false;
    bool m_syncingSelection = false;
    QVector<FileItem> m_selectedItems;
    QModelIndex m_lastSelectedIndex;
    QModelIndex m_contextIndex;
    QMenu* m_contextMenu = nullptr;
    QAction* m_selectAction = nullptr;
    QAction* m_downloadAction = nullptr;
    QAction* m_renameAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_previewAction = nullptr;

    StoragePathBar* m_pathBar = nullptr;

    ButtonType m_buttonType = Select;
    QString m_renameOldName;
    StorageDeletionRun* m_deletion = nullptr;
    StoragePreviewDialogs* m_previews = nullptr;
    StorageTransferPaths m_transferPaths;
};
