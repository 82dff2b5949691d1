// ControlFileStorage: construction, listing, navigation, the name filter,
// the status page, the column widths and the hover tracking.
#include "ui/device/storage/ControlFileStorage.h"

#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/storage/CheckBoxHeaderView.h"
#include "ui/device/storage/FileSystemItemDelegate.h"
#include "ui/device/storage/FileSystemModel.h"
#include "ui/device/storage/StorageDeletionRun.h"
#include "ui/device/storage/StorageListing.h"
#include "ui/device/storage/StoragePathBar.h"
#include "ui/device/storage/StoragePreviewDialogs.h"

#include <QDebug>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

// Both roots, like m_currentPath after them, end in a slash. emitLsCmd cuts exactly one character
// off the end and shownCurrentPath cuts four off the front, so a path without "/sd/" ahead or the
// slash behind would lose part of a name.
const QString ControlFileStorage::cmd_GCODES = QStringLiteral("/sd/gcodes/");
const QString ControlFileStorage::cmd_TIMELAPSE = QStringLiteral("/sd/videos/");

namespace {
// Smallest widths of Name, Date Modified and Size.
constexpr int kMinimumWidths[3] = {480, 180, 150};
} // namespace

// The order matters: __InitUi creates the model, delegate, header and helpers that
// __InitConnections connects, and initSDPath needs the path bar and the status label. No
// controller is set yet, so the page starts on the "Connect a machine" status.
ControlFileStorage::ControlFileStorage(QWidget* parent) : QWidget(parent)
{
    registerFileItemTypes();
    // Queued connections and QVariant need the type registered at run time; requestUpload and
    // other signals carry a ButtonType.
    qRegisterMetaType<ButtonType>("ButtonType");
    ui.setupUi(this);
    __InitUi();
    __InitConnections();
    onSelectionModeChanged(false);
    initSDPath();
}

ControlFileStorage::~ControlFileStorage() = default;

