/*
 * Gathers the graphics of the records machined on the Bottom side, reduces them to their topmost
 * meshes and multiplies each mesh's world matrix by the given one. Transforms are synced from the
 * root before the product is taken, and below the mesh after it.
 */
#include "pcb/workflow/alignment/PCBBottomExecutionMove.h"

#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/workflow/alignment/PCBTopmostGraphicsMeshes.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"

#include <vector>

namespace {

bool isBottomMoveRecord(const PCBSourceRecord& record)
{
    return PCBSourceService::machinedOnSide(record, PCBExecutionSide::Bottom);
}

void syncFromRoot(Mesh* mesh)
{
    // The chain is gathered from the mesh upwards and synced in reverse, so a parent is done
    // before its child.
    std::vector<Mesh*> chain;
    for (Mesh* node = mesh; node; node = node->parent)
        chain.push_back(node);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        (*it)->syncTransform();
}

} // namespace

int transformBottomExecutionGraphics(const ProjectInfo& project, Scene* scene,
                                     const glm::mat4& world)
{
    if (!scene)
        return 0;
    QList<Graphics*> layers;
    for (const PCBSourceRecord& record : project.SchemeInfoPCB.sources) {
        if (!isBottomMoveRecord(record))
            continue;
        // Two records may yield the same layer; the contains test lists it once.
        for (Graphics* layer :
             PCBSourceService::graphicsForSourceSide(project, record, PCBExecutionSide::Bottom))
            if (layer && !layers.contains(layer))
                layers.append(layer);
    }
    int count = 0;
    for (Mesh* mesh : collectTopmostGraphicsMeshes(layers, scene)) {
        syncFromRoot(mesh);
        // With `world` on the left the move acts along world axes after the existing placement: a
        // shift of 5 takes a mesh from x = 10 to 15, however it is rotated.
        mesh->setTransform(world * mesh->worldMatrix, true);
        mesh->traverse([](Mesh* node) { node->syncTransform(); });
        mesh->updateBoundingBox();
        ++count;
    }
    return count;
}
