// The hidden meshes a reopened PCB project's operations select, built again
// under the ids they had: the scene file never holds them.
#include "pcb/services/toolpath/PCBToolpathGeneration.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/toolpath/PCBLaserToolpathBuilderDetail.h"
#include "pcb/services/toolpath/PCBMachiningMeshIds.h"
#include "pcb/services/toolpath/PCBSoldermaskToolpathBuilderDetail.h"
#include "project/ProjectInfo.h"
#include "scene/Scene.h"
#include "scene/SceneLayerNames.h"

#include <QSet>

namespace {

std::size_t hiddenMeshCount(Scene& scene)
{
    const auto found = scene.layers.find(scene_layer::kNoSave);
    return found == scene.layers.end() ? 0 : found->second.size();
}

} // namespace

bool PCBToolpathGeneration::restoreHiddenGeometry(Scene* scene, ProjectInfo& project)
{
    if (!scene)
        return false;
    const std::size_t before = hiddenMeshCount(*scene);
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;

    // The outline representations of every side a process or the outline
    // cut works on; building them is what resolving them does.
    QSet<int> sides;
    const PCBExecutionSide outlineSide = PCBOutlineSelectionService::sourceSide(pcb);
    if (outlineSide != PCBExecutionSide::Unassigned)
        sides.insert(static_cast<int>(outlineSide));
    for (const PCBLayerStrategyInfo& process : pcb.layerStrategies)
        if (process.machiningEnabled && process.executionSide != PCBExecutionSide::Unassigned)
            sides.insert(static_cast<int>(process.executionSide));
    for (PCBExecutionSide side : {PCBExecutionSide::Top, PCBExecutionSide::Bottom})
        if (sides.contains(static_cast<int>(side)))
            collectOutlineMeshIds(scene, project, side);

    // The outline-filtered copies, made again by collecting each enabled
    // process's geometry as its builder does.
    for (const PCBLayerStrategyInfo& process : pcb.layerStrategies) {
        if (!process.machiningEnabled)
            continue;
        QStringList ids;
        switch (process.layerType) {
        case PCBLayerType::Copper:
            if (collectProcessCopperMeshes(scene, project, process, ids, nullptr))
                PCBOutlineSelectionService::filterMatchingOutlineGeometry(
                    scene, project, process.executionSide, ids);
            break;
        case PCBLayerType::Soldermask:
            PCBSoldermaskToolpathBuilderDetail::resolveMeshes(scene, project, process, ids,
                                                              nullptr);
            break;
        case PCBLayerType::Silkscreen:
            PCBLaserToolpathBuilderDetail::resolveMeshes(scene, project, process, ids, nullptr);
            break;
        default:
            break;
        }
    }
    return hiddenMeshCount(*scene) > before;
}
