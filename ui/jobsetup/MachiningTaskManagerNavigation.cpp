// Page entry, the bottom buttons, the step bar and where each button goes.

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "widgets/MyMessageBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>

namespace {

// The number a points or height box shows; 5 when it shows none.
int shownCountOrFive(const QComboBox* box)
{
    bool ok = false;
    // Text that is not a plain whole number fails the conversion and counts as none: "7" gives 7,
    // while an empty box, "0", "-3" or "5 mm" each give 5.
    const int n = box->currentText().trimmed().toInt(&ok);
    return (ok && n > 0) ? n : 5;
}

int probeReference(const QComboBox* box)
{
    // With no current item the data is invalid and 2 is used; otherwise the number stored with the
    // item is passed on, not its text.
    const QVariant data = box->currentData();
    return data.isValid() ? data.toInt() : 2;
}

} // namespace

MachiningTaskManager::TaskPage MachiningTaskManager::__nextPage(TaskPage page)
{
    // Page values double as indexes from 0 to 4. Page 3 goes to 4, and 4 stays at 4, so the last
    // page has no successor.
    return static_cast<TaskPage>(std::min(static_cast<int>(page) + 1, 4));
}

MachiningTaskManager::TaskPage MachiningTaskManager::__prevPage(TaskPage page)
{
    const int p = static_cast<int>(page);
    // Pages 2 to 4 step back by one; 1, 0 and any value out of range lead to 0.
    return static_cast<TaskPage>(p >= 2 && p <= 4 ? p - 1 : 0);
}

// Switches without asking anything. Checks for an unapplied origin or a collision risk belong to
// __navigateToPage, so a direct call here skips them.
void MachiningTaskManager::__enterPage(TaskPage page)
{
    // The stack switches before the page's own setup, because code run from that setup and the
    // button update ask for the current page.
    ui->stackedWidget->setCurrentIndex(static_cast<int>(page));
    switch (page) {
    case TaskPage::SetStock:
        break;
    case TaskPage::SetOrigin:
        __enterOriginPage();
        break;
    case TaskPage::AutoProbe:
        __enterProbePage();
        break;
    case TaskPage::AssistOptions:
        __configureOnOffPage();
        break;
    case TaskPage::Run:
        __configureRunPage();
        break;
    }
    __updateNavButtons();
    __refreshDiagramPreview();
    // The wizard reports on each page entry whether a direct run is allowed: true on the first
    // four pages, false on Run.
    if (__isWizardFlow())
        emit sigWizardDirectRunAllowed(page != TaskPage::Run);
}

// Fills the origin page from a source that depends on how it was opened: the config, the machine's
// reported origin, or the values already on the page.
void MachiningTaskManager::__enterOriginPage()
{
    // Must come first: it settles which base is selected, and the offsets worked out below are
    // measured from that base.
    __updateWorkOriginPageUi();
    // In a restored session the values on the page stand. Nothing is loaded over them; they are
    // written out if this entry keeps its settings in the config.
    if (restoringCaptured) {
        if (__shouldPersistToConfig()) {
            __persistWorkOriginToConfig();
            __persistScanMarginToConfig();
        }
        return;
    }
    switch (entrySource) {
    case PageEntrySource::DirectRunConfig:
        __loadWorkOriginFromConfig();
        __loadScanMarginFromConfig();
        // Loading marks the page as synced, but the clearance step runs after that. The match is
        // therefore tested again, so that the dirty flag fits the final offsets.
        if (is4Axis) {
            __setOffsetsGuarded(ui->dWorkOriginXOffset->getValue(), 0);
            __apply4AxisOriginClearance();
            __markSyncedOrDirtyByMatch();
        }
        break;
    case PageEntrySource::Wizard:
        // Once an origin has been applied in this wizard, its offsets stay as they are on a later
        // visit. Before that, each visit starts from the machine's origin.
        if (!workOriginApplied) {
            __syncOffsetFromCurrentWorkOrigin();
            if (is4Axis) {
                __setOffsetsGuarded(ui->dWorkOriginXOffset->getValue(), 0);
                __apply4AxisOriginClearance();
            }
        }
        __markSyncedOrDirtyByMatch();
        __persistWorkOriginToConfig();
        __persistScanMarginToConfig();
        break;
    // The other entries take the offsets from the machine and read just the margin switch from the
    // config. Nothing is written back here.
    default:
        __loadScanMarginFromConfig();
        __syncOffsetFromCurrentWorkOrigin();
        if (is4Axis) {
            __setOffsetsGuarded(ui->dWorkOriginXOffset->getValue(), 0);
            __apply4AxisOriginClearance();
        }
        __markSyncedOrDirtyByMatch();
        break;
    }
}

