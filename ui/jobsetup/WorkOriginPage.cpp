/*
 * Runs the origin page, keeping the base combo and the offset fields in step with the machine's
 * origin, the stored configuration and the user's edits. enter() picks the starting values by
 * where the wizard was opened from; later edits end in markSynced() or markDirty(), which set the
 * shared dirty flag and refresh the buttons. The change handlers return while updatingUi is set,
 * so code that fills the controls is guarded to keep its writes from passing for user edits.
 * applySettings() hands the typed origin to WorkOriginApply, and during its wait the handlers here
 * do nothing.
 */
#include "ui/jobsetup/WorkOriginPage.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/ChuckClearanceChecks.h"
#include "ui/jobsetup/JobDiagramPreview.h"
#include "ui/jobsetup/JobWizardNavigator.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/StockMountPage.h"
#include "ui/jobsetup/WorkOriginApply.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

CNCStatus originPageStatus()
{
    return CNCStateManager::getInstance().getCurrentStatus();
}

} // namespace

void WorkOriginPage::enter()
{
    const JobWizardState& s = m_nav.state();
    m_editedByUser = false;
    updatePageUi();
    // Captured values are being put back, so loading from the configuration or the machine here
    // would overwrite them.
    if (s.restoringCaptured) {
        if (s.shouldPersistToConfig()) {
            persistWorkOriginToConfig();
            persistScanMarginToConfig();
        }
        return;
    }
    switch (s.entrySource) {
    case JobWizardState::Source::DirectRunConfig:
        loadWorkOriginFromConfig();
        loadScanMarginFromConfig();
        // Loading has marked the page synced, but the steps here change the offsets afterwards, so
        // a four-axis page is judged again against the machine.
        if (s.is4Axis) {
            apply4AxisEntryClearance();
            markSyncedOrDirtyByMatch();
        }
        break;
    case JobWizardState::Source::Wizard:
        // Once an origin was applied in this session, coming back to the page keeps its fields
        // instead of filling them afresh.
        if (!m_nav.originApply().workOriginApplied()) {
            syncOffsetFromCurrentWorkOrigin();
            apply4AxisEntryClearance();
            openOnCamOrigin();
        }
        // Runs after the fields have their final values, since it compares just those with the
        // machine.
        markSyncedOrDirtyByMatch();
        persistWorkOriginToConfig();
        persistScanMarginToConfig();
        break;
    default:
        loadScanMarginFromConfig();
        syncOffsetFromCurrentWorkOrigin();
        apply4AxisEntryClearance();
        markSyncedOrDirtyByMatch();
        break;
    }
}

void WorkOriginPage::openOnCamOrigin()
{
    const JobWizardState& s = m_nav.state();
    if (s.is4Axis || !s.hasStock || m_nav.mount().currentMountMode() == 2)
        return;
    // Declining to apply keeps the machine's own origin, which the fields
    // hold now; a snapshot of an earlier job must not come back instead.
    commitUiSnapshot();
    const auto offsets = stockOriginOffsetFromBL();
    setOffsetsGuarded(offsets.first, offsets.second);
}

void WorkOriginPage::apply4AxisEntryClearance()
{
    if (!m_nav.state().is4Axis)
        return;
    // Y is cleared because the offsets read from the machine can carry one when the base is the
    // current position. X is kept for the clearance step to start from.
    setOffsetsGuarded(m_nav.form().dWorkOriginXOffset->getValue(), 0);
    m_nav.clearance().apply4AxisOriginClearance();
}

int WorkOriginPage::workOriginAnchorIndex() const
{
    const MachiningTaskManagerForm* ui = &m_nav.form();
    const JobWizardState& s = m_nav.state();
    // In a three-axis wizard run the mounting choice decides the base and the combo counts only
    // for a custom mount. Elsewhere the combo decides, and an empty one falls through to the
    // default at the end.
    if (!s.is4Axis && s.isWizardFlow()) {
        if (ui->rbMountAnchor2->isChecked())
            return work_origin::Anchor2;
        if (!ui->rbMountCustom->isChecked())
            return work_origin::Anchor1;
    }
    const QVariant data = ui->comboBox_origin->currentData();
    if (data.isValid())
        return data.toInt();
    return s.is4Axis ? work_origin::FourAxisOrigin : work_origin::Anchor1;
}

