// The work-origin page: the base an origin is measured from, the typed
// offsets against the machine's reported origin, the committed snapshot,
// "Same As CAM", the margin scan and the page's share of the diagram.

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

CNCStatus currentStatus()
{
    // Asked anew on each call. Nothing in this part of the class keeps a copy, so origins and
    // offsets follow the machine's latest report.
    return CNCStateManager::getInstance().getCurrentStatus();
}

} // namespace

// Returns 1 for the second anchor, 2 for custom and 0 for the rest, including the case where no
// radio is checked.
int MachiningTaskManager::__currentMountMode() const
{
    if (ui->rbMountAnchor2->isChecked())
        return 1;
    if (ui->rbMountCustom->isChecked())
        return 2;
    return 0;
}

int MachiningTaskManager::__workOriginAnchorIndex() const
{
    // In a three-axis wizard the mount radios decide the base. Custom names no anchor, so it falls
    // through to the combo box, as do all other entries and four-axis jobs.
    if (!is4Axis && __isWizardFlow()) {
        if (ui->rbMountAnchor2->isChecked())
            return work_origin::Anchor2;
        if (!ui->rbMountCustom->isChecked())
            return work_origin::Anchor1;
    }
    const QVariant data = ui->comboBox_origin->currentData();
    if (data.isValid())
        return data.toInt();
    // Reached when the combo box has no current item, for instance before it is filled.
    return is4Axis ? work_origin::FourAxisOrigin : work_origin::Anchor1;
}

// Tells whether the user may pick the base in the combo box. Otherwise the box just mirrors the
// mount radio and is disabled.
bool MachiningTaskManager::__isFreeWorkOriginBaseSelect() const
{
    return is4Axis || (!ui->rbMountAnchor2->isChecked() && ui->rbMountCustom->isChecked()) ||
           entrySource == PageEntrySource::DirectRunConfig ||
           entrySource == PageEntrySource::ShortcutOrigin;
}

QPointF MachiningTaskManager::__currentWorkOriginMachinePos() const
{
    return work_origin::currentOrigin(currentStatus());
}

// The origin as it would be with the typed offsets, worked out from the selected base. Nothing is
// sent to the machine.
QPointF MachiningTaskManager::__previewWorkOriginMachinePos() const
{
    return work_origin::previewOrigin(__workOriginAnchorIndex(), ui->dWorkOriginXOffset->getValue(),
                                      ui->dWorkOriginYOffset->getValue(), is4Axis, currentStatus());
}

// The opposite direction: the offsets from the selected base that describe the origin the machine
// has now. Typed values play no part.
std::pair<double, double> MachiningTaskManager::__currentWorkOriginOffsets() const
{
    return work_origin::currentOffsets(__workOriginAnchorIndex(), is4Axis, currentStatus());
}

// Compares positions, not numbers in boxes, so different base and offset pairs that lead to the
// same point count as a match.
bool MachiningTaskManager::__isPreviewMatchingCurrentWorkOrigin() const
{
    return work_origin::originsMatch(__previewWorkOriginMachinePos(),
                                     __currentWorkOriginMachinePos());
}

QPointF MachiningTaskManager::__selectedAnchorMachinePos() const
{
    return work_origin::selectedAnchor(__workOriginAnchorIndex(), currentStatus());
}

std::pair<double, double> MachiningTaskManager::__stockOriginOffsetFromBL() const
{
    return work_origin::stockOriginOffsetFromCorner(stockInfo);
}

void MachiningTaskManager::__prepareOriginCombo()
{
    // Clearing and filling the box changes its index several times; the guard keeps
    // onWorkOriginBaseChanged from recalculating offsets for each step.
    updatingUi = true;
    ui->comboBox_origin->clear();
    const QString model = QString::fromStdString(currentStatus().info.modelName);
    for (const work_origin::BaseChoice& choice : work_origin::baseChoices(is4Axis, model))
        ui->comboBox_origin->addItem(choice.text, choice.anchorIndex);
    ui->comboBox_origin->setCurrentIndex(0);
    updatingUi = false;
}

