/*
 * Runs the Home page: navigation rows choose a page of a stack, and page 2 shows the recent
 * projects as cards. The constructor builds the form, then the grid manager, then selects the
 * recent row; cards are filled in on the first show of a run or through updateRecentPrj. Creating
 * and opening projects leave the page as signals, while removing a card changes both the grid and
 * ProjectManager's list. A sync run comes in through adoptSyncWorker and is wound up by
 * __cleanupSyncThread, called from the finish slot or the destructor.
 */
#include "app/window/HomeWidget.h"

#include "app/window/HomeWidgetForm.h"
#include "base/AppSettings.h"
#include "cloud/Auth0Manager.h"
#include "cloud/LibrarySyncRunner.h"
#include "cloud/NetworkState.h"
#include "library/MaterialCacheRefresh.h"
#include "project/ProjectManager.h"
#include "widgets/GridLayoutManager.h"
#include "widgets/MyMessageBox.h"
#include "widgets/NoticeText.h"

#include <QDateTime>
#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>

#include <vector>

namespace {

// This text doubles as state: showsEmptyState compares the scroll area's sheet with it, so a sheet
// with any other wording counts as not empty.
const char* const kEmptyStateStyle =
    "QScrollArea{ background-image: "
    "url(:/images/HomeEmptyImg.svg);background-repeat:no-repeat;background-position:center;}";
const char* const kFilledStyle = "QScrollArea{border: none;}";

// Returns a reference so that showEvent and resetFirstShow can write the flag. It belongs to the
// process, not to a page: once one page was shown, a second page built in the same run finds it
// true.
bool& firstShowFlag()
{
    static bool done = false;
    return done;
}

// The default project picture, loaded once per run.
const QPixmap& defaultProjectPicture()
{
    // Loading waits for the first call because a QPixmap needs a QGuiApplication. If the picture
    // cannot be loaded it stays null for the run, and creatorRecentFile paints a grey one instead.
    static const QPixmap picture(QStringLiteral(":/images/DefaultPrjImg.svg"));
    return picture;
}

} // namespace

HomeWidget::HomeWidget(QWidget* parent) : QWidget(parent), ui(new Ui::HomeWidget)
{
    // Comes first, as the lines below use the widgets it creates. It also connects the
    // on_..._clicked slots by name, so those buttons need no connect here.
    ui->setupUi(this);
    setAutoFillBackground(true);
    // Without this attribute a QWidget subclass does not paint a background given in a style
    // sheet.
    setAttribute(Qt::WA_StyledBackground);
    connect(Auth0Manager::instance(), &Auth0Manager::sigUpdateUserInfo, this,
            &HomeWidget::sltUpdateUserInfo);
    // The library's sync cycles run on threads this page stops.
    LibrarySyncRunner* runner = LibrarySyncRunner::instance();
    // With the page as context, the connection ends when the page is destroyed. The call leaves
    // out the third argument, so the wait is 5000 ms.
    connect(runner, &LibrarySyncRunner::cycleStarted, this,
            [this](QThread* thread, QObject* worker) { adoptSyncWorker(thread, worker); });
    connect(runner, &LibrarySyncRunner::cycleFinished, this, &HomeWidget::sltSyncDataBaseFinished);
    __setupGridManager();
    __InitUi();
    // Acts as a click on the recent row would, so the highlight and page 2 agree from the start.
    __handleWidgetClick(ui->widget_Latest_Used_Files);
    ui->widget_Online_Community->hide();
}

HomeWidget::~HomeWidget()
{
    // Destroying the page can block here for as long as the adopted wait. With no running thread
    // the cleanup is skipped, and with it the refresh of the material cache.
    if (syncThread && syncThread->isRunning())
        __cleanupSyncThread();
    // Frees the form object alone; the widgets it points to belong to this page and go in the
    // QWidget destructor.
    delete ui;
}

bool HomeWidget::firstShowDone()
{
    return firstShowFlag();
}

