/*
 * Builds each session on prepareSession, which wipes what the previous one left in the shared
 * state, the origin and probe pages and the diagram. startTask then fills the pages from a freshly
 * reset configuration, openConfigPage enters its one page directly, and restoreSuspended lays a
 * captured session over the prepared one. Values to be kept must therefore be set after
 * prepareSession, not before. resetTask undoes a session and hands the diagram's origin back to
 * the machine status, but keeps the capture; starting a task or opening a page discards it.
 */
#include "ui/jobsetup/JobWizardSessions.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/AssistOptionsPage.h"
#include "ui/jobsetup/AutoProbePage.h"
#include "ui/jobsetup/JobWizardNavigator.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/MountCardSelection.h"
#include "ui/jobsetup/StockMountPage.h"
#include "ui/jobsetup/WorkOriginApply.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"
#include "ui/jobsetup/WorkOriginPage.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// The names are compared exactly, so any other model name, an empty one included, counts as having
// the second anchor.
bool hasNoSecondAnchor(const std::string& modelName)
{
    return modelName == "OV1" || modelName == "OV1Pro";
}

} // namespace

JobWizardSessions::JobWizardSessions(JobWizardNavigator& navigator)
    : m_nav(navigator), ui(&navigator.form()), s(navigator.state())
{
}

// The wait and the status following are ended first, so that neither carries over from the old
// session into the new one. The entry source and hasFile are not touched here; the callers set
// them beforehand.
void JobWizardSessions::prepareSession(bool fourAxis, const StockMaterialInfo& stock)
{
    WorkOriginApply& apply = m_nav.originApply();
    apply.cancelWait();
    apply.endFollowStatus();

    s.is4Axis = fourAxis;
    s.stockInfo = stock;
    // A four-axis stock needs only a positive length and width here; a three-axis stock has to
    // pass the wizard's own validity test.
    s.hasStock = s.is4Axis ? (stock.length > 0 && stock.width > 0)
                           : MachiningTaskManager::isStockInfoValid(stock);

    m_nav.origin().committed().valid = false;
    m_nav.probe().setLoaded(false, false);
    s.workOriginDirty = false;
    s.applyingWorkOrigin = false;
    apply.clearSessionFlags();

    // The flag is raised around changes the code makes to widgets, to tell them from the user's
    // own.
    s.updatingUi = true;
    ui->rbMountAnchor1->setChecked(true);
    s.updatingUi = false;
    m_nav.origin().prepareOriginCombo();
    m_nav.origin().markSynced();

    if (s.diagram) {
        s.diagram->setIs4Axis(s.is4Axis);
        // During a session the diagram shows the origin the page describes, not the one in the
        // machine status; resetTask turns the syncing back on.
        s.diagram->setSyncWorkOriginFromStatus(false);
        s.diagram->clearStockInfo();
        s.diagram->setSizeTextVisible(true);
        s.diagram->refreshFromMachineState();
    }
    const bool anchor2Exists =
        !hasNoSecondAnchor(CNCStateManager::getInstance().getCurrentStatus().info.modelName);
    // Two separate conditions: a four-axis job hides the second anchor even on a machine that has
    // one.
    const bool offerAnchor2 = anchor2Exists && !s.is4Axis;
    ui->rbMountAnchor2->setVisible(offerAnchor2);
    if (s.diagram)
        s.diagram->setAnchor2Visible(offerAnchor2);
    if (!anchor2Exists && ui->rbMountAnchor2->isChecked()) {
        s.updatingUi = true;
        ui->rbMountAnchor1->setChecked(true);
        s.updatingUi = false;
    }

    ui->widget_3axis->setVisible(!s.is4Axis);
    ui->widget_4axis->setVisible(s.is4Axis);
    m_nav.mount().reset4AxisMountUiToDefault();
    ui->lblNote_mountInfo->setText(
        s.is4Axis ? MachiningTaskManager::tr(
                        "Securely clamp the stock with the chuck jaws. For stock size under 20 mm, "
                        "Standard Jaw Setup is recommended; for 20-35 mm, use Reverse Jaw Setup "
                        "with Inner-Tooth Clamping; for over 35 mm, use Reverse Jaw Setup with "
                        "Outer-Tooth Clamping.")
                  : MachiningTaskManager::tr(
                        "Place the stock on the work bed and secure it firmly. We recommend using "
                        "the anchor system and L-Bracket for quick and accurate positioning."));
}

