/*
 * Resizes the floor grid about the origin and brings along what is placed relative to it. redo()
 * and undo() both go through resize(), with the new or the old size and a flag for the direction.
 * Order matters there: the gizmos are placed before their label sprites copy their positions, and
 * the camera is fitted last. Gizmos, ruler, labels and coordinate nodes are touched only when the
 * scene has a grid and the services have a gizmo collection.
 */
#include "workspace/commands/ChangeGridCommand.h"

#include "workspace/commands/WorkspaceServices.h"

#include "render/core/Camera.h"
#include "scene/AxisNodeMesh.h"
#include "scene/GridMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Scene.h"
#include "scene/Sigs.h"
#include "simulation/prototypes/MCHelper.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace {

const char* const kAxisCircleLayer = "axis_circle";
const char* const kAxisSpriteLayer = "axis_sprite";

// Values closer to zero than 0.001 count as lying on the middle plane: -0.0005 gives 0, -20 gives
// -1 and 35 gives 1. Without that band, rounding noise would throw a centred node out to one side.
float octantSign(float v)
{
    if (std::fabs(v) < 0.001f)
        return 0.0f;
    return v > 0.0f ? 1.0f : -1.0f;
}

// The circles are the workspace's own helpers: nothing else holds them, so
// they go with their layer rather than be left allocated.
void removeAxisCircles(Scene& scene)
{
    auto it = scene.layers.find(kAxisCircleLayer);
    if (it == scene.layers.end())
        return;
    // The pointers are taken out first, because the layer's list cannot be relied on once the
    // layer is removed and the circles still have to be deleted.
    std::vector<Mesh*> circles = std::move(it->second);
    scene.remove(kAxisCircleLayer);
    for (Mesh* circle : circles)
        delete circle;
}

void addAxisCircles(Scene& scene, const glm::vec3& size)
{
    const glm::vec3 h = size * 0.5f;
    // Half the diagonal of the Y-Z section, so the circle encloses a rectangular stock end: size
    // (300, 60, 80) gives radius 50, and the two circles are shifted by -150 and 150 along X.
    const float radius = 0.5f * std::sqrt(size.y * size.y + size.z * size.z);
    const glm::quat quarterAboutY(0.7071068f, 0.0f, 0.7071068f, 0.0f); // w, x, y, z
    for (float end : {-0.5f, 0.5f}) {
        Mesh* circle = MeshHelper::createCircle(glm::vec3(0.0f, 0.0f, h.z), radius);
        if (!circle)
            continue;
        circle->pickable = false;
        circle->rotate(quarterAboutY, false);
        circle->move(glm::vec3(end * size.x, 0.0f, 0.0f));
        circle->setColor(glm::vec3(0.529f, 0.529f, 0.529f), true);
        scene.add(kAxisCircleLayer, circle);
    }
}

// The label sprite of each gizmo mesh follows it.
void placeAxisSprites(Scene& scene, const std::vector<Mesh*>& gizmos)
{
    auto it = scene.layers.find(kAxisSpriteLayer);
    if (it == scene.layers.end())
        return;
    // Sprite i belongs to gizmo i; the shorter list ends the pairing.
    const std::vector<Mesh*>& sprites = it->second;
    for (std::size_t i = 0; i < gizmos.size() && i < sprites.size(); ++i)
        if (gizmos[i] && sprites[i])
            sprites[i]->setPosWorld(gizmos[i]->getPosWorld());
}

void keepCoordinateOctants(Scene& scene, const glm::vec3& h)
{
    auto it = scene.layers.find(scene.coordinateLayerName);
    if (it == scene.layers.end())
        return;
    for (Mesh* entry : it->second) {
        auto* node = dynamic_cast<AxisNodeMesh*>(entry);
        if (!node)
            continue;
        // The octant is read from where the node stands now, so the same code serves growing,
        // shrinking and undo: with half size (150, 100, 40) a node at (-20, 35, 0) goes to (-150,
        // 100, 0).
        const glm::vec3 p = node->getPosWorld();
        node->setPosWorld(
            glm::vec3(octantSign(p.x) * h.x, octantSign(p.y) * h.y, octantSign(p.z) * h.z));
    }
}

