/*
 * Sends the typed work origin to the machine as a wizard signal, then compares the origin the
 * machine reports with the requested one until they agree or time runs out. start() checks the
 * request and fixes the target, and beginWait() locks the page's inputs and starts both a status
 * connection and a timer. Whichever of the two sees the match first runs finishWait() and
 * onSucceeded(); a timeout runs onFailed(). Closing or entering another page afterwards is
 * remembered in flags set before start() and dropped on a refusal or a failure. setClock() has to
 * come before start(), which reads the clock and starts its timer.
 */
#include "ui/jobsetup/WorkOriginApply.h"

#include "machine/protocol/CNCStateManager.h"
#include "ui/jobsetup/JobWizardNavigator.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/MachiningTaskConfig.h"
#include "ui/jobsetup/MachiningTaskManagerForm.h"
#include "ui/jobsetup/ToolRackQuestion.h"
#include "ui/jobsetup/WorkOriginArithmetic.h"
#include "ui/jobsetup/WorkOriginPage.h"
#include "widgets/MyMessageBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

QPointF machineOriginNow()
{
    return work_origin::currentOrigin(CNCStateManager::getInstance().getCurrentStatus());
}

} // namespace

WorkOriginApply::~WorkOriginApply()
{
    // Both status connections have the wizard as their context and capture this object, so they
    // would go on calling it after its end unless they are cut here.
    cancelWait();
    endFollowStatus();
}

void WorkOriginApply::setClock(std::shared_ptr<TimerClock> clock)
{
    // Replacing the timer ends the old one, so whether it was ticking is read first and carried
    // over to the new one.
    const bool running = isWaitTicking();
    m_clock = std::move(clock);
    m_waitTimer = m_clock->repeatingTimer(&m_nav.wizard(), [this] { onWaitTick(); });
    m_waitTimer->setInterval(kTickMs);
    if (running)
        m_waitTimer->start();
}

