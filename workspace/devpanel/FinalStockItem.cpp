/*
 * Turns the checked operations into G-code, mills that program into a stock model and adds the
 * resulting surface to the current coordinate system as a mesh. The stock's shape and size come
 * from the project, and each missing precondition ends the run before the expensive rebuild
 * starts. Only a failed rebuild is reported, on the error stream.
 */
#include "workspace/devpanel/FinalStockItem.h"

#include "workspace/devpanel/SelectedOperations.h"

#include "project/ProjectManager.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"
#include "simulation/rebuild/DexelVoxelRebuilder.h"
#include "workspace/Application.h"
#include "workspace/Interaction.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <cmath>
#include <iostream>

namespace {

// The finiteness test is needed beside the sign test: infinity is greater than zero and would pass
// the second one alone.
bool positiveFinite(float v)
{
    return std::isfinite(v) && v > 0.0f;
}

} // namespace

void rebuildFinalStockOfSelection(Application& app)
{
    const QList<Paths*> operations = selectedOperations();
    if (operations.isEmpty())
        return;
    const std::string gcode = Interaction::exportPathsToGcode_imGUI(operations, false);

    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const StockInfo& stock = project.stStockInfo;
    const bool round = stock.StockShape == static_cast<StockShapeType>(0);
    cutsim::DexelVoxelRebuilderOptions options;
    options.name = "im_gui_test";
    options.machiningAngleFlag = project.emCurMachiningAngle == 1;
    options.fourAxis = project.b4DType;
    options.cylinderStock = round;
    // A round stock lies along X, so its diameter serves for both Y and Z: length 100 and diameter
    // 40 give a box of 100 x 40 x 40.
    const float x = static_cast<float>(stock.length);
    const float y = static_cast<float>(round ? stock.diameter : stock.width);
    const float z = static_cast<float>(round ? stock.diameter : stock.height);

    if (!app.scene)
        return;
    Scene& scene = *app.scene;
    AxisNodeMesh* node = scene.getCoordinateById(scene.currentCoordinateId);
    if (!node || !positiveFinite(x) || !positiveFinite(y) || !positiveFinite(z))
        return;

    cutsim::DexelVoxelRebuilder rebuilder;
    cutsim::DexelVoxelRebuildOutput output;
    if (!rebuilder.BuildFromGCode(gcode, output, options)) {
        std::cerr << "final-stock rebuild failed: " << rebuilder.lastError() << std::endl;
        return;
    }
    node->syncTransform();
    // Shifts by half the stock size, so a 100 x 60 x 20 stock moves by (-50, -30, -10) and a
    // corner at the origin ends up with the box centred there.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), glm::vec3(-x / 2, -y / 2, -z / 2));
    // The mesh hangs below the node, so the node's own transform is divided out first: worldMatrix
    // * local gives back `world`, wherever the coordinate system stands.
    const glm::mat4 local = glm::inverse(node->worldMatrix) * world;
    std::vector<std::uint32_t> indices;
    // Flattens the triangles to three indices each, in their order, so that the winding is kept.
    indices.reserve(3 * output.surfaceMesh.triangles.size());
    for (const auto& t : output.surfaceMesh.triangles)
        indices.insert(indices.end(), t.begin(), t.end());
    Mesh* mesh = MeshHelper::createMeshFrom(output.surfaceMesh.vertices, indices, {}, {});
    if (!mesh)
        return;
    mesh->name = "DexelVoxelMeshImGui";
    mesh->setTransform(local, false);
    // When the scene refuses the mesh, it still belongs to this function and must be deleted here.
    if (!scene.addToCoordinate(mesh))
        delete mesh;
}

DevMenuItem finalStockItem()
{
    return {"test slice z", "", DevMenuItem::Kind::Queued, rebuildFinalStockOfSelection};
}
