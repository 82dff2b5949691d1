/*
 * Measures the stock, the models and the selection as boxes in the active coordinate system's
 * frame, and moves, scales or turns the selection to suit the stock. The stock is the scene mesh
 * named "grid"; the frame is the node of the scene's current coordinate id. An empty box stands
 * for "nothing to measure", and a caller must test for it before using the numbers. The fitting
 * methods act on whatever the scene has selected, so the selection has to be made first.
 */
#include "workspace/SceneStockFit.h"

#include "geometry/FramePoint.h"
#include "geometry/GizmoMath.h"
#include "geometry/StockFit.h"
#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "workspace/SceneSelection.h"
#include "workspace/SelectedTransformUndo.h"
#include "workspace/commands/TransCommand.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// A move smaller than this on all three axes is dropped, so aligning an already aligned selection
// changes nothing.
constexpr float kStockAlignedWithin = 0.000001f;

bool isSolid(int kind)
{
    return kind == MeshType::Model || kind == MeshType::StepModel;
}

// A node found here implies a scene, which is why modelsBox and selectionBox use the scene after
// testing only the node.
AxisNodeMesh* activeStockNode(Scene* scene)
{
    return scene ? scene->getCoordinateById(scene->currentCoordinateId) : nullptr;
}

// Each triangle's world normal (length twice its area) and its area.
std::vector<std::pair<glm::vec3, float>> worldFaces(const std::vector<Mesh*>& meshes)
{
    std::vector<std::pair<glm::vec3, float>> faces;
    for (Mesh* root : meshes) {
        if (!root)
            continue;
        root->traverse([&faces](Mesh* mesh) {
            if (!mesh->geometry || mesh->geometry->drawMode != Geometry::kTriangles)
                return;
            std::vector<glm::vec3> corners;
            try {
                corners = mesh->geometry->getTriangleList();
            } catch (const std::out_of_range&) {
                return; // a damaged index list has no faces to weigh
            }
            // Corners come in threes; an incomplete triple at the end is ignored.
            for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
                const glm::vec3 a(mesh->worldMatrix * glm::vec4(corners[i], 1.0f));
                const glm::vec3 b(mesh->worldMatrix * glm::vec4(corners[i + 1], 1.0f));
                const glm::vec3 c(mesh->worldMatrix * glm::vec4(corners[i + 2], 1.0f));
                // For a right triangle with legs 3 and 4 the normal's length is 12 and the area 6.
                // A degenerate triangle gives a zero normal and no weight.
                const glm::vec3 normal = glm::cross(b - a, c - a);
                faces.emplace_back(normal, glm::length(normal) / 2.0f);
            }
        });
    }
    return faces;
}

} // namespace

glm::AABB SceneStockFit::stockBox() const
{
    Scene* scene = mainScene();
    AxisNodeMesh* node = activeStockNode(scene);
    Mesh* grid = scene ? scene->getMeshByName("grid") : nullptr;
    if (!node || !grid)
        return glm::AABB();
    return stockfit::boxInCoordinate(grid->getWorldBounds(), glm::inverse(node->worldMatrix));
}

glm::AABB SceneStockFit::modelsBox(const std::vector<std::string>& ids) const
{
    Scene* scene = mainScene();
    AxisNodeMesh* node = activeStockNode(scene);
    if (!node)
        return glm::AABB();
    // Solids and flat drawings are gathered apart: as soon as a solid gives a box, the flat ones
    // are left out of the result.
    glm::AABB world;
    glm::AABB flat;
    for (const std::string& id : ids) {
        Mesh* mesh = scene->getMeshById(id);
        if (!mesh)
            continue;
        // Settled before the climb to the parent, and still right after it, because the climb only
        // passes from solid to solid.
        const bool solid = isSolid(mesh->kind);
        if (!solid && mesh->kind != MeshType::Vector2D && mesh->kind != MeshType::Image)
            continue;
        // Faces picked on a model stand for the whole model: it is
        // machined as it lies, so all of it must lie in the stock (a
        // pocket floor inside a stock the model stands out of would be
        // cut at the wrong depth).
        while (solid && mesh->parent && isSolid(mesh->parent->kind))
            mesh = mesh->parent;
        // Refreshed first, so that the bounds read next are not those from before a change.
        mesh->updateBoundingBox();
        (solid ? world : flat).extend(mesh->getWorldBounds());
    }
    const glm::mat4 toStock = glm::inverse(node->worldMatrix);
    if (!world.isEmpty())
        return stockfit::boxInCoordinate(world, toStock);
    // A drawing or picture worked on alone (a laser or 2D job) is burnt or
    // cut on the stock's top wherever it is drawn in height: only its
    // outline across the stock can lie off it. On a bar a drawing is
    // wrapped round it, so its flat outline says nothing.
    if (flat.isEmpty() || ProjectManager::getInstance().getProjectInfo().b4DType)
        return glm::AABB();
    glm::AABB across = stockfit::boxInCoordinate(flat, toStock);
    const glm::AABB stock = stockBox();
    // The outline is laid flat on the stock's top. With the stock at z -20 to 0, both z limits
    // become 0 and only x and y can differ from the stock.
    if (!stock.isEmpty()) {
        across.min.z = stock.max.z;
        across.max.z = stock.max.z;
    }
    return across;
}

