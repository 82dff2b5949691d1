/*
 * Finds pocket floors by filtering horizontal planes, joining the connected ones into groups and
 * testing what surrounds each group. A single pass over the mesh triangles measures the groups,
 * and the middle of a group's Z range becomes the floor height its neighbours are tested against.
 * A group survives only if all its outside neighbours pass as walls; their highest top then gives
 * the depth. The entry point for objects gathers candidates from whole scene subtrees and passes
 * them to the same per-mesh search. The wall test reads the mesh's cached records and neighbour
 * lists as they stand, so signatures must be brought up to date first.
 */
#include "cad/step/selection/EnclosedPlaneFeatures.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceFrame.h"
#include "cad/step/selection/StepFaceGroups.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceOrientation.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/TopShadingFilter.h"
#include "geometry/MathConstants.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace StepFaceSelection {

namespace {

// Accepts a plane whose axis is within about 0.8 degrees of vertical, since |z| / length must
// reach 0.9999. The axis need not have unit length.
bool isHorizontalFloorPlane(const StepFaceRecord& r, bool upFacingOnly)
{
    if (r.surfaceKind != StepSurfaceKind::Plane)
        return false;
    const glm::vec3& d = r.axis;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Written as negated comparisons so that a NaN length is rejected too, along with axes too
    // short or too long to give a reliable direction.
    if (!(length <= 1e6f) || !(length >= 1e-6f))
        return false;
    if (!(std::abs(static_cast<double>(d.z)) / length >= 0.9999))
        return false;
    if (!upFacingOnly)
        return true;
    // The sign of z decides: axis (0, 0, 1) passes, while (0, 0, -1) passes only when down-facing
    // planes are allowed.
    return length > 1e-6f && std::isnormal(length) && d.z / length > 0.0f;
}

// The extents mean nothing until `valid` is set by the first finite point; the zeros are not a
// starting box.
struct PlaneGroupBounds
{
    bool valid = false;
    double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;

    void add(const glm::vec3& p)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return;
        // The first point sets both ends of each range. Starting from the zeros would wrongly pull
        // the origin into the bounds.
        if (!valid) {
            minX = maxX = p.x;
            minY = maxY = p.y;
            minZ = maxZ = p.z;
            valid = true;
            return;
        }
        minX = std::min(minX, double(p.x));
        maxX = std::max(maxX, double(p.x));
        minY = std::min(minY, double(p.y));
        maxY = std::max(maxY, double(p.y));
        minZ = std::min(minZ, double(p.z));
        maxZ = std::max(maxZ, double(p.z));
    }
};

// Bounds of each group's triangles (all three corners in one group) in
// the active frame; one pass over the triangles.
std::vector<PlaneGroupBounds>
measureGroups(Mesh* mesh, const std::vector<std::vector<int32_t>>& groups, std::size_t candidates)
{
    std::vector<PlaneGroupBounds> bounds(groups.size());
    const Geometry& g = *mesh->geometry;
    const std::vector<uint32_t>& indices = g.indices.data;
    const std::vector<glm::vec3>& positions = g.position.data;
    const std::vector<float>& ids = g.face_id.data;
    // All bounds stay invalid here, and the caller skips such groups.
    if (indices.empty() || positions.empty() || ids.empty())
        return bounds;
    const glm::mat4 toFrame = computeStepFaceFrame(mesh).modelToFrame;
    // Maps a face id to its group's index, so a triangle is matched by lookup instead of by
    // searching the groups.
    std::unordered_map<int32_t, std::size_t> groupOf;
    groupOf.max_load_factor(1.0f);
    groupOf.reserve(candidates);
    for (std::size_t i = 0; i < groups.size(); ++i)
        for (int32_t id : groups[i])
            if (id >= 1)
                groupOf[id] = i;
    // Gives the group of a vertex's face, or -1 for an index out of range, an unusable id or a
    // face in no group.
    const auto groupOfVertex = [&](uint32_t v) -> long {
        if (v >= positions.size() || v >= ids.size())
            return -1;
        const float id = ids[v];
        // Face ids are stored as floats; the limit lies just below the int32_t maximum, so the
        // cast that follows stays in range.
        if (!std::isfinite(id) || !(std::abs(id) < 2.1e9f))
            return -1;
        const auto it = groupOf.find(static_cast<int32_t>(id));
        return it == groupOf.end() ? -1 : static_cast<long>(it->second);
    };
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const long a = groupOfVertex(indices[t]);
        // Corners of different groups, or one corner in none, drop the triangle. Passing this test
        // also means all three indices are within `positions`, so the loop below reads them
        // directly.
        if (a < 0 || groupOfVertex(indices[t + 1]) != a || groupOfVertex(indices[t + 2]) != a)
            continue;
        for (std::size_t k = 0; k < 3; ++k)
            bounds[static_cast<std::size_t>(a)].add(
                glm::vec3(toFrame * glm::vec4(positions[indices[t + k]], 1.0f)));
    }
    return bounds;
}

