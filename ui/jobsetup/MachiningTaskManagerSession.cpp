// The session kept over a 3D probing detour: captured from the origin page
// before the wizard resets for the probing wizard, and brought back when
// the probing ends, as it was or following the origin the probing set.

#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/MountCardSelection.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QRadioButton>

// Copies the page's state into one record. The probe choices are not in it, only their loaded
// flags; a restore reads the choices from the configuration.
void MachiningTaskManager::captureSessionForResume()
{
    SuspendedSession session;
    session.is4Axis = is4Axis;
    session.hasFile = hasFile;
    session.stock = stockInfo;
    session.entrySource = entrySource;
    session.page = currentPage();
    session.mountMode = __currentMountMode();
    session.rotaryMount = __current4AxisMount();
    // The depth field may be absent; the record then keeps its default depth.
    if (ui->dStockDepth)
        session.stockDepth = ui->dStockDepth->value();
    // Without a selected base, the four-axis origin or the first anchor is stored, so a restore
    // always has a base to select.
    const QVariant base = ui->comboBox_origin->currentData();
    session.originBase = base.isValid()
                             ? base.toInt()
                             : (is4Axis ? work_origin::FourAxisOrigin : work_origin::Anchor1);
    session.offsetX = ui->dWorkOriginXOffset->getValue();
    session.offsetY = is4Axis ? 0.0 : ui->dWorkOriginYOffset->getValue();
    session.scanMargin = ui->chkSwitch_scanMargin->isChecked();
    session.workOriginDirty = workOriginDirty;
    session.workOriginApplied = workOriginApplied;
    session.levelingLoaded = levelingLoaded;
    session.zProbeLoaded = zProbeLoaded;
    // Kept beside the field values, since a dirty page can show offsets other than the committed
    // ones. Only a restore that does not follow the machine uses them.
    session.committedValid = committedValid;
    session.committedAnchorIndex = committedAnchorIndex;
    session.committedOffsetX = committedOffsetX;
    session.committedOffsetY = committedOffsetY;
    session.valid = true;
    suspended = session;
}

// Replaces the whole record, so no captured value outlives the session.
void MachiningTaskManager::clearSuspendedSession()
{
    suspended = SuspendedSession();
}

// Returns false and touches nothing when no session was captured. Otherwise the order matters: the
// session is prepared first, then the widgets, flags and origin state are put back over it, and
// the page is entered last.
bool MachiningTaskManager::restoreSuspendedSession(ResumeMode mode)
{
    if (!suspended.valid)
        return false;
    // Copied out and cleared first, so a session can be restored only once and the steps below
    // work on their own copy.
    const SuspendedSession session = suspended;
    clearSuspendedSession();

    const bool following = mode == ResumeMode::FollowMachineOrigin;
    restoringCaptured = !following;
    // Set before the loads below, because the probe controls' enabling depends on the entry
    // source.
    entrySource = session.entrySource;
    hasFile = session.hasFile;
    __prepareSession(session.is4Axis, session.stock);

    __restoreSessionWidgets(session, !following);
    if (diagram)
        diagram->setMarginScanEnabled(session.scanMargin);
    __loadLevelingFromConfig();
    __loadZProbeFromConfig();
    // Put back after preparing and loading, so the captured flags are the ones that stand.
    levelingLoaded = session.levelingLoaded;
    zProbeLoaded = session.zProbeLoaded;
    workOriginApplied = session.workOriginApplied;

    if (following) {
        // The captured offsets are out of date once probing has set a new origin, so they are
        // taken from the machine.
        __syncOffsetFromCurrentWorkOrigin();
        __markWorkOriginSynced();
    } else {
        committedValid = session.committedValid;
        committedAnchorIndex = session.committedAnchorIndex;
        committedOffsetX = session.committedOffsetX;
        committedOffsetY = session.committedOffsetY;
        if (session.workOriginDirty)
            __markWorkOriginDirty();
        else
            __markWorkOriginSynced();
    }

    // Entering the page while restoringCaptured is set keeps the restored
    // origin and only writes it to the configuration.
    entrySource = session.entrySource;
    __enterPage(session.page);
    // Cleared straight after the entry, so later page changes behave normally.
    restoringCaptured = false;

    // Started last, when the fields already agree with the machine; a status that found the origin
    // dirty would end the following at once.
    if (following)
        __beginWorkOriginFollowStatus();
    return true;
}

// Keeps the slots quiet while the widgets change. It leaves updatingUi false whatever it was
// before, so do not call it inside a guarded scope.
void MachiningTaskManager::__restoreSessionWidgets(const SuspendedSession& session,
                                                   bool restoreOffsets)
{
    updatingUi = true;
    if (session.mountMode == 1) {
        // A machine without a second anchor any more comes back on the first.
        if (!ui->rbMountAnchor2->isHidden())
            ui->rbMountAnchor2->setChecked(true);
        else
            ui->rbMountAnchor1->setChecked(true);
    } else if (session.mountMode == 2) {
        ui->rbMountCustom->setChecked(true);
    } else {
        ui->rbMountAnchor1->setChecked(true);
    }

    if (session.is4Axis) {
        // Both reverse mounts share one radio button; the tooth cards tell inner from outer.
        const bool reverse = session.rotaryMount != MachineDiagramRotaryMount::Standard;
        if (reverse)
            ui->rbJawReverse->setChecked(true);
        else
            ui->rbJawStandard->setChecked(true);
        if (ui->dStockDepth)
            ui->dStockDepth->setValue(session.stockDepth);
        if (ui->cardOuterTooth && ui->cardInnerTooth) {
            const bool inner = session.rotaryMount == MachineDiagramRotaryMount::ReverseInnerTooth;
            setMountCardSelected(ui->cardOuterTooth, !inner);
            setMountCardSelected(ui->cardInnerTooth, inner);
        }
        __update4AxisMountUi();
        if (diagram)
            diagram->set4AxisMount(session.rotaryMount);
    }

    // The base is restored in both modes, so when following, the offsets are worked out against
    // the anchor the user had chosen.
    __setOriginComboAnchor(session.originBase);
    if (restoreOffsets) {
        ui->dWorkOriginXOffset->setValue(session.offsetX);
        ui->dWorkOriginYOffset->setValue(session.is4Axis ? 0.0 : session.offsetY);
    }
    ui->chkSwitch_scanMargin->setChecked(session.scanMargin);
    updatingUi = false;
}
