// The top-clearance members of PocketRoughBuilder: the stock above each
// connected body (or whole object) and its grouping by height.
#include "toolpath/heightmap/pocket/PocketRoughBuilder.h"

#include "toolpath/heightmap/pocket/PocketRoughObjects.h"

#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"
#include "toolpath/heightmap/HeightMapServices.h"

#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

constexpr double kAboveTop = 0.1;     // the pocket stops this far above the object
constexpr double kLeastDepth = 0.001; // shallower clearances are none
constexpr double kSameHeight = 0.001; // tops within this share a group

// Turns a clearance of at most 0.001 into exactly 0, including the negative ones of bodies that
// reach above the stock top less the gap: 0.0008 and -2 both give 0, while 0.5 stays 0.5.
double counted(double depth)
{
    return depth > kLeastDepth ? depth : 0.0;
}

// The per-object state of the component path.
struct ObjectContours
{
    std::vector<PocketRoughTopClearanceContour> contours;
    // Covers shallow components too, which enter as 0, whereas contours holds only those deeper
    // than kLeastDepth. The starting value means that none has been measured yet.
    double minimum = std::numeric_limits<double>::max();
    // Counts the measured components, shallow ones included. It separates an object whose
    // components all have no clearance from one where the face selection matched nothing.
    int taken = 0;
};

// The highest corner, in the active frame, of the triangles whose three
// vertices carry faces of the set; NaN when no triangle is used.
double componentTopZ(const Geometry& geometry, const glm::mat4& toFrame,
                     const std::unordered_set<int32_t>& faces)
{
    const std::vector<uint32_t>& indices = geometry.indices.data;
    const std::vector<glm::vec3>& positions = geometry.position.data;
    const std::vector<float>& faceIds = geometry.face_id.data;
    // A vertex counts only if its index lies within both the position and the face id arrays. Face
    // ids are stored as one float per vertex and are cast back to integers to compare with the
    // set.
    const auto usable = [&](uint32_t v) {
        return v < positions.size() && v < faceIds.size() &&
               faces.count(static_cast<int32_t>(faceIds[v])) != 0;
    };
    double top = std::numeric_limits<double>::quiet_NaN();
    bool used = false;
    // The bound drops an incomplete last triangle: 7 indices give two triangles and the seventh is
    // ignored.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (!usable(a) || !usable(b) || !usable(c))
            continue;
        for (uint32_t v : {a, b, c}) {
            const double z = (toFrame * glm::vec4(positions[v], 1.0f)).z;
            // The first height has to replace the NaN directly, since std::max(NaN, z) returns NaN
            // and the top would never become a number.
            top = used ? std::max(top, z) : z;
            used = true;
        }
    }
    return used ? top : std::numeric_limits<double>::quiet_NaN();
}

// The component path of one object; false when it aborts.
bool analyzeComponents(Scene* scene, const std::string& rootId,
                       const std::vector<StepFaceSelection::StepConnectedComponent>& components,
                       const StepFaceSelectionMap& faceSelection,
                       PocketRoughTopClearanceAnalysis& result, ObjectContours& object)
{
    for (const StepFaceSelection::StepConnectedComponent& component : components) {
        // An empty selection lets all components through. Otherwise one selected face is enough to
        // take a component, and its top is then measured over all its faces, not just the selected
        // ones.
        if (!faceSelection.empty()) {
            const auto entry = faceSelection.find(component.meshUuid);
            if (entry == faceSelection.end() || entry->second.empty())
                continue;
            const std::unordered_set<int32_t> selected(entry->second.begin(), entry->second.end());
            if (std::none_of(component.faceIds.begin(), component.faceIds.end(),
                             [&](int32_t id) { return selected.count(id) != 0; }))
                continue;
        }
        Mesh* mesh = component.meshUuid.empty() ? nullptr : scene->getMeshById(component.meshUuid);
        // Returning false gives up on the whole object, not just this component. The caller then
        // discards what was gathered in the object state, so contours already added to it do not
        // reach the result.
        if (mesh == nullptr || mesh->kind != MeshType::StepModel || mesh->geometry == nullptr ||
            component.faceIds.empty())
            return false;
        const Geometry& geometry = *mesh->geometry;
        if (geometry.indices.data.empty() || geometry.position.data.empty() ||
            geometry.face_id.data.empty())
            return false;
        AxisNodeMesh* node = scene->getCoordinateById(scene->currentCoordinateId);
        // Reads from right to left: mesh to world, then world to the active frame. Stock and
        // component heights can be subtracted only when both are in that frame.
        const glm::mat4 toFrame = node != nullptr
                                      ? glm::inverse(node->worldMatrix) * mesh->worldMatrix
                                      : mesh->worldMatrix;
        const std::unordered_set<int32_t> faces(component.faceIds.begin(), component.faceIds.end());
        const double topZ = componentTopZ(geometry, toFrame, faces);
        if (!std::isfinite(topZ))
            return false;
        // The gap is taken off the free height: with the stock top at 50 and the component top at
        // 45, the clearance is 50 - 45 - 0.1 = 4.9.
        const double depth = result.stockTopZ - topZ - kAboveTop;
        if (!std::isfinite(depth))
            return false;
        // A shallow component is still counted and pulls the minimum to 0, but gets no contour.
        // Depths of 4.9 and 0.0005 give taken 2, minimum 0 and one contour.
        ++object.taken;
        object.minimum = std::min(object.minimum, counted(depth));
        if (depth > kLeastDepth)
            object.contours.push_back(
                {rootId, component.meshUuid, component.faceIds, topZ, depth, 1});
    }
    return true;
}

} // namespace

