// Which PCB layers a wizard page shows and lets the user pick, and the
// selection of one source's layers on the canvas.
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/services/source/PCBSourceText.h"

#include "pcb/model/SchemeInfoPCB.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "pcb/services/PcbSceneContext.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

namespace {

using Layer = PCBSourceService::DerivedLayer;
constexpr int kPickable = 2;
constexpr int kNotPickable = 1;

// A null set means no filter, while an empty set hides every board layer. Each board layer's
// meshes are set again on every call, shown or hidden, so a page's view replaces the last one
// instead of adding to it.
void applyGraphicsVisibility(const ProjectInfo& project, const QSet<Graphics*>* allowed,
                             PcbSceneContext* interaction)
{
    if (!interaction)
        return;
    // Registration pins stay visible while the layout mode is EditableGeometry and the scheme is
    // current, but their meshes cannot be picked then.
    const bool pinsLocked =
        project.bCurSchemeWidget &&
        project.SchemeInfoPCB.registrationPins.strLayoutMode == QLatin1String("EditableGeometry");
    for (const Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        for (Graphics* layer : system->getGraphics()) {
            // Graphics of another kind keep whatever visibility and picking they had.
            if (!layer || static_cast<int>(layer->getType()) != pcbsource::kBoardLayerKind)
                continue;
            // The layer's own show state is the upper limit: being in the allowed set does not
            // bring back a layer that is switched off.
            const bool shown = layer->getShowState() && (!allowed || allowed->contains(layer));
            const bool locked =
                pinsLocked && PCBSourceService::derivedLayerKind(layer) == Layer::RegistrationPins;
            // A hidden layer is passed as not pickable too, so picking cannot land on something
            // the page does not show.
            for (const std::string& uuid : layer->getMeshesUuidList())
                interaction->showToolpath(uuid, shown, shown && !locked ? kPickable : kNotPickable);
        }
    }
}

void addAll(QSet<Graphics*>& set, const QList<Graphics*>& layers)
{
    for (Graphics* layer : layers)
        set.insert(layer);
}

} // namespace

// The result points into the scheme's own source list, so it must not be kept across a change to
// that list. With duplicate ids the first record wins; an unknown id gives null.
const PCBSourceRecord* PCBSourceService::findSourceById(const SchemeInfoPCB& pcb,
                                                        const QString& sourceId)
{
    for (const PCBSourceRecord& source : pcb.sources)
        if (source.sourceId == sourceId)
            return &source;
    return nullptr;
}

QList<Graphics*> PCBSourceService::graphicsForSource(const ProjectInfo& project,
                                                     const PCBSourceRecord& source)
{
    return graphicsForReference(project, source.objectReference);
}

QList<Graphics*> PCBSourceService::graphicsForSourceSide(const ProjectInfo& project,
                                                         const PCBSourceRecord& source,
                                                         PCBExecutionSide side)
{
    // A shared outline has two sets of layers, one for each side. Asking for Bottom gives its
    // Bottom copy; Top, Unassigned and all other sources use the ordinary reference.
    const bool bottomCopy = side == PCBExecutionSide::Bottom &&
                            source.sourceSide == PCBSourceSide::SharedMechanical &&
                            source.layerType == PCBLayerType::Outline;
    return graphicsForReference(project, bottomCopy ? source.sharedBottomObjectReference
                                                    : source.objectReference);
}

void PCBSourceService::restoreGraphicsVisibility(const ProjectInfo& project,
                                                 PcbSceneContext* interaction)
{
    // No filter is passed, so each board layer falls back to its own show state.
    applyGraphicsVisibility(project, nullptr, interaction);
}

