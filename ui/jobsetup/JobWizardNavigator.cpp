// Page entry, the bottom buttons, the step bar and where each button goes.

#include "ui/jobsetup/JobWizardNavigator.h"

#include "ui/jobsetup/AssistOptionsPage.h"
#include "ui/jobsetup/AutoProbePage.h"
#include "ui/jobsetup/ChuckClearanceChecks.h"
#include "ui/jobsetup/JobDiagramPreview.h"
#include "ui/jobsetup/JobWizardSessions.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/RunSummaryPage.h"
#include "ui/jobsetup/StockMountPage.h"
#include "ui/jobsetup/ToolRackQuestion.h"
#include "ui/jobsetup/WorkOriginApply.h"
#include "ui/jobsetup/WorkOriginPage.h"
#include "widgets/MyMessageBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>

#include <algorithm>

namespace {

// The number a points or height box shows; 5 when it shows none.
int shownCountOrFive(const QComboBox* box)
{
    // The whole trimmed text has to be a number: " 7 " gives 7, while "7 mm", "0" and "-3" all
    // give 5.
    bool ok = false;
    const int n = box->currentText().trimmed().toInt(&ok);
    return (ok && n > 0) ? n : 5;
}

// Reads the selected item's data rather than its text, so a translated label does not change the
// result. With nothing selected, or an item that carries no data, the reference is 2.
int probeReference(const QComboBox* box)
{
    const QVariant data = box->currentData();
    return data.isValid() ? data.toInt() : 2;
}

} // namespace

// The wizard is the QObject parent, which both owns the navigator and lets of() find it. The form
// reference and the state are declared ahead of the pages, so a page's constructor can take them
// from the half-built navigator, as JobWizardSessions does. A page declared later is still a null
// pointer at that point, so constructors must not use one another through the accessors.
JobWizardNavigator::JobWizardNavigator(MachiningTaskManager& wizard, MachiningTaskManagerForm& form)
    : QObject(&wizard), m_wizard(wizard), m_form(form),
      m_mount(std::make_unique<StockMountPage>(*this)),
      m_clearance(std::make_unique<ChuckClearanceChecks>(*this)),
      m_origin(std::make_unique<WorkOriginPage>(*this)),
      m_originApply(std::make_unique<WorkOriginApply>(*this)),
      m_probe(std::make_unique<AutoProbePage>(*this)),
      m_assist(std::make_unique<AssistOptionsPage>(*this)),
      m_summary(std::make_unique<RunSummaryPage>(*this)),
      m_preview(std::make_unique<JobDiagramPreview>(*this)),
      m_sessions(std::make_unique<JobWizardSessions>(*this))
{
    // The name is the key of() searches by; the two strings must stay equal.
    setObjectName(QStringLiteral("jobWizardNavigator"));
}

// Defined here because the header only forward-declares the page classes, and unique_ptr needs the
// complete types to delete them.
JobWizardNavigator::~JobWizardNavigator() = default;

// Looks only among the wizard's direct children. The wizard must already have built its navigator,
// which the assert checks in debug builds.
JobWizardNavigator& JobWizardNavigator::of(const MachiningTaskManager& wizard)
{
    auto* navigator = wizard.findChild<JobWizardNavigator*>(QStringLiteral("jobWizardNavigator"),
                                                            Qt::FindDirectChildrenOnly);
    Q_ASSERT(navigator);
    return *navigator;
}

void JobWizardNavigator::setUp()
{
    m_form.rbMountAnchor1->setChecked(true);
    // Stays hidden until prepareSession shows it for a four-axis job. The two title labels below
    // are likewise shown by updateNavButtons, for the shortcut entries they belong to.
    m_form.widget_4axis->hide();
    m_form.btnTxt_recSetLevel->hide();
    m_form.lbltitle_setOrigin->hide();
    m_form.lbltitle_probe->hide();
    m_mount->setUp();
    m_probe->setUpZProbe();
    m_probe->setUpLeveling();
}

void JobWizardNavigator::setClock(const std::shared_ptr<TimerClock>& clock)
{
    m_originApply->setClock(clock);
    m_assist->setClock(clock);
}

// Stops at the last page: 3 gives 4, and 4 stays 4.
JobWizardNavigator::Page JobWizardNavigator::nextPage(Page page)
{
    return static_cast<Page>(std::min(static_cast<int>(page) + 1, 4));
}