PocketRoughTopClearanceAnalysis
PocketRoughBuilder::analyzeTopClearanceContours(const std::vector<std::string>& objectIds,
                                                const StepFaceSelectionMap& faceSelection)
{
    using namespace PocketRoughObjects;
    PocketRoughTopClearanceAnalysis result;
    Scene* scene = mainScene();
    if (objectIds.empty() || scene == nullptr ||
        scene->getCoordinateById(scene->currentCoordinateId) == nullptr)
        return result;
    const glm::AABB stock = stockBoxInCurrentCoordinate(scene);
    if (stock.isEmpty())
        return result;
    // Valid means only that a frame and a stock box exist. It is set before any object is looked
    // at, so a valid result can still have no contours.
    result.valid = true;
    result.stockTopZ = stock.max.z;

    const std::vector<Mesh*> meshes = resolveObjectMeshes(objectIds);
    const std::vector<std::vector<Mesh*>> groups = groupMeshesByRootObject(meshes);
    // Starts out false when the number of resolved meshes differs from the number of ids. This
    // blocks only the overall minimum at the end; the objects that did resolve are still measured.
    bool allAnalysed = meshes.size() == objectIds.size() && !groups.empty();
    std::size_t analysed = 0;
    double minimum = std::numeric_limits<double>::max();
    std::unordered_set<std::string> handled;

    const auto raise = [&result](double depth) {
        result.maxClearanceDepth = std::max(result.maxClearanceDepth, depth);
    };
    for (const std::vector<Mesh*>& group : groups) {
        Mesh* root = group.empty() ? nullptr : rootObjectOf(group.front());
        if (root == nullptr || root->uuid.empty()) {
            allAnalysed = false;
            continue;
        }
        const std::string& rootId = root->uuid;
        if (!handled.insert(rootId).second)
            continue;

        const StepFaceSelection::StepConnectedComponentsAnalysis components =
            HeightMapServices::get().analyzeStepConnectedComponents({rootId});
        const auto entry =
            std::find_if(components.objects.begin(), components.objects.end(),
                         [&rootId](const StepFaceSelection::StepObjectConnectedComponents& o) {
                             return o.objectId == rootId;
                         });
        if (components.analyzed && entry != components.objects.end() &&
            !entry->components.empty()) {
            ObjectContours object;
            const bool finished =
                analyzeComponents(scene, rootId, entry->components, faceSelection, result, object);
            // Zero taken components with a finished run happens when the face selection matches
            // none of them. Contours and depths are merged only here, so an aborted object leaves
            // the maximum and the minimum untouched.
            if (finished && object.taken > 0) {
                for (const PocketRoughTopClearanceContour& contour : object.contours)
                    raise(contour.clearanceDepth);
                result.contours.insert(result.contours.end(), object.contours.begin(),
                                       object.contours.end());
                ++analysed;
                minimum = std::min(minimum, object.minimum);
                continue;
            }
            // With a face selection, an object whose components were found but not used is not
            // measured as a whole, because the bounding box below takes no account of selected
            // faces. It counts as not analysed, and the loop goes on with the next object.
            if (!faceSelection.empty()) {
                allAnalysed = false;
                continue;
            }
            // An unreadable component falls back to the whole object, and
            // nothing of its components is kept.
        }

        glm::AABB box;
        buildCompleteModelBoundsInCurrentCoordinate(scene, root, box);
        if (box.isEmpty()) {
            allAnalysed = false;
            continue;
        }
        ++analysed;
        const double topZ = box.max.z;
        const double depth = result.stockTopZ - topZ - kAboveTop;
        if (!std::isfinite(topZ) || !std::isfinite(depth)) {
            allAnalysed = false;
            continue;
        }
        minimum = std::min(minimum, counted(depth));
        if (depth > kLeastDepth) {
            raise(depth);
            // The empty mesh id and empty face list mark a contour that stands for the whole
            // object instead of one component.
            result.contours.push_back({rootId, std::string(), {}, topZ, depth, 1});
        }
    }
    // The minimum is reported only when every group was measured and each has real clearance. One
    // object with depth 0 or one that failed leaves the field at its default, while contours and
    // maxClearanceDepth keep what the others gave.
    if (allAnalysed && analysed == groups.size() && std::isfinite(minimum) && minimum > kLeastDepth)
        result.minClearanceDepth = minimum;
    return result;
}