void PCBSourceService::applyStrategyVisibility(const ProjectInfo& project, PCBExecutionSide side,
                                               PcbSceneContext* interaction)
{
    if (!interaction)
        return;
    if (side == PCBExecutionSide::Unassigned) {
        restoreGraphicsVisibility(project, interaction);
        return;
    }
    QSet<Graphics*> allowed;
    for (const PCBSourceRecord& source : project.SchemeInfoPCB.sources) {
        // An ignored layer is left out only while it has no execution side. One set to Ignore but
        // still assigned to a side goes on to the test below.
        if (source.status == PCBParseStatus::Empty ||
            (source.layerType == PCBLayerType::Ignore &&
             source.executionSide == PCBExecutionSide::Unassigned))
            continue;
        // The match is on the side the source came from, not the side it runs on. Drill, shared
        // mechanical and project-level shared sources pass for both sides: a Drill source from
        // Bottom also shows on the Top page.
        const bool taken =
            (side == PCBExecutionSide::Top && source.sourceSide == PCBSourceSide::Top) ||
            (side == PCBExecutionSide::Bottom && source.sourceSide == PCBSourceSide::Bottom) ||
            source.layerType == PCBLayerType::Drill ||
            source.sourceSide == PCBSourceSide::SharedMechanical || source.projectLevelShared;
        if (taken)
            addAll(allowed, graphicsForSourceSide(project, source, side));
    }
    // The pins layer is looked up by its derived kind, not through a source record, and this step
    // adds it for Top alone.
    if (side == PCBExecutionSide::Top)
        if (Graphics* pinsLayer = derivedLayer(project, Layer::RegistrationPins))
            allowed.insert(pinsLayer);
    applyGraphicsVisibility(project, &allowed, interaction);
}

void PCBSourceService::applySourcesVisibility(const ProjectInfo& project, PCBExecutionSide side,
                                              const QStringList& sourceIds,
                                              PcbSceneContext* interaction)
{
    if (!interaction)
        return;
    // Unknown ids add nothing, so an empty list, or one with no known id, hides every board layer.
    QSet<Graphics*> allowed;
    for (const QString& id : sourceIds)
        if (const PCBSourceRecord* source = findSourceById(project.SchemeInfoPCB, id))
            addAll(allowed, graphicsForSourceSide(project, *source, side));
    applyGraphicsVisibility(project, &allowed, interaction);
}

void PCBSourceService::applyMappingVisibility(const ProjectInfo& project,
                                              const QSet<QString>& hiddenSourceIds,
                                              PcbSceneContext* interaction)
{
    if (!interaction)
        return;
    QSet<Graphics*> allowed;
    // The set names what to hide, so a source missing from it is shown. The ordinary reference is
    // used here whatever the side, so this loop does not look up a shared outline's Bottom copy.
    for (const PCBSourceRecord& source : project.SchemeInfoPCB.sources)
        if (!hiddenSourceIds.contains(source.sourceId))
            addAll(allowed, graphicsForReference(project, source.objectReference));
    applyGraphicsVisibility(project, &allowed, interaction);
}

void PCBSourceService::selectSourceGraphics(const ProjectInfo& project, const QString& sourceId,
                                            PcbSceneContext* interaction)
{
    if (!interaction)
        return;
    // Clearing comes before the lookup, so an empty or unknown id serves to deselect everything.
    interaction->clearSelection();
    const PCBSourceRecord* source =
        sourceId.isEmpty() ? nullptr : findSourceById(project.SchemeInfoPCB, sourceId);
    if (!source)
        return;
    const QList<Graphics*> layers = graphicsForReference(project, source->objectReference);
    for (Graphics* layer : layers)
        interaction->selectLayer(layer);
    // The layers are already selected here; without a scene only the highlight is left out.
    Scene* scene = pcbSceneOf(interaction);
    if (!scene)
        return;
    for (const Graphics* layer : layers)
        for (const std::string& uuid : layer->getMeshesUuidList())
            if (Mesh* mesh = scene->getMeshById(uuid))
                mesh->traverse([](Mesh* node) {
                    // A layer's mesh can be a group whose outlines are its children, so the whole
                    // tree is walked; nodes without geometry and tab markers are passed over.
                    if (node->geometry && node->kind != MeshType::TabMarker)
                        node->highlight(3, false);
                });
}
