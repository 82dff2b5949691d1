// Starting a job on the machine: the panel's local job is uploaded unless
// the machine holds it already (RunUploadWait), the tool in the spindle is
// confirmed where the model needs it, the preparation line goes out and a
// buffered run plays the file. Before a preparation moves the machine over
// the work, ProbeSafety must agree.

#include "ui/device/ControlWidget.h"

#include "machine/control/AdvancedProcessingManager.h"
#include "machine/control/HardwareManager.h"
#include "machine/control/MachineController.h"
#include "machine/control/ProbeSafety.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileSystemNetworkManager.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/FileStorageRequests.h"
#include "ui/device/PanelTaskFlowHost.h"
#include "ui/device/storage/ControlFileStorage.h"
#include "ui/jobsetup/OperationDetailsDlg.h"
#include "widgets/MyMessageBox.h"
#include "widgets/QuietProgress.h"

#include <QPointer>
#include <QStackedWidget>
#include <QtDebug>

#include <exception>
#include <string>

namespace {

// The machine path after "upload success:", unescaped and without the
// ".lz" of the compressed transfer; empty when the line names none.
QString reportedUploadPath(const QString& line)
{
    const QString marker = QStringLiteral("upload success:");
    QString path = line.mid(line.indexOf(marker) + marker.size()).trimmed();
    if (path.endsWith(QLatin1String(".lz")))
        path.chop(3);
    const std::string raw = path.toUtf8().toStdString();
    return QString::fromStdString(FileSystemNetworkManager::unescapeString(raw));
}

// The models whose tool in the spindle the user confirms before a run.
bool confirmsTool(const MachineInfo& info)
{
    return info.modelCode == 2 || info.modelCode == 3 ||
           (info.modelCode == 1 && !info.modelFlagBit2);
}

// Holds the panel's Run and Start while a run is prepared, on every way
// out of it; the panel may go while the upload's wait runs.
class RunPreparation
{
public:
    explicit RunPreparation(ControlWidgetDisplayPanel* owner)
        : taskFlow(owner->findChild<PanelTaskFlowHost*>(QString(), Qt::FindDirectChildrenOnly))
    {
        if (taskFlow)
            taskFlow->setRunPreparing(true);
    }
    ~RunPreparation()
    {
        if (taskFlow)
            taskFlow->setRunPreparing(false);
    }
    RunPreparation(const RunPreparation&) = delete;
    RunPreparation& operator=(const RunPreparation&) = delete;

private:
    QPointer<PanelTaskFlowHost> taskFlow;
};

} // namespace

void ControlWidget::wireRunFlow()
{
    connect(panel, &ControlWidgetDisplayPanel::sigRunConfig, this, &ControlWidget::sltRunConfig);
    connect(controller, &MachineController::sigCompressFileFinished, this,
            &ControlWidget::sltHandleCompressFinished);
    connect(controller, &MachineController::sigResponseGCodesUpLoadFileInfo, this,
            &ControlWidget::sltHandleUpLoadFileInfo);
}

void ControlWidget::sltRunConfig(OperationRunConfig config, bool bBuffer)
{
    if (runUpload->pending()) {
        MyMessageBox::information(this, tr("information"), tr("A job is already being prepared."));
        return;
    }
    if (!controller)
        return;
    const RunPreparation preparing(panel);
    if (OperationDetailsDlg* details =
            panel->findChild<OperationDetailsDlg*>(QString(), Qt::FindDirectChildrenOnly))
        details->hide();
    const bool preparation = config.bScanMargin || config.bZProbe || config.bAutoLevel;
    const bool playAfter = config.b4Axis || !preparation;
    if (preparation) {
        const QString refusal = probeRunRefusal(
            *controller->safetyManager(), CNCStateManager::getInstance().getCurrentStatus(),
            {config.dXMin, config.dYMin, config.dXMax, config.dYMax});
        if (!refusal.isEmpty()) {
            MyMessageBox::warning(this, tr("Warning"), refusal);
            return;
        }
    }
    if (!uploadForRun())
        return;

    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    const int tool = status.tool.toolNumber;
    if (confirmsTool(status.info))
        confirmToolForRun(config, preparation, tool);

    try {
        controller->advancedProcessingManager()->autoCommand(
            config.bScanMargin, config.bZProbe, config.b4Axis, config.bAutoLevel, playAfter,
            config.dXMax, config.dYMax, config.dXMin, config.dYMin, config.dProbeX, config.dProbeY,
            config.nLevelPointsX, config.nLevelPointsY, config.dLevelHeight, bBuffer);
    } catch (const std::exception& refusal) {
        MyMessageBox::warning(this, tr("Warning"), QString::fromUtf8(refusal.what()));
        return;
    }
    // The job is on its way: the wizard makes room for its progress.
    panel->hideStartWidget(bBuffer);
    if (!bBuffer)
        return;
    panel->setPreparationStatus(config.bScanMargin, config.bZProbe, config.bAutoLevel);
    panel->calcaulateEstRunTime();
    // The probe measured; the job's first tool comes back after the steps.
    if (preparation && panel->getFirstToolNumber() == 0)
        controller->executeCommand("buffer M6T" + std::to_string(tool), false);
    const std::string path = CNCStateManager::getInstance().getStrSelectFilePath();
    later(100, [this, path] {
        qInfo() << "---file path" << QString::fromStdString(path);
        if (controller && controller->fileSystemManager())
            controller->fileSystemManager()->playFile(path);
    });
}