// An anchor the box does not offer leaves the selection as it was. Callers hold updatingUi, since
// a new index would otherwise count as a user's choice.
void MachiningTaskManager::__setOriginComboAnchor(int anchorIndex)
{
    const int index = ui->comboBox_origin->findData(anchorIndex);
    if (index >= 0)
        ui->comboBox_origin->setCurrentIndex(index);
}

void MachiningTaskManager::__setOffsetsGuarded(double x, double y)
{
    // The previous value is restored, not false. Some callers already hold the guard, and clearing
    // it here would open it in the middle of their work.
    const bool was = updatingUi;
    updatingUi = true;
    ui->dWorkOriginXOffset->setValue(x);
    ui->dWorkOriginYOffset->setValue(y);
    updatingUi = was;
}

void MachiningTaskManager::__syncOffsetFromCurrentWorkOrigin()
{
    const auto offsets = __currentWorkOriginOffsets();
    __setOffsetsGuarded(offsets.first, offsets.second);
}

// Records the values __restoreWorkOriginUiFromCommitted goes back to. Y is stored as 0 for
// four-axis jobs, whatever its hidden box holds.
void MachiningTaskManager::__commitWorkOriginUiSnapshot()
{
    committedAnchorIndex = __workOriginAnchorIndex();
    committedOffsetX = ui->dWorkOriginXOffset->getValue();
    committedOffsetY = is4Axis ? 0.0 : ui->dWorkOriginYOffset->getValue();
    committedValid = true;
}

// Takes the shown values as the settled ones: clears the dirty flag, records the snapshot, then
// refreshes preview and buttons.
void MachiningTaskManager::__markWorkOriginSynced()
{
    workOriginDirty = false;
    ui->btnTxt_setOrigin->setText(tr("Apply Settings"));
    __commitWorkOriginUiSnapshot();
    __applyDiagramPreview();
    __updateSetOriginControlsEnabled();
    __updateNavButtons();
}

// Leaves the snapshot alone, so the last settled values are still there if the user declines the
// edits.
void MachiningTaskManager::__markWorkOriginDirty()
{
    workOriginDirty = true;
    ui->btnTxt_setOrigin->setText(tr("Apply Settings"));
    if (currentPage() == TaskPage::SetOrigin)
        __applyDiagramPreview();
    __updateSetOriginControlsEnabled();
    __updateNavButtons();
}

// Use this after offsets were set by code, when it is open whether they still agree with the
// machine. The result may be either state.
void MachiningTaskManager::__markSyncedOrDirtyByMatch()
{
    if (__isPreviewMatchingCurrentWorkOrigin())
        __markWorkOriginSynced();
    else
        __markWorkOriginDirty();
}

void MachiningTaskManager::__restoreWorkOriginUiFromCommitted()
{
    updatingUi = true;
    // The base is restored before the offsets because they are measured from it. Without a
    // snapshot the offsets are derived from the machine's current origin.
    if (committedValid) {
        __setOriginComboAnchor(committedAnchorIndex);
        __setOffsetsGuarded(committedOffsetX, is4Axis ? 0.0 : committedOffsetY);
    } else {
        __syncOffsetFromCurrentWorkOrigin();
    }
    updatingUi = false;
    workOriginDirty = false;
    // The diagram may still show the dropped edits, so its separate origin and pending mark are
    // cleared as well.
    if (diagram) {
        diagram->clearToolpathSolidOrigin();
        diagram->setToolpathPending(false);
    }
}

void MachiningTaskManager::__updateWorkOriginPageUi()
{
    ui->label_OriginRelative->show();
    ui->comboBox_origin->show();
    updatingUi = true;
    // With a fixed base the box follows the radio, which keeps the shown base equal to the one
    // __workOriginAnchorIndex uses in the wizard.
    if (!__isFreeWorkOriginBaseSelect()) {
        __setOriginComboAnchor(ui->rbMountAnchor2->isChecked() ? work_origin::Anchor2
                                                               : work_origin::Anchor1);
    } else if (is4Axis) {
        const int data = ui->comboBox_origin->currentData().toInt();
        // Four-axis jobs accept two bases here; a selection left on any other one is moved to the
        // four-axis origin.
        if (data != work_origin::CurrentPos && data != work_origin::FourAxisOrigin)
            __setOriginComboAnchor(work_origin::FourAxisOrigin);
    }
    updatingUi = false;
    ui->lblNote_setOriginInfo->setVisible(!is4Axis);
    ui->label_OriginOffsetY->setVisible(!is4Axis);
    ui->dWorkOriginYOffset->setVisible(!is4Axis);
    ui->lblWarn_Origin->setVisible(is4Axis);
    ui->chkSwitch_scanMargin->show();
    ui->btnTxt_ScanMargin->show();
    if (is4Axis) {
        // The fourth-axis setup has no free Y offset: the box is hidden, disabled and held at 0,
        // while X keeps its value.
        __setOffsetsGuarded(ui->dWorkOriginXOffset->getValue(), 0);
        ui->dWorkOriginYOffset->setEnabled(false);
    } else {
        ui->dWorkOriginYOffset->setEnabled(!applyingWorkOrigin);
    }
    __updateAutoSetOffsetEnabled();
    __updateSetOriginControlsEnabled();
}