// 4 gives 3 and 2 gives 1; page 1, page 0 and a value out of range all give 0.
JobWizardNavigator::Page JobWizardNavigator::prevPage(Page page)
{
    const int p = static_cast<int>(page);
    return static_cast<Page>(p >= 2 && p <= 4 ? p - 1 : 0);
}

// The stacked widget's pages must stand in the order of the Page values, since index and enum are
// cast to each other. Its index is -1 while it holds no page, hence the range check.
JobWizardNavigator::Page JobWizardNavigator::currentPage() const
{
    const int index = m_form.stackedWidget->currentIndex();
    return (index >= 0 && index <= 4) ? static_cast<Page>(index) : Page::SetStock;
}

// Makes no leave checks; those belong to navigateToPage. The stack is switched first because
// updateNavButtons asks currentPage() which buttons to show, and the diagram is redrawn last,
// after the page has been prepared.
void JobWizardNavigator::enterPage(Page page)
{
    m_form.stackedWidget->setCurrentIndex(static_cast<int>(page));
    switch (page) {
    case Page::SetStock:
        break;
    case Page::SetOrigin:
        m_origin->enter();
        break;
    case Page::AutoProbe:
        m_probe->enter();
        break;
    case Page::AssistOptions:
        m_assist->configure();
        break;
    case Page::Run:
        m_summary->configure();
        break;
    }
    updateNavButtons();
    m_preview->apply();
    if (m_state.isWizardFlow())
        emit m_wizard.sigWizardDirectRunAllowed(page != Page::Run);
}

// Unlike enterPage, it allows the direct run whatever the entry source. startTask and resetTask
// both set the source to Wizard before calling it, so the buttons come out in the wizard's layout.
void JobWizardNavigator::showFirstPage()
{
    m_form.stackedWidget->setCurrentIndex(0);
    updateNavButtons();
    m_preview->apply();
    emit m_wizard.sigWizardDirectRunAllowed(true);
}

// Works out the whole bottom row from the state and the current page, so it has to run again after
// a change to the entry source, the page, runHeld or applyingWorkOrigin. The full wizard gets Back
// and Next or Run; an entry to a single page gets one Confirm button instead.
void JobWizardNavigator::updateNavButtons()
{
    MachiningTaskManagerForm* ui = &m_form;
    const bool busy = m_state.applyingWorkOrigin;
    const Source source = m_state.entrySource;
    ui->widget_MachineStep->setVisible(m_state.isWizardFlow());
    ui->btnTxt_cancel->setVisible(true);
    ui->btnTxt_cancel->setEnabled(!busy);
    ui->lbltitle_setOrigin->setVisible(source == Source::ShortcutOrigin);
    ui->lbltitle_probe->setVisible(m_state.isShortcutProbeEntry());
    if (!m_state.isWizardFlow()) {
        ui->btnTxt_back->hide();
        ui->btnMain_nextOrRun->hide();
        // This entry has no action of its own to carry out, so the button is disabled as well as
        // hidden.
        if (source == Source::ShortcutProbe) {
            ui->btnMain_ConfirmOrExec->hide();
            ui->btnMain_ConfirmOrExec->setEnabled(false);
        } else {
            ui->btnMain_ConfirmOrExec->show();
            ui->btnMain_ConfirmOrExec->setEnabled(!busy);
            ui->btnMain_ConfirmOrExec->setText(
                source == Source::ShortcutAutoLevel ? MachiningTaskManager::tr("Do AutoLevel")
                : source == Source::ShortcutZProbe  ? MachiningTaskManager::tr("Do ZProbe")
                                                    : MachiningTaskManager::tr("Confirm"));
        }
        updateStepNavUi();
        return;
    }
    const Page page = currentPage();
    // Back shows from the second page on; on the first page Cancel is the way out.
    ui->btnTxt_back->setVisible(static_cast<int>(page) >= 1);
    ui->btnTxt_back->setEnabled(!busy);
    ui->btnMain_nextOrRun->show();
    // A held run blocks the button on the Run page only, so Next still works on the earlier pages.
    ui->btnMain_nextOrRun->setEnabled(!busy && !(m_state.runHeld && page == Page::Run));
    ui->btnMain_nextOrRun->setText(page == Page::Run ? MachiningTaskManager::tr("Run")
                                                     : MachiningTaskManager::tr("Next >"));
    ui->btnMain_ConfirmOrExec->hide();
    updateStepNavUi();
}

void JobWizardNavigator::setRunHeld(bool held)
{
    m_state.runHeld = held;
    updateNavButtons();
}

