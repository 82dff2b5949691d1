#pragma once
// The check the single-pass PCB builders (solder mask, silkscreen laser)
// share: each enabled process of the builder's kind in turn, the first that
// fails naming its side; none failing clears the error. `Detail` is the
// builder's rule class, with `enabledStrategies` and `validateStrategy`.

#include "pcb/model/PCBEnums.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "project/ProjectInfo.h"

#include <QString>

template <typename Detail>
bool validateEnabledPcbProcesses(const ProjectInfo& project, QString* error, PCBExecutionSide* side,
                                 bool withGeometry)
{
    if (side)
        *side = PCBExecutionSide::Unassigned;
    for (const auto* process : Detail::enabledStrategies(project.SchemeInfoPCB)) {
        if (!Detail::validateStrategy(project, *process, error, withGeometry)) {
            if (side)
                *side = process->executionSide;
            return false;
        }
    }
    PCBToolpathBuilderShared::setError(error, QString());
    return true;
}