void MachiningTaskManager::__updateSetOriginControlsEnabled()
{
    // While an apply runs all four controls are locked, so the values being applied cannot change
    // underneath it.
    if (applyingWorkOrigin) {
        ui->btnTxt_setOrigin->setEnabled(false);
        ui->btnTxt_ScanMargin->setEnabled(false);
        ui->comboBox_origin->setEnabled(false);
        ui->chkSwitch_scanMargin->setEnabled(false);
        return;
    }
    ui->btnTxt_setOrigin->setEnabled(true);
    // The margin scan needs a loaded file, and its click handler tests for one again.
    ui->btnTxt_ScanMargin->setEnabled(hasFile);
    ui->comboBox_origin->setEnabled(__isFreeWorkOriginBaseSelect());
    ui->chkSwitch_scanMargin->setEnabled(entrySource != PageEntrySource::ShortcutOrigin);
}

void MachiningTaskManager::__updateAutoSetOffsetEnabled()
{
    // Custom mounting is excluded for three-axis jobs, where the stock offset is meant for an
    // anchor. For four-axis jobs the mount mode does not matter.
    const bool usable = __isWizardFlow() && (__currentMountMode() != 2 || is4Axis) && hasStock &&
                        !applyingWorkOrigin;
    ui->btnTxt_AutoSetOffset->setVisible(usable);
    ui->btnTxt_AutoSetOffset->setEnabled(usable);
}

void MachiningTaskManager::__persistWorkOriginToConfig()
{
    if (!__shouldPersistToConfig())
        return;
    // Saves the machine's current offsets, not the typed ones. With 10 in effect and 15 typed but
    // not applied, 10 is stored.
    const auto offsets = __currentWorkOriginOffsets();
    MachiningTaskConfig::instance().setWorkOrigin(__workOriginAnchorIndex(), offsets.first,
                                                  offsets.second);
}

// Sets the mount radio and the combo box together for three-axis jobs, since
// __workOriginAnchorIndex may read either one depending on the entry.
void MachiningTaskManager::__loadWorkOriginFromConfig()
{
    const MachiningTaskConfig& config = MachiningTaskConfig::instance();
    const int a = config.workOriginAnchorIndex;
    updatingUi = true;
    if (is4Axis) {
        __setOriginComboAnchor(a == work_origin::CurrentPos ? work_origin::CurrentPos
                                                            : work_origin::FourAxisOrigin);
    } else if (a == work_origin::CurrentPos) {
        ui->rbMountCustom->setChecked(true);
        __setOriginComboAnchor(work_origin::CurrentPos);
    } else if (a == work_origin::Anchor2) {
        ui->rbMountAnchor2->setChecked(true);
        __setOriginComboAnchor(work_origin::Anchor2);
    } else if (a == work_origin::Anchor1) {
        ui->rbMountAnchor1->setChecked(true);
        __setOriginComboAnchor(work_origin::Anchor1);
    } else {
        // Any other stored index ends up as custom mounting with the first anchor as base.
        ui->rbMountCustom->setChecked(true);
        __setOriginComboAnchor(work_origin::Anchor1);
    }
    __setOffsetsGuarded(config.workOriginOffsetX, is4Axis ? 0.0 : config.workOriginOffsetY);
    updatingUi = false;
    // The loaded values become the new snapshot. Four-axis entry checks the match once more after
    // its clearance step.
    __markWorkOriginSynced();
}