// Expects a configuration that has already been reset, and must follow prepareSession, which
// clears the two loaded flags set at the end here.
void JobWizardSessions::applyWizardUiFromConfigDefaults()
{
    m_nav.origin().loadWorkOriginFromConfig();
    m_nav.origin().loadScanMarginFromConfig();
    m_nav.probe().loadFromConfig();
    m_nav.probe().setLoaded(true, true);
}

// The configuration is reset first because the pages are filled from it further down. The entry
// source is set before showFirstPage, whose buttons depend on it.
void JobWizardSessions::startTask(bool fourAxis, const StockMaterialInfo& stock, bool file)
{
    MachiningTaskConfig::instance().resetToDefault(fourAxis, stock);
    clearSuspended();
    s.entrySource = Source::Wizard;
    s.hasFile = file;
    prepareSession(fourAxis, stock);
    applyWizardUiFromConfigDefaults();
    m_nav.assist().applyMetalStaticElecRemovalConstraint();
    m_nav.showFirstPage();
}

void JobWizardSessions::openConfigPage(Page page, Source source, bool fourAxis,
                                       const StockMaterialInfo& stock, bool file)
{
    // Compares the enum's numeric value: sources numbered 2 and up start from a default
    // configuration, while 0 and 1 keep the stored one. Reordering PageEntrySource would change
    // which entries lose their settings.
    if (static_cast<int>(source) >= 2)
        MachiningTaskConfig::instance().resetToDefault(fourAxis, stock);
    clearSuspended();
    s.entrySource = source;
    s.hasFile = file;
    prepareSession(fourAxis, stock);
    m_nav.enterPage(page);
}

// Leaves the captured session in place, which request3DProbe relies on, as it resets right after
// capturing. showFirstPage comes last because it draws the buttons and the diagram from the
// cleared state.
void JobWizardSessions::resetTask()
{
    WorkOriginApply& apply = m_nav.originApply();
    apply.cancelWait();
    apply.endFollowStatus();
    if (s.diagram) {
        s.diagram->clearStockInfo();
        s.diagram->setSyncWorkOriginFromStatus(true);
        s.diagram->refreshFromMachineState();
    }
    s.hasStock = false;
    s.stockInfo = StockMaterialInfo();
    s.entrySource = Source::Wizard;
    s.workOriginDirty = false;
    s.applyingWorkOrigin = false;
    apply.clearSessionFlags();
    m_nav.origin().committed().valid = false;
    m_nav.origin().markSynced();
    m_nav.showFirstPage();
}

void JobWizardSessions::captureForResume()
{
    const WorkOriginPage::Committed committed = m_nav.origin().committed();
    SuspendedSession session;
    session.is4Axis = s.is4Axis;
    session.hasFile = s.hasFile;
    session.stock = s.stockInfo;
    session.entrySource = s.entrySource;
    session.page = m_nav.currentPage();
    session.mountMode = m_nav.mount().currentMountMode();
    session.rotaryMount = m_nav.mount().current4AxisMount();
    // Without the depth box the capture keeps its default of 13.5.
    if (ui->dStockDepth)
        session.stockDepth = ui->dStockDepth->value();
    // An origin box with no data for its current item falls back to the job type's basic origin:
    // the four-axis origin or the first anchor.
    const QVariant base = ui->comboBox_origin->currentData();
    session.originBase = base.isValid()
                             ? base.toInt()
                             : (s.is4Axis ? work_origin::FourAxisOrigin : work_origin::Anchor1);
    session.offsetX = ui->dWorkOriginXOffset->getValue();
    // A four-axis job has no Y offset, so 0 is kept whatever the box shows.
    session.offsetY = s.is4Axis ? 0.0 : ui->dWorkOriginYOffset->getValue();
    session.scanMargin = ui->chkSwitch_scanMargin->isChecked();
    session.workOriginDirty = s.workOriginDirty;
    session.workOriginApplied = m_nav.originApply().workOriginApplied();
    session.levelingLoaded = m_nav.probe().levelingLoaded();
    session.zProbeLoaded = m_nav.probe().zProbeLoaded();
    session.committedValid = committed.valid;
    session.committedAnchorIndex = committed.anchorIndex;
    session.committedOffsetX = committed.offsetX;
    session.committedOffsetY = committed.offsetY;
    // Set on the local copy, which then replaces any earlier capture as a whole.
    session.valid = true;
    m_suspended = session;
}

