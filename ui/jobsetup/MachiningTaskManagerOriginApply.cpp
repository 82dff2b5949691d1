// Applying a work origin: the request leaves as a signal, then the
// machine's status is watched until it reports the origin, or the wait
// gives up after WorkOriginApplyWait's limit. Follow mode keeps the page's
// fields on the machine's origin until the user edits them.

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"
#include "widgets/MyMessageBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

// Reads the manager's latest status at each call, which is why the status handlers below ignore
// the CNCStatus they are handed.
QPointF machineOrigin()
{
    return work_origin::currentOrigin(CNCStateManager::getInstance().getCurrentStatus());
}

} // namespace

// Refusing the tool rack warning ends the attempt before anything is sent. The pending close and
// page change are dropped with it, or a later successful apply would carry them out unasked.
void MachiningTaskManager::__startWorkOriginApply()
{
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    const QPointF preview = __previewWorkOriginMachinePos();
    if (!__confirmToolRackCollisionRiskForOrigin(this, status, is4Axis, preview)) {
        closeAfterApply = false;
        navigateAfterApply = false;
        return;
    }
    const double y = is4Axis ? 0.0 : ui->dWorkOriginYOffset->getValue();
    // The target is recorded before the signal goes out, because __beginWorkOriginApplyWait reads
    // it back from originWait instead of taking it as an argument.
    originWait.begin(preview, clock->now());
    emit sigWorkOriginConfigured(__workOriginAnchorIndex(), ui->dWorkOriginXOffset->getValue(), y);
    __beginWorkOriginApplyWait();
}

// Needs originWait to hold the target already. Locks the origin controls so that the values being
// applied cannot change under the wait.
void MachiningTaskManager::__beginWorkOriginApplyWait()
{
    workOriginDirty = true;
    applyingWorkOrigin = true;
    // Begins again with the same target but a new start time, so time spent in slots run by the
    // signal does not count against the limit.
    originWait.begin(originWait.target(), clock->now());
    ui->btnTxt_setOrigin->setText(tr("Setting..."));
    ui->btnTxt_setOrigin->setEnabled(false);
    ui->btnTxt_ScanMargin->setEnabled(false);
    ui->comboBox_origin->setEnabled(false);
    ui->chkSwitch_scanMargin->setEnabled(false);
    ui->dWorkOriginXOffset->setEnabled(false);
    ui->dWorkOriginYOffset->setEnabled(false);
    __updateAutoSetOffsetEnabled();
    __updateNavButtons();
    // UniqueConnection keeps a repeated begin from connecting the handler twice.
    connect(&CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated, this,
            &MachiningTaskManager::__onStatusUpdatedWhileWaiting, Qt::UniqueConnection);
    waitTimer->start();
}

void MachiningTaskManager::__stopWaitTimer()
{
    if (waitTimer)
        waitTimer->stop();
}

// Compares with the recorded target without ending the wait or changing a flag.
bool MachiningTaskManager::__isPendingWorkOriginMatched() const
{
    return work_origin::originsMatch(machineOrigin(), originWait.target());
}

void MachiningTaskManager::__onStatusUpdatedWhileWaiting(const CNCStatus&)
{
    // This flag gates both the status and the tick handler: whichever sees the match first clears
    // it, and success is handled once.
    if (!applyingWorkOrigin)
        return;
    if (originWait.onStatus(machineOrigin()) == WorkOriginApplyWait::Outcome::Matched)
        __finishWorkOriginApplyWait();
}

// Status signals alone cannot end a wait when the machine goes quiet, so the tick also passes the
// clock and is the only path to a time-out.
void MachiningTaskManager::__onOriginWaitTick()
{
    if (!applyingWorkOrigin)
        return;
    switch (originWait.onTick(machineOrigin(), clock->now())) {
    case WorkOriginApplyWait::Outcome::Matched:
        __finishWorkOriginApplyWait();
        break;
    case WorkOriginApplyWait::Outcome::TimedOut:
        __onWorkOriginApplyFailed();
        break;
    default:
        break;
    }
}

