/*
 * Gathers the mesh ids that machining runs on, walking the project's sources and handing every id
 * through one ordered list with a set beside it, so that the first occurrence fixes the order.
 * Copper and the mapped outline layers both go through the per-source collector, which picks the
 * layers by name. The outline first tries the enabled fallback states and turns to the mapped
 * layers only if those yield nothing. An empty list is the only sign that nothing was found.
 */
#include "pcb/services/toolpath/PCBMachiningMeshIds.h"

#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/toolpath/PCBToolpathBuilderShared.h"
#include "project/ProjectInfo.h"

QStringList collectCopperMeshIds(Scene* scene, const ProjectInfo& info, PCBExecutionSide side)
{
    QStringList ids;
    QSet<QString> seen;
    for (const PCBSourceRecord& source : info.SchemeInfoPCB.sources) {
        if (source.layerType != PCBLayerType::Copper || source.executionSide != side ||
            !PCBSourceService::isMachiningEligible(source))
            continue;
        // The source already passed the side test above, so its own side's graphics are asked for
        // rather than a given side's.
        for (const QString& id :
             collectSourceMeshIds(scene, info, source, PCBExecutionSide::Unassigned))
            PCBToolpathBuilderShared::appendUniqueMeshId(id, ids, seen);
    }
    // Runs once over the finished list, since outline loops may come from any of the copper
    // sources.
    PCBOutlineSelectionService::filterMatchingOutlineGeometry(scene, info, side, ids);
    return ids;
}

QStringList collectOutlineMeshIds(Scene* scene, const ProjectInfo& info, PCBExecutionSide side)
{
    const SchemeInfoPCB& pcb = info.SchemeInfoPCB;
    // The side the outline is taken from, which may differ from the side being machined: a board
    // of neither single mode whose outline source is Bottom uses Bottom's state even when `side`
    // is Top.
    PCBExecutionSide outlineSide = PCBExecutionSide::Top;
    if (pcb.boardMode == PCBBoardMode::SingleBottom)
        outlineSide = PCBExecutionSide::Bottom;
    else if (pcb.boardMode != PCBBoardMode::SingleTop &&
             pcb.outlineSourceSide == PCBExecutionSide::Bottom)
        outlineSide = PCBExecutionSide::Bottom;

    QStringList ids;
    QSet<QString> seen;
    for (const PCBOutlineFallbackState& state : pcb.outlineFallbacks) {
        if (state.side != outlineSide || !state.enabled ||
            state.contourMode == PCBOutlineFallbackMode::Disabled)
            continue;
        const PCBOutlineRepresentation representation =
            PCBOutlineCenterlineService::resolveRepresentation(scene, info, state, side);
        if (representation.resolved)
            PCBToolpathBuilderShared::appendUniqueMeshId(representation.meshId, ids, seen);
    }
    // One resolved state is enough to leave the mapped Outline layers out, so the two kinds never
    // mix.
    if (!ids.isEmpty())
        return ids;
    for (const PCBSourceRecord& source : pcb.sources)
        if (source.layerType == PCBLayerType::Outline &&
            PCBSourceService::isMachiningEligible(source))
            for (const QString& id : collectSourceMeshIds(scene, info, source, side))
                PCBToolpathBuilderShared::appendUniqueMeshId(id, ids, seen);
    return ids;
}

QStringList collectSourceMeshIds(Scene* scene, const ProjectInfo& info,
                                 const PCBSourceRecord& source, PCBExecutionSide side)
{
    const QList<Graphics*> layers =
        side == PCBExecutionSide::Unassigned
            ? PCBSourceService::graphicsForSource(info, source)
            : PCBSourceService::graphicsForSourceSide(info, source, side);
    // Needs its own pass: a "--basic" layer late in the list must still rule out the plain ones
    // before it.
    bool anyBasic = false;
    for (const Graphics* layer : layers)
        anyBasic = anyBasic || (layer && layer->getName().contains("--basic", Qt::CaseInsensitive));
    QStringList ids;
    QSet<QString> seen;
    for (const Graphics* layer : layers) {
        if (!layer)
            continue;
        const QString& name = layer->getName();
        if (name.contains("--pad", Qt::CaseInsensitive))
            continue;
        if (anyBasic && !name.contains("--basic", Qt::CaseInsensitive))
            continue;
        PCBToolpathBuilderShared::appendGraphicsMeshes(scene, layer, ids, seen);
    }
    return ids;
}
