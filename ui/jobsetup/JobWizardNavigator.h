#pragma once
// The job wizard's navigator: it owns the session record and one object per
// page, shows and prepares a page for the way the wizard was entered, keeps
// the bottom buttons and the step bar, and carries out Next, Run, Back,
// Cancel, Confirm and the 3D-probe detour with their leave checks. The
// pages reach one another through it. The wizard widget owns it and
// forwards its members and slots; the panel and tests that need the
// session's state or the clock reach it as the wizard's child of the name
// below (of()). User-interface thread only.

#include "base/TimerClock.h"
#include "ui/jobsetup/JobWizardState.h"
#include "ui/jobsetup/MachiningTaskManager.h"

#include <QObject>

#include <memory>

class AssistOptionsPage;
class AutoProbePage;
class ChuckClearanceChecks;
class JobDiagramPreview;
class JobWizardSessions;
class RunSummaryPage;
class StockMountPage;
class WorkOriginApply;
class WorkOriginPage;
struct MachiningTaskManagerForm;

class JobWizardNavigator : public QObject
{
    Q_OBJECT

public:
    using Page = MachiningTaskManager::TaskPage;
    using Source = MachiningTaskManager::PageEntrySource;

    JobWizardNavigator(MachiningTaskManager& wizard, MachiningTaskManagerForm& form);
    ~JobWizardNavigator() override;
    JobWizardNavigator(const JobWizardNavigator&) = delete;
    JobWizardNavigator& operator=(const JobWizardNavigator&) = delete;

    // The navigator of `wizard`, which made it with itself.
    static JobWizardNavigator& of(const MachiningTaskManager& wizard);

    // Builds the pages' own widgets, once the form is built.
    void setUp();
    // The clock of the apply wait and the assist switches' hold-off.
    void setClock(const std::shared_ptr<TimerClock>& clock);

    MachiningTaskManager& wizard() const { return m_wizard; }
    MachiningTaskManagerForm& form() const { return m_form; }
    JobWizardState& state() { return m_state; }
    const JobWizardState& state() const { return m_state; }

    StockMountPage& mount() const { return *m_mount; }
    ChuckClearanceChecks& clearance() const { return *m_clearance; }
    WorkOriginPage& origin() const { return *m_origin; }
    WorkOriginApply& originApply() const { return *m_originApply; }
    AutoProbePage& probe() const { return *m_probe; }
    AssistOptionsPage& assist() const { return *m_assist; }
    RunSummaryPage& summary() const { return *m_summary; }
    JobDiagramPreview& preview() const { return *m_preview; }
    JobWizardSessions& sessions() const { return *m_sessions; }

    // The stacked widget's index when it names a page, else the first.
    Page currentPage() const;
    // Shows and prepares `page`; every navigation ends here.
    void enterPage(Page page);
    // Navigation with the leave checks of the origin page; true when the
    // page was entered now.
    bool navigateToPage(Page page);
    void jumpToWizardPage(Page page);
    // Back on the first page with the buttons, the diagram and the panel's
    // direct run brought up to date.
    void showFirstPage();
    void updateNavButtons();
    void updateStepNavUi();
    static Page nextPage(Page page);
    static Page prevPage(Page page);
    // True when the user took the automatic four-axis clearance before a
    // run: the origin page waits with it typed in.
    bool offer4AxisAutomaticClearanceOnRun();
    void flushWizardConfigBeforeRun();
    // While the panel prepares or runs a job, Run does nothing and shows
    // so: a second press would send the job again.
    void setRunHeld(bool held);

    // The bottom row.
    void nextOrRun();
    void back();
    void cancel();
    void confirmOrExec();
    void request3DProbe();

private:
    void confirmProbeShortcut();

    MachiningTaskManager& m_wizard;
    MachiningTaskManagerForm& m_form;
    JobWizardState m_state;
    std::unique_ptr<StockMountPage> m_mount;
    std::unique_ptr<ChuckClearanceChecks> m_clearance;
    std::unique_ptr<WorkOriginPage> m_origin;
    std::unique_ptr<WorkOriginApply> m_originApply;
    std::unique_ptr<AutoProbePage> m_probe;
    std::unique_ptr<AssistOptionsPage> m_assist;
    std::unique_ptr<RunSummaryPage> m_summary;
    std::unique_ptr<JobDiagramPreview> m_preview;
    std::unique_ptr<JobWizardSessions> m_sessions;
};
