/*
 * Gathers the closed holes that can be worked from above and describes each by diameter, height
 * range, axis position and, when blind, its floor faces. For every mesh reached, the records and
 * the feature shading are brought up first, then a ClosedHoleIndex is built and resolved hole by
 * hole. The floor search needs the hole's own faces and bottom height, so it runs last for each
 * hole. The two functions at the end answer for a single hole from the records as they stand and
 * start no shading.
 */
#include "cad/step/selection/TopViewHoles.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/ClosedHoleIndex.h"
#include "cad/step/selection/StepFaceGroups.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepObjectWalk.h"
#include "cad/step/selection/TopShading.h"

#include "scene/Mesh.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace StepFaceSelection {

namespace {

// An up-facing horizontal plane and its height; false for anything else
// or a height that is not finite.
bool upFacingPlaneHeight(const StepFaceRecord& r, double& height)
{
    if (r.surfaceKind != StepSurfaceKind::Plane)
        return false;
    // For a plane the axis is its normal, so an upward normal means an up-facing plane.
    const glm::vec3& d = r.axis;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Written as negated comparisons so that a NaN length or ratio is rejected too. A ratio of
    // 0.9999 allows a tilt of about 0.8 degrees, and a downward normal fails because the sign of z
    // is kept.
    if (!(length > 1e-6f && length <= 1e6f) || !(double(d.z) / double(length) >= 0.9999))
        return false;
    // The middle of the Z range evens out a slight tilt; without a finite, ordered range the
    // centroid has to do.
    height = std::isfinite(r.zMin) && std::isfinite(r.zMax) && r.zMax >= r.zMin
                 ? (r.zMin + r.zMax) / 2.0
                 : double(r.centroid.z);
    return std::isfinite(height);
}

// The 0.15 tolerance is the one FloorPlanes::at applies, so a seed face and the planes grouped
// with it are judged alike.
bool atHoleBottom(const StepFaceRecord& r, double bottomZ)
{
    double height = 0.0;
    return upFacingPlaneHeight(r, height) && std::abs(height - bottomZ) <= 0.15;
}

// The up-facing planes of one mesh sorted by height, gathered once for
// all floor searches of the mesh.
struct FloorPlanes
{
    // Height first, face id second: pair ordering then sorts by height, which the binary search in
    // at() depends on.
    std::vector<std::pair<double, int32_t>> byHeight;

    explicit FloorPlanes(const std::vector<StepFaceRecord>& records)
    {
        for (const StepFaceRecord& r : records) {
            double height = 0.0;
            // The height is written by the second test, so it is used only when that test
            // succeeds.
            if (r.faceIndex >= 1 && upFacingPlaneHeight(r, height))
                byHeight.emplace_back(height, r.faceIndex);
        }
        std::sort(byHeight.begin(), byHeight.end());
    }

