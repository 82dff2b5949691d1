// The outline meshes of one top-clearance height group, laid flat 0.1 mm
// above the group's top in the active frame.
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include "toolpath/heightmap/pocket/PocketRoughObjects.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/engine/PathGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kOutlineAbove = 0.1;
constexpr double kOneHeight = 0.001;
const char* const kOutlinePrefix = "pocket_rough_top_clearance_contour_";

// Clears the face selections of the STEP model meshes in a tree while it
// lives, so the projection of a whole object is not cut down to the
// user's faces, and puts every one back however the scope is left.
class ScopedStepFaceSelectionSuspension
{
public:
    explicit ScopedStepFaceSelectionSuspension(Mesh* root)
    {
        root->traverse([this](Mesh* mesh) {
            if (mesh->kind != MeshType::StepModel)
                return;
            saved.push_back({mesh, mesh->pickedFace, mesh->selectedFaces});
            mesh->pickedFace = -1;
            mesh->selectedFaces.clear();
        });
    }
    ~ScopedStepFaceSelectionSuspension()
    {
        for (Saved& entry : saved) {
            entry.mesh->pickedFace = entry.picked;
            entry.mesh->selectedFaces = std::move(entry.faces);
        }
    }
    ScopedStepFaceSelectionSuspension(const ScopedStepFaceSelectionSuspension&) = delete;
    ScopedStepFaceSelectionSuspension& operator=(const ScopedStepFaceSelectionSuspension&) = delete;

private:
    struct Saved
    {
        Mesh* mesh;
        int32_t picked;
        std::vector<int32_t> faces;
    };
    std::vector<Saved> saved;
};

// Takes an unusable outline out of the scene; nothing else holds it yet.
void discard(Scene& scene, Mesh* mesh)
{
    scene.remove(mesh);
    delete mesh;
}

// Lays the outline at `target`; false (and the outline discarded) when it
// has nothing to lay.
bool placeOutline(Scene& scene, Mesh* mesh, double target)
{
    const Geometry* geometry = mesh->geometry;
    if (geometry == nullptr || !std::isfinite(target) || geometry->position.data.empty()) {
        discard(scene, mesh);
        return false;
    }
    const float z = (mesh->localMatrix * glm::vec4(geometry->position.data.front(), 1.0f)).z;
    if (!std::isfinite(z)) {
        discard(scene, mesh);
        return false;
    }
    mesh->move(glm::vec3(0.0f, 0.0f, static_cast<float>(target - static_cast<double>(z))));
    mesh->name = kOutlinePrefix + mesh->uuid;
    mesh->pickable = true;
    mesh->updateBoundingBox();
    return true;
}

} // namespace

std::vector<Mesh*>
PocketRoughBuilder::buildTopClearanceContours(const PocketRoughTopClearanceAnalysis& analysis)
{
    std::vector<Mesh*> outlines;
    Scene* scene = PocketRoughObjects::mainScene();
    if (!analysis.valid || analysis.contours.empty() || scene == nullptr)
        return outlines;
    const auto highest =
        std::max_element(analysis.contours.begin(), analysis.contours.end(),
                         [](const PocketRoughTopClearanceContour& a,
                            const PocketRoughTopClearanceContour& b) { return a.topZ < b.topZ; });
    const double top = highest->topZ;
    if (!std::isfinite(top))
        return outlines;
    // One height group only: a mixed input leaves the scene untouched.
    for (const PocketRoughTopClearanceContour& contour : analysis.contours)
        if (!std::isfinite(contour.topZ) || std::abs(top - contour.topZ) > kOneHeight)
            return outlines;
    const double target = top + kOutlineAbove;

    std::size_t expected = 0;
    for (const PocketRoughTopClearanceContour& contour : analysis.contours)
        expected += static_cast<std::size_t>(std::max(1, contour.expectedOutlineCount));
    outlines.reserve(expected);

    PathGenerator generator(scene);
    const glm::vec3 red(1.0f, 0.0f, 0.0f);
    for (const PocketRoughTopClearanceContour& contour : analysis.contours) {
        Mesh* root =
            contour.rootObjectId.empty() ? nullptr : scene->getMeshById(contour.rootObjectId);
        if (root == nullptr)
            continue;
        std::vector<Mesh*> projected;
        if (!contour.meshId.empty() && !contour.faceIds.empty()) {
            Mesh* mesh = scene->getMeshById(contour.meshId);
            if (mesh == nullptr)
                continue;
            projected = generator.generateContour2DByProjectMeshFacesYK_DozIr(
                mesh, contour.faceIds, red, true, PathGenerator::LargestContour);
        } else {
            const ScopedStepFaceSelectionSuspension suspended(root);
            projected = generator.generateContour2DByProjectMeshYK_DozIr(
                {root}, red, true, PathGenerator::LargestContour);
        }
        for (Mesh* mesh : projected)
            if (mesh != nullptr && placeOutline(*scene, mesh, target))
                outlines.push_back(mesh);
    }
    return outlines;
}
