/*
 * Runs the job wizard inside the control panel and turns its requests into signals the panel
 * emits. start, openShortcutPage and resume set m_active and bring up the flow's page; exit undoes
 * this, and a job start, a new job or a forgotten machine can lead to it. Alongside, each status
 * record goes through followWorkOrigin, which feeds m_originWatch; linkLost and forgetMachine tell
 * the watch of a lost link, and originRefusal words its verdict. setWorkOrigin informs the same
 * watch before it sends a new origin.
 */
#include "ui/device/PanelTaskFlowHost.h"

#include "machine/control/MachineController.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "render/gcodepreview/PreviewCnc.h"
#include "ui/device/ControlPanelForm.h"
#include "ui/device/ControlPanelParts.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/JobTravelGuard.h"
#include "ui/device/PanelDirectRunSummary.h"
#include "ui/device/PanelGCodeFile.h"
#include "ui/device/WorkOriginCommand.h"
#include "ui/jobsetup/JobWizardNavigator.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/OperationDetailsDlg.h"
#include "ui/jobsetup/RunSummaryPage.h"
#include "ui/jobsetup/TaskFlowRunConfigs.h"
#include "ui/jobsetup/WizardRunConfig.h"
#include "widgets/MyMessageBox.h"

#include <QDebug>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The order is minimum X, minimum Y, maximum X, maximum Y. The values are read anew for each run
// request, so they are those CNC::vars holds at that moment.
ProgramExtent loadedProgramExtent()
{
    return {CNC::vars.value("xmin"), CNC::vars.value("ymin"), CNC::vars.value("xmax"),
            CNC::vars.value("ymax")};
}

} // namespace

// The form and the parts are kept as references, so both must outlive this object, and the form's
// taskManager must be set already because it is used right here.
PanelTaskFlowHost::PanelTaskFlowHost(ControlWidgetDisplayPanel* panel, const ControlPanelForm& form,
                                     const ControlPanelParts& parts)
    : QObject(panel), m_panel(panel), m_form(form), m_parts(parts)
{
    // Gives the wizard the same travel check that setWorkOrigin applies, so both refuse an origin
    // for the same reason. The callback holds a bare this and must not be called once the host is
    // gone.
    m_form.taskManager->setWorkOriginCheck([this](int anchorIndex, double x, double y) {
        return workOriginRefusal(anchorIndex, x, y);
    });
}

// Shared by start and openShortcutPage. resume does not come through here, so it neither resets
// the summary's page stack nor touches the Run Directly button.
void PanelTaskFlowHost::enter(bool fourAxis)
{
    m_active = true;
    m_form.mainPages->setCurrentIndex(1);
    m_parts.summary->taskPages()->setCurrentIndex(0);
    if (auto* directRun = m_panel->findChild<QPushButton*>(QStringLiteral("btnTxt_directRun"))) {
        directRun->setEnabled(!fourAxis);
        directRun->setVisible(!fourAxis);
    }
}

// Covers X and Y alone; the Z and A tiles stay as they are. A disabled tile gets no mouse clicks,
// so its value popup cannot be opened from it. start disables the two and exit enables them again.
void PanelTaskFlowHost::setWorkPointFieldsEnabled(bool enabled)
{
    for (const char* name : {"widget_WorkPointX", "widget_WorkPointY"})
        if (auto* field = m_panel->findChild<QWidget*>(QLatin1String(name)))
            field->setEnabled(enabled);
}

// The axis count is read once, so the pages, the wizard and the probe setting all work from the
// same answer. The diagram is handed over before startTask, and the panel's state is refreshed
// last, when the flow is fully set up.
void PanelTaskFlowHost::start()
{
    const bool fourAxis = m_panel->has4Axis();
    enter(fourAxis);
    setWorkPointFieldsEnabled(false);
    MachiningTaskManager* wizard = m_form.taskManager;
    wizard->setMachineDiagram(m_form.machineDiagram);
    wizard->startTask(fourAxis, m_parts.file->stockMaterialInfo(), m_panel->hasFile());
    wizard->set3DProbeEnable(fourAxis);
    m_panel->updateUiState();
}

// Sets the flow's page itself rather than through enter, and gives the wizard its diagram before
// the suspended session is restored.
void PanelTaskFlowHost::resume(MachiningTaskManager::ResumeMode mode)
{
    m_active = true;
    m_form.mainPages->setCurrentIndex(1);
    m_form.showControlPage("page_MDI");
    m_form.taskManager->setMachineDiagram(m_form.machineDiagram);
    m_form.taskManager->restoreSuspendedSession(mode);
    m_panel->updateUiState();
}