void WorkOriginApply::start()
{
    JobWizardState& s = m_nav.state();
    MachiningTaskManagerForm* ui = &m_nav.form();
    const CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
    // The target is fixed as a machine position once, before anything is sent. With the current
    // position as base it would otherwise drift along with the spindle during the wait.
    const QPointF preview = m_nav.origin().previewWorkOriginMachinePos();
    if (!confirmToolRackRisk(&m_nav.wizard(), status, s.is4Axis, preview)) {
        // A declined question also drops the planned close or page change, or a later plain apply
        // would carry it out.
        m_closeAfterApply = false;
        m_navigateAfterApply = false;
        return;
    }
    const double y = s.is4Axis ? 0.0 : ui->dWorkOriginYOffset->getValue();
    const int anchor = m_nav.origin().workOriginAnchorIndex();
    const double x = ui->dWorkOriginXOffset->getValue();
    // An origin the job cannot run from is never sent: the page stays as
    // typed for the user to mend.
    const QString refusal = m_nav.wizard().workOriginRefusal(anchor, x, y);
    if (!refusal.isEmpty()) {
        m_closeAfterApply = false;
        m_navigateAfterApply = false;
        MyMessageBox::warning(&m_nav.wizard(), MachiningTaskManager::tr("Warning"), refusal,
                              QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    m_wait.begin(preview, m_clock->now());
    emit m_nav.wizard().sigWorkOriginConfigured(anchor, x, y);
    beginWait();
}

void WorkOriginApply::startAndClose()
{
    // Set before start(), which clears it again if the request is refused. The page is marked
    // dirty even with untouched fields, so after a refusal it still counts as not applied.
    m_closeAfterApply = true;
    if (!m_nav.state().workOriginDirty)
        m_nav.origin().markDirty();
    start();
}

void WorkOriginApply::startAndEnter(Page page)
{
    m_navigateAfterApply = true;
    m_pageAfterApply = page;
    start();
}

void WorkOriginApply::beginWait()
{
    JobWizardState& s = m_nav.state();
    MachiningTaskManagerForm* ui = &m_nav.form();
    // The origin stays dirty until the machine confirms it. Either of these two flags makes follow
    // mode end at its next status instead of overwriting the typed offsets.
    s.workOriginDirty = true;
    s.applyingWorkOrigin = true;
    // Same target, new start time: whatever ran between start() and here does not count against
    // the limit.
    m_wait.begin(m_wait.target(), m_clock->now());
    ui->btnTxt_setOrigin->setText(MachiningTaskManager::tr("Setting..."));
    ui->btnTxt_setOrigin->setEnabled(false);
    ui->btnTxt_ScanMargin->setEnabled(false);
    ui->comboBox_origin->setEnabled(false);
    ui->chkSwitch_scanMargin->setEnabled(false);
    ui->dWorkOriginXOffset->setEnabled(false);
    ui->dWorkOriginYOffset->setEnabled(false);
    m_nav.origin().updateAutoSetOffsetEnabled();
    m_nav.updateNavButtons();
    // A repeated call keeps the existing connection, as a second one would handle each status
    // twice.
    if (!m_waitConnection)
        m_waitConnection =
            QObject::connect(&CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated,
                             &m_nav.wizard(), [this](const CNCStatus&) { onStatusWhileWaiting(); });
    // The limit is tested on ticks alone, so a machine that sends no status still ends the wait:
    // at 300 ms a tick, the 3000 ms are used up at about the tenth.
    m_waitTimer->start();
}

void WorkOriginApply::stopWaitTimer()
{
    if (m_waitTimer)
        m_waitTimer->stop();
}

void WorkOriginApply::disconnectWait()
{
    QObject::disconnect(m_waitConnection);
    // An empty connection tests false, which lets beginWait() connect anew for the next apply.
    m_waitConnection = QMetaObject::Connection();
}

bool WorkOriginApply::isPendingWorkOriginMatched() const
{
    return work_origin::originsMatch(machineOriginNow(), m_wait.target());
}

void WorkOriginApply::onStatusWhileWaiting()
{
    if (!m_nav.state().applyingWorkOrigin)
        return;
    if (m_wait.onStatus(machineOriginNow()) == WorkOriginApplyWait::Outcome::Matched)
        finishWait();
}

void WorkOriginApply::onWaitTick()
{
    if (!m_nav.state().applyingWorkOrigin)
        return;
    switch (m_wait.onTick(machineOriginNow(), m_clock->now())) {
    case WorkOriginApplyWait::Outcome::Matched:
        finishWait();
        break;
    case WorkOriginApplyWait::Outcome::TimedOut:
        onFailed();
        break;
    default:
        break;
    }
}

void WorkOriginApply::finishWait()
{
    // The wait is taken down completely before onSucceeded(), because that re-enables the
    // controls, may enter another page and emits signals, all of which must find no apply running.
    stopWaitTimer();
    disconnectWait();
    m_nav.state().applyingWorkOrigin = false;
    m_wait.cancel();
    onSucceeded();
}

void WorkOriginApply::onSucceeded()
{
    JobWizardState& s = m_nav.state();
    MachiningTaskManagerForm* ui = &m_nav.form();
    endFollowStatus();
    ui->dWorkOriginXOffset->setEnabled(true);
    ui->dWorkOriginYOffset->setEnabled(!s.is4Axis);
    m_workOriginApplied = true;
    m_nav.origin().updateAutoSetOffsetEnabled();
    if (s.diagram) {
        s.diagram->setMarginScanEnabled(ui->chkSwitch_scanMargin->isChecked());
        s.diagram->setSyncWorkOriginFromStatus(true);
    }
    // Clears the dirty flag and makes the confirmed values the snapshot to return to, so it has to
    // come before the page change below.
    m_nav.origin().markSynced();
    if (s.shouldPersistToConfig()) {
        m_nav.origin().persistWorkOriginToConfig();
        MachiningTaskConfig::instance().setScanMarginEnabled(ui->chkSwitch_scanMargin->isChecked());
    }
    if (m_navigateAfterApply) {
        // Cleared before the call, so an apply begun from the entered page does not inherit the
        // jump.
        m_navigateAfterApply = false;
        m_nav.enterPage(m_pageAfterApply);
    }
    if (m_closeAfterApply) {
        m_closeAfterApply = false;
        if (s.entrySource == JobWizardState::Source::DirectRunConfig)
            emit m_nav.wizard().sigConfirmedBackToSummary();
        else if (s.entrySource == JobWizardState::Source::ShortcutOrigin)
            emit m_nav.wizard().sigShortcutActionFinished();
    }
}

void WorkOriginApply::onFailed()
{
    const JobWizardState& s = m_nav.state();
    MachiningTaskManagerForm* ui = &m_nav.form();
    // Comes first because markDirty() below leaves the buttons locked for as long as
    // applyingWorkOrigin is set. The typed offsets are kept for the retry.
    cancelWait();
    m_closeAfterApply = false;
    m_navigateAfterApply = false;
    ui->dWorkOriginXOffset->setEnabled(true);
    ui->dWorkOriginYOffset->setEnabled(!s.is4Axis);
    m_nav.origin().updateAutoSetOffsetEnabled();
    m_nav.origin().markDirty();
    MyMessageBox::warning(&m_nav.wizard(), MachiningTaskManager::tr("Warning"),
                          MachiningTaskManager::tr("Failed to set work origin. Please retry."),
                          QMessageBox::Ok, QMessageBox::NoButton);
}

void WorkOriginApply::cancelWait()
{
    stopWaitTimer();
    disconnectWait();
    m_nav.state().applyingWorkOrigin = false;
    m_wait.cancel();
}

void WorkOriginApply::clearSessionFlags()
{
    m_workOriginApplied = false;
    m_closeAfterApply = false;
    m_navigateAfterApply = false;
}

void WorkOriginApply::beginFollowStatus()
{
    m_followingStatus = true;
    if (!m_followConnection)
        m_followConnection = QObject::connect(
            &CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated, &m_nav.wizard(),
            [this](const CNCStatus&) { onStatusWhileFollowing(); });
}

void WorkOriginApply::onStatusWhileFollowing()
{
    const JobWizardState& s = m_nav.state();
    if (!m_followingStatus)
        return;
    // The first edit or apply ends the following, and it stays off until beginFollowStatus() is
    // called again.
    if (s.workOriginDirty || s.applyingWorkOrigin) {
        endFollowStatus();
        return;
    }
    // Fields and configuration are rewritten only when the machine's origin has really moved, not
    // at each status.
    if (m_nav.currentPage() == Page::SetOrigin &&
        !m_nav.origin().isPreviewMatchingCurrentWorkOrigin()) {
        m_nav.origin().syncOffsetFromCurrentWorkOrigin();
        m_nav.origin().markSynced();
        m_nav.origin().persistWorkOriginToConfig();
    }
}

void WorkOriginApply::endFollowStatus()
{
    if (!m_followingStatus)
        return;
    m_followingStatus = false;
    QObject::disconnect(m_followConnection);
    m_followConnection = QMetaObject::Connection();
}