void HomeWidget::resetFirstShow()
{
    firstShowFlag() = false;
}

void HomeWidget::__setupGridManager()
{
    grid = new GridLayoutManager(ui->gridLayout, this);
    grid->setContainerWidget(ui->scrollAreaWidgetContents);
    grid->setScrollArea(ui->scrollArea);
    grid->setItemSize(kItemWidth, kItemHeight);
    grid->setSpacing(16);
    ui->scrollArea->setWidgetResizable(true);
    ui->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->scrollArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ui->scrollAreaWidgetContents->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // The viewport can change size while the page does not, for instance when a scroll bar
    // appears, so resizeEvent alone would miss it.
    ui->scrollArea->viewport()->installEventFilter(this);
    ui->gridLayout_2->setContentsMargins(16, 16, 16, 16);
    ui->gridLayout_2->setAlignment(ui->gridLayout, Qt::AlignHCenter | Qt::AlignTop);
    // Replaces the form's provisional minimum of 360.
    ui->scrollArea->setMinimumWidth(grid->preferredMinHostWidth());
}

void HomeWidget::__InitUi()
{
    for (QWidget* row :
         {ui->widget_Latest_Used_Files, ui->widget_Online_Community, ui->widget_Usage_Guide}) {
        // WA_Hover makes Qt repaint the row when the mouse enters or leaves, so hover rules of a
        // style sheet take effect. The event filter is what makes these plain widgets clickable.
        row->setAttribute(Qt::WA_Hover);
        row->setMouseTracking(true);
        row->installEventFilter(this);
    }
    ui->stackedWidget->setCurrentIndex(2);
    const NetworkState& network = NetworkState::current();
    // Returning here leaves the button's caption as the form set it, so a stored user name is not
    // shown while offline.
    if (!network.isOnline() || !network.isConfigurationActive())
        return;
    const QString user =
        AppSettings::openConfig()->value(QStringLiteral("UserInfor/user_name")).toString();
    if (user.isEmpty())
        return;
    // An expired login leaves the button at "Login/Register" and the user's
    // keys where they are: the first show asks to log in again, and only a
    // sign-out forgets the user.
    if (Auth0Manager::instance()->isRefreshtokenValid())
        ui->btnTxtLoginOrRegister->setText(user);
}

// --- Navigation rows

bool HomeWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Handled first so that a left press on the viewport is not taken for a click on a navigation
    // row. The resize is passed on rather than consumed.
    if (watched == ui->scrollArea->viewport()) {
        if (event->type() == QEvent::Resize)
            grid->updateLayout();
        return QWidget::eventFilter(watched, event);
    }
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            __handleWidgetClick(widget);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HomeWidget::__handleWidgetClick(QWidget* widget)
{
    // The highlight moves before the action. The usage guide opens in the browser and does not
    // switch the stack, so the earlier page stays visible beside the highlighted guide row.
    __setSelectedWidget(widget);
    if (widget == ui->widget_Latest_Used_Files) {
        ui->stackedWidget->setCurrentIndex(2);
    } else if (widget == ui->widget_Online_Community) {
        ui->stackedWidget->setCurrentIndex(0);
    } else if (widget == ui->widget_Usage_Guide) {
        const QString address =
            AppSettings::openServerSettings()->value(QStringLiteral("Help/guide")).toString();
        if (address.isEmpty())
            qDebug() << "No address is set for the usage guide";
        else
            BrowserSeam::openUrl(QUrl(address));
    }
}

void HomeWidget::__setSelectedWidget(QWidget* widget)
{
    for (QWidget* row :
         {ui->widget_Latest_Used_Files, ui->widget_Online_Community, ui->widget_Usage_Guide}) {
        // Qt does not evaluate property selectors again when a dynamic property changes; unpolish
        // and polish force it. Clearing all three rows first keeps at most one highlighted.
        row->setProperty("selected", false);
        row->style()->unpolish(row);
        row->style()->polish(row);
    }
    if (!widget)
        return;
    widget->setProperty("selected", true);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    selected = widget;
}

