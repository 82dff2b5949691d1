// The Device page's side of a machine link: the connection manager's
// states, the controller's start-up sequence, the look without a machine,
// and every new status on the identity panel and the pages.

#include "ui/device/ControlWidget.h"

#include "machine/control/CommandDispatcher.h"
#include "machine/control/ConnectionManager.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/ConnectionStateLook.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/MachineStateDialogs.h"
#include "ui/device/connection/ControlFirmwareUpdate.h"
#include "ui/device/connection/MachineType.h"
#include "ui/device/storage/ControlFileStorage.h"
#include "widgets/MyMessageBox.h"
#include "widgets/QuietProgress.h"
#include "widgets/UiClock.h"

#include <QLabel>
#include <QProgressDialog>
#include <QtDebug>

namespace {

constexpr uint8_t kFileQueryPacket = 0xB7;

QString currentStateWord()
{
    return QString::fromStdString(CNCStateManager::getInstance().getStateString());
}

QString configuredMachineName()
{
    return CNCStateManager::getInstance().getValue(QStringLiteral("wifi.machine_name"), {});
}

} // namespace

void ControlWidget::setClock(std::shared_ptr<UiClock> timers)
{
    for (int id : qAsConst(pendingTimers))
        clock->stopTimer(id);
    pendingTimers.clear();
    clock = std::move(timers);
}

void ControlWidget::later(int milliseconds, std::function<void()> step)
{
    auto id = std::make_shared<int>(0);
    QPointer<ControlWidget> self(this);
    std::shared_ptr<UiClock> timers = clock;
    *id = timers->startTimer(milliseconds, [self, id, timers, step = std::move(step)] {
        timers->stopTimer(*id);
        if (!self)
            return;
        self->pendingTimers.remove(*id);
        step();
    });
    pendingTimers.insert(*id);
}

void ControlWidget::sltConnectMachine()
{
    m_bDisconnectedInTransfer = false;
}

void ControlWidget::sltConnectionState(ConnectionState state)
{
    updateButtonState(currentStateWord());
    identity->connectStateLabel()->show();
    identity->setStateVisible(false);
    const QString word = ConnectionStateLook::stateWord(state);
    if (!word.isEmpty())
        identity->showConnectState(word);
    const QString failure = ConnectionStateLook::failureMessage(state, controller);
    if (!failure.isEmpty())
        MyMessageBox::warning(this, tr("Connection Failed"), failure);

    switch (state) {
    case StateConnected:
        panel->jobLinkRestored();
        ++linkGeneration;
        identity->hideConnectState();
        qDebug() << "# 连接成功.";
        identity->setStateVisible(true);
        break;
    case StateReconnecting:
        qDebug() << "# 重连中...";
        panel->jobLinkLost();
        break;
    case StateReconnectFailed:
        panel->jobLinkLost();
        showDisconnectedLookLater();
        break;
    case StateDeviceRemoved:
        panel->jobLinkLost();
        onDeviceRemoved();
        break;
    default:
        break;
    }
    // Jog, Start and the machine's commands follow the link: out of reach
    // while it opens or reopens, back once the machine answers.
    panel->updateUiState();
}

void ControlWidget::showDisconnectedLookLater()
{
    // The look without a machine follows a little later, unless the user
    // has opened another link meanwhile: that one stays.
    const int generation = linkGeneration;
    later(3000, [this, generation] {
        if (generation == linkGeneration && !isDeviceConnected())
            __InitDisConnectStatus(false);
    });
}

void ControlWidget::onDeviceRemoved()
{
    const bool reported = m_bDisconnectedInTransfer;
    m_bDisconnectedInTransfer = false;
    if (!reported)
        later(0, [this] {
            MyMessageBox::warning(this, tr("Device Disconnected"),
                                  tr("The device has been disconnected because it is no longer "
                                     "available. Please check the cable and the device power, "
                                     "then connect again."));
        });
    __InitDisConnectStatus(false);
}

void ControlWidget::on_btnImgDisconnectDev_clicked()
{
    __InitDisConnectStatus(true);
}

void ControlWidget::__InitDisConnectStatus(bool manual)
{
    panel->closeVideo();
    closeBlockingDialog();
    resetAtcToolConfirmation();
    if (controller)
        controller->close(manual);
    identity->showNoDevice();
    if (auto* badge = findChild<QLabel*>(QStringLiteral("label_Update_Icon")))
        badge->setStyleSheet(QString());
    CNCStateManager::getInstance().reset();
    applyMachineTravel();
    updateButtonState(QStringLiteral("N/A"));
    m_bModelInfoReceived = false;
    firmware->clearVersionInfo();
    fileStorage->initSDPath();
}