// Whether the user may pick the base in the combo. Where this is false, updatePageUi() sets the
// combo from the mounting choice.
bool WorkOriginPage::isFreeWorkOriginBaseSelect() const
{
    const MachiningTaskManagerForm* ui = &m_nav.form();
    const JobWizardState& s = m_nav.state();
    return s.is4Axis || (!ui->rbMountAnchor2->isChecked() && ui->rbMountCustom->isChecked()) ||
           s.entrySource == JobWizardState::Source::DirectRunConfig ||
           s.entrySource == JobWizardState::Source::ShortcutOrigin;
}

QPointF WorkOriginPage::currentWorkOriginMachinePos() const
{
    return work_origin::currentOrigin(originPageStatus());
}

QPointF WorkOriginPage::previewWorkOriginMachinePos() const
{
    const MachiningTaskManagerForm* ui = &m_nav.form();
    // The status is read anew at each call, so with the current position as base the result moves
    // with the spindle. A caller that needs a fixed target has to keep the returned point.
    return work_origin::previewOrigin(workOriginAnchorIndex(), ui->dWorkOriginXOffset->getValue(),
                                      ui->dWorkOriginYOffset->getValue(), m_nav.state().is4Axis,
                                      originPageStatus());
}

std::pair<double, double> WorkOriginPage::currentWorkOriginOffsets() const
{
    return work_origin::currentOffsets(workOriginAnchorIndex(), m_nav.state().is4Axis,
                                       originPageStatus());
}

bool WorkOriginPage::isPreviewMatchingCurrentWorkOrigin() const
{
    return work_origin::originsMatch(previewWorkOriginMachinePos(), currentWorkOriginMachinePos());
}

QPointF WorkOriginPage::selectedAnchorMachinePos() const
{
    return work_origin::selectedAnchor(workOriginAnchorIndex(), originPageStatus());
}

std::pair<double, double> WorkOriginPage::stockOriginOffsetFromBL() const
{
    return work_origin::stockOriginOffsetFromCorner(m_nav.state().stockInfo);
}

void WorkOriginPage::prepareOriginCombo()
{
    MachiningTaskManagerForm* ui = &m_nav.form();
    JobWizardState& s = m_nav.state();
    // Clearing and filling the combo changes its selection, which onWorkOriginBaseChanged() would
    // otherwise take for the user's choice.
    s.updatingUi = true;
    ui->comboBox_origin->clear();
    const QString model = QString::fromStdString(originPageStatus().info.modelName);
    // The anchor index travels as item data because rows and indices differ: without Anchor2,
    // CurrentPos has index 3 but sits in row 1.
    for (const work_origin::BaseChoice& choice : work_origin::baseChoices(s.is4Axis, model))
        ui->comboBox_origin->addItem(choice.text, choice.anchorIndex);
    ui->comboBox_origin->setCurrentIndex(0);
    s.updatingUi = false;
}

void WorkOriginPage::setOriginComboAnchor(int anchorIndex)
{
    QComboBox* combo = m_nav.form().comboBox_origin;
    const int index = combo->findData(anchorIndex);
    // A base that this job or model does not offer is not found, and the selection stays as it
    // was.
    if (index >= 0)
        combo->setCurrentIndex(index);
}

void WorkOriginPage::setOffsetsGuarded(double x, double y)
{
    // Both fields change under one guard, so no handler sees the new X together with the old Y as
    // an edit.
    GuardedUiChange guard(m_nav.state());
    m_nav.form().dWorkOriginXOffset->setValue(x);
    m_nav.form().dWorkOriginYOffset->setValue(y);
}

void WorkOriginPage::syncOffsetFromCurrentWorkOrigin()
{
    const auto offsets = currentWorkOriginOffsets();
    setOffsetsGuarded(offsets.first, offsets.second);
}

// Records what the page shows now as the state restoreFromCommitted() goes back to when edits are
// dropped.
void WorkOriginPage::commitUiSnapshot()
{
    const MachiningTaskManagerForm* ui = &m_nav.form();
    m_committed.anchorIndex = workOriginAnchorIndex();
    m_committed.offsetX = ui->dWorkOriginXOffset->getValue();
    m_committed.offsetY = m_nav.state().is4Axis ? 0.0 : ui->dWorkOriginYOffset->getValue();
    m_committed.valid = true;
}