void HomeWidget::sltStackedCurrentRowChanged(int index)
{
    ui->stackedWidget->setCurrentIndex(index);
}

// --- Recent cards

bool HomeWidget::showsEmptyState() const
{
    return ui->scrollArea->styleSheet() == QLatin1String(kEmptyStateStyle);
}

void HomeWidget::__setEmptyState(bool empty)
{
    ui->scrollArea->setStyleSheet(QLatin1String(empty ? kEmptyStateStyle : kFilledStyle));
}

void HomeWidget::updateRecentPrj()
{
    // __initRecenFile adds cards without removing old ones, so without this line a refresh would
    // show the projects twice.
    grid->clearLayout();
    __initRecenFile();
}

void HomeWidget::__initRecenFile()
{
    ProjectManager& manager = ProjectManager::getInstance();
    std::vector<QString> paths;
    manager.getRecentProjectList(paths);
    QStringList listed(paths.begin(), paths.end());
    qDebug() << "__initRecenFile"
             << "Recent files:" << listed;
    for (const QString& path : paths) {
        if (path.isEmpty())
            continue;
        QImage image;
        QString error;
        if (!manager.prjPathToPrjImg(path, image, error)) {
            qWarning() << "Failed to get image for file:" << path << error;
            // A null image makes creatorRecentFile use the default picture, so a project without a
            // readable preview still gets its card.
            image = QImage();
        }
        // For a file that is gone the time is invalid and the text empty. The card is built all
        // the same, and a click on it offers to remove it.
        const QString timeText =
            QFileInfo(path).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        creatorRecentFile(image, path, timeText);
    }
    grid->updateLayout();
    __setEmptyState(paths.empty());
}

// Builds one card and hands it to the grid. Of the 270 pixels of height, the margins take 16 and
// 12, the thumbnail 191 and two gaps 8 each, which leaves 35 for name and time together.
void HomeWidget::creatorRecentFile(const QImage& image, const QString& filePath,
                                   const QString& timeText)
{
    auto* card = new QWidget(ui->scrollAreaWidgetContents);
    card->setFixedSize(kItemWidth, kItemHeight);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(0, 16, 0, 12);
    layout->setSpacing(8);
    layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    auto* thumbnail = new QPushButton(card);
    thumbnail->setObjectName(QStringLiteral("btnRecentThumbnail"));
    thumbnail->setFixedSize(254, 191);
    thumbnail->setStyleSheet(QStringLiteral("border-radius: 6px; background-color:#F6F6F6;"));
    QPixmap picture;
    if (!image.isNull())
        picture = QPixmap::fromImage(image);
    else if (!defaultProjectPicture().isNull())
        picture = defaultProjectPicture();
    else {
        picture = QPixmap(thumbnail->size());
        picture.fill(Qt::lightGray);
    }
    // QIcon scales a picture down to the icon size but not up, so a small preview keeps its own
    // size inside the button.
    thumbnail->setIcon(QIcon(picture));
    thumbnail->setIconSize(thumbnail->size());
    layout->addWidget(thumbnail, 0, Qt::AlignHCenter);

    auto* name = new QLabel(QFileInfo(filePath).fileName(), card);
    name->setObjectName(QStringLiteral("lblRecentName"));
    name->setWordWrap(true);
    auto* time = new QLabel(timeText, card);
    time->setObjectName(QStringLiteral("lblRecentTime"));
    for (QLabel* label : {name, time}) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setMaximumWidth(kItemWidth);
        // Otherwise QLabel guesses the format, and a file name that looks like HTML would be
        // rendered as markup.
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
    // The path is captured by value, because the parameter is a reference and the click comes
    // after this call has returned.
    connect(thumbnail, &QPushButton::clicked, this,
            [this, card, filePath] { __onCardClicked(card, filePath); });
    grid->addWidget(card);
}

