/*
 * Answers questions about a PCB project's processes, sources, pins and outline by reading the
 * model afresh on each call, with no state kept here. Process settings stored as JSON parameters
 * get a fallback when they are missing, so callers need not handle that case. Outline and source
 * rules are delegated to their services.
 */
#include "pcb/workflow/strategy/PCBStrategyProcesses.h"

#include "pcb/model/PCBJson.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSelectionService.h"
#include "pcb/services/source/PCBSourceService.h"
#include "project/ProjectInfo.h"

// The result is the address of an element inside `layerStrategies`; look it up again after that
// list has been changed.
PCBLayerStrategyInfo* findLayerStrategy(SchemeInfoPCB& pcb, PCBExecutionSide side,
                                        PCBLayerType type)
{
    for (PCBLayerStrategyInfo& strategy : pcb.layerStrategies)
        if (strategy.executionSide == side && strategy.layerType == type)
            return &strategy;
    return nullptr;
}

const PCBLayerStrategyInfo* findLayerStrategy(const SchemeInfoPCB& pcb, PCBExecutionSide side,
                                              PCBLayerType type)
{
    for (const PCBLayerStrategyInfo& strategy : pcb.layerStrategies)
        if (strategy.executionSide == side && strategy.layerType == type)
            return &strategy;
    return nullptr;
}

QString soldermaskGeometrySource(const PCBLayerStrategyInfo& strategy)
{
    const QJsonValue value = strategy.parameters.value(QStringLiteral("geometrySource"));
    // A missing key or a value of another type gives the default, but an empty string is still a
    // string and is returned as it stands.
    return value.isString() ? value.toString() : QStringLiteral("mappedSoldermask");
}

QStringList copperToolIdList(const PCBLayerStrategyInfo& strategy)
{
    const QStringList ids =
        PCBJson::stringListFromJson(strategy.parameters.value(QStringLiteral("copperToolIds")));
    // The single tool counts only when the list is empty. It is not trimmed here, so a blank id is
    // passed on, and strategyNeedsAttention trims it.
    if (ids.isEmpty() && !strategy.toolId.isEmpty())
        return {strategy.toolId};
    return ids;
}

bool isOutlineConfirmed(Scene* scene, const ProjectInfo& project)
{
    const PCBExecutionSide side = PCBOutlineSelectionService::sourceSide(project.SchemeInfoPCB);
    if (side == PCBExecutionSide::Unassigned)
        return false;
    const PCBOutlineViewState view = PCBOutlineSelectionService::viewState(scene, project, side);
    // A mapped outline in single-line mode is accepted without looking at `ready`. In the other
    // cases the view must be ready and its outline not inferred.
    if (view.mappedOutlineAvailable && view.mode == PCBOutlineFallbackMode::SingleLine)
        return true;
    return view.ready && !view.inferred;
}

bool hasReferencedTopRegistrationPins(const SchemeInfoPCB& pcb)
{
    const PCBRegistrationPinState& pins = pcb.registrationPins;
    if (!pins.enabled || pins.executionSide != PCBExecutionSide::Top)
        return false;
    // One position is enough, but it must pass both tests itself: a valid state without a
    // reference does not count.
    for (const PCBPointInfo& position : pins.positions)
        if (position.geometryReference.referenceState == PCBReferenceState::Valid &&
            position.geometryReference.hasReference())
            return true;
    return false;
}

PCBExecutionSide outlineMachiningSide(PCBBoardMode mode)
{
    return PCBSourceService::sharedOutlineSide(mode);
}

QList<PCBExecutionSide> drillFileSides(const SchemeInfoPCB& pcb)
{
    QList<PCBExecutionSide> sides;
    if (pcb.boardMode != PCBBoardMode::DoubleSided)
        return sides;
    // Looping over the sides outside fixes the order whatever the order of the files: sources on
    // Bottom, Top and Top give Top, Bottom, the second Top file being stopped by the contains
    // test.
    for (PCBExecutionSide side : {PCBExecutionSide::Top, PCBExecutionSide::Bottom})
        for (const PCBSourceRecord& source : pcb.sources)
            if (source.layerType == PCBLayerType::Drill && source.executionSide == side &&
                PCBSourceService::isMachiningEligible(source) && !sides.contains(side))
                sides.append(side);
    return sides;
}
