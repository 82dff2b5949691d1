// Showing and hiding the outline previews of the representation cache,
// and dropping those of one side or one outline choice.
#include "pcb/services/outline/PCBOutlineCenterlineService.h"

#include "pcb/services/outline/PCBOutlineRepresentationCache.h"
#include "pcb/services/source/PCBSourceService.h"

#include "project/ProjectInfo.h"
#include "project/ProjectRecord.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

namespace {

using DisplayLayer = PCBSourceService::DerivedLayer;

DisplayLayer displayLayerOf(PCBExecutionSide side)
{
    return side == PCBExecutionSide::Bottom ? DisplayLayer::BottomOutline
                                            : DisplayLayer::TopOutline;
}

Mesh* displayMesh(Scene* scene, const QString& id)
{
    return id.isEmpty() ? nullptr : scene->getMeshById(id.toStdString());
}

} // namespace

void PCBOutlineCenterlineService::showRepresentation(Scene* scene, const ProjectRecord& record,
                                                     const PCBOutlineFallbackState& state,
                                                     PCBExecutionSide side)
{
    ProjectInfo& project = record.info();
    hideAll(scene, project);
    const PCBOutlineRepresentation shown = resolveRepresentation(scene, project, state, side);
    Mesh* preview = scene && shown.resolved ? displayMesh(scene, shown.meshId) : nullptr;
    if (!preview)
        return;
    // A request for no side in particular shows the layer the preview was
    // made for. The layers are told apart by their meshes' id prefix, so
    // naming a Bottom preview as the Top layer would make a new layer on
    // every call, none of them the one shown.
    const bool bottomPreview =
        shown.meshId.startsWith(PCBSourceService::derivedMeshPrefix(DisplayLayer::BottomOutline));
    const DisplayLayer layer =
        side == PCBExecutionSide::Top || side == PCBExecutionSide::Bottom
            ? displayLayerOf(side)
            : displayLayerOf(bottomPreview ? PCBExecutionSide::Bottom : PCBExecutionSide::Top);
    PCBSourceService::registerDerivedLayer(record, layer, {shown.meshId});
    PCBSourceService::setDerivedLayerVisible(project, layer, true);
    preview->show(true);
    // A single line on its own side takes its contour's place on screen.
    for (const PCBOutlineRepresentationEntry& entry : representationEntries())
        if (entry.meshId == shown.meshId && entry.sameSide) {
            if (Mesh* source = displayMesh(scene, entry.sourceMeshId))
                source->show(false);
            break;
        }
}

void PCBOutlineCenterlineService::hideAll(Scene* scene, ProjectInfo& project)
{
    PCBSourceService::setDerivedLayerVisible(project, DisplayLayer::TopOutline, false);
    PCBSourceService::setDerivedLayerVisible(project, DisplayLayer::BottomOutline, false);
    if (!scene)
        return;
    for (const PCBOutlineRepresentationEntry& entry : representationEntries())
        if (Mesh* preview = displayMesh(scene, entry.meshId))
            preview->show(false);
}

void PCBOutlineCenterlineService::clearSide(Scene* scene, ProjectInfo& project,
                                            PCBExecutionSide side)
{
    const QByteArray suffix = (QLatin1Char('|') + outlineSideText(side)).toUtf8();
    for (const QByteArray& scope : representationScopes())
        if (scope.endsWith(suffix))
            eraseRepresentation(scene, scope);
    PCBSourceService::removeDerivedLayer(project, displayLayerOf(side));
}

void PCBOutlineCenterlineService::clear(Scene* scene, const QString& fallbackId)
{
    const QByteArray prefix = (fallbackId + QLatin1Char('|')).toUtf8();
    for (const QByteArray& scope : representationScopes())
        if (scope.startsWith(prefix))
            eraseRepresentation(scene, scope);
}