void ControlWidget::onInitProgress(const QString& msg, int percent)
{
    if (!m_pInitProgressDlg) {
        auto* dialog = new QProgressDialog(this);
        dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setWindowTitle(tr("Connecting"));
        dialog->setCancelButton(nullptr);
        dialog->setMinimumDuration(0);
        dialog->setRange(0, 100);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        m_pInitProgressDlg = dialog;
    }
    if (m_pInitProgressDlg->isHidden())
        m_pInitProgressDlg->show();
    m_pInitProgressDlg->setLabelText(msg);
    // The sequence reports in the middle of its steps: no event may come in.
    setProgressQuietly(*m_pInitProgressDlg, percent);
}

void ControlWidget::closeInitProgressDialog()
{
    if (!m_pInitProgressDlg)
        return;
    m_pInitProgressDlg->close();
    m_pInitProgressDlg->deleteLater();
    m_pInitProgressDlg = nullptr;
}

void ControlWidget::onInitFinished(bool success, const QString& errorMsg)
{
    closeInitProgressDialog();
    if (!success) {
        onInitFailed(errorMsg);
        return;
    }
    identity->setStateVisible(true);
    qDebug() << "## onInitFinished : m_strGCodePath = " << m_strGCodePath;
    // The file browser lists the card itself once the sequence is through.
    identity->showName(configuredMachineName());
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    identity->showPicture(status.info.modelCode);
    applyMachineTravel();
    CNCStateManager::getInstance().setStrSelectFilePath(std::string());
    if (!m_strGCodePath.isEmpty()) {
        const QString pending = m_strGCodePath;
        m_strGCodePath.clear();
        loadGCode(pending);
    }
    panel->resetWidgetStatusForNewLink();
    const CNCState state = CNCStateManager::getInstance().getCurrentState();
    if (state == CNCState::Run || state == CNCState::Pause) {
        // The machine names the file it is playing in its answer.
        later(100, [this] {
            if (controller && controller->isConnected() && controller->commandDispatcher())
                controller->commandDispatcher()->sendPacket(kFileQueryPacket, {}, false);
        });
    }
    const QString fwVersion = QString::fromStdString(status.info.firmwareVersion);
    firmware->setFwVersionOld(fwVersion);
    firmware->setName_Version(static_cast<MachineType>(status.info.modelCode), fwVersion);
    firmware->updatePost();
}

void ControlWidget::onInitFailed(const QString& errorMsg)
{
    ConnectionManager* link = controller ? controller->connectionManager() : nullptr;
    if (link && link->isAutoReconnectSuppressed()) {
        if (controller->isConnected())
            __InitDisConnectStatus(true);
        return;
    }
    if (errorMsg == QLatin1String("RECV_MACHINE_Transferring")) {
        __InitDisConnectStatus(true);
        return;
    }
    later(0, [this, errorMsg] { askRetryInitialization(errorMsg); });
}

void ControlWidget::askRetryInitialization(const QString& errorMsg)
{
    const int answer = MyMessageBox::critical(
        this, tr("Initialization Failed"),
        tr("Failed to initialize machine.\nError: %1\n\nRetry?").arg(errorMsg),
        QMessageBox::Retry | QMessageBox::Cancel);
    if (answer == QMessageBox::Retry && controller)
        controller->retryInitialization();
    else
        __InitDisConnectStatus(true);
}

void ControlWidget::onStatusUpdated(const CNCStatus& status)
{
    const QString fwVersion = QString::fromStdString(status.info.firmwareVersion);
    if (fwVersion != firmware->saveFwVersion()) {
        firmware->setSaveFwVersion(fwVersion);
        firmware->setVersionInfo(fwVersion);
    }
    panel->slotUpdateStatusData(status);
    // A probing cycle the machine breaks off ends in an alarm; the panel
    // does nothing unless one of its cycles runs.
    if (status.state == CNCState::Alarm)
        panel->stopProcess3DProbeState();
    const QString word = QString::fromStdString(status.stateText);
    setDeviceState(word);
    updateButtonState(word);
    stateDialogs->follow(status);
}

void ControlWidget::setDeviceState(const QString& deviceState)
{
    identity->setDeviceState(deviceState);
}

void ControlWidget::sltModelInfo(const QStringList& modelList)
{
    if (!modelList.isEmpty() && modelList.front().contains(QLatin1String("model")))
        m_bModelInfoReceived = true;
}

void ControlWidget::slt3DProbeDone()
{
    qDebug() << "3D probe finished";
    panel->finished3DProbe();
}
