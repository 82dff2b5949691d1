#include "pcb/services/outline/PCBOutlineSelectionService.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"

#include "project/ProjectManager.h"

namespace {

PCBOutlineFallbackState* firstStateOf(QList<PCBOutlineFallbackState>& states, PCBExecutionSide side)
{
    for (PCBOutlineFallbackState& state : states)
        if (state.side == side)
            return &state;
    return nullptr;
}

const char* const kTop = "ManualGeneratedTop";
const char* const kBottom = "ManualGeneratedBottom";
const char* const kBoth = "ManualGeneratedBoth";

} // namespace

PCBExecutionSide PCBOutlineSelectionService::outlineSide(const SchemeInfoPCB& pcb)
{
    switch (pcb.boardMode) {
    case PCBBoardMode::SingleTop:
        return PCBExecutionSide::Top;
    case PCBBoardMode::SingleBottom:
        return PCBExecutionSide::Bottom;
    case PCBBoardMode::DoubleSided:
        return pcb.outlineSourceSide == PCBExecutionSide::Bottom ? PCBExecutionSide::Bottom
                                                                 : PCBExecutionSide::Top;
    default:
        return PCBExecutionSide::Unassigned;
    }
}

void PCBOutlineSelectionService::markGeneratedLayer(SchemeInfoPCB& pcb, PCBExecutionSide side)
{
    if (pcb.bReadOnly || (side != PCBExecutionSide::Top && side != PCBExecutionSide::Bottom))
        return;
    const PCBExecutionSide outline =
        outlineSide(pcb) == PCBExecutionSide::Unassigned ? PCBExecutionSide::Top : outlineSide(pcb);
    PCBOutlineFallbackState* state = firstStateOf(pcb.outlineFallbacks, outline);
    if (!state || !state->enabled)
        return;
    const QString& old = state->strIndependentLayerState;
    const bool hadTop = old == QLatin1String(kTop) || old == QLatin1String(kBoth);
    const bool hadBottom = old == QLatin1String(kBottom) || old == QLatin1String(kBoth);
    const bool top = hadTop || side == PCBExecutionSide::Top;
    const bool bottom = hadBottom || side == PCBExecutionSide::Bottom;
    const QString text = QLatin1String(top && bottom ? kBoth : top ? kTop : kBottom);
    if (text == old)
        return;
    state->strIndependentLayerState = text;
    ProjectManager::getInstance().setIsProjectChanged(true);
}

bool PCBOutlineSelectionService::generatedLayerMissing(const ProjectInfo& project)
{
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    const PCBExecutionSide side = outlineSide(pcb);
    const PCBOutlineFallbackState* state = nullptr;
    for (const PCBOutlineFallbackState& candidate : pcb.outlineFallbacks)
        if (candidate.side == side) {
            state = &candidate;
            break;
        }
    if (side == PCBExecutionSide::Unassigned || !state || !state->enabled)
        return false;
    using Layer = PCBSourceService::DerivedLayer;
    const bool top = PCBSourceService::derivedLayer(project, Layer::TopOutline) == nullptr;
    const bool bottom = PCBSourceService::derivedLayer(project, Layer::BottomOutline) == nullptr;
    const QString& text = state->strIndependentLayerState;
    if (text == QLatin1String(kTop))
        return top;
    if (text == QLatin1String(kBottom))
        return bottom;
    if (text == QLatin1String(kBoth))
        return top || bottom;
    return false;
}
