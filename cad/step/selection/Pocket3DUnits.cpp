/*
 * Cuts chosen STEP faces into connected groups and measures the height each group spans. To
 * measure, a group's ids are widened over the curved surfaces they lie on, the display triangles
 * carrying those ids are moved into the active frame, and their lowest and highest z form the
 * range. Building units, counting them and computing the depth metric share the same split into
 * connected groups, but counting measures nothing. Each of the three asks for current face records
 * before it splits the ids.
 */
#include "cad/step/selection/Pocket3DUnits.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceFrame.h"
#include "cad/step/selection/StepFaceGroups.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceOrientation.h"
#include "cad/step/selection/StepFaceQueries.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace StepFaceSelection {

namespace {

// Planes and surfaces of kind Other do not count, so a group made of these alone is never widened.
bool isCurvedSurfaceKind(int32_t kind)
{
    return kind == StepSurfaceKind::Cylinder || kind == StepSurfaceKind::Sphere ||
           kind == StepSurfaceKind::Cone || kind == StepSurfaceKind::Torus;
}

// The ids extended through neighbours lying on the same curved surface as
// one of the ids' own faces; the ids alone when no such surface is there.
std::vector<int32_t> extendToWholeSurfaces(const Mesh& mesh, const std::vector<int32_t>& ids)
{
    // The mesh must already hold a cache, as it is dereferenced at once.
    const StepFaceCache& cache = *mesh.stepFaceCache;
    const std::vector<StepFaceRecord>& records = cache.stepFaceWorldRecords;
    if (ids.empty() || cache.stepFaceNeighbours.empty() || records.empty())
        return ids;
    std::vector<const StepFaceRecord*> seeds;
    for (int32_t id : ids)
        if (const StepFaceRecord* r = findStepFaceRecord(records, id))
            seeds.push_back(r);
    if (std::none_of(seeds.begin(), seeds.end(),
                     [](const StepFaceRecord* r) { return isCurvedSurfaceKind(r->surfaceKind); }))
        return ids;
    // Serves as both visited mark and result. The given ids go in before the walk, so they stay in
    // the result even when they have no record.
    std::unordered_set<int32_t> found;
    found.max_load_factor(1.0f);
    found.insert(ids.begin(), ids.end());
    std::vector<int32_t> stack(ids.begin(), ids.end());
    while (!stack.empty()) {
        const int32_t u = stack.back();
        stack.pop_back();
        const std::vector<int32_t>* neighbours = stepFaceNeighboursOf(cache, u);
        if (neighbours == nullptr)
            continue;
        for (int32_t v : *neighbours) {
            if (v < 1 || found.count(v) != 0)
                continue;
            const StepFaceRecord* candidate = findStepFaceRecord(records, v);
            if (candidate == nullptr)
                continue;
            // A candidate is compared with the original faces, never with those found on the way,
            // so the walk cannot drift onto a slightly different surface. Example: a cylinder is
            // split into faces 4, 5 and 6 with 5 in the middle, and only 4 was given. Face 5
            // matches 4 and is pushed; 6 is then reached through 5, is compared with 4 as well,
            // and the result is 4, 5, 6.
            for (const StepFaceRecord* seed : seeds)
                if (isSameStepSurface(seed, candidate)) {
                    found.insert(v);
                    stack.push_back(v);
                    break;
                }
        }
    }
    std::vector<int32_t> extended(found.begin(), found.end());
    // The set has no useful order, and callers are promised ascending ids.
    std::sort(extended.begin(), extended.end());
    return extended;
}

// The main scene's STEP model mesh of a map key, once per call.
Mesh* distinctStepMesh(Scene& scene, const std::string& uuid, std::unordered_set<const Mesh*>& seen)
{
    Mesh* mesh = scene.getMeshById(uuid);
    // A mesh is marked as seen only if it is a STEP model. When two keys lead to the same mesh,
    // the first gets it and the second gets null, so its faces are not counted twice.
    if (mesh == nullptr || mesh->kind != MeshType::StepModel || !seen.insert(mesh).second)
        return nullptr;
    return mesh;
}

std::size_t nonEmptyGroupCount(const std::vector<std::vector<int32_t>>& groups)
{
    return static_cast<std::size_t>(std::count_if(
        groups.begin(), groups.end(), [](const std::vector<int32_t>& g) { return !g.empty(); }));
}

} // namespace