void WorkOriginPage::markSynced()
{
    m_nav.state().workOriginDirty = false;
    m_editedByUser = false;
    m_nav.form().btnTxt_setOrigin->setText(MachiningTaskManager::tr("Apply Settings"));
    // Callers fill the fields first, since whatever they show at this moment becomes the snapshot.
    commitUiSnapshot();
    m_nav.preview().apply();
    updateSetOriginControlsEnabled();
    m_nav.updateNavButtons();
}

void WorkOriginPage::markDirty()
{
    m_nav.state().workOriginDirty = true;
    m_nav.form().btnTxt_setOrigin->setText(MachiningTaskManager::tr("Apply Settings"));
    if (m_nav.currentPage() == JobWizardNavigator::Page::SetOrigin)
        m_nav.preview().apply();
    // Follows the flag changes, as the enabled state is worked out from the shared state.
    updateSetOriginControlsEnabled();
    m_nav.updateNavButtons();
}

void WorkOriginPage::markSyncedOrDirtyByMatch()
{
    // Synced means that the fields stand for the origin the machine already has, to the thousandth
    // of a millimetre; otherwise an apply is still due.
    if (isPreviewMatchingCurrentWorkOrigin())
        markSynced();
    else
        markDirty();
}

void WorkOriginPage::restoreFromCommitted()
{
    JobWizardState& s = m_nav.state();
    // setOriginComboAnchor() has no guard of its own, so the flag is raised around it; otherwise
    // the base change would refill the offsets being restored.
    s.updatingUi = true;
    if (m_committed.valid) {
        setOriginComboAnchor(m_committed.anchorIndex);
        setOffsetsGuarded(m_committed.offsetX, s.is4Axis ? 0.0 : m_committed.offsetY);
    } else {
        // Without a snapshot yet, the machine's own origin is the only state to return to.
        syncOffsetFromCurrentWorkOrigin();
    }
    s.updatingUi = false;
    s.workOriginDirty = false;
    m_editedByUser = false;
    if (s.diagram) {
        s.diagram->clearToolpathSolidOrigin();
        s.diagram->setToolpathPending(false);
    }
}

void WorkOriginPage::updatePageUi()
{
    MachiningTaskManagerForm* ui = &m_nav.form();
    JobWizardState& s = m_nav.state();
    ui->label_OriginRelative->show();
    ui->comboBox_origin->show();
    s.updatingUi = true;
    // The mounting choice fixes the base here, and the combo merely mirrors it.
    if (!isFreeWorkOriginBaseSelect()) {
        setOriginComboAnchor(ui->rbMountAnchor2->isChecked() ? work_origin::Anchor2
                                                             : work_origin::Anchor1);
    } else if (s.is4Axis) {
        // A valid four-axis choice is kept. Anything else, including the 0 that an empty selection
        // yields, is sent to the four-axis origin.
        const int data = ui->comboBox_origin->currentData().toInt();
        if (data != work_origin::CurrentPos && data != work_origin::FourAxisOrigin)
            setOriginComboAnchor(work_origin::FourAxisOrigin);
    }
    s.updatingUi = false;
    ui->lblNote_setOriginInfo->setVisible(!s.is4Axis);
    ui->label_OriginOffsetY->setVisible(!s.is4Axis);
    ui->dWorkOriginYOffset->setVisible(!s.is4Axis);
    ui->lblWarn_Origin->setVisible(s.is4Axis);
    ui->chkSwitch_scanMargin->show();
    ui->btnTxt_ScanMargin->show();
    if (s.is4Axis) {
        setOffsetsGuarded(ui->dWorkOriginXOffset->getValue(), 0);
        ui->dWorkOriginYOffset->setEnabled(false);
    } else {
        // A page refresh during an apply must not unlock the field that beginWait() locked.
        ui->dWorkOriginYOffset->setEnabled(!s.applyingWorkOrigin);
    }
    updateAutoSetOffsetEnabled();
    updateSetOriginControlsEnabled();
}