void JobWizardNavigator::updateStepNavUi()
{
    // The order must match the Page values, because the loop compares the array index with the
    // current page.
    QPushButton* steps[] = {m_form.btnTxt_StepSetStock, m_form.btnTxt_StepSetOrigin,
                            m_form.btnTxt_StepAutoProbe, m_form.btnTxt_StepAssist,
                            m_form.btnTxt_StepRun};
    const int current = static_cast<int>(currentPage());
    for (int i = 0; i < 5; ++i) {
        QPushButton* step = steps[i];
        step->setEnabled(m_state.isWizardFlow() && !m_state.applyingWorkOrigin);
        // Style sheet rules that select on a property are not evaluated again when it changes, so
        // the button is unpolished and polished to show its new look.
        step->setProperty("selected", i == current);
        step->style()->unpolish(step);
        step->style()->polish(step);
        step->update();
    }
}

// Checks run only when going from the origin page to another: first the unapplied origin, then the
// tool rack, then the four-axis clearance. A false result means the page was not entered now,
// though it may still follow once an apply has finished.
bool JobWizardNavigator::navigateToPage(Page page)
{
    if (m_state.applyingWorkOrigin)
        return false;
    const bool leaving = currentPage() == Page::SetOrigin && page != Page::SetOrigin;
    // An edit that ends up equal to the current work origin raises no question, even though the
    // dirty flag is set.
    if (m_state.workOriginDirty && leaving && !m_origin->isPreviewMatchingCurrentWorkOrigin()) {
        // "Modified" only for the user's own change: an origin the page
        // proposed is said to be the proposal, still not at the machine.
        const QString what =
            m_origin->editedByUser()
                ? MachiningTaskManager::tr("The work origin has been modified but not applied yet.")
                : MachiningTaskManager::tr("The work origin shown is proposed for this job (you "
                                           "did not change it) and is not set at the machine "
                                           "yet.");
        const QString text =
            m_clearance->is4AxisOriginBelowClearance()
                ? what + MachiningTaskManager::tr(
                             "\n\nWarning: the new origin is closer to the rotary chuck than the "
                             "recommended clearance. If the toolpath reaches this area, the tool "
                             "may hit the chuck or the jaws.\n\nApply the new origin before "
                             "leaving this page?")
                : what + MachiningTaskManager::tr("\nApply the new origin before leaving this "
                                                  "page?");
        const int answer =
            MyMessageBox::question(&m_wizard, MachiningTaskManager::tr("Work Origin"), text,
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes) {
            // The apply is given the target page and carries on from there, so nothing may be
            // entered here as well.
            m_originApply->startAndEnter(page);
            return false;
        }
        // No drops the edit but not the navigation: the page goes back to the committed origin and
        // the checks below still run.
        m_origin->restoreFromCommitted();
    }
    if (!leaving) {
        enterPage(page);
        return true;
    }
    if (!confirmToolRackRiskAtMachineOrigin(&m_wizard, m_state.is4Axis))
        return false;
    // On yes the recommended offset waits on the page, typed in but not
    // applied, for the user to apply or change.
    if (m_clearance->offer4AxisAppliedClearanceOnLeave())
        return false;
    enterPage(page);
    return true;
}

// A step button may skip several pages at once; it passes the same leave checks as Next and Back.
void JobWizardNavigator::jumpToWizardPage(Page page)
{
    if (!m_state.isWizardFlow() || m_state.applyingWorkOrigin)
        return;
    navigateToPage(page);
}

// Also returns true when an apply is under way and the page is left as it is, so nextOrRun stops
// in both cases.
bool JobWizardNavigator::offer4AxisAutomaticClearanceOnRun()
{
    if (!m_clearance->ask4AxisAutomaticClearance())
        return false;
    if (!m_state.applyingWorkOrigin) {
        // The page is entered first because entering prepares its origin; the recommended offset
        // is then typed over that.
        enterPage(Page::SetOrigin);
        m_clearance->fillRecommended4AxisOriginOffset();
    }
    return true;
}

// Must come before sigTaskRunRequested, so that the configuration holds what the pages show when
// the run is requested.
void JobWizardNavigator::flushWizardConfigBeforeRun()
{
    if (!m_state.isWizardFlow())
        return;
    m_origin->persistWorkOriginToConfig();
    MachiningTaskConfig::instance().setScanMarginEnabled(m_form.chkSwitch_scanMargin->isChecked());
    m_probe->persistToConfig();
}

