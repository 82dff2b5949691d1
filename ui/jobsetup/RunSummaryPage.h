#pragma once
// The wizard's run page: a summary of the choices the job will run with,
// the rows limited to the assist devices the machine model has.

class JobWizardNavigator;
struct JobWizardState;
struct MachiningTaskManagerForm;

class RunSummaryPage
{
public:
    explicit RunSummaryPage(JobWizardNavigator& navigator);

    // Fills the summary from the pages and a fresh machine status.
    void configure();

private:
    JobWizardNavigator& m_nav;
    MachiningTaskManagerForm* const ui;
    JobWizardState& s;
};
