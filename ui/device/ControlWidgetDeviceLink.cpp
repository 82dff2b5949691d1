// The Device page's side of the device list: the drop-down under the
// identity panel, opening the link the list chose, and the controls that
// follow the connection.

#include "ui/device/ControlWidget.h"

#include "machine/control/ConnectionState.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/connection/ControlFirmwareUpdate.h"
#include "ui/device/connection/DevicesConnectDlg.h"
#include "ui/device/storage/ControlFileStorage.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtDebug>

void ControlWidget::wireConnection()
{
    connect(controller, &MachineController::sigConnectionState, this,
            &ControlWidget::sltConnectionState);
    connect(controller, &MachineController::connected, this, &ControlWidget::sltConnectMachine);
    connect(controller, &MachineController::initSequenceProgress, this,
            &ControlWidget::onInitProgress);
    connect(controller, &MachineController::initSequenceFinished, this,
            &ControlWidget::onInitFinished);
    connect(controller, &MachineController::sigModelInfo, this, &ControlWidget::sltModelInfo);
    connect(controller, &MachineController::sig3DProbeDoneATC, this,
            &ControlWidget::slt3DProbeDone);
    connect(controller, &MachineController::errorOccurred, this,
            [](const QString&) { qDebug() << "# error occurr!"; });
    connect(controller, &MachineController::disconnected, this, [this] {
        // The link's states bring the look without a machine (after a
        // given-up reconnection, a removed device or the disconnect
        // button); here only what the controls may do follows. A link
        // replaced by a new one reports its end after the new one opened.
        if (controller->isConnected())
            return;
        updateButtonState(QStringLiteral("N/A"));
        panel->updateUiState(); // nothing moves a machine the page cannot reach
        // The last state word was the lost link's, not the machine's now.
        identity->setStateVisible(false);
    });
}

void ControlWidget::makeDevicesDialog()
{
    // Made once, with the first press; it lives as long as the page.
    MachineController* machine = machineController();
    devConnectDlg = new DevicesConnectDlg(this);
    devConnectDlg->setDeviceDiscoveryService(machine->discoveryService());
    devConnectDlg->setMachineController(machine);
    connect(devConnectDlg, &DevicesConnectDlg::sigPopupClosed, this, [this] {
        qDebug() << "sigPopupClosed  m_bDevConnectDlgVisible:" << devConnectDlgVisible;
        closeDevConnectDlg();
    });
    connect(devConnectDlg, &DevicesConnectDlg::sigDeviceConnected, this,
            &ControlWidget::sltConnectDev);
    devConnectDlg->close();
}

void ControlWidget::openDevConnectDlg()
{
    if (!devConnectDlg)
        makeDevicesDialog();
    if (devConnectDlgVisible)
        return;
    devConnectDlgVisible = true;
    infoArea = QRect(identity->mapToGlobal(QPoint(0, 0)), identity->size());
    devConnectDlg->resetSize();
    devConnectDlg->move(infoArea.left(), infoArea.bottom() + 1 + 9);
    // No event comes in before the list is refreshed and the filter that
    // closes it is in place: a press, a status record or the link's end
    // would otherwise meet a list that is up but not yet ready.
    qApp->installEventFilter(this);
    devConnectDlg->show();
    devConnectDlg->sltRefreshDeviceList();
}

void ControlWidget::showDevConnectDlg()
{
    qDebug() << "showDevConnectDlg"
             << "  m_bDevConnectDlgVisible: " << devConnectDlgVisible;
    if (devConnectDlg && devConnectDlg->isVisible())
        closeDevConnectDlg();
    else
        openDevConnectDlg();
}

void ControlWidget::closeDevConnectDlg()
{
    const bool wasVisible = devConnectDlgVisible;
    devConnectDlgVisible = false;
    if (wasVisible)
        qApp->removeEventFilter(this);
    if (devConnectDlg && devConnectDlg->isVisible())
        devConnectDlg->close();
}

bool ControlWidget::filterDropDownPress(QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress &&
        event->type() != QEvent::NonClientAreaMouseButtonPress)
        return false;
    // A question box the list opened takes its presses itself.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != devConnectDlg)
        return false;
    const QPoint global = event->type() == QEvent::MouseButtonPress
                              ? static_cast<QMouseEvent*>(event)->globalPos()
                              : QCursor::pos();
    if (infoArea.contains(global)) {
        showDevConnectDlg();
        return true;
    }
    if (devConnectDlg->frameGeometry().contains(global))
        return false;
    closeDevConnectDlg();
    return true;
}

bool ControlWidget::sltConnectDev(const QString& strDevAddress, const ConnectionType& emConnType,
                                  const QString& strDeviceName)
{
    qDebug() << "sltConnectDev" << strDevAddress;
    MachineController* machine = machineController();
    if (!machine->open(emConnType, strDevAddress.toUtf8().toStdString()))
        return false;
    const QString shown =
        strDeviceName.isEmpty()
            ? CNCStateManager::getInstance().getValue(QStringLiteral("wifi.machine_name"), {})
            : strDeviceName;
    ++linkGeneration;
    identity->showDevice(shown, emConnType);
    identity->showPicture(CNCStateManager::getInstance().getCurrentStatus().info.modelCode);
    return true;
}

void ControlWidget::updateButtonState(const QString& state)
{
    const bool connected = isDeviceConnected();
    const bool idle = state == QLatin1String("Idle");
    const bool ready = connected && idle;
    if (devConnectDlg)
        devConnectDlg->setWifiConfigEnable(ready);
    fileStorage->setUIEnabled(ready);
    if (connected)
        firmware->setUpdateButtonsEnabled(idle);
    firmware->cusSetEnabled(connected);
    if (ready)
        identity->setStateVisible(true);
}