// The wait is fully taken down before the success step, since that step may enter another page or
// emit signals, and code reached from there must not find an apply in progress.
void MachiningTaskManager::__finishWorkOriginApplyWait()
{
    __stopWaitTimer();
    disconnect(&CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated, this,
               &MachiningTaskManager::__onStatusUpdatedWhileWaiting);
    applyingWorkOrigin = false;
    originWait.cancel();
    __onWorkOriginApplySucceeded();
}

void MachiningTaskManager::__onWorkOriginApplySucceeded()
{
    // Following stops here, so later statuses no longer overwrite the offset fields.
    __endWorkOriginFollowStatus();
    ui->dWorkOriginXOffset->setEnabled(true);
    ui->dWorkOriginYOffset->setEnabled(!is4Axis);
    workOriginApplied = true;
    __updateAutoSetOffsetEnabled();
    if (diagram) {
        diagram->setMarginScanEnabled(ui->chkSwitch_scanMargin->isChecked());
        diagram->setSyncWorkOriginFromStatus(true);
    }
    __markWorkOriginSynced();
    if (__shouldPersistToConfig()) {
        __persistWorkOriginToConfig();
        MachiningTaskConfig::instance().setScanMarginEnabled(ui->chkSwitch_scanMargin->isChecked());
    }
    // Each request flag is cleared before it is acted on, so code reached from the page change or
    // the signals sees it as spent.
    if (navigateAfterApply) {
        navigateAfterApply = false;
        __enterPage(pageAfterApply);
    }
    if (closeAfterApply) {
        closeAfterApply = false;
        // A close requested from any other entry source emits nothing; only the flag is cleared.
        if (entrySource == PageEntrySource::DirectRunConfig)
            emit sigConfirmedBackToSummary();
        else if (entrySource == PageEntrySource::ShortcutOrigin)
            emit sigShortcutActionFinished();
    }
}

// The fields are usable again, the origin is marked dirty and the pending actions are dropped
// before the message appears, so the user can retry as soon as it is answered.
void MachiningTaskManager::__onWorkOriginApplyFailed()
{
    __cancelWorkOriginApplyWait();
    closeAfterApply = false;
    navigateAfterApply = false;
    ui->dWorkOriginXOffset->setEnabled(true);
    ui->dWorkOriginYOffset->setEnabled(!is4Axis);
    __updateAutoSetOffsetEnabled();
    __markWorkOriginDirty();
    MyMessageBox::warning(this, tr("Warning"), tr("Failed to set work origin. Please retry."),
                          QMessageBox::Ok, QMessageBox::NoButton);
}

// The same teardown as a finished wait but without the success step; the caller restores the
// controls.
void MachiningTaskManager::__cancelWorkOriginApplyWait()
{
    __stopWaitTimer();
    disconnect(&CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated, this,
               &MachiningTaskManager::__onStatusUpdatedWhileWaiting);
    applyingWorkOrigin = false;
    originWait.cancel();
}

void MachiningTaskManager::__beginWorkOriginFollowStatus()
{
    followingStatus = true;
    connect(&CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated, this,
            &MachiningTaskManager::__onStatusUpdatedWhileFollowing, Qt::UniqueConnection);
}

void MachiningTaskManager::__onStatusUpdatedWhileFollowing(const CNCStatus&)
{
    if (!followingStatus)
        return;
    // An edit or a running apply takes precedence over the machine's origin, so following ends for
    // good here instead of pausing.
    if (workOriginDirty || applyingWorkOrigin) {
        __endWorkOriginFollowStatus();
        return;
    }
    // Acting only on a difference spares the fields and the configuration a write at every status.
    if (currentPage() == TaskPage::SetOrigin && !__isPreviewMatchingCurrentWorkOrigin()) {
        __syncOffsetFromCurrentWorkOrigin();
        __markWorkOriginSynced();
        __persistWorkOriginToConfig();
    }
}

void MachiningTaskManager::__endWorkOriginFollowStatus()
{
    // Makes the call harmless when nothing is being followed, as after an ordinary apply.
    if (!followingStatus)
        return;
    followingStatus = false;
    disconnect(&CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated, this,
               &MachiningTaskManager::__onStatusUpdatedWhileFollowing);
}
