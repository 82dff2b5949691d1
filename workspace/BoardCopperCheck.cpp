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
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (!scene || !job || path.getType() != PathType::Pocket2D ||
        project.SchemeInfoPCB.sources.isEmpty())
        return QString();
    // The pocket belongs to the side whose copper it was made of, and its
    // program is written in that side's system (a board's Top system is
    // the project's first, its Bottom one the second), whichever is
    // current: a guided run judges both sides' operations at once.
    const std::string program = job();
    for (const int index : {0, 1}) {
        const Coordinates* system = project.lstCoordinate.value(index, nullptr);
        AxisNodeMesh* frame = system ? scene->getCoordinateById(system->getUuid()) : nullptr;
        if (!frame)
            continue;
        frame->syncTransform();
        const glm::dmat4 worldToFrame = glm::dmat4(glm::inverse(glm::mat4(frame->worldMatrix)));
        const QString found = PCBIsolationCheck::finding(
            scene, project, index == 1 ? PCBExecutionSide::Bottom : PCBExecutionSide::Top, path,
            program, worldToFrame);
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

} // namespace boardcopper