void ControlWidget::confirmToolForRun(const OperationRunConfig&, bool preparation, int tool)
{
    bool asked = false;
    bool confirmed = false;
    if (preparation && tool == 0) {
        asked = true;
        confirmed = execBlockingDialog(
            tr("Tool Confirmation"),
            tr("Confirm that the current spindle tool is the probe.Click the button below only "
               "after verification. If not, change to the probe first."),
            tr("Probe Confirmed"), tr("Change Tool"));
    } else if (!preparation) {
        QString text;
        const int kind = panel->tipForCurrentTool(tool, text);
        if (kind == 2 || kind == 3) {
            asked = true;
            confirmed = execBlockingDialog(tr("Tool Confirmation"),
                                           tr("The CurrentTool is ") + text + tr(" ?"),
                                           tr("Tool Confirmed"), tr("Change Tool"));
        }
    }
    // Another tool is in the spindle: the machine is told, the run goes on.
    if (asked && !confirmed && controller) {
        try {
            controller->hardwareManager()->setToolCommand(std::to_string(tool + 1));
        } catch (const std::exception& refusal) {
            MyMessageBox::warning(this, tr("Warning"), QString::fromUtf8(refusal.what()));
        }
    }
}

bool ControlWidget::uploadForRun()
{
    return runUpload->upload(controller, fileHandlers, panel->getSelectLocalFilePath());
}

void ControlWidget::sltHandleCompressFinished(int totalFileBlocks)
{
    m_nTotalFileBlocks = totalFileBlocks;
}

void ControlWidget::sltHandleUpLoadFileInfo(const std::string& response)
{
    const QString text = QString::fromUtf8(response.data(), int(response.size()));
    const UploadPurpose purpose = fileHandlers->uploadPurpose();
    const bool decompressed = purpose == UploadPurpose::LoadAndUpload ||
                              purpose == UploadPurpose::RunUpload ||
                              purpose == UploadPurpose::StorageUpload;
    const bool selects =
        purpose == UploadPurpose::LoadAndUpload || purpose == UploadPurpose::RunUpload;
    const bool success = text.contains(QLatin1String("upload success:"));
    if (text.contains(QLatin1String("decompart =")) && decompressed) {
        qInfo() << "# contains the decompart -> res = " << text;
        if (!m_pDecompressDialog) {
            m_pDecompressDialog =
                new QProgressDialog(tr("Decompressing file..."), QString(), 0, 100, this);
            m_pDecompressDialog->setObjectName(QStringLiteral("DecompressDialog"));
            m_pDecompressDialog->setWindowTitle(tr("Decompress"));
            m_pDecompressDialog->setWindowModality(Qt::WindowModal);
            m_pDecompressDialog->setAutoClose(false);
            m_pDecompressDialog->setAutoReset(false);
            m_pDecompressDialog->setMinimumDuration(0);
        }
        const QStringList parts = text.split(QLatin1Char('='));
        // Without a block count there is no share to show: a busy bar.
        int percent = -1;
        if (parts.size() >= 2 && m_nTotalFileBlocks > 0) {
            const int block = parts[1].trimmed().section(QLatin1Char(' '), 0, 0).toInt();
            percent = qMin(block * 100 / m_nTotalFileBlocks, 100);
            qInfo() << "# progress = " << percent;
        }
        // The last block's line ends the line's handling, unless it carries
        // the success report too: that is taken below, or the run would
        // wait for a report already given. A line below it means the file
        // is not on the machine yet.
        const bool last = parts.size() < 2 || percent == 100;
        if (!success && !last && selects)
            CNCStateManager::getInstance().setStrSelectFilePath(std::string());
        m_pDecompressDialog->show();
        if (percent >= 0) {
            m_pDecompressDialog->setRange(0, 100);
            setProgressQuietly(*m_pDecompressDialog, percent);
        } else if (parts.size() >= 2) {
            m_pDecompressDialog->setRange(0, 0);
        }
        if (!success)
            return;
    }
    if (success) {
        if (purpose == UploadPurpose::Firmware)
            return;
        // The report of another file is not this upload's end: the run's
        // wait and the selection stay as they are.
        const QString reported = reportedUploadPath(text);
        if (selects && !reported.isEmpty() && !runUpload->remotePath().isEmpty() &&
            reported != runUpload->remotePath()) {
            qInfo() << "# upload report of another file:" << reported;
            return;
        }
        if (purpose == UploadPurpose::LoadAndUpload)
            CNCStateManager::getInstance().setStrSelectFilePath(
                runUpload->remotePath().toUtf8().toStdString());
        if (purpose == UploadPurpose::RunUpload)
            emit sigFinishDepressFile(UploadSuccess, tr("finished decompress"), true, true);
        later(500, [this] {
            if (stack->currentIndex() == kFileStoragePage)
                fileStorage->emitLsCmd();
        });
        if (m_pDecompressDialog)
            m_pDecompressDialog->close();
        return;
    }
    if (selects)
        CNCStateManager::getInstance().setStrSelectFilePath(std::string());
}
