/*
 * Builds the device page, a navigation column beside a stack of pages, and creates the machine
 * controller behind them on first request. Items and pages come from one table in one loop, so an
 * index means the same in kPages, navigation and stack. Mouse presses arrive through
 * eventFilter(), which opens the connection dialog or calls setCurrentPage(). machineController()
 * makes the controller and wires it to the pages once; code that can run earlier checks for a null
 * controller. Jobs come in through loadGCode(), loadAndUploadGCode() and sendToMachine(), which
 * differ in whether the file is uploaded at once and whether a link is asked for first.
 */
#include "ui/device/ControlWidget.h"

#include "library/MaterialDataCtrl.h"
#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "project/ProjectInfo.h"
#include "project/ProjectManager.h"
#include "ui/device/ControlPanelVideo.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/FileStorageRequests.h"
#include "ui/device/MachineStateDialogs.h"
#include "ui/device/MachineTravelSource.h"
#include "ui/device/PanelMachineRequests.h"
#include "ui/device/connection/ControlEquipmentDiagnosis.h"
#include "ui/device/connection/ControlFirmwareUpdate.h"
#include "ui/device/connection/ControlParameterSettings.h"
#include "ui/device/connection/DevicesConnectDlg.h"
#include "ui/device/storage/ControlFileStorage.h"
#include "widgets/MyMessageBox.h"
#include "widgets/UiClock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// One row of the page table: the object names given to a navigation item and to its page, and the
// item's label before translation.
struct Page
{
    const char* item;
    const char* page;
    const char* label;
};

// Row i names the page that makePage(i) returns, so the rows must keep the order of the page
// constants. QT_TRANSLATE_NOOP only marks the labels for translation; navigationItem() looks them
// up in the same "ControlWidget" context when it builds the item.
const Page kPages[ControlWidget::kPageCount] = {
    {"widget_DeviceControl", "wgtControlPanel",
     QT_TRANSLATE_NOOP("ControlWidget", "Device Control")},
    {"widget_FileStorage", "wgtFileStorage", QT_TRANSLATE_NOOP("ControlWidget", "File Storage")},
    {"widget_EquipmentDiagonsis", "page_3",
     QT_TRANSLATE_NOOP("ControlWidget", "Equipment Diagnosis")},
    {"widget_FirmwareUpdate", "wgtFirmwareUpdate",
     QT_TRANSLATE_NOOP("ControlWidget", "Firmware Update")},
    {"widget_ParameterSettings", "page_5",
     QT_TRANSLATE_NOOP("ControlWidget", "Parameter Settings")},
};

// A navigation button: icon, label and arrow, and on the firmware page's
// button the badge that tells of newer firmware.
QWidget* navigationItem(QWidget* column, const Page& entry, bool withBadge)
{
    auto* item = new QWidget(column);
    item->setObjectName(QString::fromLatin1(entry.item));
    // Makes Qt repaint the item when the mouse enters or leaves it, so that a hover style can
    // show.
    item->setAttribute(Qt::WA_Hover);
    auto* row = new QHBoxLayout(item);
    auto* icon = new QLabel(item);
    auto* text = new QLabel(QCoreApplication::translate("ControlWidget", entry.label), item);
    auto* arrow = new QLabel(item);
    row->addWidget(icon);
    // The label takes all spare width, which pushes the badge and the arrow to the right edge.
    row->addWidget(text, 1);
    if (withBadge) {
        auto* badge = new QLabel(item);
        badge->setObjectName(QStringLiteral("label_Update_Icon"));
        row->addWidget(badge);
    }
    row->addWidget(arrow);
    return item;
}

// The settings pages keep their own object names (the style sheet's
// hooks) inside the stack's named page.
QWidget* settingsHolder(QStackedWidget* stack)
{
    auto* page = new QWidget(stack);
    auto* holder = new QVBoxLayout(page);
    holder->setContentsMargins(0, 0, 0, 0);
    return page;
}

} // namespace