Pocket3DFaceGroupExtent measurePocket3DFaceGroup(Mesh* mesh, const std::vector<int32_t>& faceIds)
{
    Pocket3DFaceGroupExtent extent;
    if (mesh == nullptr || mesh->kind != MeshType::StepModel || mesh->geometry == nullptr)
        return extent;
    std::vector<int32_t> faces = extendToWholeSurfaces(*mesh, normalizeStepFaceIds(faceIds));
    const Geometry& geometry = *mesh->geometry;
    const std::vector<float>& ids = geometry.face_id.data;
    const std::vector<uint32_t>& indices = geometry.indices.data;
    const std::vector<glm::vec3>& positions = geometry.position.data;
    if (ids.empty() || indices.empty() || positions.empty())
        return extent;
    const glm::mat4 toFrame = computeStepFaceFrame(mesh).modelToFrame;
    std::unordered_set<int32_t> members;
    members.max_load_factor(1.0f);
    members.insert(faces.begin(), faces.end());
    // Face ids are stored per vertex as floats. The index is checked against both arrays because
    // either may be shorter than the indices demand.
    const auto memberVertex = [&](uint32_t v) {
        if (v >= positions.size() || v >= ids.size())
            return false;
        // The range is tested before the cast because converting a float outside the range of
        // int32_t is undefined in C++. A stored 7.9 counts as face 7.
        const float id = ids[v];
        // Truncated toward zero; ids beyond int range belong to no face.
        return std::isfinite(id) && std::abs(id) < 2.1e9f &&
               members.count(static_cast<int32_t>(id)) != 0;
    };
    // The bounds start crossed, so the first measured corner sets both of them.
    double low = std::numeric_limits<double>::max();
    double high = -std::numeric_limits<double>::max();
    bool found = false;
    // An incomplete triangle at the end is ignored: with 8 indices, t takes the values 0 and 3,
    // and indices 6 and 7 are left out.
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t corner[3] = {indices[t], indices[t + 1], indices[t + 2]};
        if (!memberVertex(corner[0]) || !memberVertex(corner[1]) || !memberVertex(corner[2]))
            continue;
        for (uint32_t v : corner) {
            const float z = (toFrame * glm::vec4(positions[v], 1.0f)).z;
            low = std::min(low, static_cast<double>(z));
            high = std::max(high, static_cast<double>(z));
        }
        found = true;
    }
    // A NaN height fails the comparisons inside min and max and so leaves the bounds as they were;
    // if every height was NaN, the bounds are still crossed and low <= high refuses them. An
    // infinite height is refused by the isfinite tests.
    if (found && std::isfinite(low) && std::isfinite(high) && low <= high) {
        extent.hasZRange = true;
        extent.zMin = low;
        extent.zMax = high;
        extent.featureFaceIds = std::move(faces);
    }
    return extent;
}

std::vector<StepFaceProcessingUnit> buildPocket3DProcessingUnits(const std::vector<Mesh*>& meshes,
                                                                 bool groupConnectedFaces)
{
    std::vector<StepFaceProcessingUnit> units;
    std::unordered_set<const Mesh*> taken;
    for (Mesh* mesh : meshes) {
        if (mesh == nullptr || !taken.insert(mesh).second)
            continue;
        // Template for all units of this mesh: pushed as it is, it stands for the whole object;
        // the copies below add face ids.
        StepFaceProcessingUnit whole;
        whole.mesh = mesh;
        if (mesh->kind != MeshType::StepModel) {
            units.push_back(whole);
            continue;
        }
        // Units are built from whatever records the mesh holds.
        ensureCurrentStepFaceSignatures(mesh);
        const std::vector<int32_t> ids = collectCommittedStepFaceIds(mesh);
        if (ids.empty()) {
            units.push_back(whole);
            continue;
        }
        if (!groupConnectedFaces) {
            // Units of single faces are not measured, so their range fields keep the defaults of
            // StepFaceProcessingUnit.
            for (int32_t id : ids) {
                StepFaceProcessingUnit unit = whole;
                unit.faceIds = {id};
                units.push_back(std::move(unit));
            }
            continue;
        }
        const std::vector<std::vector<int32_t>> groups = collectConnectedStepFaceGroups(mesh, ids);
        // If no group comes back, the mesh still gets a whole-object unit instead of dropping out
        // of the result.
        if (groups.empty()) {
            units.push_back(whole);
            continue;
        }
        for (const std::vector<int32_t>& group : groups) {
            if (group.empty())
                continue;
            StepFaceProcessingUnit unit = whole;
            unit.faceIds = group;
            Pocket3DFaceGroupExtent extent = measurePocket3DFaceGroup(mesh, group);
            // Without a range zMin and zMax are both 0, which looks like a real height, so readers
            // have to test hasZRange first.
            unit.hasZRange = extent.hasZRange;
            unit.zMin = extent.zMin;
            unit.zMax = extent.zMax;
            unit.featureFaceIds = std::move(extent.featureFaceIds);
            units.push_back(std::move(unit));
        }
    }
    return units;
}