// Measures the meshes exactly as selected: a picked face counts by itself here, where modelsBox
// would take the whole model.
glm::AABB SceneStockFit::selectionBox() const
{
    Scene* scene = mainScene();
    AxisNodeMesh* node = activeStockNode(scene);
    if (!node || scene->selectedMeshes.empty())
        return glm::AABB();
    glm::AABB world;
    for (Mesh* mesh : scene->selectedMeshes) {
        if (!mesh)
            continue;
        mesh->updateBoundingBox();
        world.extend(mesh->getWorldBounds());
    }
    return stockfit::boxInCoordinate(world, glm::inverse(node->worldMatrix));
}

glm::AABB SceneStockFit::stockBoxOfSize(Scene* scene, double length, double width, double height)
{
    AxisNodeMesh* node = activeStockNode(scene);
    if (!node)
        return glm::AABB();
    // The box is centred on the world's origin: 100 x 60 x 20 spans -50 to 50, -30 to 30 and -10
    // to 10 before it is brought into the frame. It needs no grid, so a size not shown in the
    // scene can be tested.
    const glm::vec3 half(static_cast<float>(length / 2.0), static_cast<float>(width / 2.0),
                         static_cast<float>(height / 2.0));
    glm::AABB world;
    world.extend(-half);
    world.extend(half);
    return stockfit::boxInCoordinate(world, glm::inverse(node->worldMatrix));
}

bool SceneStockFit::selectionOutOfStockXY() const
{
    return stockfit::outOfStockXY(stockBox(), selectionBox());
}

// Gives the stock's underside as a positive depth below the frame's zero: a lowest z of -20 gives
// 20. When it returns false, depth is left unchanged.
bool SceneStockFit::stockBottomDepth(double& depth) const
{
    if (ProjectManager::getInstance().getProjectInfo().b4DType)
        return false;
    const glm::AABB stock = stockBox();
    if (stock.isEmpty())
        return false;
    depth = -static_cast<double>(stock.min.z);
    return true;
}

bool SceneStockFit::selectionOutOfStockZ() const
{
    return stockfit::outOfStockZ(stockBox(), selectionBox());
}

bool SceneStockFit::selectionOutOfStockZ(double length, double width, double height) const
{
    const glm::AABB stock = stockBoxOfSize(mainScene(), length, width, height);
    return stockfit::outOfStockZ(stock, selectionBox());
}

bool SceneStockFit::selectionOutsideStock2D() const
{
    return stockfit::completelyOutside2D(stockBox(), selectionBox());
}

void SceneStockFit::transformSelection(const glm::mat4& transform)
{
    transformSelectedWithUndo(
        mainScene(),
        [&transform](Mesh& mesh) -> std::optional<glm::mat4> {
            // Multiplied from the left, the transform works along the world's axes after the
            // mesh's own placement; the other order would apply it in the mesh's local axes.
            return transform * mesh.worldMatrix;
        },
        gizmo.rebind);
}

// Moves the selection so that the gizmo's position, not the centre of the selection's box, lands
// on the target. An axis whose flag is off keeps its place.
void SceneStockFit::alignSelection(bool alignXY, bool alignZ, float zOffset)
{
    Scene* scene = mainScene();
    AxisNodeMesh* node = activeStockNode(scene);
    Coordinates* coordinates = ProjectManager::getInstance().getCurCoordinates();
    Mesh* grid = scene ? scene->getMeshByName("grid") : nullptr;
    if (!scene || scene->selectedMeshes.empty() || !coordinates || !node || !grid)
        return;
    const glm::AABB stock = grid->getWorldBounds();
    const glm::vec3 size = stock.getDiagonal();
    // Without a gizmo the identity stands in, which puts the anchor at the world's origin. The
    // fourth column of the matrix is its position.
    const glm::mat4 handles = gizmo.matrix ? gizmo.matrix() : glm::mat4(1.0f);
    const glm::vec3 anchor(glm::inverse(node->worldMatrix) * handles[3]);
    glm::vec3 move(0.0f);
    if (alignXY) {
        const glm::vec3 target =
            stockfit::alignTarget(static_cast<int>(coordinates->getOriginPoint()), size.x, size.y);
        move.x = target.x - anchor.x;
        move.y = target.y - anchor.y;
    }
    // The anchor ends zOffset below the frame's zero: at height 3 with an offset of 0.5 the move
    // is -3.5, leaving it at -0.5.
    if (alignZ)
        move.z = -anchor.z - zOffset;
    if (std::abs(move.x) < kStockAlignedWithin && std::abs(move.y) < kStockAlignedWithin &&
        std::abs(move.z) < kStockAlignedWithin)
        return;
    setGizmoOperation(ImGuizmo::TRANSLATE);
    moves.translate(move.x, move.y, move.z);
}

