#pragma once
// The wizard's assist page: the switches of the machine's assist devices,
// which act on the machine at once and follow what it reports, except one
// the user clicked within the hold-off; the rows the machine model has; and
// the rule that keeps anti-static off on metal stock.

#include "base/TimerClock.h"
#include "ui/jobsetup/AssistSwitchSet.h"

#include <memory>

class JobWizardNavigator;
class QCheckBox;
class QObject;
struct CNCStatus;
struct JobWizardState;
struct MachiningTaskManagerForm;

class AssistOptionsPage
{
public:
    explicit AssistOptionsPage(JobWizardNavigator& navigator);

    void setClock(std::shared_ptr<TimerClock> clock) { m_switches.setClock(std::move(clock)); }

    // Prepares the page from a fresh machine status.
    void configure();
    // -1 (not reported yet) leaves the rows as they are.
    void updateUiForModel(int modelNumber);
    void updateSwitchStatus(bool vacuum, bool blow, bool bedClean, bool extOut, bool antiStatic,
                            bool timeLapse);
    void followStatus(const CNCStatus& status);
    void syncFromStatus();
    void applyMetalStaticElecRemovalConstraint();
    void markWidgetAsOperated(QObject* widget);
    bool shouldUpdateWidget(QObject* widget) const;
    // Sends the switch's on or off command; `box` is one of the page's
    // switches.
    void onSwitchClicked(const QCheckBox* box, bool on);

private:
    JobWizardNavigator& m_nav;
    MachiningTaskManagerForm* const ui;
    JobWizardState& s;
    AssistSwitchSet m_switches;
};
