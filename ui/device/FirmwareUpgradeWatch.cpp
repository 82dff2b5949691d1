#include "ui/device/FirmwareUpgradeWatch.h"

#include "machine/control/MachineController.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileSystemNetworkManager.h"
#include "widgets/MyMessageBox.h"
#include "widgets/QuietProgress.h"

#include <QCoreApplication>
#include <QWidget>
#include <QtDebug>

#include <utility>

namespace {

constexpr int kResetNoOtaStatus = 255;
constexpr int kResetModelCommandTimeoutMs = 60000;

bool restartsQuickly(int modelCode)
{
    return modelCode == 0 || modelCode == 4; // the QB1 boards
}

CNCStatus resetStatusNow()
{
    return CNCStateManager::getInstance().getCurrentStatus();
}

} // namespace

FirmwareUpgradeWatch::FirmwareUpgradeWatch(FirmwareUpgradePage page) : m_page(std::move(page))
{
}

void FirmwareUpgradeWatch::setTiming(int startDelayMs, int intervalMs)
{
    m_startDelayMs = startDelayMs;
    m_intervalMs = intervalMs;
}

void FirmwareUpgradeWatch::start()
{
    MachineController* controller = m_page.controller();
    if (!controller) {
        qWarning() << "AAAA_MachineController is NULL!";
        return;
    }
    if (FileSystemNetworkManager* fs = controller->fileSystemManager())
        fs->resetFirmware();
    end();
    auto* dialog = new QProgressDialog(tr("Upgrading"), QString(), 0, 0, m_page.widget);
    dialog->setObjectName(QStringLiteral("FirmwareProgressDialog"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(0);
    dialog->setWindowTitle(tr("Firmware Upgrade"));
    dialog->setWindowFlags(dialog->windowFlags() & ~Qt::WindowCloseButtonHint);
    dialog->setMinimumWidth(320);
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    m_dialog = dialog;
    dialog->show();

    const CNCStatus status = resetStatusNow();
    m_hasOta = status.ota1 != kResetNoOtaStatus;
    if (!m_hasOta && !restartsQuickly(status.info.modelCode)) {
        qInfo() << "No OTA and non-Quenby machine, waiting 60 seconds before starting timer";
        m_page.later(m_startDelayMs, [this] {
            m_page.forgetModelInfo();
            startBeats();
        });
        return;
    }
    qInfo() << "Has OTA or Quenby machine, starting timer immediately";
    startBeats();
}

void FirmwareUpgradeWatch::startBeats()
{
    m_ticks = 0;
    m_timer = m_page.startTimer(m_intervalMs, [this] { beat(); });
}

void FirmwareUpgradeWatch::end()
{
    if (m_timer) {
        m_page.stopTimer(m_timer);
        m_timer = 0;
    }
    if (m_dialog) {
        m_dialog->close();
        m_dialog->deleteLater();
        m_dialog = nullptr;
    }
}

void FirmwareUpgradeWatch::beat()
{
    MachineController* controller = m_page.controller();
    if (!controller) {
        qWarning() << "m_pMachineControl is null, stopping timer";
        end();
        return;
    }
    // The stopwatch runs from the loop's first beat, on the page's clock.
    const qint64 elapsedMs = qint64(m_ticks) * m_intervalMs;
    ++m_ticks;
    if (!m_hasOta && elapsedMs > kResetModelCommandTimeoutMs) {
        qWarning() << "Model command timeout, stopping timer after 1 minute";
        end();
        return;
    }
    if (controller->isConnected()) {
        qInfo() << "send command model!";
        controller->executeCommand("model", true);
    }
    const CNCStatus status = resetStatusNow();
    if (m_hasOta)
        followOtaStatus(status.ota1, status.ota2);
    else
        followModelAnswer(*controller, status);
}

void FirmwareUpgradeWatch::followModelAnswer(MachineController& controller, const CNCStatus& status)
{
    if (!m_page.modelInfoReceived())
        return;
    qInfo() << "get right model !";
    qInfo() << "# new Version : " << QString::fromStdString(status.info.firmwareVersion);
    controller.executeCommand("version", false);
    end();
}

void FirmwareUpgradeWatch::followOtaStatus(int ota, int progress)
{
    switch (ota) {
    case 0:
        otaIdle();
        return;
    case 1:
    case 2:
        showBoardUpgrade(ota, progress);
        return;
    case 3:
        failUpgrade();
        return;
    case 4:
        succeedUpgrade();
        return;
    default:
        qInfo() << "OTA status: unknown (" << ota << ")";
        m_previousOtaStatus = ota;
        return;
    }
}

void FirmwareUpgradeWatch::otaIdle()
{
    if (m_previousOtaStatus == 1 || m_previousOtaStatus == 2 || m_previousOtaStatus == 4) {
        qInfo() << "OTA status changed from " << m_previousOtaStatus
                << " to 0, firmware upgrade considered successful";
        finishUpgrade();
        return;
    }
    qInfo() << "OTA status: 0 (idle), waiting for upgrade process to start...";
    m_previousOtaStatus = 0;
}

void FirmwareUpgradeWatch::showBoardUpgrade(int ota, int progress)
{
    m_previousOtaStatus = ota;
    if (ota == 1) {
        qInfo() << "OTA status: 1 (upgrading main board), progress: " << progress << "%";
        if (m_dialog)
            m_dialog->setLabelText(tr("Upgrading main board firmware..."));
        return;
    }
    qInfo() << "OTA status: 2 (upgrading motion control board), progress: " << progress << "%";
    if (m_dialog) {
        m_dialog->setLabelText(tr("Upgrading motion control board firmware..."));
        m_dialog->setMaximum(100);
        setProgressQuietly(*m_dialog, progress);
    }
}

void FirmwareUpgradeWatch::failUpgrade()
{
    qInfo() << "OTA status: 3 (upgrade failed)";
    // No beat may run while the box waits for the user.
    m_page.stopTimer(m_timer);
    MyMessageBox::warning(m_page.widget, tr("Firmware Upgrade Failed"),
                          tr("Firmware upgrade failed. Please try again."));
    m_previousOtaStatus = 0;
    end();
}

void FirmwareUpgradeWatch::succeedUpgrade()
{
    qInfo() << "OTA status: 4 (upgrade successful)";
    m_previousOtaStatus = 4;
    m_page.stopTimer(m_timer);
    MyMessageBox::warning(
        m_page.widget, tr("Firmware Upgrade Success"),
        tr("Firmware upgrade success. Please power off and restart the machine."));
    finishUpgrade();
}

void FirmwareUpgradeWatch::finishUpgrade()
{
    qInfo() << "OTA firmware upgrade completed!";
    qInfo() << "# new Version : " << QString::fromStdString(resetStatusNow().info.firmwareVersion);
    m_previousOtaStatus = 0;
    if (MachineController* controller = m_page.controller())
        controller->executeCommand("version", false);
    end();
}