// All walls one blind hole's: its number, else -1.
int32_t blindHoleOfWalls(const std::vector<StepFaceRecord>& records,
                         const std::vector<int32_t>& walls)
{
    // Stays -1 until the first wall sets it. Walls of holes 2 and 2 give 2, while 2 and 3 give -1,
    // as does a single wall outside a blind hole.
    int32_t hole = -1;
    for (int32_t id : walls) {
        const StepFaceRecord* r = findStepFaceRecord(records, id);
        if (r == nullptr || !r->inClosedHole || !r->closedHoleHasFloor || r->closedHoleId < 1 ||
            (hole != -1 && r->closedHoleId != hole))
            return -1;
        hole = r->closedHoleId;
    }
    return hole;
}

} // namespace

// Resets the outputs first and fills them only once all neighbours have passed, so a false result
// leaves no walls and `topZ` equal to `floorZ`.
bool collectEnclosingWallFaces(Mesh* mesh, const std::vector<int32_t>& group,
                               std::vector<int32_t>& wallFaceIds, double& topZ, double floorZ)
{
    wallFaceIds.clear();
    topZ = floorZ;
    if (mesh == nullptr || group.empty() || mesh->stepFaceCache->stepFaceNeighbours.empty() ||
        !std::isfinite(floorZ))
        return false;
    const StepFaceCache& cache = *mesh->stepFaceCache;
    std::unordered_set<int32_t> members;
    members.max_load_factor(1.0f);
    members.reserve(group.size());
    for (int32_t id : group)
        if (id >= 1)
            members.insert(id);
    if (members.empty())
        return false;
    std::unordered_set<int32_t> neighbours;
    neighbours.max_load_factor(1.0f);
    for (int32_t id : group) {
        // A missing neighbour list or an id below 1 rejects the whole group: enclosure can be
        // claimed only when every neighbour can be judged.
        const std::vector<int32_t>* list = stepFaceNeighboursOf(cache, id);
        if (list == nullptr)
            return false;
        for (int32_t v : *list) {
            if (v < 1)
                return false;
            if (members.count(v) == 0)
                neighbours.insert(v);
        }
    }
    // A group with nothing around it has no walls and is no pocket floor.
    if (neighbours.empty())
        return false;
    const double theta = g_step_face_similarity_config().verticalAngleThreshold;
    std::vector<int32_t> walls(neighbours.begin(), neighbours.end());
    // The set has no fixed order; sorting makes the wall list ascending and repeatable.
    std::sort(walls.begin(), walls.end());
    double top = floorZ;
    for (int32_t id : walls) {
        const StepFaceRecord* r = findStepFaceRecord(cache.stepFaceWorldRecords, id);
        if (r == nullptr)
            return false;
        // A cone must also keep its half angle, converted to degrees, under the vertical
        // threshold. The absolute value covers cones opening either way, and the negated test
        // rejects NaN.
        if (r->surfaceKind == StepSurfaceKind::Cone &&
            !(std::abs(r->semiAngle * Math::kDegPerRad) < theta))
            return false;
        if (classifyStepFaceOrientation(*r, theta) != verticalWall)
            return false;
        // For a floor at -10, a wall from -10.1 to 0 passes. One starting at -10.2 is over 0.15
        // away and fails, and one ending at -9.995 does not rise more than 0.01 and fails as well.
        if (!std::isfinite(r->zMin) || !std::isfinite(r->zMax) || r->zMin > r->zMax ||
            std::abs(r->zMin - floorZ) > 0.15 || !(r->zMax > floorZ + 0.01))
            return false;
        // The highest wall wins, so walls of 5 and 8 above the floor give a depth of 8.
        top = std::max(top, r->zMax);
    }
    wallFaceIds = std::move(walls);
    topZ = top;
    return !wallFaceIds.empty() && std::isfinite(topZ) && topZ > floorZ + 0.01;
}