// Builds the parts the form does not supply and gives the table its fixed behaviour. It runs once,
// before any signal is connected, so the width changes made here do not reach onSectionResized.
void ControlFileStorage::__InitUi()
{
    directoryStatus = new QLabel(ui.stackedWidget2);
    directoryStatus->setObjectName(QStringLiteral("directoryStatus"));
    directoryStatus->setAlignment(Qt::AlignCenter);
    directoryStatus->setWordWrap(true);
    directoryStatus->setMargin(24);
    ui.stackedWidget2->addWidget(directoryStatus);

    m_sortColumn = 0;
    m_sortOrder = Qt::AscendingOrder;
    m_currentPath = cmd_GCODES;
    m_rootKind = 1;
    m_renaming = false;
    m_firstShow = true;

    m_model = new FileSystemModel(this);
    m_delegate = new FileSystemItemDelegate(this);
    QTableView* table = ui.tableView;
    m_header = new CheckBoxHeaderView(Qt::Horizontal, table);
    m_header->setObjectName(QStringLiteral("ControlFileStorageTableHeader"));
    // The header and model go in before the widths below, because QTableView keeps column widths
    // in the header's sections, and those exist only once a model supplies the columns.
    table->setHorizontalHeader(m_header);
    table->setModel(m_model);
    table->setItemDelegate(m_delegate);
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    // Without tracking, Qt sends mouse moves only while a button is held, and the hover code in
    // eventFilter would not see a plain move.
    table->setMouseTracking(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(50);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_header->setSectionResizeMode(QHeaderView::Interactive);
    m_header->setMinimumSectionSize(150);
    m_header->setStretchLastSection(true);
    // Starting widths only: adjustTableColumns replaces them at once when the viewport is at least
    // 3 pixels wide.
    table->setColumnWidth(0, 1000);
    table->setColumnWidth(1, 650);
    table->setColumnWidth(2, 350);
    adjustTableColumns();
    setupContextMenu();
    // The filter sits on the viewport, not the table, since a scroll area's mouse events arrive
    // there and their positions match indexAt and visualRect.
    table->viewport()->installEventFilter(this);
    m_header->setSortState(0, Qt::AscendingOrder);
    m_deletion = new StorageDeletionRun(this);
    m_previews = new StoragePreviewDialogs(this);
    m_pathBar = new StoragePathBar(ui.widget_DirPath);
    connect(m_pathBar, &StoragePathBar::levelClicked, this, &ControlFileStorage::sltNavigateToPath);
    // Needs m_pathBar from just above. For the G-code root the shown path is "gcodes/", which is
    // "/sd/gcodes/" without its first four characters.
    showPathBar(shownCurrentPath());
    __updateCkeackState(true);
    ui.pushButton_GCodes->setChecked(true);
}

void ControlFileStorage::__InitConnections()
{
    connect(m_header, &QHeaderView::sectionClicked, this,
            &ControlFileStorage::onHeaderSectionClicked);
    connect(m_header, &QHeaderView::sectionResized, this, &ControlFileStorage::onSectionResized);
    connect(ui.tableView, &QTableView::doubleClicked, this,
            &ControlFileStorage::onTableViewDoubleClicked);
    connect(ui.lineEdit_FileSearch, &QLineEdit::textChanged, this,
            &ControlFileStorage::onSearchTextChanged);
    connect(ui.lineEdit_FileSearch, &QLineEdit::returnPressed, this,
            &ControlFileStorage::onSearchTextChanged);
    connect(ui.btnMainFileSearch, &QPushButton::clicked, this,
            &ControlFileStorage::on_btnMainFileSearch_clicked);
    connect(ui.pushButton_GCodes, &QPushButton::clicked, this,
            &ControlFileStorage::on_pushButton_GCodes_clicked);
    connect(ui.pushButton_Timelapse, &QPushButton::clicked, this,
            &ControlFileStorage::on_pushButton_Timelapse_clicked);

    // Selection and context menu.
    connect(m_header, &CheckBoxHeaderView::checkBoxClicked, this,
            &ControlFileStorage::onHeaderClicked);
    // The selection model belongs to the model now set on the table. Another setModel call would
    // bring a new selection model, and this connection would have to be made again.
    connect(ui.tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ControlFileStorage::onTableSelectionChanged);
    connect(m_model, &FileSystemModel::selectionChanged, this,
            &ControlFileStorage::onSelectionChanged);
    connect(m_model, &FileSystemModel::checkBoxToggled, this,
            &ControlFileStorage::onCheckBoxToggled);
    connect(m_model, &FileSystemModel::sortCompleted, this, &ControlFileStorage::onSortCompleted);
    connect(this, &ControlFileStorage::selectionHasItems, this,
            &ControlFileStorage::onSelectionHasItems);
    connect(ui.tableView, &QTableView::customContextMenuRequested, this,
            &ControlFileStorage::onCustomContextMenuRequested);
    connect(ui.btnBrdrPreview, &QPushButton::clicked, this,
            &ControlFileStorage::on_btnBrdrPreview_clicked);
    connect(ui.btnBrdrSelected, &QPushButton::clicked, this,
            &ControlFileStorage::on_btnBrdrSelected_clicked);
    connect(ui.btnBrdrDownload, &QPushButton::clicked, this,
            &ControlFileStorage::on_btnBrdrDownload_clicked);
    connect(ui.btnBrdrRename, &QPushButton::clicked, this,
            &ControlFileStorage::on_btnBrdrRename_clicked);
    connect(ui.btnBrdrDelete, &QPushButton::clicked, this,
            &ControlFileStorage::on_btnBrdrDelete_clicked);

    // File operations.
    connect(m_delegate, &FileSystemItemDelegate::selectButtonClicked, this,
            &ControlFileStorage::onSelectButtonClicked);
    connect(m_delegate, &FileSystemItemDelegate::downloadButtonClicked, this,
            &ControlFileStorage::onDownloadButtonClicked);
    connect(m_delegate, &FileSystemItemDelegate::renameButtonClicked, this,
            &ControlFileStorage::onRenameButtonClicked);
    connect(m_delegate, &FileSystemItemDelegate::deleteButtonClicked, this,
            &ControlFileStorage::onDeleteButtonClicked);
    connect(m_delegate, &FileSystemItemDelegate::previewButtonClicked, this,
            &ControlFileStorage::onPreviewButtonClicked);
    connect(m_model, &FileSystemModel::renameSuccess, this, &ControlFileStorage::onRenameSuccess);
    connect(m_model, &FileSystemModel::renameFailed, this, &ControlFileStorage::onRenameFailed);
    // The delegate emits closeEditor whether the edit was committed or cancelled, so hover
    // tracking, which stops while m_renaming is set, resumes in both cases.
    connect(m_delegate, &QAbstractItemDelegate::closeEditor, this, [this] { m_renaming = false; });
    connect(ui.btnBrdrNewFolder, &QPushButton::clicked, this,
            &ControlFileStorage::on_btnBrdrNewFolder_clicked);
    connect(ui.pushButton_Upload, &QPushButton::clicked, this,
            &ControlFileStorage::on_pushButton_Upload_clicked);
}

// The gate for listing, opening folders and taking in replies. The G-code tree needs only a
// connected controller; the timelapse tree (root kind 2) also needs model code 2 or 3 in the
// current status. It is worked out afresh on each call, so a reply can be refused after its
// request was allowed.
bool ControlFileStorage::canAccessCurrentDirectory() const
{
    if (!m_machineController || !m_machineController->isConnected())
        return false;
    if (m_rootKind != 2)
        return true;
    const int model = CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
    return model == 2 || model == 3;
}

// Puts the page back at the G-code root with no filter and no stored rows. It sends no request, so
// a caller that wants the listing follows it with emitLsCmd, as the G-Codes button does; until
// then a connected page stays on "Loading...".
void ControlFileStorage::initSDPath()
{
    m_rootKind = 1;
    ui.pushButton_GCodes->setChecked(true);
    m_currentPath = cmd_GCODES;
    ui.lineEdit_FileSearch->clear();
    showPathBar(QStringLiteral("gcodes/"));
    __clearDirectoryData();
    const bool connected = m_machineController && m_machineController->isConnected();
    showDirectoryStatus(connected ? tr("Loading...") : tr("Connect a machine to view files."));
}

// Asks for the current folder, or shows why it can't be asked for. The rows arrive later through
// setUpResponse, and this method does not itself show "Loading...".
void ControlFileStorage::emitLsCmd()
{
    if (canAccessCurrentDirectory()) {
        // The request goes out without the closing slash: "/sd/gcodes/parts/" is sent as
        // "/sd/gcodes/parts".
        emit requestCmdLsGCodes(m_currentPath.left(m_currentPath.size() - 1).toUtf8());
        return;
    }
    if (m_machineController && m_machineController->isConnected()) {
        // Reached only for the timelapse tree on a connected machine. A negative code means the
        // model is not known yet, which gets its own message instead of "not supported".
        const int model = CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
        showDirectoryStatus(model < 0 ? tr("Machine model is not available yet.")
                                      : tr("Timelapse is not supported on this machine model."));
        return;
    }
    showDirectoryStatus(tr("Connect a machine to view files."));
}

// Takes the answer to the last listing request and swaps the status page for the table. The reply
// is filed under m_currentPath, so that must still be the folder that was asked for. Older rows
// are dropped first, which leaves the map holding just this one folder.
void ControlFileStorage::setUpResponse(const QByteArray& reply)
{
    if (!canAccessCurrentDirectory())
        return;
    m_listingFailed = false;
    ui.stackedWidget2->setCurrentWidget(ui.tablePage);
    updateDirectoryControls(true);
    __clearDirectoryData();
    __updateCkeackState(true);
    m_directoryData.insert(m_currentPath, storage_listing::parseListing(reply));
    navigateToDirectory(m_currentPath);
    qDebug() << "# m_directoryData finished!";
}

// Lists the current folder again without changing the root or the filter, falling back to the
// G-code root if the path is empty.
void ControlFileStorage::upDataGCodesPath()
{
    if (m_currentPath.isEmpty())
        m_currentPath = cmd_GCODES;
    showPathBar(shownCurrentPath());
    emitLsCmd();
}

void ControlFileStorage::clearFileFilter()
{
    ui.lineEdit_FileSearch->clear();
}

void ControlFileStorage::setUIEnabled(bool enabled)
{
    // Must come before the disabling: once the page is disabled, eventFilter ignores Leave and
    // MouseMove, so a highlighted row would stay highlighted.
    if (!enabled)
        clearHoverStates();
    setEnabled(enabled);
    ui.tableView->viewport()->update();
}

// Keeps a plain pointer that the page does not own, and hands the same one to the preview windows.
// Nothing is listed or redrawn here; the caller starts that with initSDPath or emitLsCmd.
void ControlFileStorage::setMachineController(MachineController* controller)
{
    m_machineController = controller;
    m_previews->setMachineController(controller);
}

QProgressDialog* ControlFileStorage::deleteProgress() const
{
    return m_deletion->progress();
}

ImagePreviewDlg* ControlFileStorage::imageDialog() const
{
    return m_previews->image();
}

TimelapsePreviewDlg* ControlFileStorage::timelapseDialog() const
{
    return m_previews->timelapse();
}

void ControlFileStorage::navigateToDirectory(const QString& path)
{
    m_currentPath = path;
    // A folder that is not in the map yields an empty list, so the table becomes empty instead of
    // keeping the former rows.
    loadDirectory(path, m_directoryData.value(path));
}

void ControlFileStorage::loadDirectory(const QString& path, const QVector<QStringList>& rows)
{
    const QVector<FileItem> items = storage_listing::itemsFromRows(path, rows);
    // The rows are about to be replaced, so the flag is dropped here too; left set, it would keep
    // hover tracking off for the new rows.
    m_renaming = false;
    m_model->setItems(items);
}

QString ControlFileStorage::formatFileSize(qint64 bytes)
{
    return storage_listing::formatFileSize(bytes);
}

QString ControlFileStorage::formatDateTime(const QString& text)
{
    return storage_listing::formatDateTime(text);
}

void ControlFileStorage::on_pushButton_GCodes_clicked()
{
    initSDPath();
    emitLsCmd();
}

// Unlike the G-Codes button, this does not go through initSDPath, which would set the root kind
// back to 1. The root kind is set first because emitLsCmd decides by it.
void ControlFileStorage::on_pushButton_Timelapse_clicked()
{
    m_rootKind = 2;
    ui.pushButton_Timelapse->setChecked(true);
    m_currentPath = cmd_TIMELAPSE;
    ui.lineEdit_FileSearch->clear();
    showPathBar(QStringLiteral("videos/"));
    showDirectoryStatus(tr("Loading..."));
    // Comes after the "Loading..." text so that a refusal, such as an unsupported model, replaces
    // it.
    emitLsCmd();
}

// Opens folders only; a double click on a file does nothing. The item's path is taken over as it
// is, so it has to carry the closing slash that emitLsCmd removes.
void ControlFileStorage::onTableViewDoubleClicked(const QModelIndex& index)
{
    if (!canAccessCurrentDirectory())
        return;
    const FileItem item = m_model->getItem(index);
    if (item.type != Directory)
        return;
    m_currentPath = item.path;
    qDebug() << "# onTableViewDoubleClicked:  m_currentPath = " << m_currentPath;
    // The four-character cut is made only when "/sd/" is really there; any other path is shown
    // whole.
    showPathBar(m_currentPath.startsWith(QLatin1String("/sd/")) ? shownCurrentPath()
                                                                : m_currentPath);
    emitLsCmd();
}

// Gives the folder above, with its closing slash: "/sd/gcodes/a/b/" loses its last slash, is cut
// after the one before "b", and becomes "/sd/gcodes/a/". The G-code root gives an empty string,
// and a path with no other slash gives the G-code root.
QString ControlFileStorage::getParentPath(const QString& path)
{
    if (path == cmd_GCODES)
        return QString();
    QString parent = path;
    if (parent.endsWith(QLatin1Char('/')))
        parent.chop(1);
    const int slash = parent.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? cmd_GCODES : parent.left(slash + 1);
}

void ControlFileStorage::onSearchTextChanged()
{
    // The filter reaches the model trimmed and in lower case, so " Part " arrives as "part" and a
    // field of blanks arrives as an empty string.
    m_model->setFilter(ui.lineEdit_FileSearch->text().trimmed().toLower());
}

void ControlFileStorage::on_btnMainFileSearch_clicked()
{
    onSearchTextChanged();
}

void ControlFileStorage::showListingFailure(const QString& answer)
{
    // If access was lost in the meantime, the status already on the page is left alone.
    if (!canAccessCurrentDirectory())
        return;
    const QString said = answer.trimmed();
    const QString what = said.isEmpty()
                             ? tr("The machine did not answer when asked to list this folder.")
                             : tr("The machine could not list this folder: \"%1\"").arg(said);
    // A card without the folder yet (an empty card) gets it with the first
    // upload or folder; the root button asks again.
    const QString todo = m_rootKind == 2
                             ? tr("Check the machine's SD card, then press Timelapse to try again.")
                             : tr("Upload a file or create a folder here, or check the machine's "
                                  "SD card, then press G-Codes to try again.");
    showDirectoryStatus(what + QStringLiteral("\n\n") + todo);
    // Has to follow showDirectoryStatus, which clears this flag and disables the controls. The
    // same goes for the two buttons enabled again below.
    m_listingFailed = true;
    if (m_rootKind != 2) {
        ui.btnBrdrNewFolder->setEnabled(true);
        ui.pushButton_Upload->setEnabled(true);
    }
}

// The single way to the status page: it clears the selection, the rename flag and the rows before
// showing the text, so no old selection lies hidden behind the message. Callers that need a
// control enabled do so afterwards.
void ControlFileStorage::showDirectoryStatus(const QString& text)
{
    m_listingFailed = false;
    resetFileSelection();
    m_renaming = false;
    m_model->setItems({});
    directoryStatus->setText(text);
    ui.stackedWidget2->setCurrentWidget(directoryStatus);
    updateDirectoryControls(false);
}

QString ControlFileStorage::statusText() const
{
    return directoryStatus->text();
}

bool ControlFileStorage::isStatusShown() const
{
    return ui.stackedWidget2->currentWidget() == directoryStatus;
}

// The two root buttons are not in this list, so the user can still switch trees or ask again while
// a status is shown.
void ControlFileStorage::updateDirectoryControls(bool enabled)
{
    for (QWidget* w :
         {static_cast<QWidget*>(ui.lineEdit_FileSearch),
          static_cast<QWidget*>(ui.btnMainFileSearch), static_cast<QWidget*>(ui.btnBrdrNewFolder),
          static_cast<QWidget*>(ui.pushButton_Upload), ui.widget_DirPath,
          static_cast<QWidget*>(ui.tableView)})
        w->setEnabled(enabled);
    __updateCkeackState(true);
}

// Shares the viewport out as about half for Name, 32.5 percent for Date Modified and the rest for
// Size. A width of 1002 gives a = 1000, then 500, 325 and 175. At 802 the rest is only 140, so
// Size gets 150. Once the signals are connected, onSectionResized raises any column that falls
// below its minimum.
void ControlFileStorage::adjustTableColumns()
{
    const int w = ui.tableView->viewport()->width();
    if (w < 3)
        return;
    const int a = w - 2, h = a / 2, p = a * 65 / 200, r = a - h - p;
    ui.tableView->setColumnWidth(0, w >= 602 ? h : 300);
    ui.tableView->setColumnWidth(1, w >= 556 ? p : 180);
    ui.tableView->setColumnWidth(2, r > 150 ? r : 150);
}

void ControlFileStorage::onSectionResized(int logicalIndex, int, int newSize)
{
    const int minimum = logicalIndex >= 0 && logicalIndex < 3 ? kMinimumWidths[logicalIndex] : 0;
    // Setting the width emits sectionResized again, but then the new size equals the minimum, so
    // the second call stops here. Dragging Name to 300 therefore brings it back to 480.
    if (newSize < minimum)
        ui.tableView->setColumnWidth(logicalIndex, minimum);
}

// A click on the sorted column reverses the order; a click on another column starts it ascending.
// The header's indicator and the model are given the same pair, so what is drawn matches how the
// rows are sorted.
void ControlFileStorage::onHeaderSectionClicked(int logicalIndex)
{
    if (logicalIndex == m_sortColumn)
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else {
        m_sortColumn = logicalIndex;
        m_sortOrder = Qt::AscendingOrder;
    }
    m_header->setSortState(m_sortColumn, m_sortOrder);
    m_model->sort(m_sortColumn, m_sortOrder);
}

void ControlFileStorage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    adjustTableColumns();
    // The room for the path bar comes from the widths of child widgets, which the layout may not
    // have settled yet, hence the short delay. With this as the timer's context, the call is
    // dropped if the page is destroyed first.
    QTimer::singleShot(50, this, [this] {
        const QString shown = shownCurrentPath();
        if (!shown.isEmpty())
            showPathBar(shown);
    });
}