// Prepares the probe page. Values are put in first, and the enabling helpers at the end then work
// from the final state of the switches.
void MachiningTaskManager::__enterProbePage()
{
    ui->widget_autoLevelConfig->setVisible(!is4Axis);
    ui->widget_ZProbe->setVisible(!is4Axis);
    ui->btnTxt_recSetLevel->hide();
    ui->btnTxt_recSetZProbe->setVisible(!is4Axis);
    ui->btnTxt_recSetZProbe->setEnabled(!is4Axis);
    switch (entrySource) {
    case PageEntrySource::DirectRunConfig:
        __loadLevelingFromConfig();
        __loadZProbeFromConfig();
        // The probe starts at the path origin whatever reference was kept.
        if (!is4Axis)
            __applyPathOriginProbeUiForEnter();
        break;
    case PageEntrySource::ShortcutProbe:
    case PageEntrySource::ShortcutAutoLevel:
    case PageEntrySource::ShortcutZProbe:
        // Shortcuts start from defaults instead of the kept config. A Z probe alone needs no
        // levelling grid, so the step that sets levelling from the stock is left out for it.
        __resetAutoLevelingToDefault();
        if (entrySource != PageEntrySource::ShortcutZProbe)
            __configureAutoLevelingFromStock();
        __configureAutoZProbePage();
        // Both switches go off under the guard, so handlers that test updatingUi take this for
        // setup and not for a user's choice.
        updatingUi = true;
        ui->chkSwitch_autoLevel->setChecked(false);
        ui->chkSwitch_autoZProbe->setChecked(false);
        updatingUi = false;
        break;
    default:
        // The config is read on the first visit alone. Later visits keep what the user chose,
        // except that three-axis jobs go back to the path origin each time.
        if (!(levelingLoaded && zProbeLoaded)) {
            __loadLevelingFromConfig();
            __loadZProbeFromConfig();
            if (!is4Axis)
                __applyPathOriginProbeUiForEnter();
            // Saved after the path-origin step, so that the config holds the reference the page
            // now shows and not the one just loaded.
            if (__isWizardFlow())
                __persistZProbeToConfig();
            levelingLoaded = true;
            zProbeLoaded = true;
        } else if (!is4Axis) {
            __applyPathOriginProbeUiForEnter();
        }
        break;
    }
    __updateAutoLevelingControlsEnabled();
    __updateZProbeControlsEnabled();
    __updateProbeSwitchMutualExclusion();
    ui->btnTxt_AutoLevel->setVisible(__isShortcutProbeEntry() && !is4Axis);
    ui->btnTxt_ZProbe->setVisible(__isShortcutProbeEntry());
}

// Sets the bottom buttons from the entry source, the current page and the running apply. Call it
// after a change to any of these; it reads them anew and keeps nothing.
void MachiningTaskManager::__updateNavButtons()
{
    const bool busy = applyingWorkOrigin;
    ui->widget_MachineStep->setVisible(__isWizardFlow());
    ui->btnTxt_cancel->setVisible(true);
    ui->btnTxt_cancel->setEnabled(!busy);
    ui->lbltitle_setOrigin->setVisible(entrySource == PageEntrySource::ShortcutOrigin);
    ui->lbltitle_probe->setVisible(__isShortcutProbeEntry());
    if (!__isWizardFlow()) {
        ui->btnTxt_back->hide();
        ui->btnMain_nextOrRun->hide();
        // This entry has no shared confirm button, since it offers two actions. __enterProbePage
        // shows a separate text button for each.
        if (entrySource == PageEntrySource::ShortcutProbe) {
            ui->btnMain_ConfirmOrExec->hide();
            ui->btnMain_ConfirmOrExec->setEnabled(false);
        } else {
            ui->btnMain_ConfirmOrExec->show();
            ui->btnMain_ConfirmOrExec->setEnabled(!busy);
            ui->btnMain_ConfirmOrExec->setText(
                entrySource == PageEntrySource::ShortcutAutoLevel ? tr("Do AutoLevel")
                : entrySource == PageEntrySource::ShortcutZProbe  ? tr("Do ZProbe")
                                                                  : tr("Confirm"));
        }
        __updateStepNavUi();
        return;
    }
    const int page = static_cast<int>(currentPage());
    ui->btnTxt_back->setVisible(page >= 1);
    ui->btnTxt_back->setEnabled(!busy);
    ui->btnMain_nextOrRun->show();
    // A hold blocks this button on the Run page alone; on earlier pages it is Next and stays
    // usable.
    ui->btnMain_nextOrRun->setEnabled(!busy && !(runHeld && currentPage() == TaskPage::Run));
    ui->btnMain_nextOrRun->setText(currentPage() == TaskPage::Run ? tr("Run") : tr("Next >"));
    ui->btnMain_ConfirmOrExec->hide();
    __updateStepNavUi();
}