void MachiningTaskManager::__persistScanMarginToConfig()
{
    if (__shouldPersistToConfig())
        MachiningTaskConfig::instance().setScanMarginEnabled(ui->chkSwitch_scanMargin->isChecked());
}

void MachiningTaskManager::__loadScanMarginFromConfig()
{
    const bool enabled = MachiningTaskConfig::instance().scanMarginEnabled;
    // The guard stops the toggle handler from writing the value back to the config. That handler
    // also informs the diagram, so the diagram is told directly below.
    updatingUi = true;
    ui->chkSwitch_scanMargin->setChecked(enabled);
    updatingUi = false;
    if (diagram)
        diagram->setMarginScanEnabled(enabled);
}

void MachiningTaskManager::onMountModeChanged(bool checked)
{
    // A radio that goes off signals too; just the one that goes on is handled.
    if (updatingUi || applyingWorkOrigin || !checked)
        return;
    if (!is4Axis) {
        __updateWorkOriginPageUi();
        // With an anchor the offsets are recalculated from the machine. Custom mounting keeps the
        // numbers that are already there.
        if (__currentMountMode() != 2)
            __syncOffsetFromCurrentWorkOrigin();
    }
    __applyDiagramPreview();
}

void MachiningTaskManager::onWorkOriginBaseChanged(int)
{
    if (updatingUi || applyingWorkOrigin)
        return;
    // A new base changes the numbers but not the origin: the offsets are rewritten so that they
    // describe the machine's current origin from the new base.
    __syncOffsetFromCurrentWorkOrigin();
    if (is4Axis) {
        // Forcing Y to 0 can move the preview away from the machine's origin, so four-axis jobs
        // compare. For three axes the fresh offsets count as synced at once.
        __setOffsetsGuarded(ui->dWorkOriginXOffset->getValue(), 0);
        __markSyncedOrDirtyByMatch();
    } else {
        __markWorkOriginSynced();
    }
    __applyDiagramPreview();
}

void MachiningTaskManager::onOffsetEdited()
{
    if (updatingUi || applyingWorkOrigin)
        return;
    // Any edit counts as dirty, even one that restores the old number. The comparison with the
    // machine waits until the user leaves the page.
    __markWorkOriginDirty();
    __applyDiagramPreview();
}

void MachiningTaskManager::on_btnTxt_AutoSetOffset_clicked()
{
    if (!hasStock || applyingWorkOrigin)
        return;
    double x = 0;
    double y = 0;
    if (is4Axis) {
        // Four-axis jobs take an X value from the stock and leave Y at 0; three-axis jobs take
        // both from the stock's corner offset.
        x = __stockOriginOffsetX4Axis();
    } else {
        if (__currentMountMode() == 2)
            return;
        const auto offsets = __stockOriginOffsetFromBL();
        x = offsets.first;
        y = offsets.second;
    }
    // The guarded setter keeps onOffsetEdited quiet, so the dirty mark and the preview follow here
    // by hand. The offsets are proposed, not applied.
    __setOffsetsGuarded(x, y);
    __markWorkOriginDirty();
    __applyDiagramPreview();
}

void MachiningTaskManager::on_btnTxt_setOrigin_clicked()
{
    if (applyingWorkOrigin)
        return;
    // Declining the clearance warning leaves the typed values and the dirty state in place. An
    // unchanged origin may be applied again.
    if (__confirm4AxisClearanceRisk())
        __startWorkOriginApply();
}

void MachiningTaskManager::on_chkSwitch_scanMargin_toggled(bool checked)
{
    if (updatingUi || applyingWorkOrigin)
        return;
    if (diagram)
        diagram->setMarginScanEnabled(checked);
    // The diagram follows the switch in every case, but the config is written just for entries
    // that keep their settings there.
    if (__shouldPersistToConfig())
        MachiningTaskConfig::instance().setScanMarginEnabled(checked);
}

void MachiningTaskManager::on_btnTxt_ScanMargin_clicked()
{
    if (applyingWorkOrigin || !hasFile)
        return;
    // Shows the margin in the diagram before the scan is requested. Neither the switch nor the
    // config is changed here.
    if (diagram)
        diagram->setMarginScanEnabled(true);
    emit sigScanMarginRequested();
}
