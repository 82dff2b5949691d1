// The firmware page's requests carried out on the machine: the firmware
// upload, the update badge, the reset and the loop that follows the
// machine through its upgrade, and the machine's Wi-Fi name.
//
// A machine that reports its own upgrade status is followed until it
// reports the end; one that does not is asked for its model once a second
// (after a minute's wait when it restarts slowly) until it answers, for a
// minute at most.

#include "ui/device/ControlWidget.h"

#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileSystemNetworkManager.h"
#include "ui/device/DeviceIdentityPanel.h"
#include "ui/device/FileStorageRequests.h"
#include "ui/device/connection/ControlFirmwareUpdate.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"
#include "widgets/QuietProgress.h"
#include "widgets/UiClock.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

constexpr int kNoOtaStatus = 255;
constexpr int kModelCommandTimeoutMs = 60000;
constexpr int kMaxMachineNameLength = 23;

bool isQuickRestartModel(int modelCode)
{
    return modelCode == 0 || modelCode == 4; // the QB1 boards
}

CNCStatus firmwareStatusNow()
{
    return CNCStateManager::getInstance().getCurrentStatus();
}

// The machine stores its name in a configuration line: a control
// character would end the line and the command early.
bool isStorableMachineName(const QString& name)
{
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            return false;
    return true;
}

} // namespace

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

