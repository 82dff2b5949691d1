// Each side's outline state kept in line with the imported and generated
// layers, automatic detection where no outline is known, and clearing.

#include "pcb/services/outline/PCBOutlineSelectionService.h"

#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineDetection.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/services/source/PCBSourceService.h"
#include "project/ProjectInfo.h"
#include "project/ProjectManager.h"

#include <optional>

namespace {

using Mode = PCBOutlineFallbackMode;

int selectedCount(const PCBOutlineFallbackState& state)
{
    int count = 0;
    for (const PCBObjectReference& reference : state.objectReferences)
        count += reference.meshUuids.size();
    return count;
}

bool admitted(PCBBoardMode mode, PCBExecutionSide side)
{
    return PCBOutlineSelectionService::isConfigurableSide(mode, side);
}

std::optional<bool> bottomMachining(const SchemeInfoPCB& pcb)
{
    if (const PCBOutlineFallbackState* bottom =
            PCBOutlineSelectionService::fallbackState(pcb, PCBExecutionSide::Bottom))
        return bottom->machiningEnabled;
    return std::nullopt;
}

void resetSide(Scene* scene, PCBOutlineFallbackState& state, PCBExecutionSide side,
               const QString& name)
{
    PCBOutlineCenterlineService::clear(scene, state.fallbackId);
    state.side = side;
    state.executionSide = side;
    state.strIndependentLayerState = name;
    state.enabled = false;
    state.machiningEnabled = false;
    state.copperBox = false;
    state.objectReferences.clear();
}

void synchronizeWithMappedOutline(Scene* scene, const ProjectInfo& project,
                                  PCBOutlineFallbackState& state, PCBExecutionSide side,
                                  const QString& sourceId, const QString& key)
{
    QMap<QString, QStringList>& record = PCBOutlineSelectionTables::autoDetectedMeshIds();
    const QString& name = state.strIndependentLayerState;
    const bool userCleared = name == QLatin1String("UserCleared");
    if (name != QLatin1String("Manual") && !userCleared && state.objectReferences.isEmpty() &&
        !record.contains(key)) {
        const OutlineDetection found = autoDetectOutline(scene, project, side, sourceId);
        state.contourMode = found.found ? found.mode : Mode::SingleLine;
        record.insert(key, found.found && found.mode == Mode::DoubleLine ? found.detectedMeshIds
                                                                         : QStringList());
    }
    state.side = side;
    state.executionSide = side;
    const QString idle =
        userCleared ? QStringLiteral("UserCleared") : QStringLiteral("MappedOutlineAvailable");
    if (state.contourMode == Mode::DoubleLine) {
        state.enabled = selectedCount(state) == 2;
        state.machiningEnabled = false;
        if (!state.enabled)
            state.strIndependentLayerState = idle;
        return;
    }
    PCBOutlineCenterlineService::clear(scene, state.fallbackId);
    state.contourMode = Mode::SingleLine;
    state.copperBox = false;
    state.strIndependentLayerState = idle;
    state.enabled = false;
    state.machiningEnabled = false;
}

void synchronizeWithoutMappedOutline(Scene* scene, const ProjectInfo& project,
                                     PCBOutlineFallbackState& state, PCBExecutionSide side,
                                     const QString& sourceId, const QString& key)
{
    QMap<QString, QStringList>& record = PCBOutlineSelectionTables::autoDetectedMeshIds();
    const QString name = state.strIndependentLayerState;
    const bool manual = name == QLatin1String("Manual");
    const bool userCleared = name == QLatin1String("UserCleared");
    const bool autoDetected = name == QLatin1String("AutoDetected");
    const bool copperBox = state.copperBox && state.enabled;
    if (!sourceId.isEmpty() && state.objectReferences.isEmpty() && !manual && !userCleared &&
        !copperBox && !(autoDetected && record.contains(key))) {
        PCBOutlineCenterlineService::clear(scene, state.fallbackId);
        state.side = side;
        state.executionSide = side;
        const OutlineDetection found = autoDetectOutline(scene, project, side, sourceId);
        state.contourMode = found.found ? found.mode : Mode::SingleLine;
        record.insert(key, found.found ? found.detectedMeshIds : QStringList());
        state.strIndependentLayerState = QStringLiteral("AutoDetected");
        state.enabled = false;
        state.machiningEnabled = false;
        return;
    }
    // The copper box names no contour: it is drawn from the copper itself.
    if (copperBox && state.contourMode == Mode::SingleLine)
        return;
    if (state.contourMode == Mode::DoubleLine) {
        if (state.enabled && selectedCount(state) == 2)
            return;
        resetSide(scene, state, side,
                  autoDetected || userCleared ? name : QStringLiteral("Missing"));
        return;
    }
    const bool reset =
        name == QLatin1String("Inferred") ||
        (!userCleared && !autoDetected && (!state.enabled || state.objectReferences.isEmpty()));
    if (!reset)
        return;
    resetSide(scene, state, side, QStringLiteral("Missing"));
    state.contourMode = Mode::DoubleLine;
}

} // namespace

