// Which imported layer file gives a side its board outline, the user's
// choice of it, and taking the outline pick filter off the scene.

#include "pcb/services/outline/PCBOutlineSelectionService.h"

#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/PcbSceneContext.h"
#include "pcb/services/outline/PCBOutlineCenterlineService.h"
#include "pcb/services/outline/PCBOutlineSelectionTables.h"
#include "pcb/services/source/PCBSourceService.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

namespace {

bool parsedCleanly(const PCBSourceRecord& source)
{
    const bool statusUsable = source.status != PCBParseStatus::Unsupported &&
                              source.status != PCBParseStatus::Error &&
                              source.status != PCBParseStatus::Empty;
    return statusUsable && !source.usesRelativeCoordinates &&
           source.unsupportedConstructs.isEmpty();
}

// A source that may stand in for the outline when no Outline layer exists.
bool inferableOn(const PCBSourceRecord& source, PCBExecutionSide side)
{
    return source.executionSide == side && source.layerType != PCBLayerType::Drill &&
           source.layerType != PCBLayerType::Ignore && parsedCleanly(source) &&
           source.strMappingState != QLatin1String("NeedsReview") &&
           source.strMappingState != QLatin1String("Conflict") &&
           source.sourceSide != PCBSourceSide::Unknown && source.objectReference.hasReference();
}

QString fileNameOf(const PCBSourceRecord& source)
{
    return source.originalFileName.isEmpty() ? source.displayName : source.originalFileName;
}

// The source whose layer on `side` is one of the state's selected layers.
QString sourceOfReferences(const ProjectInfo& project, const PCBOutlineFallbackState& state,
                           PCBExecutionSide side)
{
    for (const PCBSourceRecord& source : project.SchemeInfoPCB.sources)
        for (const Graphics* layer :
             PCBSourceService::graphicsForSourceSide(project, source, side)) {
            if (!layer)
                continue;
            for (const PCBObjectReference& reference : state.objectReferences)
                if (reference.graphicsId == layer->getId())
                    return source.sourceId;
        }
    return QString();
}

} // namespace

QStringList PCBOutlineSelectionService::selectableSourceIds(const ProjectInfo& project,
                                                            PCBExecutionSide side)
{
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    QStringList ids;
    const auto add = [&ids](const QString& id) {
        if (!ids.contains(id))
            ids.append(id);
    };
    if (hasMappedOutline(pcb)) {
        for (const PCBSourceRecord& source : pcb.sources)
            if (source.layerType == PCBLayerType::Outline &&
                PCBSourceService::isMachiningEligible(source))
                add(source.sourceId);
        return ids;
    }
    for (const PCBSourceRecord& source : pcb.sources)
        if (inferableOn(source, side))
            add(source.sourceId);
    return ids;
}

QString PCBOutlineSelectionService::selectedSourceId(const ProjectInfo& project,
                                                     PCBExecutionSide side)
{
    const QStringList selectable = selectableSourceIds(project, side);
    if (selectable.isEmpty())
        return QString();
    const SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    if (const PCBOutlineFallbackState* state = fallbackState(pcb, side)) {
        if (!state->objectReferences.isEmpty()) {
            const QString candidate = sourceOfReferences(project, *state, side);
            if (!candidate.isNull() && selectable.contains(candidate))
                return candidate;
        }
        const QString remembered =
            PCBOutlineSelectionTables::rememberedSourceIds().value(selectionKey(state, side));
        if (!remembered.isEmpty() && selectable.contains(remembered))
            return remembered;
    }
    if (hasMappedOutline(pcb))
        return selectable.first();
    const QString suffix =
        side == PCBExecutionSide::Bottom ? QStringLiteral(".GBL") : QStringLiteral(".GTL");
    for (const PCBSourceRecord& source : pcb.sources)
        if (selectable.contains(source.sourceId) &&
            fileNameOf(source).endsWith(suffix, Qt::CaseInsensitive))
            return source.sourceId;
    for (const PCBSourceRecord& source : pcb.sources)
        if (selectable.contains(source.sourceId) && source.layerType == PCBLayerType::Copper)
            return source.sourceId;
    return selectable.first();
}

bool PCBOutlineSelectionService::setSelectedSourceId(Scene* scene, ProjectInfo& project,
                                                     PCBExecutionSide side, const QString& sourceId)
{
    if (!selectableSourceIds(project, side).contains(sourceId, Qt::CaseSensitive))
        return false;
    SchemeInfoPCB& pcb = project.SchemeInfoPCB;
    ensureFallbackState(pcb, side);
    const QString key = selectionKey(fallbackState(pcb, side), side);
    const QString current = selectedSourceId(project, side);
    PCBOutlineSelectionTables::rememberedSourceIds().insert(key, sourceId);
    if (current == sourceId)
        return false;

    PCBOutlineFallbackState& state = *fallbackState(pcb, side);
    PCBOutlineSelectionTables::autoDetectedMeshIds().remove(key);
    PCBOutlineCenterlineService::clear(scene, state.fallbackId);
    state.strIndependentLayerState = hasMappedOutline(pcb)
                                         ? QStringLiteral("MappedOutlineAvailable")
                                         : QStringLiteral("Missing");
    state.enabled = false;
    state.machiningEnabled = false;
    state.objectReferences.clear();
    state.executionSide = side;
    return true;
}

void PCBOutlineSelectionService::restoreSelectionFilter(PcbSceneContext* interaction)
{
    QMap<QString, bool>& saved = PCBOutlineSelectionTables::savedPickableFlags();
    if (Scene* scene = pcbSceneOf(interaction))
        for (auto it = saved.cbegin(); it != saved.cend(); ++it)
            if (Mesh* mesh = scene->getMeshById(it.key().toStdString()))
                mesh->pickable = it.value();
    saved.clear();
    if (interaction)
        interaction->clearSelection();
}