void ControlWidget::setResetLoopTiming(int startDelayMs, int intervalMs)
{
    m_resetStartDelayMs = startDelayMs;
    m_resetLoopIntervalMs = intervalMs;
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
    if (!controller) {
        qWarning() << "AAAA_MachineController is NULL!";
        return;
    }
    if (FileSystemNetworkManager* fs = controller->fileSystemManager())
        fs->resetFirmware();
    endResetLoop();
    auto* dialog = new QProgressDialog(tr("Upgrading"), QString(), 0, 0, this);
    dialog->setObjectName(QStringLiteral("FirmwareProgressDialog"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    dialog->setWindowTitle(tr("Firmware Upgrade"));
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowCloseButtonHint);
    dialog->setMinimumWidth(320);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    m_pFirmwareProgressDialog = dialog;
    dialog->show();

    const CNCStatus status = firmwareStatusNow();
    m_bHasOta = status.ota1 != kNoOtaStatus;
    if (!m_bHasOta && !isQuickRestartModel(status.info.modelCode)) {
        qInfo() << "No OTA and non-Quenby machine, waiting 60 seconds before starting timer";
        later(m_resetStartDelayMs, [this] {
            m_bModelInfoReceived = false;
            startResetLoop();
        });
        return;
    }
    qInfo() << "Has OTA or Quenby machine, starting timer immediately";
    startResetLoop();
}

void ControlWidget::startResetLoop()
{
    m_resetLoopTicks = 0;
    m_resetLoopTimer = clock->startTimer(m_resetLoopIntervalMs, [this] { sltResetFirmwareLoop(); });
    pendingTimers.insert(m_resetLoopTimer);
}

void ControlWidget::endResetLoop()
{
    if (m_resetLoopTimer) {
        clock->stopTimer(m_resetLoopTimer);
        pendingTimers.remove(m_resetLoopTimer);
        m_resetLoopTimer = 0;
    }
    if (m_pFirmwareProgressDialog) {
        m_pFirmwareProgressDialog->close();
        m_pFirmwareProgressDialog->deleteLater();
        m_pFirmwareProgressDialog = nullptr;
    }
}

void ControlWidget::sltResetFirmwareLoop()
{
    if (!controller) {
        qWarning() << "m_pMachineControl is null, stopping timer";
        endResetLoop();
        return;
    }
    // The stopwatch runs from the loop's first beat, on the page's clock.
    const qint64 elapsedMs = qint64(m_resetLoopTicks) * m_resetLoopIntervalMs;
    ++m_resetLoopTicks;
    if (!m_bHasOta && elapsedMs > kModelCommandTimeoutMs) {
        qWarning() << "Model command timeout, stopping timer after 1 minute";
        endResetLoop();
        return;
    }
    if (controller->isConnected()) {
        qInfo() << "send command model!";
        controller->executeCommand("model", true);
    }
    const CNCStatus status = firmwareStatusNow();
    const int ota = status.ota1;
    const int progress = status.ota2;
    if (!m_bHasOta) {
        if (m_bModelInfoReceived) {
            qInfo() << "get right model !";
            qInfo() << "# new Version : " << QString::fromStdString(status.info.firmwareVersion);
            controller->executeCommand("version", false);
            endResetLoop();
        }
        return;
    }
    switch (ota) {
    case 0:
        if (m_previousOtaStatus == 1 || m_previousOtaStatus == 2 || m_previousOtaStatus == 4) {
            qInfo() << "OTA status changed from " << m_previousOtaStatus
                    << " to 0, firmware upgrade considered successful";
            finishFirmwareUpgrade();
            return;
        }
        qInfo() << "OTA status: 0 (idle), waiting for upgrade process to start...";
        m_previousOtaStatus = 0;
        break;
    case 1:
        qInfo() << "OTA status: 1 (upgrading main board), progress: " << progress << "%";
        if (m_pFirmwareProgressDialog)
            m_pFirmwareProgressDialog->setLabelText(tr("Upgrading main board firmware..."));
        m_previousOtaStatus = 1;
        break;
    case 2:
        qInfo() << "OTA status: 2 (upgrading motion control board), progress: " << progress << "%";
        if (m_pFirmwareProgressDialog) {
            m_pFirmwareProgressDialog->setLabelText(
                tr("Upgrading motion control board firmware..."));
            m_pFirmwareProgressDialog->setMaximum(100);
            setProgressQuietly(*m_pFirmwareProgressDialog, progress);
        }
        m_previousOtaStatus = 2;
        break;
    case 3: {
        qInfo() << "OTA status: 3 (upgrade failed)";
        // No beat may run while the box waits for the user.
        clock->stopTimer(m_resetLoopTimer);
        MyMessageBox::warning(this, tr("Firmware Upgrade Failed"),
                              tr("Firmware upgrade failed. Please try again."));
        m_previousOtaStatus = 0;
        endResetLoop();
        return;
    }
    case 4:
        qInfo() << "OTA status: 4 (upgrade successful)";
        m_previousOtaStatus = 4;
        clock->stopTimer(m_resetLoopTimer);
        MyMessageBox::warning(
            this, tr("Firmware Upgrade Success"),
            tr("Firmware upgrade success. Please power off and restart the machine."));
        finishFirmwareUpgrade();
        return;
    default:
        qInfo() << "OTA status: unknown (" << ota << ")";
        m_previousOtaStatus = ota;
        break;
    }
}

void ControlWidget::finishFirmwareUpgrade()
{
    qInfo() << "OTA firmware upgrade completed!";
    qInfo() << "# new Version : "
            << QString::fromStdString(firmwareStatusNow().info.firmwareVersion);
    m_previousOtaStatus = 0;
    if (controller)
        controller->executeCommand("version", false);
    endResetLoop();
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
    QDialog dialog(this);
    auto* form = new QWidget(&dialog);
    form->setObjectName(QStringLiteral("RenameWidget"));
    auto* outer = new QVBoxLayout(&dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(form);
    dialog.resize(400, 114);
    dialog.setWindowTitle(QCoreApplication::translate("RenameWidget", "Rename"));
    auto* column = new QVBoxLayout(form);
    column->setObjectName(QStringLiteral("verticalLayout"));
    auto* editRow = new QHBoxLayout;
    editRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    auto* edit = new QLineEdit(form);
    edit->setObjectName(QStringLiteral("lineEdit"));
    edit->setMinimumSize(200, 32);
    edit->setFixedHeight(32);
    editRow->addStretch();
    editRow->addWidget(edit);
    editRow->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout"));
    auto makeButton = [form](const char* name, const char* label) {
        auto* button = new QPushButton(QCoreApplication::translate("RenameWidget", label), form);
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumSize(97, 32);
        button->setFixedHeight(32);
        button->setAutoDefault(false);
        return button;
    };
    QPushButton* cancel = makeButton("btnCancel", "Cancel");
    QPushButton* ok = makeButton("btnMainOK", "OK");
    buttonRow->addStretch();
    buttonRow->addWidget(cancel);
    buttonRow->addWidget(ok);
    column->addLayout(editRow);
    column->addLayout(buttonRow);

    edit->setText(identity->deviceName());
    edit->setMaxLength(kMaxMachineNameLength);
    connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto confirm = [this, &dialog, edit] {
        const QString name = edit->text();
        if (name.isEmpty()) {
            MyMessageBox::warning(&dialog, tr("Warning"), tr("The name is not empty!"));
            return;
        }
        if (!isStorableMachineName(name)) {
            MyMessageBox::warning(&dialog, tr("Warning"),
                                  tr("The name contains characters the machine cannot store."));
            return;
        }
        changeMachineWifiName(name);
        MyMessageBox::information(&dialog, tr("information"),
                                  tr("Rename success. Restart device and Brenwick required."));
        dialog.accept();
    };
    connect(ok, &QPushButton::clicked, &dialog, confirm);
    connect(edit, &QLineEdit::returnPressed, &dialog, confirm);
    ModalSeam::execDialog(dialog);
}