void WorkOriginPage::updateSetOriginControlsEnabled()
{
    MachiningTaskManagerForm* ui = &m_nav.form();
    const JobWizardState& s = m_nav.state();
    // markDirty() and page refreshes also come through here, so the lock of a running apply is
    // repeated rather than lifted.
    if (s.applyingWorkOrigin) {
        ui->btnTxt_setOrigin->setEnabled(false);
        ui->btnTxt_ScanMargin->setEnabled(false);
        ui->comboBox_origin->setEnabled(false);
        ui->chkSwitch_scanMargin->setEnabled(false);
        return;
    }
    ui->btnTxt_setOrigin->setEnabled(true);
    ui->btnTxt_ScanMargin->setEnabled(s.hasFile);
    ui->comboBox_origin->setEnabled(isFreeWorkOriginBaseSelect());
    ui->chkSwitch_scanMargin->setEnabled(s.entrySource != JobWizardState::Source::ShortcutOrigin);
}

void WorkOriginPage::updateAutoSetOffsetEnabled()
{
    const JobWizardState& s = m_nav.state();
    // Matches the conditions under which fillOffsetsFromCam() has a value to give. A four-axis job
    // passes in any mount mode, because its X comes from the clearance checks and not from a stock
    // corner.
    const bool usable = s.isWizardFlow() && (m_nav.mount().currentMountMode() != 2 || s.is4Axis) &&
                        s.hasStock && !s.applyingWorkOrigin;
    m_nav.form().btnTxt_AutoSetOffset->setVisible(usable);
    m_nav.form().btnTxt_AutoSetOffset->setEnabled(usable);
}

void WorkOriginPage::persistWorkOriginToConfig()
{
    if (!m_nav.state().shouldPersistToConfig())
        return;
    // Stores the origin the machine has now, measured from the chosen base, and not the typed
    // offsets. An edit that was never applied therefore does not reach the configuration.
    const auto offsets = currentWorkOriginOffsets();
    MachiningTaskConfig::instance().setWorkOrigin(workOriginAnchorIndex(), offsets.first,
                                                  offsets.second);
}

void WorkOriginPage::loadWorkOriginFromConfig()
{
    MachiningTaskManagerForm* ui = &m_nav.form();
    JobWizardState& s = m_nav.state();
    const MachiningTaskConfig& config = MachiningTaskConfig::instance();
    const int a = config.workOriginAnchorIndex;
    s.updatingUi = true;
    if (s.is4Axis) {
        // A four-axis job knows two bases only, so an anchor stored by a three-axis job turns into
        // the four-axis origin.
        setOriginComboAnchor(a == work_origin::CurrentPos ? work_origin::CurrentPos
                                                          : work_origin::FourAxisOrigin);
    } else if (a == work_origin::CurrentPos) {
        // Radio button and combo are set as a pair, because workOriginAnchorIndex() asks the
        // mounting choice before the combo in a wizard run.
        ui->rbMountCustom->setChecked(true);
        setOriginComboAnchor(work_origin::CurrentPos);
    } else if (a == work_origin::Anchor2) {
        ui->rbMountAnchor2->setChecked(true);
        setOriginComboAnchor(work_origin::Anchor2);
    } else if (a == work_origin::Anchor1) {
        ui->rbMountAnchor1->setChecked(true);
        setOriginComboAnchor(work_origin::Anchor1);
    } else {
        // Any other stored index, such as that of the four-axis origin, opens as a custom mount
        // measured from anchor 1.
        ui->rbMountCustom->setChecked(true);
        setOriginComboAnchor(work_origin::Anchor1);
    }
    setOffsetsGuarded(config.workOriginOffsetX, s.is4Axis ? 0.0 : config.workOriginOffsetY);
    s.updatingUi = false;
    // The loaded values become the snapshot and count as synced without a comparison; a caller
    // that needs one makes it afterwards, as enter() does for four-axis jobs.
    markSynced();
}

void WorkOriginPage::persistScanMarginToConfig()
{
    if (m_nav.state().shouldPersistToConfig())
        MachiningTaskConfig::instance().setScanMarginEnabled(
            m_nav.form().chkSwitch_scanMargin->isChecked());
}