// May be called on any page. The flag is stored, so a hold set earlier takes effect once the Run
// page is reached.
void MachiningTaskManager::setRunHeld(bool held)
{
    runHeld = held;
    __updateNavButtons();
}

void MachiningTaskManager::__updateStepNavUi()
{
    // The order must follow the TaskPage values, because the loop compares the array index with
    // the current page.
    QPushButton* steps[] = {ui->btnTxt_StepSetStock, ui->btnTxt_StepSetOrigin,
                            ui->btnTxt_StepAutoProbe, ui->btnTxt_StepAssist, ui->btnTxt_StepRun};
    const int current = static_cast<int>(currentPage());
    for (int i = 0; i < 5; ++i) {
        QPushButton* step = steps[i];
        step->setEnabled(__isWizardFlow() && !applyingWorkOrigin);
        step->setProperty("selected", i == current);
        // Qt does not re-evaluate style sheet rules when a dynamic property changes. Unpolish and
        // polish force it; without them the old step would stay highlighted.
        step->style()->unpolish(step);
        step->style()->polish(step);
        step->update();
    }
}

// True means the page was entered now. False covers a refusal as well as an apply that has to
// finish first, so callers must not take it for an error.
bool MachiningTaskManager::__navigateToPage(TaskPage page)
{
    if (applyingWorkOrigin)
        return false;
    const bool leaving = currentPage() == TaskPage::SetOrigin && page != TaskPage::SetOrigin;
    // The dirty flag alone is not enough: an offset typed and then set back still counts as dirty,
    // but it matches the machine and needs no question.
    if (workOriginDirty && leaving && !__isPreviewMatchingCurrentWorkOrigin()) {
        const QString text =
            __is4AxisOriginBelowClearance()
                ? tr("The work origin has been modified but not applied yet.\n\nWarning: the new "
                     "origin is closer to the rotary chuck than the recommended clearance. If the "
                     "toolpath reaches this area, the tool may hit the chuck or the jaws.\n\n"
                     "Apply the new origin before leaving this page?")
                : tr("The work origin has been modified but not applied yet.\nApply the new "
                     "origin before leaving this page?");
        const int answer = MyMessageBox::question(
            this, tr("Work Origin"), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes) {
            // The target is noted before the apply starts, so the move can be completed
            // afterwards. This call reports false because no page has changed yet.
            navigateAfterApply = true;
            pageAfterApply = page;
            __startWorkOriginApply();
            return false;
        }
        // On No the edits are dropped and the last committed values return. The move then goes on
        // through the checks below.
        __restoreWorkOriginUiFromCommitted();
    }
    // The remaining checks concern the origin, so moves between other pages skip them. Going back
    // from the origin page counts as leaving too.
    if (!leaving) {
        __enterPage(page);
        return true;
    }
    if (!confirmToolRackCollisionRisk(this, is4Axis))
        return false;
    // On yes the recommended offset waits on the page, typed in but not
    // applied, for the user to apply or change.
    if (__offer4AxisAppliedClearanceOnLeave())
        return false;
    __enterPage(page);
    return true;
}

void MachiningTaskManager::__jumpToWizardPage(TaskPage page)
{
    if (!__isWizardFlow() || applyingWorkOrigin)
        return;
    __navigateToPage(page);
}

// Writes origin, margin switch and probe settings together, so edits made since the pages were
// entered reach the config before the run.
void MachiningTaskManager::__flushWizardConfigBeforeRun()
{
    if (!__isWizardFlow())
        return;
    __persistWorkOriginToConfig();
    MachiningTaskConfig::instance().setScanMarginEnabled(ui->chkSwitch_scanMargin->isChecked());
    __persistProbeToConfig();
}

