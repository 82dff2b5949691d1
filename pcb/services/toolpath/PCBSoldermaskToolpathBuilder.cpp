/*
 * Answers whether a project has solder-mask work, checks it and builds its operations. The rules
 * are in the Detail class, which is handed as a template argument to the process helpers shared
 * with other builders, so its static functions must keep the names and signatures those templates
 * call.
 */
#include "pcb/services/toolpath/PCBSoldermaskToolpathBuilder.h"

#include "model/Pocket2DPath.h"
#include "pcb/services/toolpath/PCBSinglePassBuilders.h"
#include "pcb/services/toolpath/PCBSoldermaskToolpathBuilderDetail.h"

using SoldermaskDetail = PCBSoldermaskToolpathBuilderDetail;

bool PCBSoldermaskToolpathBuilder::hasEnabledProcesses(const ProjectInfo& project)
{
    return !SoldermaskDetail::enabledStrategies(project.SchemeInfoPCB).isEmpty();
}

bool PCBSoldermaskToolpathBuilder::validate(Scene* scene, const ProjectInfo& project,
                                            QString* error, PCBExecutionSide* side)
{
    // The last argument reaches validateStrategy as withGeometry: true demands opening geometry in
    // the scene, while validateConfiguration passes false and stops after the tool check.
    return validateEnabledPcbProcesses<SoldermaskDetail>(scene, project, error, side, true);
}

bool PCBSoldermaskToolpathBuilder::validateConfiguration(Scene* scene, const ProjectInfo& project,
                                                         QString* error, PCBExecutionSide* side)
{
    return validateEnabledPcbProcesses<SoldermaskDetail>(scene, project, error, side, false);
}

QList<Paths*>
PCBSoldermaskToolpathBuilder::createPaths(Scene* scene, const ProjectInfo& project, int& counter,
                                          QHash<const Paths*, PCBExecutionSide>* sides,
                                          QString* error)
{
    return createEnabledPcbPaths<SoldermaskDetail>(scene, project, counter, sides, error);
}