int32_t countPocket3DProcessingUnits(const StepFaceSelectionMap& selection)
{
    Scene* scene = stepFaceMainScene();
    if (scene == nullptr || selection.empty())
        return 0;
    int32_t count = 0;
    std::unordered_set<const Mesh*> seen;
    for (const auto& [uuid, faces] : selection) {
        Mesh* mesh = distinctStepMesh(*scene, uuid, seen);
        // A model whose records cannot be made current adds nothing here, whereas the depth metric
        // below counts it as one unmeasured unit.
        if (mesh == nullptr || !ensureCurrentStepFaceSignatures(mesh))
            continue;
        const std::vector<int32_t> ids = normalizeStepFaceIds(faces);
        if (ids.empty())
            continue;
        const std::size_t groups = nonEmptyGroupCount(collectConnectedStepFaceGroups(mesh, ids));
        // A model with valid ids but no group still counts as one unit: two models with 3 and 0
        // groups give 3 + 1 = 4.
        count += static_cast<int32_t>(std::max<std::size_t>(groups, 1));
    }
    return count;
}

Pocket3DProcessingDepthMetric
getPocket3DProcessingDepthMetricFromFaceSelection(const StepFaceSelectionMap& selection)
{
    Pocket3DProcessingDepthMetric metric;
    Scene* scene = stepFaceMainScene();
    if (scene == nullptr || selection.empty())
        return metric;
    double low = std::numeric_limits<double>::max();
    double high = -std::numeric_limits<double>::max();
    std::unordered_set<const Mesh*> seen;
    for (const auto& [uuid, faces] : selection) {
        Mesh* mesh = distinctStepMesh(*scene, uuid, seen);
        if (mesh == nullptr)
            continue;
        const std::vector<int32_t> ids = normalizeStepFaceIds(faces);
        if (ids.empty())
            continue;
        // Set before the refresh, so faces on a model that cannot be measured are reported as a
        // selection that exists but is not valid.
        metric.hasSelection = true;
        if (!ensureCurrentStepFaceSignatures(mesh)) {
            ++metric.unitCount; // never measured: the metric cannot be valid
            continue;
        }
        for (const std::vector<int32_t>& group : collectConnectedStepFaceGroups(mesh, ids)) {
            if (group.empty())
                continue;
            ++metric.unitCount;
            const Pocket3DFaceGroupExtent e = measurePocket3DFaceGroup(mesh, group);
            if (!e.hasZRange || !std::isfinite(e.zMin) || !std::isfinite(e.zMax) || e.zMin > e.zMax)
                continue;
            ++metric.measuredUnitCount;
            // This is the depth of a single unit, not the overall span: units from 0 to 5 and from
            // 20 to 22 give a maxUnitDepth of 5, while minZ is 0 and maxZ is 22.
            metric.maxUnitDepth = std::max(metric.maxUnitDepth, e.zMax - e.zMin);
            low = std::min(low, e.zMin);
            high = std::max(high, e.zMax);
        }
    }
    // One unmeasured unit is enough to make the metric invalid. With 2 of 3 units measured, minZ
    // and maxZ stay 0, but the counts and maxUnitDepth keep what was gathered.
    metric.valid = metric.hasSelection && metric.unitCount >= 1 &&
                   metric.measuredUnitCount == metric.unitCount && std::isfinite(low) &&
                   std::isfinite(high) && high >= low;
    if (metric.valid) {
        metric.minZ = low;
        metric.maxZ = high;
    }
    return metric;
}

} // namespace StepFaceSelection