void ControlFileStorage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Widths worked out before the page was first shown may rest on a viewport without its real
    // size. Later shows leave the columns alone, so widths the user dragged survive hiding the
    // page.
    if (m_firstShow) {
        m_firstShow = false;
        adjustTableColumns();
    }
}

// Watches the table's viewport for three things: resizes that move the columns, presses below the
// rows, and the hover state the delegate paints from. Everything but such a press goes on to
// normal handling.
bool ControlFileStorage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui.tableView->viewport())
        return QWidget::eventFilter(watched, event);
    // A disabled page still follows resizes but takes no presses or hover changes from here.
    if (!isEnabled()) {
        if (event->type() == QEvent::Resize)
            adjustTableColumns();
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Resize:
        // The page's own resize comes before its layout has given the
        // table its new width; the columns follow the viewport itself.
        adjustTableColumns();
        break;
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (ui.tableView->indexAt(mouse->pos()).isValid())
            break;
        // A press below the rows empties the selection. Every way of
        // emptying it clears the list, the index and the toolbar alike.
        onHeaderClicked(false);
        m_lastSelectedIndex = QModelIndex();
        __updateCkeackState(true);
        // Returning true keeps the press from the table, whose own handling would otherwise act on
        // it after the selection has been cleared.
        return true;
    }
    case QEvent::Leave:
        // While a name is being edited, the hovered row stays as it was, here and in the move case
        // below.
        if (!m_renaming) {
            m_delegate->setHoveredRow(QModelIndex());
            m_delegate->setHoveredCheckBox(QModelIndex());
            ui.tableView->viewport()->update();
        }
        break;
    case QEvent::MouseMove:
        if (!m_renaming) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->pos();
            const QModelIndex index = ui.tableView->indexAt(pos);
            m_delegate->setHoveredRow(index);
            const QRect cell = ui.tableView->visualRect(index);
            // The point is taken relative to the cell, so the rectangle is
            // too: against the cell's place in the viewport only the first
            // row's box could ever be found under the mouse.
            QStyleOptionViewItem option;
            option.rect = QRect(QPoint(0, 0), cell.size());
            // With 50-pixel rows and no scrolling, the third row starts at y = 100, so a mouse at
            // y = 120 is tested as y = 20 inside the cell.
            const bool inBox = index.isValid() &&
                               m_delegate->isPointInCheckBox(pos - cell.topLeft(), index, option);
            m_delegate->setHoveredCheckBox(inBox ? index : QModelIndex());
            if (!index.isValid())
                ui.tableView->viewport()->update();
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The room is what the second widget leaves of the first, but at least 100 pixels: widths of 900
// and 300 give 600, while 350 and 300 give 100 instead of 50. When the bar's show returns true,
// the selection is cleared as well.
void ControlFileStorage::showPathBar(const QString& shownPath)
{
    const int room = qMax(100, ui.widget_2->width() - ui.widget_3->width());
    if (m_pathBar->show(shownPath, room))
        onHeaderClicked(false);
}

// Follows a click in the path bar. The access checks come before m_currentPath changes, so a
// refused click leaves the path in step with the rows on screen.
void ControlFileStorage::sltNavigateToPath(const QString& path)
{
    if (!m_machineController || !m_machineController->isConnected())
        return;
    if (m_rootKind == 2) {
        const int model = CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
        if (model != 2 && model != 3)
            return;
    }
    // The level's path must start with a slash and have none at the end: "/gcodes/parts" becomes
    // "/sd/gcodes/parts/". The root kind is kept, since the levels shown belong to the tree
    // already open.
    m_currentPath = QStringLiteral("/sd") + path + QLatin1Char('/');
    qDebug() << "sltNavigateToPath"
             << " # sltNaviga -> m_currentPath : " << m_currentPath;
    showPathBar(shownCurrentPath());
    emitLsCmd();
}
