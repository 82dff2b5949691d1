#include "pcb/services/toolpath/PCBSoldermaskToolpathBuilder.h"

#include "model/Pocket2DPath.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/toolpath/PCBEnabledProcessCheck.h"
#include "pcb/services/toolpath/PCBSoldermaskToolpathBuilderDetail.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "project/ProjectInfo.h"

using SoldermaskDetail = PCBSoldermaskToolpathBuilderDetail;

bool PCBSoldermaskToolpathBuilder::hasEnabledProcesses(const ProjectInfo& project)
{
    return !SoldermaskDetail::enabledStrategies(project.SchemeInfoPCB).isEmpty();
}

bool PCBSoldermaskToolpathBuilder::validate(const ProjectInfo& project, QString* error,
                                            PCBExecutionSide* side)
{
    return validateEnabledPcbProcesses<SoldermaskDetail>(project, error, side, true);
}

bool PCBSoldermaskToolpathBuilder::validateConfiguration(const ProjectInfo& project, QString* error,
                                                         PCBExecutionSide* side)
{
    return validateEnabledPcbProcesses<SoldermaskDetail>(project, error, side, false);
}

QList<Paths*>
PCBSoldermaskToolpathBuilder::createPaths(const ProjectInfo& project, int& counter,
                                          QHash<const Paths*, PCBExecutionSide>* sides,
                                          QString* error)
{
    if (!validate(project, error, nullptr))
        return {};
    const int first = counter;
    QList<Paths*> made;
    QList<const Paths*> recorded;
    for (const PCBLayerStrategyInfo* process :
         SoldermaskDetail::enabledStrategies(project.SchemeInfoPCB)) {
        Paths* path = SoldermaskDetail::createPath(project, *process, error);
        if (!path) {
            // The caller's hash keeps no entry for an operation that is gone.
            if (sides)
                for (const Paths* gone : recorded)
                    sides->remove(gone);
            qDeleteAll(made);
            counter = first;
            return {};
        }
        made.append(path);
        if (sides) {
            sides->insert(path, process->executionSide);
            recorded.append(path);
        }
        ++counter;
    }
    PCBToolpathBuilderShared::setError(error, QString());
    return made;
}
