#pragma once
// The run configuration of a job set up in the wizard: the program's
// extent and the choices the wizard stored. A probe point given from the
// work origin is moved to the path origin by the program's lowest corner.

#include "ui/jobsetup/OperationRunConfig.h"
#include "ui/jobsetup/TaskFlowRunConfigs.h"

class MachiningTaskConfig;

OperationRunConfig wizardRunConfig(const MachiningTaskConfig& config, const ProgramExtent& extent,
                                   bool fourAxis);
