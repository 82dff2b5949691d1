/*
 * Measures the joint world box of the Top layers against a stock centred on the origin and, when
 * the box sticks out but would fit, moves the layers' topmost meshes by one shared translation.
 * The checks run before the first mesh is touched, so a false from them leaves the scene as it
 * was.
 */
#include "pcb/workflow/alignment/PCBTopBoardOnStock.h"

#include "model/Graphics.h"
#include "pcb/model/SchemeInfoPCB.h"
#include "pcb/services/outline/PCBOutlineSideMapping.h"
#include "pcb/services/source/PCBSourceService.h"
#include "pcb/workflow/alignment/PCBTopmostGraphicsMeshes.h"
#include "project/ProjectInfo.h"
#include "scene/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

constexpr float kOnStockToleranceMm = 0.01f;

// The layers machined from the Top: the Top sources' own and a shared
// outline's Top copy.
QList<Graphics*> topLayers(const ProjectInfo& project)
{
    // A shared outline counts whichever side its record is executed on. Several records can lead
    // to the same layer, so duplicates are dropped.
    QList<Graphics*> layers;
    for (const PCBSourceRecord& record : project.SchemeInfoPCB.sources) {
        if (record.status == PCBParseStatus::Empty)
            continue;
        const bool sharedOutline = record.sourceSide == PCBSourceSide::SharedMechanical &&
                                   record.layerType == PCBLayerType::Outline;
        if (record.executionSide != PCBExecutionSide::Top && !sharedOutline)
            continue;
        for (Graphics* layer :
             PCBSourceService::graphicsForSourceSide(project, record, PCBExecutionSide::Top))
            if (layer && !layers.contains(layer))
                layers.append(layer);
    }
    return layers;
}

} // namespace

bool placeTopBoardOnStock(const ProjectInfo& project, Scene* scene)
{
    const StockInfo& stock = project.stStockInfo;
    // Written as `!(x > 0.0)` so that a NaN size is refused along with zero and negative ones.
    if (!scene || project.SchemeInfoPCB.bReadOnly || stock.StockShape != Square ||
        !(stock.length > 0.0) || !(stock.width > 0.0))
        return false;
    const QList<Graphics*> layers = topLayers(project);
    glm::AABB box;
    if (layers.isEmpty() || !graphicsWorldBounds(layers, scene, box))
        return false;
    // The stock stands centred on the world's origin.
    const auto halfL = float(stock.length / 2.0);
    const auto halfW = float(stock.width / 2.0);
    // With a stock 100 mm long, halfL is 50. A board from 0 to 80 passes 50.01, so it is not on
    // the stock; its length of 80 fits, and a shift of -40 puts it at -40 to 40.
    const bool onStock =
        box.min.x >= -halfL - kOnStockToleranceMm && box.max.x <= halfL + kOnStockToleranceMm &&
        box.min.y >= -halfW - kOnStockToleranceMm && box.max.y <= halfW + kOnStockToleranceMm;
    const bool fits =
        box.max.x - box.min.x <= 2.0f * halfL && box.max.y - box.min.y <= 2.0f * halfW;
    if (onStock || !fits)
        return false;
    const glm::vec3 shift(-0.5f * (box.min.x + box.max.x), -0.5f * (box.min.y + box.max.y), 0.0f);
    const glm::mat4 move = glm::translate(glm::mat4(1.0f), shift);
    bool moved = false;
    for (Mesh* mesh : collectTopmostGraphicsMeshes(layers, scene)) {
        // The hierarchy is synced before worldMatrix is read. The move multiplies from the left,
        // so it shifts along the world's axes whatever the mesh's own rotation, and the nodes
        // below are synced afterwards to follow.
        PCBSourceService::syncMeshHierarchy(mesh);
        mesh->setTransform(move * mesh->worldMatrix, true);
        mesh->traverse([](Mesh* node) { node->syncTransform(); });
        mesh->updateBoundingBox();
        moved = true;
    }
    return moved;
}
