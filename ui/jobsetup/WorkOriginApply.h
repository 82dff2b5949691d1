#pragma once
// Applying a work origin: the request leaves as the wizard's signal, then
// the machine's status is watched until it reports the origin, or the wait
// gives up after WorkOriginApplyWait's limit. Follow mode keeps the origin
// page's fields on the machine's origin until the user edits them. The
// status connections live only while they are needed.

#include "base/TimerClock.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/WorkOriginApplyWait.h"

#include <QMetaObject>

#include <memory>

class JobWizardNavigator;

class WorkOriginApply
{
public:
    using Page = MachiningTaskManager::TaskPage;

    // The wait's tick.
    static constexpr int kTickMs = 300;

    explicit WorkOriginApply(JobWizardNavigator& navigator) : m_nav(navigator) {}
    ~WorkOriginApply();
    WorkOriginApply(const WorkOriginApply&) = delete;
    WorkOriginApply& operator=(const WorkOriginApply&) = delete;

    // The clock of the wait's tick and limit.
    void setClock(std::shared_ptr<TimerClock> clock);
    bool isWaitTicking() const { return m_waitTimer && m_waitTimer->isActive(); }

    // Asks the tool-rack question, announces the typed origin and waits.
    void start();
    // "Confirm" on a single page: the entry finishes once the machine
    // confirms.
    void startAndClose();
    // The leave question's yes: `page` is entered once the machine confirms.
    void startAndEnter(Page page);
    void beginWait();
    void finishWait();
    void onSucceeded();
    void onFailed();
    void cancelWait();
    bool isPendingWorkOriginMatched() const;
    void onStatusWhileWaiting();
    void onWaitTick();

    void beginFollowStatus();
    void onStatusWhileFollowing();
    void endFollowStatus();
    bool isFollowingStatus() const { return m_followingStatus; }

    // An origin was applied in this session.
    bool workOriginApplied() const { return m_workOriginApplied; }
    void setWorkOriginApplied(bool applied) { m_workOriginApplied = applied; }
    // A new session or a reset forgets what the last apply was to do next.
    void clearSessionFlags();

private:
    void stopWaitTimer();
    void disconnectWait();

    JobWizardNavigator& m_nav;
    WorkOriginApplyWait m_wait;
    std::shared_ptr<TimerClock> m_clock;
    std::unique_ptr<TimerClock::Timer> m_waitTimer;
    QMetaObject::Connection m_waitConnection;
    QMetaObject::Connection m_followConnection;
    bool m_workOriginApplied = false;
    bool m_closeAfterApply = false;
    bool m_navigateAfterApply = false;
    Page m_pageAfterApply = Page::SetOrigin;
    bool m_followingStatus = false;
};