    // The planes at the bottom height (the exact test on a slightly wider
    // band of the sorted list).
    std::vector<int32_t> at(double bottomZ) const
    {
        std::vector<int32_t> ids;
        // INT32_MIN puts the search key before every face id of equal height. The band of 0.16 is
        // wider than the 0.15 test below, so rounding in bottomZ - 0.16 cannot cut off a plane the
        // exact test would accept. For a bottom at 10 the scan covers 9.84 to 10.16 and keeps 9.85
        // to 10.15.
        auto it = std::lower_bound(byHeight.begin(), byHeight.end(),
                                   std::make_pair(bottomZ - 0.16, INT32_MIN));
        for (; it != byHeight.end() && it->first <= bottomZ + 0.16; ++it)
            if (std::abs(it->first - bottomZ) <= 0.15)
                ids.push_back(it->second);
        return ids;
    }
};

// Finds the floor in two steps: planes at the bottom height that touch the hole's faces become
// seeds, then each connected group of planes at that height is taken whole if it holds a seed. A
// floor split into several faces is thus complete, while a plane of equal height elsewhere on the
// part stays out.
std::vector<int32_t> floorOfBlindHole(Mesh* mesh, const TopViewCircularHoleFeature& hole,
                                      const FloorPlanes& planes)
{
    const StepFaceCache& cache = *mesh->stepFaceCache;
    if (hole.faceIds.empty() || cache.stepFaceNeighbours.empty())
        return {};
    const std::unordered_set<int32_t> own(hole.faceIds.begin(), hole.faceIds.end());
    std::unordered_set<int32_t> seeds;
    for (int32_t f : hole.faceIds) {
        const std::vector<int32_t>* list = stepFaceNeighboursOf(cache, f);
        if (list == nullptr)
            continue;
        for (int32_t n : *list) {
            // The hole's own faces are neighbours of each other and must not seed the floor.
            if (own.count(n))
                continue;
            const StepFaceRecord* r = findStepFaceRecord(cache.stepFaceWorldRecords, n);
            if (r != nullptr && atHoleBottom(*r, hole.bottomZ))
                seeds.insert(n);
        }
    }
    if (seeds.empty())
        return {};
    std::vector<int32_t> floor;
    for (const std::vector<int32_t>& group :
         collectConnectedStepFaceGroups(mesh, planes.at(hole.bottomZ)))
        if (std::any_of(group.begin(), group.end(), [&](int32_t id) { return seeds.count(id); }))
            floor.insert(floor.end(), group.begin(), group.end());
    // The seeds are added again so that they are present whatever the grouping returned;
    // normalizeStepFaceIds brings the joined list into its final form.
    floor.insert(floor.end(), seeds.begin(), seeds.end());
    return normalizeStepFaceIds(floor);
}

void collectMeshHoles(Mesh* mesh, double minDiameter,
                      std::vector<TopViewCircularHoleFeature>& features)
{
    // The shading must be in place before the index is built, because resolveClosedHole is asked
    // below for unshaded holes only.
    if (!prepareStepModelRecords(mesh) ||
        !ensureTopShading(mesh, TopShadingSlot::Feature, true, 1.0, 1.0))
        return;
    const ClosedHoleIndex index = buildClosedHoleIndex(*mesh);
    const FloorPlanes planes(mesh->stepFaceCache->stepFaceWorldRecords);
    for (int32_t id : index.order) {
        TopViewCircularHoleFeature f;
        if (!resolveClosedHole(index, id, f.faceIds, &f.diameter, &f.blind, true, minDiameter))
            continue;
        // The id comes from the index's own order and has just been resolved in it, so the lookup
        // is dereferenced directly.
        const ClosedHoleFacts& facts = *index.find(id);
        if (!facts.hasRange || facts.bottomZ > facts.topZ)
            continue;
        f.meshUuid = mesh->uuid;
        f.closedHoleId = id;
        f.topZ = facts.topZ;
        f.bottomZ = facts.bottomZ;
        f.depth = f.topZ - f.bottomZ;
        f.centerX = facts.first->origin.x;
        f.centerY = facts.first->origin.y;
        f.centerValid = std::isfinite(f.centerX) && std::isfinite(f.centerY);
        // bottomZ and faceIds must be filled by now, since the floor search reads both.
        if (f.blind)
            f.bottomFaceIds = floorOfBlindHole(mesh, f, planes);
        features.push_back(std::move(f));
    }
}

} // namespace

std::vector<TopViewCircularHoleFeature>
collectTopViewCircularHoleFeaturesFromObjectsImpl(const std::vector<std::string>& objectIds,
                                                  double minDiameter)
{
    std::vector<TopViewCircularHoleFeature> features;
    forEachStepModelUnderObjects(
        objectIds, [&](Mesh* mesh) { collectMeshHoles(mesh, minDiameter, features); });
    // The order by uuid, then hole id, makes the result independent of the order in which the
    // objects were given.
    std::stable_sort(features.begin(), features.end(), [](const auto& a, const auto& b) {
        const int c = a.meshUuid.compare(b.meshUuid);
        return c != 0 ? c < 0 : a.closedHoleId < b.closedHoleId;
    });
    return features;
}

std::vector<TopViewCircularHoleFeature>
collectTopViewCircularHoleFeaturesFromObjects(const std::vector<std::string>& objectIds)
{
    return collectTopViewCircularHoleFeaturesFromObjectsImpl(objectIds, 0.1);
}

std::vector<TopViewCircularHoleFeature>
collectTopViewCircularHoleIdentityFeaturesFromObjects(const std::vector<std::string>& objectIds)
{
    return collectTopViewCircularHoleFeaturesFromObjectsImpl(objectIds, 0.0);
}

bool collectClosedHoleFaceIdsWithDiameter(Mesh* mesh, int32_t closedHoleId,
                                          std::vector<int32_t>& faceIds, double* diameter,
                                          bool* blind, bool requireUnshaded, double minDiameter)
{
    faceIds.clear();
    if (mesh == nullptr || closedHoleId < 1)
        return false;
    // The index is built for this one hole id rather than for the whole mesh.
    return resolveClosedHole(buildClosedHoleIndex(*mesh, closedHoleId), closedHoleId, faceIds,
                             diameter, blind, requireUnshaded, minDiameter);
}

bool isClosedHoleTopShaded(const std::vector<StepFaceRecord>& records, int32_t closedHoleId)
{
    if (closedHoleId < 1 || records.empty())
        return true;
    int32_t numbered = 0;
    int32_t shaded = 0;
    for (const StepFaceRecord& r : records)
        if (r.closedHoleId == closedHoleId) {
            ++numbered;
            shaded += r.topShaded ? 1 : 0;
        }
    // With three faces of which one is shaded the hole counts as shaded; an id that no record
    // carries does so too, which keeps unknown holes from being offered.
    return numbered == 0 || shaded > 0;
}

} // namespace StepFaceSelection