void HomeWidget::__onCardClicked(QWidget* card, const QString& path)
{
    // Checked at the click, as a file can vanish after its card was built. Opening is left to the
    // receiver of the signal.
    if (QFileInfo::exists(path)) {
        emit sigOpenPrjFilePath(path);
        qDebug() << "operator()"
                 << "fileName:" << path;
        return;
    }
    const int answer = MyMessageBox::question(
        nullptr, tr("Tips"),
        tr("The current file does not exist. Remove this file from the Recent Files list?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // One card goes without rebuilding the rest: with two cards one stays, and removing that one
    // brings the count to 0 and the empty picture back.
    grid->removeWidget(card);
    QString error;
    ProjectManager::getInstance().removeFromRecentProjectList(path, error);
    if (grid->widgetCount() == 0)
        __setEmptyState(true);
}

void HomeWidget::on_btnTxtClear_clicked()
{
    // Cards, stored list and background are separate states, so each is reset here. The user is
    // not asked first.
    grid->clearLayout();
    ProjectManager::getInstance().clearRecentProjects();
    __setEmptyState(true);
}

void HomeWidget::on_btnTxtMainCreatePrj_clicked()
{
    emit sigNewProject();
}

void HomeWidget::on_btnTxtOpenProject_clicked()
{
    emit sigOpenProject();
}

// --- Show and resize

void HomeWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!firstShowFlag()) {
        // Set before the steps run, so that another show event arriving during them does not start
        // them again.
        firstShowFlag() = true;
        __initRecenFile();
        sltUpdateAllDataBase();
    }
    grid->updateLayout();
}

void HomeWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    grid->updateLayout();
}

// --- Synchronisation worker

void HomeWidget::adoptSyncWorker(QThread* thread, QObject* worker, int quitWaitMs)
{
    // Records the run without starting anything. The thread is a raw pointer and must stay valid
    // until the cleanup, whereas the QPointer for the worker turns null if the worker is deleted
    // elsewhere.
    syncThread = thread;
    syncWorker = worker;
    syncQuitWaitMs = quitWaitMs;
}

void HomeWidget::sltSyncDataBaseFinished(bool success, const QString&)
{
    qDebug() << (success ? tr("Synchronizing database successfully!")
                         : tr("Synchronizing the database failed!"));
    // Needed after success and failure alike; the result changes nothing but the log text.
    __cleanupSyncThread();
}

void HomeWidget::__cleanupSyncThread()
{
    // Posted before quit: a deferred delete of an object living in that thread is carried out at
    // the latest when the thread finishes.
    if (syncWorker) {
        syncWorker->deleteLater();
        syncWorker = nullptr;
    }
    if (syncThread) {
        // The member is cleared before the wait, so a repeated call finds no thread to stop.
        QThread* thread = syncThread;
        syncThread = nullptr;
        thread->quit();
        // Blocks the caller. quit ends the thread's event loop, but a function still running there
        // must return first: with a wait of 5000 and 7 seconds of work left, this gives false
        // after 5 seconds.
        if (thread->wait(syncQuitWaitMs)) {
            thread->deleteLater();
        } else {
            // Terminating a thread inside a database write can corrupt the
            // file or leave it locked: let it finish on its own and delete
            // itself then.
            qWarning() << "Sync thread did not quit within the wait; it is deleted when it ends.";
            connect(thread, &QThread::finished, thread, &QObject::deleteLater);
            // A parent would destroy the thread along with itself, and destroying a running
            // QThread aborts the program.
            thread->setParent(nullptr);
            // The thread may end between the failed wait and the connect, and finished would then
            // be missed. A second deleteLater on the same object does no harm.
            if (thread->isFinished())
                thread->deleteLater();
        }
    }
    qDebug() << "[HomeWidget] Sync thread cleaned up.";
    // Reached on every call, also after a failed cycle or when there was nothing to stop.
    refreshMaterialCache(QStringLiteral("HomewidgetUI"));
}