// The four-axis levelling request is turned down before enter is called, so a refused shortcut
// leaves m_active and the pages untouched. Unlike start, this way in does not disable the X and Y
// tiles.
void PanelTaskFlowHost::openShortcutPage(MachiningTaskManager::TaskPage page,
                                         MachiningTaskManager::PageEntrySource source)
{
    const bool fourAxis = m_panel->has4Axis();
    // Levelling has no page of its own for a four-axis job.
    if (fourAxis && source == MachiningTaskManager::PageEntrySource::ShortcutAutoLevel)
        return;
    enter(fourAxis);
    m_form.taskManager->setMachineDiagram(m_form.machineDiagram);
    m_form.taskManager->openConfigPage(page, source, fourAxis, m_parts.file->stockMaterialInfo(),
                                       m_panel->hasFile());
    m_panel->updateUiState();
}

// m_active is cleared before updateUiState, so that a panel asking isActive() during the refresh
// finds the flow ended. Enabling the tiles does no harm when the flow came in by a way that never
// disabled them.
void PanelTaskFlowHost::exit()
{
    setWorkPointFieldsEnabled(true);
    m_form.taskManager->resetTask();
    m_active = false;
    m_form.mainPages->setCurrentIndex(0);
    m_form.controlPages->setCurrentIndex(0);
    m_panel->updateUiState();
}

void PanelTaskFlowHost::jobStarted(bool exitFlow)
{
    if (!exitFlow)
        return;
    // Goes by the pages rather than by m_active: page 1 of either stack is enough to leave, and
    // with both on another page nothing happens.
    if (m_form.mainPages->currentIndex() == 1 || m_form.controlPages->currentIndex() == 1)
        exit();
}

// The wizard's records are cleared outside the m_active test, so what was kept from a flow already
// closed goes as well.
void PanelTaskFlowHost::forgetMachine()
{
    // The machine that comes next, this one again or another, is checked
    // against the origin this one held.
    m_originWatch.onLinkLost();
    // The link is gone and the next machine may be another: offsets typed
    // for this one's toolpath and a session held for its probing go too.
    m_form.taskManager->clearPathOriginProbeOffsetRecord();
    m_form.taskManager->clearSuspendedSession();
    if (m_active)
        exit();
}

void PanelTaskFlowHost::afterJobLoaded()
{
    if (m_active)
        exit();
    const bool fourAxis = m_panel->has4Axis();
    // The empty name matches any object name, so the type alone selects the dialog, and just the
    // panel's direct children are searched. Without such a dialog the step is skipped.
    if (OperationDetailsDlg* details =
            m_panel->findChild<OperationDetailsDlg*>(QString(), Qt::FindDirectChildrenOnly))
        details->setIs4axis(fourAxis);
    m_form.machineDiagram->setIs4Axis(fourAxis);
    m_form.machineDiagram->refreshFromMachineState();
}

// The origin is machine position minus work position: machine X -120 with work X 30 puts it at
// -150. The diagram and the summaries have a follower each, because the diagram takes every record
// while the summaries take those that pass the connection test.
void PanelTaskFlowHost::followWorkOrigin(const CNCStatus& status)
{
    const double originX = status.machinePos.x - status.workPos.x;
    const double originY = status.machinePos.y - status.workPos.y;
    if (m_diagramOrigin.follows(originX, originY))
        m_form.machineDiagram->updateWorkOriginFromStatus(status);
    // A record made as a link is torn down or starts is no report of the
    // machine's.
    if (status.state == CNCState::Unknown || !m_panel->isConnected())
        return;
    // Taken before onOrigin, which may change the verdict; comparing the two afterwards shows
    // whether this record changed it.
    const bool wasLost = m_originWatch.lost();
    m_originWatch.onOrigin(originX, originY, status.machinePos.z - status.workPos.z,
                           status.machinePos.a - status.workPos.a);
    // The follower sees X and Y, the watch all four axes. A change of verdict therefore counts by
    // itself, or an origin that differs in Z alone could leave the pages stale.
    if (!m_shownOrigin.follows(originX, originY) && wasLost == m_originWatch.lost())
        return;
    // What the pages show of the origin is what the machine holds now.
    if (m_originWatch.lost() && !wasLost) {
        // Done just when the verdict turns to lost, not for each record while it stays so;
        // otherwise the configured origin would be reset again and again.
        MachiningTaskConfig::instance().__resetWorkOriginFromAnchor1();
        m_parts.summary->refreshFromConfig();
    }
    JobWizardNavigator& wizard = JobWizardNavigator::of(*m_form.taskManager);
    if (m_active && wizard.currentPage() == JobWizardNavigator::Page::Run)
        wizard.summary().configure();
}

// Lighter than forgetMachine: the watch is told, but the wizard, its session and its records stay.
void PanelTaskFlowHost::linkLost()
{
    m_originWatch.onLinkLost();
}

