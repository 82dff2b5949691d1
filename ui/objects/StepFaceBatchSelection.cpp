/*
 * Toggles the selection of all STEP faces that a predicate accepts. A walk over the scene's layers
 * and mesh trees first gathers the matches per mesh and learns whether all are selected already;
 * only then are faces added or removed, so one decision holds for the whole scene. The face lists
 * and picked faces are updated first, then the scene's mesh selection, and last the listeners are
 * told. The two predicates sort faces by surface kind and by the tilt of their axis.
 */
#include "ui/objects/StepFaceBatchSelection.h"

#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFacePicking.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/TopShadingFilter.h"
#include "geometry/MathConstants.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "scene/SceneView.h"
#include "scene/Sigs.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

namespace StepFaceBatchSelection {

namespace {

constexpr double kRadiansPerDegree = Math::kRadPerDeg;
constexpr double kDegreesPerRadian = Math::kDegPerRad;
constexpr float kLongestDirection = 1000000.0f;
constexpr float kShortestDirection = 1e-6f;

struct Matched
{
    Mesh* mesh;
    std::vector<int> ids;
};

double verticalThresholdDegrees()
{
    return g_step_face_similarity_config().verticalAngleThreshold;
}

// Such an axis has no usable direction; both predicates test this before they divide by the
// length.
bool degenerate(float length)
{
    return length > kLongestDirection || length < kShortestDirection;
}

// allSelected is only ever cleared, so the caller must pass it in as true. Children are visited
// even below a hidden or non-STEP mesh.
void collect(Mesh* mesh, const StepFacePredicate& predicate, std::vector<Matched>& matched,
             bool& allSelected)
{
    if (!mesh)
        return;
    if (mesh->kind == MeshType::StepModel && mesh->visibility() &&
        StepFaceSelection::ensureCurrentStepFaceSignatures(mesh)) {
        std::vector<int> ids;
        for (const StepFaceRecord& face : mesh->stepFaceCache->stepFaceWorldRecords)
            if (predicate(face))
                ids.push_back(face.faceIndex);
        // Filtered before the tests below, so faces it drops neither count as matches nor clear
        // allSelected.
        StepFaceSelection::filterBatchSelectedFacesByTopShading(mesh, ids);
        if (!ids.empty()) {
            const std::unordered_set<int> selected(mesh->selectedFaces.begin(),
                                                   mesh->selectedFaces.end());
            if (selected.empty() ||
                std::any_of(ids.begin(), ids.end(), [&](int id) { return !selected.count(id); }))
                allSelected = false;
            matched.push_back({mesh, std::move(ids)});
        }
    }
    for (Mesh* child : mesh->children)
        collect(child, predicate, matched, allSelected);
}

void removeFaces(Mesh* mesh, const std::vector<int>& ids)
{
    const std::unordered_set<int> drop(ids.begin(), ids.end());
    auto& faces = mesh->selectedFaces;
    // The order of the remaining faces is kept, so back() still names the latest of them.
    faces.erase(std::remove_if(faces.begin(), faces.end(), [&](int id) { return drop.count(id); }),
                faces.end());
}

void addFaces(Mesh* mesh, const std::vector<int>& ids)
{
    std::unordered_set<int> held(mesh->selectedFaces.begin(), mesh->selectedFaces.end());
    for (int id : ids)
        if (held.insert(id).second)
            mesh->selectedFaces.push_back(id);
}

} // namespace

void __selectStepFaces(const StepFacePredicate& predicate)
{
    SceneView* view = SceneView::current();
    Scene* scene = view ? view->mainScene : nullptr;
    if (!scene || !predicate)
        return;
    std::vector<Matched> matched;
    bool allSelected = true;
    for (auto& layer : scene->layers)
        for (Mesh* mesh : layer.second)
            collect(mesh, predicate, matched, allSelected);
    if (matched.empty())
        return;
    // With faces 4 and 7 matched and selected on one mesh and face 2 matched but unselected on
    // another, this call adds 2; the next removes all three.
    const bool removing = allSelected;
    std::vector<Mesh*> selection = scene->selectedMeshes;
    StepFaceSelection::normalizeSelectedMeshes(selection);
    for (const Matched& entry : matched) {
        Mesh* mesh = entry.mesh;
        if (removing)
            removeFaces(mesh, entry.ids);
        else
            addFaces(mesh, entry.ids);
        const auto listed = std::find(selection.begin(), selection.end(), mesh);
        if (mesh->selectedFaces.empty()) {
            mesh->pickedFace = -1;
            if (listed != selection.end())
                selection.erase(listed);
        } else {
            mesh->pickedFace = mesh->selectedFaces.back();
            if (listed == selection.end())
                selection.push_back(mesh);
        }
    }
    StepFaceSelection::markCurrentChooseFaceSelectionChanged();
    scene->selectMeshes(selection, true);
    Sigs::get()->sigSelectEndMeshes(scene->selectedMeshes);
    Sigs::get()->sigSelectionChanged(scene->selectedMeshes, false);
}

bool __isCurvedStepFace(const StepFaceRecord& face)
{
    if (face.faceIndex <= 0 || face.surfaceKind == 0 || face.surfaceKind == -1)
        return false;
    const double t = verticalThresholdDegrees();
    // The half-angle is in radians: with a threshold of 5 degrees, 0.1 rad is 5.73 degrees and
    // passes without a look at the axis.
    if (face.surfaceKind == 3 && std::abs(face.semiAngle * kDegreesPerRadian) >= t)
        return true;
    const float length = glm::length(face.axis);
    if (degenerate(length))
        return true;
    if (face.surfaceKind != 1 && face.surfaceKind != 3 && face.surfaceKind != 4)
        return true;
    // At 5 degrees the limit is 0.9962: an axis leaning 10 degrees gives 0.9848 and counts as
    // curved, up or down alike.
    return std::abs(face.axis.z) / length < std::cos(t * kRadiansPerDegree);
}

bool __isInclinedStepFace(const StepFaceRecord& face)
{
    if (face.faceIndex <= 0 || face.surfaceKind != 0)
        return false;
    const float length = glm::length(face.axis);
    if (degenerate(length))
        return true;
    const double v = std::abs(face.axis.z) / length;
    // Within about 0.8 degrees of horizontal.
    if (v >= 0.9999)
        return false;
    // At 5 degrees the limit is 0.0872, so a 45 degree slope with 0.7071 passes; the 1e-6 floor
    // keeps exactly vertical planes out at a threshold of 0.
    return v >= std::max(1e-6, std::sin(verticalThresholdDegrees() * kRadiansPerDegree));
}

} // namespace StepFaceBatchSelection
