#include "workspace/BoardCopperCheck.h"

#include "model/Coordinates.h"
#include "model/Paths.h"
#include "pcb/services/toolpath/PCBIsolationCheck.h"
#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Scene.h"

#include <glm/matrix.hpp>

namespace boardcopper {

QString finding(Scene* scene, const Paths& path, const std::function<std::string()>& job)
{
    ProjectManager& projects = ProjectManager::getInstance();
    const ProjectInfo& project = projects.getProjectInfo();
    if (!scene || !job || path.getType() != PathType::Pocket2D ||
        project.SchemeInfoPCB.sources.isEmpty())
        return QString();
    // A board's Top system is the project's first, its Bottom one the second.
    const Coordinates* current = projects.getCurCoordinates();
    const int index = !current                                    ? -1
                      : project.lstCoordinate.value(0) == current ? 0
                      : project.lstCoordinate.value(1) == current ? 1
                                                                  : -1;
    AxisNodeMesh* frame = scene->getCoordinateById(scene->currentCoordinateId);
    if ((index != 0 && index != 1) || !frame)
        return QString();
    frame->syncTransform();
    const glm::dmat4 worldToFrame = glm::dmat4(glm::inverse(glm::mat4(frame->worldMatrix)));
    return PCBIsolationCheck::finding(scene, project,
                                      index == 1 ? PCBExecutionSide::Bottom : PCBExecutionSide::Top,
                                      path, job(), worldToFrame);
}

} // namespace boardcopper