ControlWidget::ControlWidget(QWidget* parent) : QWidget(parent), clock(UiClock::system())
{
    // Both run helpers get their delays through this page's later() instead of timers of their
    // own.
    const RunUploadWait::Later onPageClock = [this](int milliseconds, std::function<void()> step) {
        later(milliseconds, std::move(step));
    };
    resetLoop = std::make_unique<FirmwareUpgradeWatch>(firmwareUpgradePage());
    runUpload = std::make_unique<RunUploadWait>(this, onPageClock);
    // RunStart is handed the upload wait itself, so runUpload has to be made first.
    runStart = std::make_unique<RunStart>(this, *runUpload, onPageClock);
    uploadReports = std::make_unique<UploadReports>(this);
    stateDialogs = std::make_unique<MachineStateDialogs>(this);
    setObjectName(QStringLiteral("ControlWidget"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Besides the column this creates the stack, the panel and the pages, so the uses of
    // parameters, fileStorage, panel, identity and navigation below must come after it.
    QWidget* column = makeNavigation();
    // A renamed machine: the list reads the table again, the panel shows
    // the new name.
    connect(parameters, &ControlParameterSettings::sigUpdateMachineName, this,
            [this](const QString& name) {
                if (devConnectDlg)
                    devConnectDlg->setDatabaseLoaded(false);
                identity->showName(name);
            });
    fileHandlers = new FileStorageRequests(fileStorage, panel, this, this);
    // Only the highlight is needed here: a QStackedWidget already shows the first page added to
    // it.
    selectNavigation(navigation.front());
    layout->addWidget(column);
    layout->addWidget(stack, 1);
    connect(identity->disconnectButton(), &QPushButton::clicked, this,
            &ControlWidget::on_btnImgDisconnectDev_clicked);
    wireFirmwarePage();
    // Without a machine the page starts in its disconnected look.
    updateButtonState(QStringLiteral("N/A"));
    // A queued signal between threads can carry these types only once they are registered.
    qRegisterMetaType<CNCStatus>("CNCStatus");
    qRegisterMetaType<CNCState>("CNCState");
}

QWidget* ControlWidget::makeNavigation()
{
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("widget_Containers_Navigation"));
    auto* items = new QVBoxLayout(column);
    identity = new DeviceIdentityPanel(column);
    // The identity panel has no click handling here; a left press on it is caught in eventFilter()
    // and opens the connection dialog.
    identity->installEventFilter(this);
    items->addWidget(identity);
    stack = new QStackedWidget(this);
    stack->setObjectName(QStringLiteral("stackedWidget"));
    // Made before the loop because makePage() only hands this panel back and does not create it.
    panel = new ControlWidgetDisplayPanel(stack);
    connect(panel, &ControlWidgetDisplayPanel::sigOpenProject, this,
            &ControlWidget::sigOpenProject);
    for (int i = 0; i < kPageCount; ++i) {
        QWidget* item = navigationItem(column, kPages[i], i == kFirmwarePage);
        item->installEventFilter(this);
        items->addWidget(item);
        // The item and its page are added in the same pass, which lets eventFilter() use an item's
        // position in this list as a page index.
        navigation.append(item);
        QWidget* page = makePage(i);
        page->setObjectName(QString::fromLatin1(kPages[i].page));
        stack->addWidget(page);
    }
    items->addStretch();
    return column;
}

// Creates the page for one index and keeps the pointer to its working widget in a member for the
// wiring done later. The control panel is the exception, as it exists already.
QWidget* ControlWidget::makePage(int index)
{
    switch (index) {
    case kControlPanelPage:
        return panel;
    case kFileStoragePage:
        // Made without a parent; the stack takes ownership when makeNavigation() adds the page.
        fileStorage = new ControlFileStorage;
        return fileStorage;
    case kFirmwarePage:
        firmware = new ControlFirmwareUpdate(stack);
        return firmware;
    case kDiagnosisPage: {
        // The caller names whatever is returned, so returning the settings widget itself would
        // replace its own object name; the holder takes the name instead.
        QWidget* page = settingsHolder(stack);
        diagnosis = new ControlEquipmentDiagnosis(page);
        page->layout()->addWidget(diagnosis);
        return page;
    }
    case kParameterPage: {
        QWidget* page = settingsHolder(stack);
        parameters = new ControlParameterSettings(page);
        page->layout()->addWidget(parameters);
        return page;
    }
    default:
        // An index without a case still gets an empty page, so that later pages keep the same
        // index as their navigation items.
        return new QWidget(stack);
    }
}

ControlWidget::~ControlWidget()
{
    // A delayed step still pending would otherwise fire into a page that no longer exists.
    for (int id : qAsConst(pendingTimers))
        clock->stopTimer(id);
    if (devConnectDlgVisible)
        qApp->removeEventFilter(this);
    if (devConnectDlg)
        qDebug() << "~ControlWidget";
    // The controller says goodbye as it closes its link; the page's widgets
    // must not hear it half torn down.
    if (controller) {
        // Signals are cut first, then the file handlers let go of the controller, and only then is
        // it deleted. Deleting it here, and not leaving it to QObject's clean-up of children, ends
        // it while this page's members are still alive; Qt drops it from the child list, so it is
        // not deleted twice.
        controller->disconnect(this);
        if (controller->connectionManager())
            controller->connectionManager()->disconnect(this);
        fileHandlers->setMachineController(nullptr);
        delete controller;
        controller = nullptr;
    }
}

MachineController* ControlWidget::machineController()
{
    // Made on first use: its teardown waits for its links and threads, which
    // a session that never reaches for a machine should not pay for.
    if (!controller) {
        // The member is set before the wiring starts, because the wire functions read it. They run
        // only in this branch, so that each signal is connected once.
        controller = new MachineController(this);
        connect(controller, &MachineController::sigStatusDataReceived, this,
                &ControlWidget::onStatusUpdated);
        panel->setMachineController(controller);
        fileHandlers->setMachineController(controller);
        wireSettingsPages();
        wireConnection();
        connectPanelMachineRequests(panel, controller, this);
        wireMachineDialogs();
        wireRunFlow();
        wireTransfers();
    }
    return controller;
}

// Connects the pages that depend on the machine's model and configuration. The caller must have
// set controller, which is used here without a check.
void ControlWidget::wireSettingsPages()
{
    diagnosis->setMachineController(controller);
    parameters->setMachineController(controller);
    connect(controller, &MachineController::sigUpdateUI, this,
            [this](ConnectionType type, int modelCode) {
                diagnosis->initUiForModel(modelCode);
                // Wi-Fi with model code 3 gives true, and the link's address is passed on as well;
                // model code 4 gives false, and the address is left alone.
                const bool camera = ControlPanelVideo::cameraAvailable(type, modelCode);
                panel->onShowVideo(camera);
                panel->connectMachineUpdateUI(modelCode);
                if (camera && controller->connectionManager())
                    panel->setConnectAddress(controller->connectionManager()->getConnectAddress());
                applyMachineTravel();
            });
    // Reports come from the controller's thread; the page as context keeps
    // the handling on this thread.
    connect(controller, &MachineController::sigDiagnosePacketReceived, this,
            [this](const QByteArray& data) {
                // A report that arrives after the user has left the diagnosis page is dropped.
                if (stack->currentIndex() != kDiagnosisPage)
                    return;
                // The text ends at the first zero byte, if there is one: "ok", a zero and more
                // bytes show as "ok", while data without a zero is used whole.
                const int end = data.indexOf('\0');
                diagnosis->updateMachineStatus(QString::fromUtf8(end < 0 ? data : data.left(end)));
            });
    connect(&CNCStateManager::getInstance(), &CNCStateManager::sigConfigLoaded, this, [this] {
        parameters->reloadValues();
        applyMachineTravel();
    });
}

void ControlWidget::applyMachineTravel()
{
    SafetyManager* limits = controller ? controller->safetyManager() : nullptr;
    if (!limits)
        return;
    // Asked at every check: the link and the project each tell part of the
    // machine's travel, and either may come first or change afterwards.
    limits->setMachineTravelSource([page = QPointer<ControlWidget>(this)]() -> MachineTravel {
        // The limits object keeps this function and may call it after the page is destroyed; the
        // QPointer is then null. That case and a missing link both return a default MachineTravel.
        if (!page || !page->isDeviceConnected())
            return {};
        const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
        const QList<cam_MachineInfo>& machines = MaterialDataCtrl::getInstance()->getLstMachine();
        const cam_MachineInfo* model =
            machineModelEntry(machines, QString::fromStdString(status.info.modelName));
        // A second candidate, found by the name that belongs to the model code. It is passed on
        // beside the one found by the reported model name, and either lookup works from the same
        // status copy.
        const cam_MachineInfo* code = machineCodeEntry(
            machines, CNCStateManager::getModelNameFromCode(status.info.modelCode));
        return machineTravelOf(status.config, model,
                               &ProjectManager::getInstance().getProjectInfo().machine, code);
    });
}

bool ControlWidget::isDeviceConnected() const
{
    return controller && controller->isConnected();
}

// Marks one item as selected and all others as not; it does not change the page, which is
// setCurrentPage()'s part.
void ControlWidget::selectNavigation(QWidget* item)
{
    for (QWidget* other : navigation) {
        other->setProperty("selected", other == item);
        // A style sheet rule on a dynamic property is not evaluated again when the property
        // changes, so each item is unpolished and polished to show its new state.
        other->style()->unpolish(other);
        other->style()->polish(other);
    }
}

bool ControlWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Presses on a window's title bar or frame count too, as they arrive as non-client events.
    const bool press = event->type() == QEvent::MouseButtonPress ||
                       event->type() == QEvent::NonClientAreaMouseButtonPress;
    if (press) {
        // A box another page opened takes its presses itself.
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != devConnectDlg)
            return QWidget::eventFilter(watched, event);
    }
    // While the connection dialog is open its handler sees the event first, and a press it takes
    // does not also switch pages.
    if (devConnectDlgVisible && filterDropDownPress(event))
        return true;
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == identity) {
            showDevConnectDlg();
            return true;
        }
        // Objects other than the navigation items end up as -1, whether the cast gives null or the
        // widget is not in the list, and their events pass on.
        const int index = navigation.indexOf(qobject_cast<QWidget*>(watched));
        if (index >= 0) {
            setCurrentPage(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ControlWidget::setOpenGLRenderingPaused(bool paused)
{
    panel->setOpenGLRenderingPaused(paused);
}

// Loads a local job into the panel without uploading it. The selected path and the page change
// only when the panel accepts the file.
void ControlWidget::loadGCode(const QString& path)
{
    if (path.isEmpty())
        return;
    localFile = path;
    if (panel->loadGCode(path)) {
        panel->setSelectLocalFilePath(path);
        // A new local job: the next run uploads it.
        CNCStateManager::getInstance().setStrSelectFilePath(std::string());
        // The job is shown on the control panel, whichever page was open.
        setCurrentPage(kControlPanelPage);
    }
}

void ControlWidget::loadAndUploadGCode(const QString& filePath)
{
    if (filePath.isEmpty())
        return;
    const QString folder = QStringLiteral("/sd/gcodes/");
    QString local = filePath;
    QString name;
    // name starts empty and is used below as the preparation left it, and local may differ from
    // filePath afterwards, so the later steps use local. If the preparation fails, the panel is
    // not asked to load anything.
    if (!fileHandlers->prepareUpload(local, folder, name) || !panel->loadGCode(local))
        return;
    localFile = local;
    panel->setSelectLocalFilePath(local);
    // A name of "part.nc" gives "/sd/gcodes/part.nc". The path is set before the upload starts, so
    // it is in place for whatever the upload reports.
    runUpload->setRemotePath(folder + name);
    // Selected on the machine only once the machine reports the upload.
    CNCStateManager::getInstance().setStrSelectFilePath(std::string());
    qInfo() << "# remotePath : " << runUpload->remotePath();
    // If the upload cannot start, the remote path is emptied again so that it does not name a file
    // that was never sent; the job stays loaded in the panel.
    if (!fileHandlers->startUpload(local, folder, name, UploadPurpose::LoadAndUpload))
        runUpload->setRemotePath(QString());
}

// Takes over a finished job file. Without a link it offers the connection dialog and puts the load
// off; with one it asks before replacing a loaded job. Refusing either question deletes the file.
void ControlWidget::sendToMachine(const QString& ncPath)
{
    if (ncPath.isEmpty())
        return;
    qInfo() << "# strGCodePath : " << ncPath;
    auto ask = [this](const QString& question) {
        // Any answer other than Ok counts as a refusal, and refusing leads to the file being
        // deleted.
        return MyMessageBox::question(this, tr("Information"), question,
                                      QMessageBox::Ok | QMessageBox::Cancel,
                                      QMessageBox::Ok) == QMessageBox::Ok;
    };
    // The Design page writes the job anew for another Send, so a job the
    // user turns down is not left behind.
    auto discard = [&ncPath](const char* what) {
        QFile::remove(ncPath);
        qInfo() << what << ncPath;
    };
    if (!isDeviceConnected()) {
        if (!ask(tr("No machine is currently connected. Do you want to connect to a machine?"))) {
            qInfo() << "# Cancel open the file!";
            discard("# Cancel connect machine! delete file: ");
            return;
        }
        qInfo() << "# clicked OK";
        // Loaded once the machine the list connects is through its start-up.
        m_strGCodePath = ncPath;
        showDevConnectDlg();
        // Only the path has been kept, so the file has to stay on disk after this return.
        return;
    }
    // The panel's local path is set after a successful load, so an empty one means there is no job
    // to replace and no question is needed.
    if (!panel->getSelectLocalFilePath().isEmpty()) {
        if (!ask(tr("An NC file is already loaded in the current interface. Are you sure you want "
                    "to open a new NC file?\u200c"))) {
            qInfo() << "Cancel";
            discard("# Cancel open new NC file! delete file: ");
            return;
        }
        qInfo() << "# clicked OK";
    }
    loadGCode(ncPath);
}

void ControlWidget::setControllerVersion(const QString& text)
{
    version = text;
    firmware->setCtlVersionOld(text);
}

void ControlWidget::setCurrentPage(int index)
{
    // QStackedWidget ignores an index out of range and keeps its page, so the diagnose mode below
    // is decided from currentIndex() and not from the argument.
    stack->setCurrentIndex(index);
    if (controller) {
        // The machine is polled for diagnose reports only while they show.
        const bool diagnosing = stack->currentIndex() == kDiagnosisPage;
        controller->setDiagnoseMode(diagnosing);
        qInfo() << (diagnosing ? "Diagnose mode ENABLED" : "Diagnose mode DISABLED");
    }
    if (index >= 0 && index < navigation.size())
        selectNavigation(navigation[index]);
    // The path and the filter are renewed at every call for this page, even when it is already in
    // front.
    if (index == kFileStoragePage) {
        fileStorage->upDataGCodesPath();
        fileStorage->clearFileFilter();
    }
}

// The stack alone holds the current page; the highlight in the navigation column only follows it.
int ControlWidget::currentPage() const
{
    return stack->currentIndex();
}
