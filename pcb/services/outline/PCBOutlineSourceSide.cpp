// Which side holds the board outline, moving it, and each side's state.

#include "pcb/services/outline/PCBOutlineSelectionService.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/services/source/PCBSourceService.h"
#include "project/ProjectInfo.h"

#include <QUuid>

namespace {

bool isMachiningSide(PCBExecutionSide side)
{
    return side == PCBExecutionSide::Top || side == PCBExecutionSide::Bottom;
}

// A selection the side can keep when it becomes the outline side: in use,
// with as many contours as its mode needs.
bool selectionComplete(const PCBOutlineFallbackState& state)
{
    if (!state.enabled)
        return false;
    int meshes = 0;
    for (const PCBObjectReference& reference : state.objectReferences)
        meshes += reference.meshUuids.size();
    return meshes == (state.contourMode == PCBOutlineFallbackMode::DoubleLine ? 2 : 1);
}

} // namespace

PCBExecutionSide PCBOutlineSelectionService::sourceSide(const SchemeInfoPCB& pcb)
{
    return outlineSide(pcb);
}

bool PCBOutlineSelectionService::isConfigurableSide(PCBBoardMode mode, PCBExecutionSide side)
{
    switch (mode) {
    case PCBBoardMode::SingleTop:
        return side == PCBExecutionSide::Top;
    case PCBBoardMode::SingleBottom:
        return side == PCBExecutionSide::Bottom;
    case PCBBoardMode::DoubleSided:
        return isMachiningSide(side);
    default:
        return false;
    }
}

PCBOutlineFallbackState* PCBOutlineSelectionService::fallbackState(SchemeInfoPCB& pcb,
                                                                   PCBExecutionSide side)
{
    for (PCBOutlineFallbackState& state : pcb.outlineFallbacks)
        if (state.side == side)
            return &state;
    return nullptr;
}

const PCBOutlineFallbackState* PCBOutlineSelectionService::fallbackState(const SchemeInfoPCB& pcb,
                                                                         PCBExecutionSide side)
{
    for (const PCBOutlineFallbackState& state : pcb.outlineFallbacks)
        if (state.side == side)
            return &state;
    return nullptr;
}

PCBOutlineFallbackState& PCBOutlineSelectionService::ensureFallbackState(SchemeInfoPCB& pcb,
                                                                         PCBExecutionSide side)
{
    if (PCBOutlineFallbackState* found = fallbackState(pcb, side))
        return *found;
    PCBOutlineFallbackState state;
    state.fallbackId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    state.side = side;
    state.executionSide = side;
    state.strIndependentLayerState = QStringLiteral("Missing");
    state.enabled = false;
    state.contourMode = PCBOutlineFallbackMode::DoubleLine;
    state.machiningEnabled = false;
    state.taskId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    pcb.outlineFallbacks.append(state);
    return pcb.outlineFallbacks.last();
}

bool PCBOutlineSelectionService::hasMappedOutline(const SchemeInfoPCB& pcb)
{
    for (const PCBSourceRecord& source : pcb.sources)
        if (source.layerType == PCBLayerType::Outline &&
            PCBSourceService::isMachiningEligible(source))
            return true;
    return false;
}

QString PCBOutlineSelectionService::selectionKey(const PCBOutlineFallbackState* state,
                                                 PCBExecutionSide side)
{
    if (state && !state->fallbackId.isEmpty())
        return state->fallbackId;
    return side == PCBExecutionSide::Bottom ? QStringLiteral("bottom") : QStringLiteral("top");
}

bool PCBOutlineSelectionService::setSourceSide(Scene* scene, ProjectInfo& project,
                                               PCBExecutionSide side)
{
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    if (!isMachiningSide(side) || pcb.boardMode != PCBBoardMode::DoubleSided)
        return false;
    const PCBExecutionSide current =
        isMachiningSide(pcb.outlineSourceSide) ? pcb.outlineSourceSide : PCBExecutionSide::Top;
    if (current == side && pcb.outlineSourceSide == side)
        return false;

    // Appending may move the list's elements: take both after it.
    ensureFallbackState(pcb, side);
    PCBOutlineFallbackState& newState = *fallbackState(pcb, side);
    PCBOutlineFallbackState* oldState = fallbackState(pcb, current);

    if (!selectionComplete(newState)) {
        PCBOutlineSelectionTables::autoDetectedMeshIds().remove(selectionKey(&newState, side));
        newState.strIndependentLayerState = hasMappedOutline(pcb)
                                                ? QStringLiteral("MappedOutlineAvailable")
                                                : QStringLiteral("Missing");
        newState.enabled = false;
        newState.machiningEnabled = false;
        newState.objectReferences.clear();
    }

    const bool carry = oldState && oldState->machiningEnabled;
    if (oldState && oldState != &newState) {
        PCBOutlineCenterlineService::clear(scene, oldState->fallbackId);
        oldState->machiningEnabled = false;
        if (newState.toolId.isEmpty())
            newState.toolId = oldState->toolId;
    }

    pcb.outlineSourceSide = side;
    const bool inUse = newState.enabled && newState.contourMode != PCBOutlineFallbackMode::Disabled;
    newState.machiningEnabled = carry && inUse;

    PCBOutlineCenterlineService::clear(scene, newState.fallbackId);
    if (inUse)
        PCBOutlineCenterlineService::resolveRepresentation(scene, project, newState, side);
    return true;
}
