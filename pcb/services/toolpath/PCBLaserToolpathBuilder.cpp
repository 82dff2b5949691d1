#include "pcb/services/toolpath/PCBLaserToolpathBuilder.h"

#include "model/LaserVectorPath.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/toolpath/PCBEnabledProcessCheck.h"
#include "pcb/services/toolpath/PCBLaserToolpathBuilderDetail.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "project/ProjectInfo.h"

using LaserDetail = PCBLaserToolpathBuilderDetail;

bool PCBLaserToolpathBuilder::hasEnabledProcesses(const ProjectInfo& project)
{
    return !LaserDetail::enabledStrategies(project.SchemeInfoPCB).isEmpty();
}

bool PCBLaserToolpathBuilder::validate(const ProjectInfo& project, QString* error,
                                       PCBExecutionSide* side)
{
    return validateEnabledPcbProcesses<LaserDetail>(project, error, side, true);
}

bool PCBLaserToolpathBuilder::validateConfiguration(const ProjectInfo& project, QString* error,
                                                    PCBExecutionSide* side)
{
    return validateEnabledPcbProcesses<LaserDetail>(project, error, side, false);
}

QList<Paths*> PCBLaserToolpathBuilder::createPaths(const ProjectInfo& project, int& counter,
                                                   QHash<const Paths*, PCBExecutionSide>* sides,
                                                   QString* error)
{
    if (!validate(project, error, nullptr))
        return {};
    const int first = counter;
    QList<Paths*> made;
    QList<const Paths*> recorded;
    for (const PCBLayerStrategyInfo* process :
         LaserDetail::enabledStrategies(project.SchemeInfoPCB)) {
        Paths* path = LaserDetail::createPath(project, *process, error);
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