void MachiningTaskManager::on_btnMain_nextOrRun_clicked()
{
    if (applyingWorkOrigin)
        return;
    const TaskPage page = currentPage();
    // Before the last page the button means Next and leaves all checks to __navigateToPage.
    if (page != TaskPage::Run) {
        __navigateToPage(__nextPage(page));
        return;
    }
    // Tested again here although the button is disabled while held, so the run does not depend on
    // the button state alone.
    if (runHeld)
        return;
    if (!confirmToolRackCollisionRisk(this, is4Axis))
        return;
    // A true result means the run stops here for now; nothing has been saved or signalled at this
    // point.
    if (__offer4AxisAutomaticClearanceOnRun())
        return;
    // Must precede the signal: a directly connected slot runs inside the emit and would otherwise
    // read the old config.
    __flushWizardConfigBeforeRun();
    emit sigTaskRunRequested();
}

void MachiningTaskManager::on_btnTxt_back_clicked()
{
    if (applyingWorkOrigin)
        return;
    // There is no page before the first one, so Back ends the task there just as Cancel does.
    if (currentPage() == TaskPage::SetStock) {
        resetTask();
        emit sigTaskCancelled();
        return;
    }
    __navigateToPage(__prevPage(currentPage()));
}

void MachiningTaskManager::on_btnTxt_cancel_clicked()
{
    if (applyingWorkOrigin)
        return;
    resetTask();
    emit sigTaskCancelled();
}

void MachiningTaskManager::on_btn3DProbe_clicked()
{
    if (applyingWorkOrigin)
        return;
    // The capture has to come before the reset, or it would record the state after the reset
    // instead of the user's session.
    captureSessionForResume();
    resetTask();
    emit sig3DProbeRequested();
}

// Unlike the other buttons here it does not test applyingWorkOrigin, so a stop request goes out
// during an apply as well.
void MachiningTaskManager::on_btnImgStop_clicked()
{
    emit sigStopProcess();
}

void MachiningTaskManager::on_btnTxt_StepSetStock_clicked()
{
    __jumpToWizardPage(TaskPage::SetStock);
}

void MachiningTaskManager::on_btnTxt_StepSetOrigin_clicked()
{
    __jumpToWizardPage(TaskPage::SetOrigin);
}

void MachiningTaskManager::on_btnTxt_StepAutoProbe_clicked()
{
    __jumpToWizardPage(TaskPage::AutoProbe);
}

void MachiningTaskManager::on_btnTxt_StepAssist_clicked()
{
    __jumpToWizardPage(TaskPage::AssistOptions);
}

void MachiningTaskManager::on_btnTxt_StepRun_clicked()
{
    __jumpToWizardPage(TaskPage::Run);
}

// The same button confirms an origin, starts a probe action or saves settings, depending on the
// page and then on the entry source.
void MachiningTaskManager::on_btnMain_ConfirmOrExec_clicked()
{
    if (applyingWorkOrigin)
        return;
    if (currentPage() == TaskPage::SetOrigin) {
        if (!__confirm4AxisClearanceRisk())
            return;
        // Set before the apply starts. The page is also marked dirty when nothing was edited, so a
        // confirm applies the shown origin in either case.
        closeAfterApply = true;
        if (!workOriginDirty)
            __markWorkOriginDirty();
        __startWorkOriginApply();
        return;
    }
    if (currentPage() != TaskPage::AutoProbe)
        return;
    switch (entrySource) {
    case PageEntrySource::ShortcutAutoLevel:
        // The counts come from the shown text: with 7 in the X box and an empty Y box, 7 and 5 are
        // sent. Probe reference and offsets follow unchanged.
        emit sigAutoLevelingRunRequested(
            shownCountOrFive(ui->comboBox_Ponints_X), shownCountOrFive(ui->comboBox_Ponints_Y),
            shownCountOrFive(ui->comboBox_ClearanceHeight), probeReference(ui->comboBox_probe),
            ui->dZProbeXOffset->getValue(), ui->dZProbeYOffset->getValue());
        emit sigShortcutActionFinished();
        break;
    case PageEntrySource::ShortcutZProbe:
        emit sigZProbeRunRequested(probeReference(ui->comboBox_probe),
                                   ui->dZProbeXOffset->getValue(), ui->dZProbeYOffset->getValue());
        emit sigShortcutActionFinished();
        break;
    case PageEntrySource::DirectRunConfig:
        // This entry starts no probing. The settings are stored first, so the summary can read
        // them when the signal arrives.
        __persistProbeToConfig();
        emit sigConfirmedBackToSummary();
        break;
    default:
        break;
    }
}
