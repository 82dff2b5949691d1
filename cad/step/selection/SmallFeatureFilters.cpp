/*
 * Erases faces from a caller's id list by two separate tests. One takes whole floor groups from
 * collectEnclosedHorizontalPlaneFeatures and drops every listed face of a group that is too
 * narrow. The other goes face by face through isSmallBlindHoleBottomPlane, which searches the
 * recorded neighbours of a level plane for a narrow hole wall. That test reads the world records
 * as they stand: the filter brings them up to date once before its loop, and a direct caller must
 * have done the same.
 */
#include "cad/step/selection/SmallFeatureFilters.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/EnclosedPlaneFeatures.h"
#include "cad/step/selection/StepFaceLookup.h"
#include "cad/step/selection/StepFaceQueries.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace StepFaceSelection {

namespace {

bool isLevelPlane(const StepFaceRecord& r)
{
    if (r.surfaceKind != StepSurfaceKind::Plane)
        return false;
    const glm::vec3& d = r.axis;
    // The axis need not have unit length, so z is measured against the length; 0.9999 allows a
    // tilt of about 0.8 degrees, facing up or down. The length bounds keep out a zero axis and NaN
    // before the division counts.
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return length <= 1e6f && length >= 1e-6f &&
           std::abs(static_cast<double>(d.z)) / length >= 0.9999;
}

// A hole wall starting at `height` whose diameter is below `limit`.
bool isNarrowHoleWallAt(const StepFaceRecord& wall, double height, double limit)
{
    // Only the lower end of the wall counts: a wall from 5 to 12 fits a plane at 5.1, but not one
    // at 5.2 or at 12.
    if (!wall.inClosedHole || !std::isfinite(wall.wallZMin) || !std::isfinite(wall.wallZMax) ||
        wall.wallZMin > wall.wallZMax || !(wall.wallZMax - wall.wallZMin > 0.01) ||
        !(std::abs(height - wall.wallZMin) <= 0.15))
        return false;
    // The radius shared by the whole hole goes first; the face's own radius stands in when the
    // hole has none.
    const double r = wall.closedHoleRadius > 0.01 ? wall.closedHoleRadius : wall.radius;
    if (!std::isfinite(r) || !(r > 0.01))
        return false;
    const double diameter = 2.0 * r;
    return std::isfinite(diameter) && diameter > 0.01 && diameter < limit;
}

} // namespace

void filterSmallEnclosedHorizontalPlaneGroupsBy2DBounds(Mesh* mesh, std::vector<int32_t>& faceIds,
                                                        double minSize, double margin)
{
    if (!std::isfinite(minSize) || !(minSize > 0.01))
        return;
    const std::vector<EnclosedHorizontalPlaneFeature> features =
        collectEnclosedHorizontalPlaneFeatures(mesh, faceIds, false);
    if (!std::isfinite(margin) || margin < 0.0)
        margin = 0.0;
    std::unordered_set<int32_t> small;
    small.max_load_factor(1.0f);
    // With minSize 6 and margin 0.5, a span of 5.5 stays and 5.4 goes. The negated test also drops
    // a NaN span.
    for (const EnclosedHorizontalPlaneFeature& f : features)
        if (!(f.minSpan + margin >= minSize))
            small.insert(f.faceIds.begin(), f.faceIds.end());
    if (small.empty())
        return;
    faceIds.erase(std::remove_if(faceIds.begin(), faceIds.end(),
                                 [&](int32_t id) { return small.count(id) != 0; }),
                  faceIds.end());
}

void filterSmallBlindHoleBottomHorizontalPlanes(Mesh* mesh, std::vector<int32_t>& faceIds,
                                                double maxHoleDiameter)
{
    if (mesh == nullptr || mesh->kind != MeshType::StepModel || faceIds.empty() ||
        !ensureCurrentStepFaceSignatures(mesh))
        return;
    faceIds.erase(std::remove_if(faceIds.begin(), faceIds.end(),
                                 [&](int32_t id) {
                                     return isSmallBlindHoleBottomPlane(mesh, maxHoleDiameter, id);
                                 }),
                  faceIds.end());
}

bool isSmallBlindHoleBottomPlane(Mesh* mesh, double maxHoleDiameter, int32_t faceId)
{
    if (mesh == nullptr)
        return false;
    const StepFaceCache& cache = *mesh->stepFaceCache;
    const StepFaceRecord* plane = findStepFaceRecord(cache.stepFaceWorldRecords, faceId);
    if (plane == nullptr || !isLevelPlane(*plane) || !(maxHoleDiameter > 0.01))
        return false;
    const std::vector<int32_t>* neighbours = stepFaceNeighboursOf(cache, faceId);
    if (neighbours == nullptr || neighbours->empty())
        return false;
    // A face without a usable z range is placed by its centroid instead.
    const bool range =
        std::isfinite(plane->zMin) && std::isfinite(plane->zMax) && plane->zMin <= plane->zMax;
    const double height = range ? (plane->zMin + plane->zMax) * 0.5 : plane->centroid.z;
    if (!std::isfinite(height))
        return false;
    for (int32_t id : *neighbours) {
        const StepFaceRecord* wall = findStepFaceRecord(cache.stepFaceWorldRecords, id);
        if (wall != nullptr && isNarrowHoleWallAt(*wall, height, maxHoleDiameter))
            return true;
    }
    return false;
}

} // namespace StepFaceSelection