void JobWizardNavigator::nextOrRun()
{
    if (m_state.applyingWorkOrigin)
        return;
    const Page page = currentPage();
    // A probe point off the stock is refused where it is chosen, and again
    // at Run for one kept from an earlier session. Levelling probes its own
    // grid, not the chosen point.
    const bool probes =
        m_form.chkSwitch_autoZProbe->isChecked() && !m_form.chkSwitch_autoLevel->isChecked();
    if (page != Page::Run) {
        // Only Next is stopped here; Back and the step bar can leave the page with such a point,
        // which the check at Run then catches.
        if (page == Page::AutoProbe && probes && m_probe->refuseProbePointOffStock())
            return;
        navigateToPage(nextPage(page));
        return;
    }
    // Holds even if the call does not come from the button, which updateNavButtons disables in
    // this state.
    if (m_state.runHeld)
        return;
    if (probes && m_probe->refuseProbePointOffStock())
        return;
    // The questions come before the flush, so a refused run leaves the configuration unwritten by
    // this press.
    if (!confirmToolRackRiskAtMachineOrigin(&m_wizard, m_state.is4Axis))
        return;
    if (offer4AxisAutomaticClearanceOnRun())
        return;
    flushWizardConfigBeforeRun();
    emit m_wizard.sigTaskRunRequested();
}

void JobWizardNavigator::back()
{
    if (m_state.applyingWorkOrigin)
        return;
    // There is no page before the first, so going back from it ends the task just as cancel()
    // does.
    if (currentPage() == Page::SetStock) {
        m_sessions->resetTask();
        emit m_wizard.sigTaskCancelled();
        return;
    }
    navigateToPage(prevPage(currentPage()));
}

void JobWizardNavigator::cancel()
{
    if (m_state.applyingWorkOrigin)
        return;
    m_sessions->resetTask();
    emit m_wizard.sigTaskCancelled();
}

// The capture has to come first, because resetTask clears the stock, the entry source and the
// committed origin it reads. resetTask leaves the captured session alone, so it is still there
// when the probing ends.
void JobWizardNavigator::request3DProbe()
{
    if (m_state.applyingWorkOrigin)
        return;
    m_sessions->captureForResume();
    m_sessions->resetTask();
    emit m_wizard.sig3DProbeRequested();
}

// Chooses by the page shown, not by the entry source: the origin page applies and closes, the
// probe page goes on to confirmProbeShortcut, and on other pages nothing happens.
void JobWizardNavigator::confirmOrExec()
{
    if (m_state.applyingWorkOrigin)
        return;
    if (currentPage() == Page::SetOrigin) {
        if (!m_clearance->confirm4AxisClearanceRisk())
            return;
        m_originApply->startAndClose();
        return;
    }
    if (currentPage() == Page::AutoProbe)
        confirmProbeShortcut();
}

// The entry source decides what Confirm means on the probe page: run the levelling, run the Z
// probe, or store the choices for the direct run.
void JobWizardNavigator::confirmProbeShortcut()
{
    MachiningTaskManagerForm* ui = &m_form;
    switch (m_state.entrySource) {
    case Source::ShortcutAutoLevel:
        emit m_wizard.sigAutoLevelingRunRequested(
            shownCountOrFive(ui->comboBox_Ponints_X), shownCountOrFive(ui->comboBox_Ponints_Y),
            shownCountOrFive(ui->comboBox_ClearanceHeight), probeReference(ui->comboBox_probe),
            ui->dZProbeXOffset->getValue(), ui->dZProbeYOffset->getValue());
        emit m_wizard.sigShortcutActionFinished();
        break;
    case Source::ShortcutZProbe:
        // Returning before the finished signal keeps the shortcut open, so the user can pick
        // another point.
        if (m_probe->refuseProbePointOffStock())
            return;
        emit m_wizard.sigZProbeRunRequested(probeReference(ui->comboBox_probe),
                                            ui->dZProbeXOffset->getValue(),
                                            ui->dZProbeYOffset->getValue());
        emit m_wizard.sigShortcutActionFinished();
        break;
    case Source::DirectRunConfig:
        // The point matters only when the Z probe is on and levelling is off, the same condition
        // nextOrRun uses.
        if (ui->chkSwitch_autoZProbe->isChecked() && !ui->chkSwitch_autoLevel->isChecked() &&
            m_probe->refuseProbePointOffStock())
            return;
        // Stored before the signal, so the summary can read the new choices from the
        // configuration. No probing is started here.
        m_probe->persistToConfig();
        emit m_wizard.sigConfirmedBackToSummary();
        break;
    default:
        break;
    }
}