void JobWizardSessions::clearSuspended()
{
    m_suspended = SuspendedSession();
}

bool JobWizardSessions::restoreSuspended(MachiningTaskManager::ResumeMode mode)
{
    if (!m_suspended.valid)
        return false;
    // Copied before clearing, so a capture can be restored only once; a second call returns false.
    const SuspendedSession session = m_suspended;
    clearSuspended();

    const bool following = mode == MachiningTaskManager::ResumeMode::FollowMachineOrigin;
    s.restoringCaptured = !following;
    s.entrySource = session.entrySource;
    s.hasFile = session.hasFile;
    // Clears the committed origin, the dirty flag and the loaded flags, so all of these are put
    // back below it.
    prepareSession(session.is4Axis, session.stock);

    // When following, the offsets are left out here because they are read from the machine's
    // present origin further down.
    restoreSessionWidgets(session, !following);
    if (s.diagram)
        s.diagram->setMarginScanEnabled(session.scanMargin);
    m_nav.probe().loadLevelingFromConfig();
    m_nav.probe().loadZProbeFromConfig();
    // Set after both loads, so that the flags end up as they were captured.
    m_nav.probe().setLoaded(session.levelingLoaded, session.zProbeLoaded);
    // A finished probing set this job's origin at the machine: the page
    // shows that one, not the CAM origin it opens on otherwise.
    m_nav.originApply().setWorkOriginApplied(session.workOriginApplied || following);

    WorkOriginPage& origin = m_nav.origin();
    if (following) {
        origin.syncOffsetFromCurrentWorkOrigin();
        origin.markSynced();
    } else {
        // The captured committed origin is what a later No in navigateToPage goes back to, so it
        // is restored along with the dirty flag.
        origin.committed() = {session.committedValid, session.committedAnchorIndex,
                              session.committedOffsetX, session.committedOffsetY};
        if (session.workOriginDirty)
            origin.markDirty();
        else
            origin.markSynced();
    }

    // Entering the page while restoringCaptured is set keeps the restored
    // origin and only writes it to the configuration.
    s.entrySource = session.entrySource;
    m_nav.enterPage(session.page);
    s.restoringCaptured = false;

    // Started last: prepareSession ends any following, and by now the page shows the origin to be
    // followed.
    if (following)
        m_nav.originApply().beginFollowStatus();
    return true;
}

// The updatingUi flag stays raised over the whole restore. It needs prepareSession to have run,
// since that decides whether the second anchor is on offer.
void JobWizardSessions::restoreSessionWidgets(const SuspendedSession& session, bool restoreOffsets)
{
    s.updatingUi = true;
    // The test below uses isHidden rather than isVisible, because a button on a page not currently
    // shown is not visible even when it is offered.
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
        // Both reverse mounts check the same jaw button; the tooth cards tell them apart.
        // ReverseInnerTooth selects the inner card, while ReverseOuterTooth and Standard select
        // the outer one.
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
        // Called once the jaw button, depth and cards are all set, so the page is brought up to
        // date with the complete mount.
        m_nav.mount().update4AxisMountUi();
        if (s.diagram)
            s.diagram->set4AxisMount(session.rotaryMount);
    }

    m_nav.origin().setOriginComboAnchor(session.originBase);
    if (restoreOffsets) {
        ui->dWorkOriginXOffset->setValue(session.offsetX);
        ui->dWorkOriginYOffset->setValue(session.is4Axis ? 0.0 : session.offsetY);
    }
    ui->chkSwitch_scanMargin->setChecked(session.scanMargin);
    s.updatingUi = false;
}
