// The Top lock on Bottom outline machining, and the outline pick filter.

#include "pcb/services/outline/PCBOutlineSelectionService.h"

#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/PcbSceneContext.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/services/source/PCBSourceService.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

bool PCBOutlineSelectionService::isLockedByTop(const SchemeInfoPCB& pcb, PCBExecutionSide side)
{
    if (side != PCBExecutionSide::Bottom || pcb.boardMode != PCBBoardMode::DoubleSided)
        return false;
    const PCBOutlineFallbackState* top = fallbackState(pcb, PCBExecutionSide::Top);
    return top && top->enabled && top->machiningEnabled &&
           top->contourMode != PCBOutlineFallbackMode::Disabled;
}

void PCBOutlineSelectionService::disableBottomMachining(SchemeInfoPCB& pcb)
{
    if (PCBOutlineFallbackState* bottom = fallbackState(pcb, PCBExecutionSide::Bottom))
        bottom->machiningEnabled = false;
}

bool PCBOutlineSelectionService::isEditableSide(const SchemeInfoPCB& pcb, PCBExecutionSide side)
{
    return isConfigurableSide(pcb.boardMode, side) && sourceSide(pcb) == side &&
           !isLockedByTop(pcb, side);
}

void PCBOutlineSelectionService::applySelectionFilter(const ProjectInfo& project,
                                                      PcbSceneContext* interaction,
                                                      PCBExecutionSide side)
{
    restoreSelectionFilter(interaction);
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    if (!interaction || side != sourceSide(pcb))
        return;
    const PCBOutlineFallbackState* state = fallbackState(pcb, side);
    if (state && state->contourMode != PCBOutlineFallbackMode::DoubleLine && hasMappedOutline(pcb))
        return;
    const QString chosen = selectedSourceId(project, side);
    Scene* scene = pcbSceneOf(interaction);
    if (chosen.isEmpty() || !scene)
        return;
    QMap<QString, bool>& saved = PCBOutlineSelectionTables::savedPickableFlags();
    for (const PCBSourceRecord& source : pcb.sources) {
        QList<Graphics*> layers = PCBSourceService::graphicsForSourceSide(project, source, side);
        for (Graphics* layer : PCBSourceService::graphicsForSource(project, source))
            if (layer && !layers.contains(layer))
                layers.append(layer);
        const bool keep = source.sourceId == chosen;
        for (const Graphics* layer : layers) {
            if (!layer)
                continue;
            for (const std::string& uuid : layer->getMeshesUuidList())
                if (Mesh* mesh = scene->getMeshById(uuid))
                    mesh->traverse([&saved, keep](Mesh* node) {
                        const QString id = QString::fromStdString(node->uuid);
                        if (!saved.contains(id))
                            saved.insert(id, node->pickable);
                        if (!keep)
                            node->pickable = false;
                    });
        }
    }
}