void WorkOriginPage::loadScanMarginFromConfig()
{
    JobWizardState& s = m_nav.state();
    const bool enabled = MachiningTaskConfig::instance().scanMarginEnabled;
    // Keeps onScanMarginToggled() from writing the value just read back to the configuration. The
    // diagram is therefore told directly below.
    s.updatingUi = true;
    m_nav.form().chkSwitch_scanMargin->setChecked(enabled);
    s.updatingUi = false;
    if (s.diagram)
        s.diagram->setMarginScanEnabled(enabled);
}

void WorkOriginPage::onWorkOriginBaseChanged()
{
    const JobWizardState& s = m_nav.state();
    if (s.updatingUi || s.applyingWorkOrigin)
        return;
    // A new base leaves the origin where it is and only expresses it anew: an origin at X 50 is 40
    // from an anchor at X 10, but 20 from a spindle at X 30.
    syncOffsetFromCurrentWorkOrigin();
    if (s.is4Axis) {
        // Dropping Y can part the page from the machine's origin, so the match is tested again and
        // a difference counts as an edit. Three-axis offsets were just read from the machine and
        // need no such test.
        setOffsetsGuarded(m_nav.form().dWorkOriginXOffset->getValue(), 0);
        markSyncedOrDirtyByMatch();
        m_editedByUser = m_nav.state().workOriginDirty;
    } else {
        markSynced();
    }
    m_nav.preview().apply();
}

void WorkOriginPage::onOffsetEdited()
{
    const JobWizardState& s = m_nav.state();
    if (s.updatingUi || s.applyingWorkOrigin)
        return;
    markDirty();
    // The dirty flag alone can also come from a mismatch found on entry; this one records that the
    // user caused it.
    m_editedByUser = true;
    m_nav.preview().apply();
}

void WorkOriginPage::fillOffsetsFromCam()
{
    const JobWizardState& s = m_nav.state();
    if (!s.hasStock || s.applyingWorkOrigin)
        return;
    double x = 0;
    double y = 0;
    if (s.is4Axis) {
        // Only X is taken from the clearance checks; Y keeps its zero.
        x = m_nav.clearance().stockOriginOffsetX4Axis();
    } else {
        if (m_nav.mount().currentMountMode() == 2)
            return;
        const auto offsets = stockOriginOffsetFromBL();
        x = offsets.first;
        y = offsets.second;
    }
    // Where the page already stands, "Same As CAM" changes nothing.
    const MachiningTaskManagerForm* ui = &m_nav.form();
    const auto differs = [](double shown, double wanted) {
        // Half a thousandth is the border: 12.3404 shown against 12.34 wanted is 0.0004 apart and
        // counts as no move.
        return std::abs(shown - wanted) >= 0.0005; // the field's thousandths
    };
    const bool moves = differs(ui->dWorkOriginXOffset->getValue(), x) ||
                       (!s.is4Axis && differs(ui->dWorkOriginYOffset->getValue(), y));
    setOffsetsGuarded(x, y);
    markDirty();
    // An earlier edit stays on record, while filling in the values already shown does not become
    // one.
    m_editedByUser = m_editedByUser || moves;
    m_nav.preview().apply();
}

void WorkOriginPage::applySettings()
{
    if (m_nav.state().applyingWorkOrigin)
        return;
    // The clearance question comes before start() and its tool-rack question. Without a yes
    // nothing is sent and the typed offsets stay.
    if (m_nav.clearance().confirm4AxisClearanceRisk())
        m_nav.originApply().start();
}

void WorkOriginPage::onScanMarginToggled(bool checked)
{
    const JobWizardState& s = m_nav.state();
    // Skips changes made by loadScanMarginFromConfig(), which informs the diagram itself.
    if (s.updatingUi || s.applyingWorkOrigin)
        return;
    if (s.diagram)
        s.diagram->setMarginScanEnabled(checked);
    if (s.shouldPersistToConfig())
        MachiningTaskConfig::instance().setScanMarginEnabled(checked);
}

void WorkOriginPage::scanNow()
{
    const JobWizardState& s = m_nav.state();
    if (s.applyingWorkOrigin || !s.hasFile)
        return;
    // Switches the scan on in the diagram for this request alone; the checkbox and the stored
    // setting stay as they are.
    if (s.diagram)
        s.diagram->setMarginScanEnabled(true);
    emit m_nav.wizard().sigScanMarginRequested();
}