void SceneStockFit::scaleSelectionToStock()
{
    Scene* scene = mainScene();
    if (!scene || scene->selectedMeshes.empty())
        return;
    const glm::AABB box = selectionBox();
    if (box.isEmpty())
        return;
    const StockInfo stock = ProjectManager::getInstance().getProjectInfo().stStockInfo;
    const glm::vec3 extents =
        stockfit::stockExtents(static_cast<int>(stock.StockShape) == 0, stock.length, stock.width,
                               stock.height, stock.diameter);
    // No factor means there is nothing to scale by, and the selection stays as it is.
    const auto factor = stockfit::fitFactor(box.max - box.min, extents);
    if (!factor)
        return;
    // The scale call is given the change from full size, not the factor: a factor of 0.8 becomes
    // -0.2.
    const float change = *factor - 1.0f;
    setGizmoOperation(ImGuizmo::SCALE);
    moves.scale(change);
}

void SceneStockFit::turnLongAxisHorizontal()
{
    Coordinates* coordinates = ProjectManager::getInstance().getCurCoordinates();
    if (!coordinates)
        return;
    // The move comes before the box is measured and takes place even if no turn follows.
    moves.moveToOrigin(static_cast<int>(coordinates->getOriginPoint()));
    const glm::AABB box = selectionBox();
    Scene* scene = mainScene();
    if (box.isEmpty() || !scene)
        return;
    // An empty result means that no turn is wanted; otherwise it names the axis for a quarter
    // turn.
    const auto axis = stockfit::longAxisTurn(box.max - box.min);
    if (!axis)
        return;
    setGizmoOperation(ImGuizmo::ROTATE_X | ImGuizmo::ROTATE_Y | ImGuizmo::ROTATE_Z);
    scene->manualRotate3D(90.0f, *axis);
}

void SceneStockFit::turnTableFaceDown()
{
    Scene* scene = mainScene();
    if (!scene || scene->selectedMeshes.empty() ||
        !ProjectManager::getInstance().getCurCoordinates())
        return;
    // The faces are weighed in world space, so the turn suits the models as they lie now. It is
    // applied through transformSelection and so goes through the undo-aware path.
    if (const auto turn = stockfit::faceDownTurn(worldFaces(scene->selectedMeshes)))
        transformSelection(*turn);
}

// Borrows the scene's selection to treat all the project's models as one body, so they keep their
// places relative to each other. Whatever was selected before is gone afterwards. Rotary jobs, and
// projects without automatic alignment, return before the selection is touched.
void SceneStockFit::refitModelsAfterStockChange(bool checkXY, bool checkZ)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (!project.stModelAutoProcess.bAutoAlign || project.b4DType)
        return;
    selection.clear();
    for (Graphics* layer : project.lst3DModels)
        selection.addLayer(layer);
    if (!selection.any()) {
        selection.clear();
        return;
    }
    // Only a direction that was asked for and is really out gets corrected: models too high but
    // inside the outline move in z alone.
    const bool outXY = checkXY && selectionOutOfStockXY();
    const bool outZ = checkZ && selectionOutOfStockZ();
    if (outXY || outZ)
        alignSelection(outXY, outZ, 0.5f);
    selection.clear();
}

bool SceneStockFit::meshInsideBlank(Mesh* mesh) const
{
    Scene* scene = mainScene();
    if (!scene || !mesh)
        return false;
    AxisNodeMesh* coordinate = scene->getCoordinateById(scene->currentCoordinateId);
    Mesh* grid = scene->getMeshByName("grid");
    if (!coordinate || !grid)
        return false;
    const glm::mat4 toWork = glm::inverse(coordinate->worldMatrix);
    const glm::AABB blank = grid->getWorldBounds();
    // The bounds are read without a refresh, unlike in selectionBox, so the mesh's bounding box
    // must be up to date when this is called.
    const glm::AABB box = mesh->getWorldBounds();
    const glm::vec3 blankMin = transformPoint(toWork, blank.min);
    const glm::vec3 blankMax = transformPoint(toWork, blank.max);
    const glm::vec3 boxMin = transformPoint(toWork, box.min);
    const glm::vec3 boxMax = transformPoint(toWork, box.max);
    // Touching the blank's faces counts as inside: on a blank from 0 to 100, a box from 0 to 100
    // passes and one to 100.1 fails. Written as a negated test, it also turns down coordinates
    // that are not numbers.
    for (int axis = 0; axis < 3; ++axis)
        if (!(blankMin[axis] <= boxMin[axis] && boxMax[axis] <= blankMax[axis]))
            return false;
    return true;
}