std::vector<EnclosedHorizontalPlaneFeature>
collectEnclosedHorizontalPlaneFeatures(Mesh* mesh, const std::vector<int32_t>& faceIds,
                                       bool upFacingOnly)
{
    std::vector<EnclosedHorizontalPlaneFeature> features;
    if (mesh == nullptr || mesh->kind != MeshType::StepModel || faceIds.empty() ||
        mesh->geometry == nullptr || mesh->stepFaceCache->stepFaceNeighbours.empty() ||
        !ensureCurrentStepFaceSignatures(mesh))
        return features;
    const std::vector<StepFaceRecord>& records = mesh->stepFaceCache->stepFaceWorldRecords;
    std::vector<int32_t> candidates;
    for (int32_t id : faceIds) {
        const StepFaceRecord* r = findStepFaceRecord(records, id);
        if (r != nullptr && isHorizontalFloorPlane(*r, upFacingOnly))
            candidates.push_back(id);
    }
    candidates = normalizeStepFaceIds(candidates);
    if (candidates.empty())
        return features;
    const std::vector<std::vector<int32_t>> groups =
        collectConnectedStepFaceGroups(mesh, candidates);
    if (groups.empty())
        return features;
    // `bounds` runs parallel to `groups`: index i means the same group in both.
    const std::vector<PlaneGroupBounds> bounds = measureGroups(mesh, groups, candidates.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const PlaneGroupBounds& b = bounds[i];
        if (!b.valid)
            continue;
        EnclosedHorizontalPlaneFeature f;
        // Triangles may differ slightly in height: a range from -5.00 to -4.98 gives a floor at
        // -4.99.
        f.floorZ = (b.minZ + b.maxZ) * 0.5;
        if (!collectEnclosingWallFaces(mesh, groups[i], f.wallFaceIds, f.topZ, f.floorZ))
            continue;
        const double dx = b.maxX - b.minX;
        const double dy = b.maxY - b.minY;
        // A floor measuring 40 by 12 along the frame's axes has a span of 12; a rotated floor is
        // measured by its axis-aligned box.
        f.minSpan = dy < dx ? dy : dx;
        f.depth = f.topZ - f.floorZ;
        if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(f.minSpan) ||
            !std::isfinite(f.depth) || !(f.depth > 0.01))
            continue;
        f.meshUuid = mesh->uuid;
        f.faceIds = normalizeStepFaceIds(groups[i]);
        // Relies on the normalised ids being ascending, so the first is the smallest.
        f.seedFaceId = f.faceIds.front();
        f.blindHoleId = blindHoleOfWalls(records, f.wallFaceIds);
        f.isBlindHoleBottom = f.blindHoleId != -1;
        f.minX = b.minX;
        f.maxX = b.maxX;
        f.minY = b.minY;
        f.maxY = b.maxY;
        features.push_back(std::move(f));
    }
    std::sort(features.begin(), features.end(),
              [](const auto& x, const auto& y) { return x.seedFaceId < y.seedFaceId; });
    return features;
}

std::vector<EnclosedHorizontalPlaneFeature>
collectEnclosedHorizontalPlaneFeaturesBy2DBounds(Mesh* mesh, const std::vector<int32_t>& faceIds)
{
    return collectEnclosedHorizontalPlaneFeatures(mesh, faceIds, true);
}

std::vector<EnclosedHorizontalPlaneFeature>
collectEnclosedHorizontalPlaneFeaturesFromObjects(const std::vector<std::string>& objectIds,
                                                  bool applyTopShadingFilter)
{
    std::vector<EnclosedHorizontalPlaneFeature> features;
    Scene* scene = stepFaceMainScene();
    if (scene == nullptr || objectIds.empty())
        return features;
    std::unordered_set<std::string> seenIds;
    // Catches meshes reached by more than one path, such as a parent and its child both being
    // listed; `seenIds` catches only repeated ids.
    std::unordered_set<const Mesh*> visited;
    const auto visit = [&](Mesh* mesh) {
        if (mesh == nullptr || !visited.insert(mesh).second || mesh->kind != MeshType::StepModel ||
            !mesh->visibility() || !ensureCurrentStepFaceSignatures(mesh))
            return;
        std::vector<int32_t> candidates;
        for (const StepFaceRecord& r : mesh->stepFaceCache->stepFaceWorldRecords)
            if (r.faceIndex >= 1 && isHorizontalFloorPlane(r, true))
                candidates.push_back(r.faceIndex);
        candidates = normalizeStepFaceIds(candidates);
        if (candidates.empty())
            return;
        // Runs before grouping, so a dropped plane is no longer a member. If it touches a kept
        // plane, it becomes an outside neighbour and has to pass the wall test.
        if (applyTopShadingFilter)
            filterBatchSelectedFacesByTopShading(mesh, candidates);
        for (EnclosedHorizontalPlaneFeature& f :
             collectEnclosedHorizontalPlaneFeatures(mesh, candidates, true))
            features.push_back(std::move(f));
    };
    for (const std::string& id : objectIds) {
        if (id.empty() || !seenIds.insert(id).second)
            continue;
        if (Mesh* object = scene->getMeshById(id))
            object->traverse(visit);
    }
    // Sorts by uuid, then by seed face, so the result does not depend on the order of the objects
    // or the traversal.
    std::stable_sort(features.begin(), features.end(), [](const auto& x, const auto& y) {
        const int c = x.meshUuid.compare(y.meshUuid);
        return c != 0 ? c < 0 : x.seedFaceId < y.seedFaceId;
    });
    return features;
}

} // namespace StepFaceSelection