// Looks from above at the work area with a 300 mm margin, the box widened
// to the viewport's aspect. A viewport without height is fitted as square
// (its aspect would make the box infinite).
void fitCamera(WorkspaceServices& workspace, const glm::vec3& size)
{
    Camera* camera = workspace.camera();
    const int ix = static_cast<int>(size.x);
    const int iy = static_cast<int>(size.y);
    // Reported before the camera check, so the extent is updated without a camera too. Fractions
    // are cut off: 400.9 becomes 400.
    workspace.setWorkAreaExtent(static_cast<float>(ix), static_cast<float>(iy));
    if (!camera)
        return;
    camera->eye = camera->homeEye;
    camera->target = camera->homeTarget;
    camera->up = camera->homeUp;
    float w = static_cast<float>(ix) + 300.0f;
    float ht = static_cast<float>(iy) + 300.0f;
    float aspect = 1.0f;
    if (camera->viewportHeight > 0.0f && std::isfinite(camera->viewportWidth) &&
        camera->viewportWidth > 0.0f)
        aspect = camera->viewportWidth / camera->viewportHeight;
    // One side is only ever widened, so the whole box stays in view: a 400 by 400 area gives 700
    // by 700, which becomes 1400 by 700 at aspect 2 and 700 by 1400 at aspect 0.5.
    if (w > aspect * ht)
        ht = w / aspect;
    else
        w = aspect * ht;
    camera->orthoLeft = camera->homeOrtho[0] = -w / 2.0f;
    camera->orthoRight = camera->homeOrtho[1] = w / 2.0f;
    camera->orthoTop = camera->homeOrtho[2] = ht / 2.0f;
    camera->orthoBottom = camera->homeOrtho[3] = -ht / 2.0f;
    camera->toTopView(camera->viewFromAbove);
}

} // namespace

ChangeGridCommand::ChangeGridCommand(Scene* scene, glm::vec3 size, bool blockStock, bool threeAxis)
    : scene(scene), oldSize(size), newSize(size), blockStock(blockStock), threeAxis(threeAxis)
{
    Mesh* grid = scene ? scene->getMeshByName("grid") : nullptr;
    if (grid) {
        // Measured at construction, because the first redo() already changes the grid.
        const glm::AABB box = grid->getWorldBounds();
        if (!box.isEmpty())
            oldSize = box.max - box.min;
    }
}

void ChangeGridCommand::redo()
{
    resize(newSize, true);
}

void ChangeGridCommand::undo()
{
    resize(oldSize, false);
    Sigs::get()->sigGridChanged(oldSize);
}

void ChangeGridCommand::resize(const glm::vec3& size, bool forward)
{
    WorkspaceServices& workspace = WorkspaceServices::get();
    const glm::vec3 h = size * 0.5f;
    auto* grid = scene ? dynamic_cast<GridMesh*>(scene->getMeshByName("grid")) : nullptr;
    if (grid) {
        grid->changeTo(-h, h);
        if (workspace.hasGizmoCollection()) {
            if (!forward) {
                workspace.placeGizmosForHalfSize(h);
            } else if (threeAxis) {
                workspace.setWorkAreaSize(size);
                workspace.placeGizmosForHalfSize(h);
                removeAxisCircles(*scene);
            } else {
                // The gizmos sit on the rotary axis, the circles mark the
                // ends of the rotary stock.
                removeAxisCircles(*scene);
                workspace.setWorkAreaSize(size);
                workspace.placeGizmosForHalfSize(glm::vec3(h.x, 0.0f, 0.0f));
                // The earlier circles were removed above, so repeated redos do not pile up more of
                // them.
                addAxisCircles(*scene, size);
            }
            workspace.updateRulerMesh(glm::vec4(0.0f, size.x, 0.0f, size.z), 0.0f);
            placeAxisSprites(*scene, workspace.gizmoMeshes());
            keepCoordinateOctants(*scene, h);
        }
    }
    // With no services bound the grid change above still stands; only the display scale, the gizmo
    // refresh and the camera fit are skipped.
    if (!WorkspaceServices::isBound())
        return;
    // The test object's display scale (which keeps nothing); none is made.
    if (MCHelper* helper = workspace.marchingCubesHelper())
        helper->setDisplayScale(size);
    if (forward)
        workspace.forceGizmoUpdate();
    fitCamera(workspace, size);
}
