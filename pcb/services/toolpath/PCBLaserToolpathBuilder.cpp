/*
 * Ties the silkscreen laser rules of PCBLaserToolpathBuilderDetail to the templates for enabled
 * processes; each method is a single call, and the rules themselves live in that class.
 */
#include "pcb/services/toolpath/PCBLaserToolpathBuilder.h"

#include "model/LaserVectorPath.h"
#include "pcb/services/toolpath/PCBLaserToolpathBuilderDetail.h"
#include "pcb/services/toolpath/PCBSinglePassBuilders.h"

using LaserDetail = PCBLaserToolpathBuilderDetail;

bool PCBLaserToolpathBuilder::hasEnabledProcesses(const ProjectInfo& project)
{
    // Only silkscreen processes on the top or bottom side count, so an enabled one without a side
    // does not make this true.
    return !LaserDetail::enabledStrategies(project.SchemeInfoPCB).isEmpty();
}

bool PCBLaserToolpathBuilder::validate(Scene* scene, const ProjectInfo& project, QString* error,
                                       PCBExecutionSide* side)
{
    return validateEnabledPcbProcesses<LaserDetail>(scene, project, error, side, true);
}

// Differs from validate() only in the final flag, so a change to one call belongs in the other as
// well.
bool PCBLaserToolpathBuilder::validateConfiguration(Scene* scene, const ProjectInfo& project,
                                                    QString* error, PCBExecutionSide* side)
{
    return validateEnabledPcbProcesses<LaserDetail>(scene, project, error, side, false);
}

QList<Paths*> PCBLaserToolpathBuilder::createPaths(Scene* scene, const ProjectInfo& project,
                                                   int& counter,
                                                   QHash<const Paths*, PCBExecutionSide>* sides,
                                                   QString* error)
{
    return createEnabledPcbPaths<LaserDetail>(scene, project, counter, sides, error);
}