// Measures all components without a face selection, sorts them from the highest top down and cuts
// the sequence into groups of nearly equal height. Each group is returned as an analysis of its
// own with the shared stock top; an invalid or empty analysis gives no groups.
std::vector<PocketRoughTopClearanceAnalysis>
PocketRoughBuilder::analyzeTopClearanceContourGroups(const std::vector<std::string>& objectIds)
{
    std::vector<PocketRoughTopClearanceAnalysis> groups;
    const PocketRoughTopClearanceAnalysis analysis =
        analyzeTopClearanceContours(objectIds, StepFaceSelectionMap());
    if (!analysis.valid || analysis.contours.empty())
        return groups;
    std::vector<PocketRoughTopClearanceContour> sorted = analysis.contours;
    // The descending order makes the first contour of a group its highest, which the comparison
    // below depends on. Being stable, the sort keeps contours of equal height in the order of the
    // analysis.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PocketRoughTopClearanceContour& a,
                        const PocketRoughTopClearanceContour& b) { return a.topZ > b.topZ; });
    // With tops 10.0, 9.9994 and 9.9988, the second joins the first at a distance of 0.0006. The
    // third is 0.0012 from the first and opens a new group, although it is just 0.0006 from the
    // second.
    for (PocketRoughTopClearanceContour& contour : sorted) {
        // Measured from the group's highest contour, so heights never chain.
        if (!groups.empty() &&
            std::abs(contour.topZ - groups.back().contours.front().topZ) <= kSameHeight) {
            PocketRoughTopClearanceAnalysis& group = groups.back();
            // All depths are taken from the same stock top, so a lower top means a greater depth:
            // later contours can raise the group's maximum, while its minimum comes from the
            // first.
            group.maxClearanceDepth = std::max(group.maxClearanceDepth, contour.clearanceDepth);
            group.minClearanceDepth = std::min(group.minClearanceDepth, contour.clearanceDepth);
            group.contours.push_back(std::move(contour));
            continue;
        }
        PocketRoughTopClearanceAnalysis group;
        group.valid = analysis.valid;
        group.stockTopZ = analysis.stockTopZ;
        // The depths are seeded from this contour, not copied from the overall analysis, whose
        // range spans all heights and whose minimum may be unset.
        group.maxClearanceDepth = contour.clearanceDepth;
        group.minClearanceDepth = contour.clearanceDepth;
        group.contours.push_back(std::move(contour));
        groups.push_back(std::move(group));
    }
    return groups;
}

// All or nothing: on success rootIds holds one id for each group, in group order, and on failure
// it is empty. What the caller had in it is lost either way.
bool PocketRoughBuilder::resolveTopClearanceRootMeshIds(const std::vector<std::string>& objectIds,
                                                        std::vector<std::string>& rootIds)
{
    using namespace PocketRoughObjects;
    rootIds.clear();
    if (objectIds.empty())
        return false;
    const std::vector<Mesh*> meshes = resolveObjectMeshes(objectIds);
    // Fewer meshes than ids means that some id did not resolve, and a partial list of roots is not
    // given out.
    if (meshes.size() < objectIds.size())
        return false;
    const std::vector<std::vector<Mesh*>> groups = groupMeshesByRootObject(meshes);
    if (groups.empty())
        return false;
    rootIds.reserve(groups.size());
    for (const std::vector<Mesh*>& group : groups) {
        Mesh* root = group.empty() ? nullptr : rootObjectOf(group.front());
        if (root == nullptr || root->uuid.empty()) {
            // Drops the ids of the groups before this one, so a caller that overlooks the return
            // value does not work with half a list.
            rootIds.clear();
            return false;
        }
        rootIds.push_back(root->uuid);
    }
    return true;
}
