#include "ui/device/RunStart.h"

#include "machine/control/AdvancedProcessingManager.h"
#include "machine/control/HardwareManager.h"
#include "machine/control/MachineController.h"
#include "machine/control/ProbeSafety.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileSystemNetworkManager.h"
#include "ui/device/ControlWidget.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/JobTravelGuard.h"
#include "ui/device/PanelTaskFlowHost.h"
#include "ui/jobsetup/OperationDetailsDlg.h"
#include "widgets/MyMessageBox.h"

#include <QPointer>
#include <QtDebug>

#include <exception>
#include <string>
#include <utility>

namespace {

// The models whose tool in the spindle the user confirms before a run.
bool confirmsTool(const MachineInfo& info)
{
    return info.modelCode == 2 || info.modelCode == 3 ||
           (info.modelCode == 1 && !info.modelFlagBit2);
}

bool isPreparation(const OperationRunConfig& config)
{
    return config.bScanMargin || config.bZProbe || config.bAutoLevel;
}

// The machine plays the file after the preparation line: a four-axis
// preparation always does, a three-axis one only when it is buffered.
bool playsAfterSteps(const OperationRunConfig& config)
{
    return config.b4Axis || !isPreparation(config);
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

RunStart::RunStart(ControlWidget* page, RunUploadWait& upload, RunUploadWait::Later later)
    : m_page(page), m_upload(upload), m_later(std::move(later))
{
}

MachineController* RunStart::controller() const
{
    return m_page->hasMachineController() ? m_page->machineController() : nullptr;
}

void RunStart::run(const OperationRunConfig& config, bool buffered)
{
    if (m_upload.pending()) {
        MyMessageBox::information(m_page, tr("information"),
                                  tr("A job is already being prepared."));
        return;
    }
    MachineController* machine = controller();
    if (!machine)
        return;
    ControlWidgetDisplayPanel* panel = m_page->controlPanel();
    // Nothing starts on an origin the machine no longer holds.
    if (auto* taskFlow =
            panel->findChild<PanelTaskFlowHost*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QString refusal = taskFlow->originRefusal();
        if (!refusal.isEmpty()) {
            MyMessageBox::warning(m_page, tr("Work Origin"), refusal);
            return;
        }
    }
    const RunPreparation preparing(panel);
    if (OperationDetailsDlg* details =
            panel->findChild<OperationDetailsDlg*>(QString(), Qt::FindDirectChildrenOnly))
        details->hide();
    const bool preparation = isPreparation(config);
    if (preparation && refusedByProbeSafety(config))
        return;
    if (refusedByTravel(config, buffered || playsAfterSteps(config)))
        return;
    // A page destroyed during the wait ends it with false: nothing of the
    // page is touched after.
    if (!m_upload.upload(machine, m_page->fileRequests(), panel->getSelectLocalFilePath()))
        return;
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    const int tool = status.tool.toolNumber;
    if (confirmsTool(status.info))
        confirmTool(preparation, tool);
    if (!sendSteps(config, buffered, playsAfterSteps(config)))
        return;
    // The job is on its way: the wizard makes room for its progress.
    panel->hideStartWidget(buffered);
    if (buffered)
        playBuffered(config, preparation, tool);
}

bool RunStart::refusedByProbeSafety(const OperationRunConfig& config)
{
    const QString refusal = probeRunRefusal(
        *controller()->safetyManager(), CNCStateManager::getInstance().getCurrentStatus(),
        {config.dXMin, config.dYMin, config.dXMax, config.dYMax});
    if (refusal.isEmpty())
        return false;
    MyMessageBox::warning(m_page, tr("Warning"), refusal);
    return true;
}

bool RunStart::refusedByTravel(const OperationRunConfig& config, bool playsJob)
{
    SafetyManager* limits = controller()->safetyManager();
    if (!limits)
        return false;
    JobTravelAsk job;
    job.jobPath = m_page->controlPanel()->getSelectLocalFilePath();
    job.zFromProbe = config.bZProbe || config.bAutoLevel;
    // A probe on its own sets Z 0 and plays nothing: the job is held to
    // the Z origin it then has when it runs, not to the probe's start.
    job.probeFromHere = playsJob;
    job.rotary = config.b4Axis;
    const QString refusal = jobRunTravelRefusal(*limits, job);
    if (refusal.isEmpty())
        return false;
    MyMessageBox::warning(m_page, tr("Warning"), refusal);
    return true;
}

void RunStart::confirmTool(bool preparation, int tool)
{
    bool asked = false;
    bool confirmed = false;
    if (preparation && tool == 0) {
        asked = true;
        confirmed = m_page->execBlockingDialog(
            tr("Tool Confirmation"),
            tr("Confirm that the current spindle tool is the probe.Click the button below only "
               "after verification. If not, change to the probe first."),
            tr("Probe Confirmed"), tr("Change Tool"));
    } else if (!preparation) {
        QString text;
        const int kind = m_page->controlPanel()->tipForCurrentTool(tool, text);
        if (kind == 2 || kind == 3) {
            asked = true;
            confirmed = m_page->execBlockingDialog(tr("Tool Confirmation"),
                                                   tr("The CurrentTool is ") + text + tr(" ?"),
                                                   tr("Tool Confirmed"), tr("Change Tool"));
        }
    }
    // Another tool is in the spindle: the machine is told, the run goes on.
    MachineController* machine = controller();
    if (asked && !confirmed && machine) {
        try {
            machine->hardwareManager()->setToolCommand(std::to_string(tool + 1));
        } catch (const std::exception& refusal) {
            MyMessageBox::warning(m_page, tr("Warning"), QString::fromUtf8(refusal.what()));
        }
    }
}

bool RunStart::sendSteps(const OperationRunConfig& config, bool buffered, bool playAfter)
{
    try {
        controller()->advancedProcessingManager()->autoCommand(
            config.bScanMargin, config.bZProbe, config.b4Axis, config.bAutoLevel, playAfter,
            config.dXMax, config.dYMax, config.dXMin, config.dYMin, config.dProbeX, config.dProbeY,
            config.nLevelPointsX, config.nLevelPointsY, config.dLevelHeight, buffered);
    } catch (const std::exception& refusal) {
        MyMessageBox::warning(m_page, tr("Warning"), QString::fromUtf8(refusal.what()));
        return false;
    }
    return true;
}

void RunStart::playBuffered(const OperationRunConfig& config, bool preparation, int tool)
{
    ControlWidgetDisplayPanel* panel = m_page->controlPanel();
    panel->setPreparationStatus(config.bScanMargin, config.bZProbe, config.bAutoLevel);
    panel->calcaulateEstRunTime();
    // The probe measured; the job's first tool comes back after the steps.
    if (preparation && panel->getFirstToolNumber() == 0)
        controller()->executeCommand("buffer M6T" + std::to_string(tool), false);
    const std::string path = CNCStateManager::getInstance().getStrSelectFilePath();
    m_later(100, [this, path] {
        qInfo() << "---file path" << QString::fromStdString(path);
        MachineController* machine = controller();
        if (machine && machine->fileSystemManager())
            machine->fileSystemManager()->playFile(path);
    });
}
