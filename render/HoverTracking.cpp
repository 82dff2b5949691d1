/*
 * Turns the hover pick that arrives frames late into mesh highlights and a 3D point under the
 * cursor. A result is first checked against the current camera and cursor; an outdated one is
 * dropped, an accepted one replaces the previous highlights. The ids of the last accepted result
 * are what the next one uses to switch old highlights off. The point comes from the same
 * read-back's depth samples and is finally expressed in the active coordinate frame.
 */
#include "render/HoverTracking.h"

#include "cad/step/selection/StepFacePicking.h"
#include "render/core/Camera.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/MeshUuids.h"
#include "scene/Scene.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace {

float largestDifference(const glm::mat4& a, const glm::mat4& b)
{
    float largest = 0.0f;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            largest = std::max(largest, std::fabs(a[c][r] - b[c][r]));
    return largest;
}

bool containsId(const std::vector<Mesh*>& meshes, const std::string& id)
{
    return std::any_of(meshes.begin(), meshes.end(),
                       [&](const Mesh* m) { return m && m->uuid == id; });
}

// Unlike the overload above, this one dereferences the mesh, so callers check for null first.
bool containsId(const std::vector<std::string>& ids, const Mesh* mesh)
{
    return std::find(ids.begin(), ids.end(), mesh->uuid) != ids.end();
}

// The picked face is already shown as part of a restored face selection.
bool shownAsRestored(const Mesh* mesh)
{
    const std::vector<int32_t>& restored = *mesh->savedSelectedFaces;
    // A non-empty list decides alone; the single saved face counts only when the list is empty,
    // with -1 meaning none.
    if (!restored.empty())
        return std::find(restored.begin(), restored.end(), mesh->pickedFace) != restored.end();
    return mesh->savedPickedFace != -1 && mesh->savedPickedFace == mesh->pickedFace;
}

} // namespace

std::vector<Mesh*> resolveMeshIds(Scene& scene, const std::vector<std::string>& ids)
{
    std::vector<Mesh*> meshes;
    for (const std::string& id : ids)
        if (Mesh* mesh = scene.getMeshById(id))
            meshes.push_back(mesh);
    return meshes;
}

bool hoverReadbackFresh(const Camera& camera, const HoverPickReadback& readback,
                        const glm::vec2& mousePosition)
{
    if (largestDifference(readback.view, camera.viewMatrix()) > 0.001f)
        return false;
    if (largestDifference(readback.projection, camera.projectionMatrix()) > 0.001f)
        return false;
    // The read-back counts y from the bottom, the mouse from the top: in a view 600 high, y = 200
    // becomes 399.
    const glm::vec2 requested(static_cast<float>(readback.x),
                              camera.viewportHeight - 1.0f - static_cast<float>(readback.y));
    return glm::length(mousePosition - requested) <= 8.0f;
}

