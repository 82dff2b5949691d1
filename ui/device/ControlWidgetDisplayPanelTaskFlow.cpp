// The control panel's machining-task flow and its direct-run summary.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "ui/device/ControlPanelForm.h"
#include "ui/device/PanelDirectRunSummary.h"
#include "ui/device/PanelTaskFlowHost.h"

// Routes the machining-task flow to m_parts.taskFlow and the direct-run page to m_parts.summary.
// Start opens the flow, and the wizard's requests for a margin scan, levelling, Z probing or the
// job itself come back through the __onTask slots. The shortcut buttons enter a single page of the
// same wizard and leave through __exitMachiningTaskFlow once their action is finished. The summary
// has its own way through: it opens wizard pages for single settings, is shown again after they
// are confirmed, and then starts the run.
void ControlWidgetDisplayPanel::on_btnTxtMain_Start_Progress_clicked()
{
    __startMachiningTaskFlow();
}

void ControlWidgetDisplayPanel::__startMachiningTaskFlow()
{
    m_parts.taskFlow->start();
}

void ControlWidgetDisplayPanel::__resumeMachiningTaskFlow(MachiningTaskManager::ResumeMode mode)
{
    m_parts.taskFlow->resume(mode);
}

// The source travels with the page, so the flow can tell a page opened by a shortcut button from
// the same page reached through the wizard.
void ControlWidgetDisplayPanel::__enterShortcutConfigPage(
    MachiningTaskManager::TaskPage page, MachiningTaskManager::PageEntrySource source)
{
    m_parts.taskFlow->openShortcutPage(page, source);
}

void ControlWidgetDisplayPanel::on_btnTxt_SetOrigin_clicked()
{
    __enterShortcutConfigPage(MachiningTaskManager::TaskPage::SetOrigin,
                              MachiningTaskManager::PageEntrySource::ShortcutOrigin);
}

void ControlWidgetDisplayPanel::on_btnTxt_AutoProbe_clicked()
{
    __enterShortcutConfigPage(MachiningTaskManager::TaskPage::AutoProbe,
                              MachiningTaskManager::PageEntrySource::ShortcutProbe);
}

// The common way out: the cancel button, a finished shortcut and the change to 3D probing all end
// here, so clean-up belongs in the exit call and not in those slots.
void ControlWidgetDisplayPanel::__exitMachiningTaskFlow()
{
    m_parts.taskFlow->exit();
}

void ControlWidgetDisplayPanel::__onTaskShortcutActionFinished()
{
    __exitMachiningTaskFlow();
}

void ControlWidgetDisplayPanel::__onTask3DProbeRequested()
{
    // The flow is left before probing is requested, so that the probing page does not open on top
    // of a task flow that is still active.
    __exitMachiningTaskFlow();
    sltBtn3DProbeClicked();
}

// Passes the flag on even when it is false; whether the flow is left is decided in jobStarted.
void ControlWidgetDisplayPanel::hideStartWidget(bool exitFlow)
{
    m_parts.taskFlow->jobStarted(exitFlow);
}

void ControlWidgetDisplayPanel::onSetWorkOrigin(int anchorIndex, double x, double y)
{
    m_parts.taskFlow->setWorkOrigin(anchorIndex, x, y);
}

void ControlWidgetDisplayPanel::__onTaskScanMarginRequested()
{
    m_parts.taskFlow->runScanMargin();
}

// The order of the arguments matters: the four integers share one type, as do the two offsets, so
// the compiler would not notice a swap.
void ControlWidgetDisplayPanel::__onTaskAutoLevelingRunRequested(int nx, int ny,
                                                                 int clearanceHeight,
                                                                 int zProbeOriginRef,
                                                                 double zProbeOffsetX,
                                                                 double zProbeOffsetY)
{
    m_parts.taskFlow->runAutoLeveling(nx, ny, clearanceHeight, zProbeOriginRef, zProbeOffsetX,
                                      zProbeOffsetY);
}

void ControlWidgetDisplayPanel::__onTaskZProbeRunRequested(int originRef, double offsetX,
                                                           double offsetY)
{
    m_parts.taskFlow->runZProbe(originRef, offsetX, offsetY);
}

void ControlWidgetDisplayPanel::__onTaskRunRequested()
{
    m_parts.taskFlow->runJob();
}

// The wizard decides whether a direct run is possible, and the flow part applies the answer.
void ControlWidgetDisplayPanel::__onWizardDirectRunAllowed(bool allowed)
{
    m_parts.taskFlow->allowDirectRun(allowed);
}

void ControlWidgetDisplayPanel::on_btnTxt_directRun_clicked()
{
    m_parts.summary->showForDirectRun();
}

void ControlWidgetDisplayPanel::on_btnTxt_directCancel_clicked()
{
    __exitMachiningTaskFlow();
}

void ControlWidgetDisplayPanel::__refreshDirectRunSummaryFromConfig()
{
    m_parts.summary->refreshFromConfig();
}

void ControlWidgetDisplayPanel::__updateDirectRunPageForAxis(bool fourAxis)
{
    m_parts.summary->updateForAxis(fourAxis);
}

// Called when a wizard page opened from the summary has been confirmed, which brings the user back
// to the summary instead of on to the next wizard step.
void ControlWidgetDisplayPanel::__onTaskConfirmedBackToSummary()
{
    m_parts.summary->returnFromWizardPage();
}

// Connected to clicked and not to toggled, so setting the box from code does not count as the
// user's choice.
void ControlWidgetDisplayPanel::on_chkSwitchLeveling_clicked(bool checked)
{
    m_parts.summary->onLevelingSwitched(checked);
}

void ControlWidgetDisplayPanel::on_btnSetWorkOrigin_clicked()
{
    m_parts.summary->openWorkOriginPage();
}

void ControlWidgetDisplayPanel::on_btnSetAutoLeveling_clicked()
{
    m_parts.summary->openLevelingPage();
}

void ControlWidgetDisplayPanel::on_btnSetAutoZProbe_clicked()
{
    m_parts.summary->openZProbePage();
}

void ControlWidgetDisplayPanel::on_btnBack_clicked()
{
    m_parts.summary->back();
}

void ControlWidgetDisplayPanel::on_btnMainRun_clicked()
{
    m_parts.summary->run();
}
