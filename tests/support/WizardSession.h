#pragma once
// The job wizard's session as tests read it: through the navigator the
// wizard made as its child, never through members of the wizard itself.

#include "ui/jobsetup/JobWizardNavigator.h"
#include "ui/jobsetup/JobWizardState.h"
#include "ui/jobsetup/MachiningTaskManager.h"
#include "ui/jobsetup/WorkOriginApply.h"

inline const JobWizardState& wizardState(const MachiningTaskManager& wizard)
{
    return JobWizardNavigator::of(wizard).state();
}

inline const WorkOriginApply& wizardOriginApply(const MachiningTaskManager& wizard)
{
    return JobWizardNavigator::of(wizard).originApply();
}