PCBOutlineViewState PCBOutlineSelectionService::synchronize(Scene* scene, ProjectInfo& project,
                                                            PCBExecutionSide side, bool* changed)
{
    const bool deletedLayer = synchronizeDeletedLayer(scene, project);
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    if (changed)
        *changed = deletedLayer;
    if (!admitted(pcb.boardMode, side))
        return viewState(scene, project, side);

    const PCBExecutionSide storedSide = pcb.outlineSourceSide;
    const PCBOutlineFallbackState* existing = fallbackState(pcb, side);
    const std::optional<PCBOutlineFallbackState> before =
        existing ? std::optional<PCBOutlineFallbackState>(*existing) : std::nullopt;
    const QMap<QString, QStringList> recordBefore =
        PCBOutlineSelectionTables::autoDetectedMeshIds();
    const std::optional<bool> bottomBefore = bottomMachining(pcb);

    if (pcb.boardMode == PCBBoardMode::DoubleSided &&
        pcb.outlineSourceSide != PCBExecutionSide::Top &&
        pcb.outlineSourceSide != PCBExecutionSide::Bottom)
        pcb.outlineSourceSide = PCBExecutionSide::Top;

    ensureFallbackState(pcb, side);
    const QString sourceId = selectedSourceId(project, side);
    PCBOutlineFallbackState& state = *fallbackState(pcb, side);
    const QString key = selectionKey(&state, side);

    if (hasMappedOutline(pcb))
        synchronizeWithMappedOutline(scene, project, state, side, sourceId, key);
    else if (isLockedByTop(pcb, side))
        state.machiningEnabled = false;
    else
        synchronizeWithoutMappedOutline(scene, project, state, side, sourceId, key);

    if (side == PCBExecutionSide::Top && state.enabled && state.machiningEnabled)
        disableBottomMachining(pcb);

    if (changed) {
        const PCBOutlineFallbackState* after = fallbackState(pcb, side);
        *changed = deletedLayer || storedSide != pcb.outlineSourceSide || !before ||
                   !(*before == *after) ||
                   recordBefore != PCBOutlineSelectionTables::autoDetectedMeshIds() ||
                   bottomBefore != bottomMachining(pcb);
    }
    return viewState(scene, project, side);
}

bool PCBOutlineSelectionService::synchronizeDeletedLayer(Scene* scene, ProjectInfo& project)
{
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    if (project.emSchemeType != SchemeType::PCB || pcb.bReadOnly)
        return false;
    using Layer = PCBSourceService::DerivedLayer;
    if (!generatedLayerMissing(project)) {
        if (PCBSourceService::derivedLayer(project, Layer::TopOutline))
            markGeneratedLayer(pcb, PCBExecutionSide::Top);
        if (PCBSourceService::derivedLayer(project, Layer::BottomOutline))
            markGeneratedLayer(pcb, PCBExecutionSide::Bottom);
        return false;
    }
    if (!clearSelection(scene, project, sourceSide(pcb), true))
        return false;
    PCBOutlineCenterlineService::clearSide(scene, project, PCBExecutionSide::Top);
    PCBOutlineCenterlineService::clearSide(scene, project, PCBExecutionSide::Bottom);
    ProjectManager::getInstance().setIsProjectChanged(true);
    return true;
}

bool PCBOutlineSelectionService::clearSelection(Scene* scene, ProjectInfo& project,
                                                PCBExecutionSide side, bool missing)
{
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    if (!isEditableSide(pcb, side))
        return false;
    PCBOutlineFallbackState& state = ensureFallbackState(pcb, side);
    PCBOutlineSelectionTables::autoDetectedMeshIds().remove(selectionKey(&state, side));
    PCBOutlineCenterlineService::clear(scene, state.fallbackId);
    state.strIndependentLayerState =
        missing ? QStringLiteral("Missing") : QStringLiteral("UserCleared");
    state.enabled = false;
    state.machiningEnabled = false;
    state.copperBox = false;
    if (state.contourMode != Mode::DoubleLine)
        state.contourMode = Mode::SingleLine;
    state.objectReferences.clear();
    state.executionSide = side;
    return true;
}