// The missing report is tested first, since there is no new origin to compare until one arrives.
// In the second message markers 1 to 4 take the old origin and 5 to 8 the new one, both in the
// order X, Y, Z, A.
QString PanelTaskFlowHost::originRefusal() const
{
    if (m_originWatch.awaitingReport())
        return tr("The machine has not reported its work origin since its link came back, so "
                  "it is not known whether it still holds the one the job was set up on. Wait "
                  "for its position to show, then run the job.");
    if (!m_originWatch.lost())
        return QString();
    const WorkOrigin& before = m_originWatch.before();
    const WorkOrigin& now = m_originWatch.now();
    return tr("The machine came back with another work origin than it held when its link was "
              "lost: it held X %1, Y %2, Z %3, A %4 and holds X %5, Y %6, Z %7, A %8 now "
              "(machine coordinates, A in degrees). Set the work origin before running a job.")
        .arg(before.axis[0], 0, 'f', 3)
        .arg(before.axis[1], 0, 'f', 3)
        .arg(before.axis[2], 0, 'f', 3)
        .arg(before.axis[3], 0, 'f', 3)
        .arg(now.axis[0], 0, 'f', 3)
        .arg(now.axis[1], 0, 'f', 3)
        .arg(now.axis[2], 0, 'f', 3)
        .arg(now.axis[3], 0, 'f', 3);
}

// The answer is also empty when there is nothing to check with: no controller, no safety manager,
// or a point workOriginPoint cannot work out. originX and originY are used only after that call
// has succeeded.
QString PanelTaskFlowHost::workOriginRefusal(int anchorIndex, double x, double y) const
{
    MachineController* controller = m_parts.controller;
    SafetyManager* limits = controller ? controller->safetyManager() : nullptr;
    double originX = 0;
    double originY = 0;
    if (!limits ||
        !workOriginPoint(anchorIndex, x, y, CNCStateManager::getInstance().getCurrentStatus(),
                         originX, originY))
        return QString();
    const MachiningTaskConfig& config = MachiningTaskConfig::instance();
    JobTravelAsk job;
    job.jobPath = m_panel->getSelectLocalFilePath();
    // Either probing or levelling is enough for the job to count as taking its Z from a probe.
    job.zFromProbe = config.zProbeEnabled || config.levelingEnabled;
    job.rotary = m_panel->has4Axis();
    return workOriginTravelRefusal(*limits, originX, originY, job);
}

// Three gates in order: the command must exist, the travel check must not object, and only then is
// anything sent. A refusal reaches the user as a message box, an unusable point just the log.
void PanelTaskFlowHost::setWorkOrigin(int anchorIndex, double x, double y)
{
    const QString command =
        workOriginCommand(anchorIndex, x, y, CNCStateManager::getInstance().getCurrentStatus());
    if (command.isEmpty()) {
        qWarning() << "Work origin not set: the point is not a finite number" << anchorIndex << x
                   << y;
        return;
    }
    const QString refusal = workOriginRefusal(anchorIndex, x, y);
    if (!refusal.isEmpty()) {
        MyMessageBox::warning(m_panel, tr("Warning"), refusal, QMessageBox::Ok,
                              QMessageBox::NoButton);
        return;
    }
    // The watch must know before the signal goes out: directly connected slots run inside the
    // emit, and a status record handled there would otherwise meet a watch unaware of the new
    // origin.
    m_originWatch.onOriginSent();
    emit m_panel->sigExecCommand(command);
}

void PanelTaskFlowHost::runScanMargin()
{
    emit m_panel->sigRunConfig(scanMarginRunConfig(loadedProgramExtent(), m_panel->has4Axis()),
                               false);
}

void PanelTaskFlowHost::runAutoLeveling(int nx, int ny, int clearanceHeight, int zProbeOriginRef,
                                        double zProbeOffsetX, double zProbeOffsetY)
{
    emit m_panel->sigRunConfig(autoLevelingRunConfig(loadedProgramExtent(), m_panel->has4Axis(), nx,
                                                     ny, clearanceHeight, zProbeOriginRef,
                                                     zProbeOffsetX, zProbeOffsetY),
                               false);
}

void PanelTaskFlowHost::runZProbe(int originRef, double offsetX, double offsetY)
{
    emit m_panel->sigRunConfig(
        zProbeRunConfig(loadedProgramExtent(), m_panel->has4Axis(), originRef, offsetX, offsetY),
        false);
}

// Takes its settings from the shared MachiningTaskConfig rather than from arguments, so the
// wizard's pages must have stored theirs before this is called.
void PanelTaskFlowHost::runJob()
{
    emit m_panel->sigRunConfig(wizardRunConfig(MachiningTaskConfig::instance(),
                                               loadedProgramExtent(), m_panel->has4Axis()),
                               true);
}

// Can only switch the button on; a call with false changes nothing. The four-axis test keeps it
// from undoing what enter did to the button.
void PanelTaskFlowHost::allowDirectRun(bool allowed)
{
    if (!allowed || m_panel->has4Axis())
        return;
    if (auto* directRun = m_panel->findChild<QPushButton*>(QStringLiteral("btnTxt_directRun")))
        directRun->setEnabled(true);
}

// The flag is set before the refresh, so that a panel asking isRunPreparing() from updateUiState
// gets the new value.
void PanelTaskFlowHost::setRunPreparing(bool preparing)
{
    m_runPreparing = preparing;
    JobWizardNavigator::of(*m_form.taskManager).setRunHeld(preparing);
    m_panel->updateUiState();
}