void resolveHover(Scene& scene, HoverTracking& hover, const std::vector<Mesh*>& picked,
                  HoverPickReadback& readback, const Camera& camera, const glm::vec2& mousePosition)
{
    const std::string& source = scene.centerMoveSourceId;
    if (!hoverReadbackFresh(camera, readback, mousePosition)) {
        // Switches off highlights on the meshes of the stale pick, except those the last accepted
        // result highlighted. previousHoverIds is left as it is, so the next accepted result can
        // still clear them.
        if (!picked.empty() && picked.back() && picked.back()->uuid != source) {
            Mesh* last = picked.back();
            if (last->kind == MeshType::StepModel) {
                for (Mesh* mesh : picked)
                    if (mesh && !containsId(hover.previousHoverIds, mesh))
                        mesh->hover(false);
            } else if (!containsId(hover.previousHoverIds, last)) {
                last->hover(false);
            }
        }
        hover.hoveredMeshIds.clear();
        hover.hoverValid = false;
        readback.valid = false;
        return;
    }

    const std::vector<Mesh*> previous = resolveMeshIds(scene, hover.previousHoverIds);
    if (!hover.previousHoverIds.empty()) {
        const std::string& lastId = hover.previousHoverIds.back();
        Mesh* last = scene.getMeshById(lastId);
        if (lastId != source && last) {
            // The kind of the last mesh decides, mirroring how highlights are set below: a step
            // model may have lit every mesh of the pick, any other kind only the last one.
            if (last->kind == MeshType::StepModel) {
                for (Mesh* mesh : previous)
                    if (!containsId(picked, mesh->uuid))
                        mesh->hover(false);
            } else if (!containsId(picked, lastId)) {
                last->hover(false);
            }
        }
    }
    // Overwritten only after the old highlights are cleared, since the old ids are needed up to
    // here.
    hover.previousHoverIds = meshUuids(picked);
    hover.hoveredMeshIds = hover.previousHoverIds;
    hover.hoverPixel = glm::vec2(static_cast<float>(readback.x),
                                 camera.viewportHeight - 1.0f - static_cast<float>(readback.y));
    hover.hoverValid = true;
    hover.drawnEdits = readback.drawnEdits;

    if (picked.empty() || !picked.back())
        return;
    Mesh* last = picked.back();
    // These get no highlight, though their ids are already recorded as hovered above.
    if (last->uuid == source || last->kind == MeshType::Toolpath)
        return;
    if (last->kind != MeshType::StepModel) {
        last->hover(true);
        return;
    }
    for (Mesh* mesh : picked) {
        StepFaceSelection::logStepHoverFaceIfChanged(mesh ? mesh->hoverFace : -1);
        // A face already displayed by a restored selection is left alone, so hovering does not
        // highlight it a second time.
        if (mesh && !shownAsRestored(mesh))
            mesh->hover(true);
    }
}

bool updateMousePoint(Scene& scene, const Camera& camera, const HoverPickReadback& readback,
                      bool showMousePoint, glm::vec3& pointInFrame)
{
    const float n = camera.nearPlane, f = camera.farPlane;
    const float* chosen = nullptr;
    for (const float& d : readback.depth) {
        // Inverts the perspective depth mapping: d = 0 gives n and d = 1 gives f. With n = 1 and f
        // = 1000, d = 0.5 is only about 2 units away.
        const float z = 2.0f * n * f / ((f + n) - (2.0f * d - 1.0f) * (f - n));
        // The strict lower bound rejects d = 0, and the 10 units of slack reject the far plane,
        // where a depth buffer cleared to 1 lands.
        if (z > n && z < f - 10.0f) {
            chosen = &d;
            break;
        }
    }
    Mesh* marker = scene.getMeshByName("mousepoint");
    if (!chosen) {
        if (marker)
            marker->show(false);
        return false;
    }
    // unProject wants window coordinates with a bottom-left origin, which is how the read-back
    // stores its pixel, so y is not flipped here.
    const glm::vec3 world = glm::unProject(
        glm::vec3(static_cast<float>(readback.x), static_cast<float>(readback.y), *chosen),
        camera.viewMatrix(), camera.projectionMatrix(),
        glm::vec4(0.0f, 0.0f, camera.viewportWidth, camera.viewportHeight));
    if (showMousePoint && marker) {
        marker->show(true);
        marker->setPosWorld(world);
    }
    // The marker has already been handled by now; false only means that no frame coordinates were
    // produced.
    if (scene.currentCoordinateId.empty())
        return false;
    AxisNodeMesh* frame = scene.getCoordinateById(scene.currentCoordinateId);
    if (!frame)
        return false;
    // The inverse takes world to frame coordinates, and w = 1 lets the translation apply: with an
    // unrotated, unscaled frame at x = 100, world x = 120 becomes 20.
    pointInFrame = glm::vec3(glm::inverse(frame->worldMatrix) * glm::vec4(world, 1.0f));
    return true;
}
