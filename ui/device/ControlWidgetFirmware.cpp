// The firmware page's requests carried out on the machine: the firmware
// upload, the update badge, the reset and the loop that follows the
// machine through its upgrade (FirmwareUpgradeWatch), and the machine's
// Wi-Fi name.

#include "ui/device/ControlWidget.h"

#include "machine/control/MachineController.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/FileStorageRequests.h"
#include "ui/device/MachineRenameDialog.h"
#include "ui/device/connection/ControlFirmwareUpdate.h"
#include "widgets/UiClock.h"

#include <QLabel>
#include <QPushButton>

#include <functional>
#include <utility>

void ControlWidget::wireFirmwarePage()
{
    connect(firmware, &ControlFirmwareUpdate::sigUpdateFirmware, this,
            &ControlWidget::sltUpdateFirmware);
    connect(firmware, &ControlFirmwareUpdate::sigUpdateFirmwareFromByteArray, this,
            &ControlWidget::sltUpdateFirmwareByteArray);
    connect(firmware, &ControlFirmwareUpdate::sigControlFirmware_isNeedUpdate, this,
            &ControlWidget::sltControlFirmwareUpdate);
    connect(firmware, &ControlFirmwareUpdate::sigResetFirmware, this,
            &ControlWidget::sltResetFirmware);
    connect(identity->renameButton(), &QPushButton::clicked, this,
            &ControlWidget::on_btnImgDevRename_clicked);
    // A confirmed firmware upload: the firmware page asks whether to reset.
    connect(fileHandlers, &FileStorageRequests::firmwareUploaded, firmware,
            &ControlFirmwareUpdate::tipForSuccess);
    // An opened machine file shows on the control panel.
    connect(fileHandlers, &FileStorageRequests::selectedFileArrived, this,
            [this] { setCurrentPage(0); });
}

FirmwareUpgradePage ControlWidget::firmwareUpgradePage()
{
    FirmwareUpgradePage page;
    page.widget = this;
    page.controller = [this] { return controller; };
    page.startTimer = [this](int milliseconds, std::function<void()> beat) {
        const int id = clock->startTimer(milliseconds, std::move(beat));
        pendingTimers.insert(id);
        return id;
    };
    page.stopTimer = [this](int id) {
        clock->stopTimer(id);
        pendingTimers.remove(id);
    };
    page.later = [this](int milliseconds, std::function<void()> step) {
        later(milliseconds, std::move(step));
    };
    page.modelInfoReceived = [this] { return m_bModelInfoReceived; };
    page.forgetModelInfo = [this] { m_bModelInfoReceived = false; };
    return page;
}

void ControlWidget::setResetLoopTiming(int startDelayMs, int intervalMs)
{
    resetLoop->setTiming(startDelayMs, intervalMs);
}

void ControlWidget::sltUpdateFirmware(QString filePath)
{
    machineController();
    fileHandlers->setUploadPurpose(UploadPurpose::Firmware);
    fileHandlers->startUpload(filePath, QStringLiteral("/sd/gcodes/"), QString(),
                              UploadPurpose::Firmware);
}

void ControlWidget::sltUpdateFirmwareByteArray(QByteArray fileData)
{
    machineController();
    fileHandlers->uploadByteArray(fileData);
}

void ControlWidget::sltControlFirmwareUpdate(bool need)
{
    auto* badge = findChild<QLabel*>(QStringLiteral("label_Update_Icon"));
    if (!need) {
        if (badge)
            badge->setStyleSheet(QString());
        return;
    }
    if (badge)
        badge->setStyleSheet(QStringLiteral("border-radius:3px;background-color:#FF4759;"));
    emit sigControlFirmwareUpdate();
}

void ControlWidget::sltResetFirmware()
{
    resetLoop->start();
}

void ControlWidget::sltResetFirmwareLoop()
{
    resetLoop->beat();
}

void ControlWidget::changeMachineWifiName(const QString& name)
{
    if (!controller)
        return;
    const QString command = QStringLiteral("config-set sd wifi.machine_name %1").arg(name);
    controller->executeCommand(command.toUtf8().toStdString(), false);
}

void ControlWidget::on_btnImgDevRename_clicked()
{
    askMachineName(this, identity->deviceName(),
                   [this](const QString& name) { changeMachineWifiName(name); });
}
