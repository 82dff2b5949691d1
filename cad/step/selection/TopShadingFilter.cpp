/*
 * Decides which faces of a batch selection count as hidden from above, starting from the topShaded
 * flag and blocker id stored in each record. The batch filter first has the shading made valid,
 * then builds a table by face id, then tests each selected id against it. The test sorts a face by
 * kind and axis slope: only what is left as a vertical wall goes through the exemption rules, and
 * the other faces answer with the stored flag, apart from level planes facing down. The table
 * points into the mesh's cached world records, so it is usable only while that vector stays
 * unchanged.
 */
#include "cad/step/selection/TopShadingFilter.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceOrientation.h"
#include "cad/step/selection/TopShading.h"
#include "geometry/MathConstants.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <algorithm>
#include <cmath>

namespace StepFaceSelection {

namespace {

struct AxisSlope
{
    bool usable = false; // a length within [1e-6, 1e6]
    double s = 0.0;      // |z| / length
    double z = 0.0;      // z / length
};

AxisSlope slopeOf(const StepFaceRecord& r)
{
    AxisSlope a;
    const glm::vec3& d = r.axis;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Written as negated comparisons so that a NaN length is rejected too; the caller then sees
    // usable as false and both slopes as 0.
    if (!(length >= 1e-6f) || !(length <= 1e6f))
        return a;
    a.usable = true;
    a.s = std::abs(double(d.z)) / length;
    a.z = double(d.z) / length;
    return a;
}

bool isSteepCone(const StepFaceRecord& r, double theta)
{
    // The semi-angle is in radians and theta in degrees; abs makes the sign of the angle
    // irrelevant.
    return r.surfaceKind == StepSurfaceKind::Cone &&
           std::abs(r.semiAngle * Math::kDegPerRad) >= theta;
}

bool passesVerticalWallTest(const StepFaceRecord& r, double theta)
{
    return isStepVerticalWall(r, theta);
}

bool isLevelPlaneRecord(const StepFaceRecord& r)
{
    const AxisSlope a = slopeOf(r);
    // 0.9999 lets the normal lean about 0.8 degrees from the up axis, either way up.
    return r.surfaceKind == StepSurfaceKind::Plane && a.usable && a.s >= 0.9999;
}

const StepFaceRecord* tableEntry(const std::vector<const StepFaceRecord*>& table, int32_t id)
{
    return id > 0 && static_cast<std::size_t>(id) < table.size()
               ? table[static_cast<std::size_t>(id)]
               : nullptr;
}

} // namespace

std::vector<const StepFaceRecord*> buildStepFaceTable(Mesh* mesh)
{
    std::vector<const StepFaceRecord*> table;
    if (mesh == nullptr)
        return table;
    const StepFaceCache& cache = *mesh->stepFaceCache;
    int32_t largest = 0;
    for (const StepFaceRecord& r : cache.stepFaceWorldRecords)
        largest = std::max(largest, r.faceIndex);
    for (const std::vector<int32_t>& list : cache.stepFaceNeighbours)
        for (int32_t id : list)
            largest = std::max(largest, id);
    if (largest < 1)
        return table;
    // Ids index the table directly, so a largest id of 4 needs five entries.
    table.assign(static_cast<std::size_t>(largest) + 1, nullptr);
    for (const StepFaceRecord& r : cache.stepFaceWorldRecords)
        if (r.faceIndex >= 1)
            table[static_cast<std::size_t>(r.faceIndex)] = &r; // the last record wins
    return table;
}

bool isShadingFaceExempt(Mesh* mesh, const StepFaceRecord& face, const StepFaceRecord& shadingFace)
{
    const double theta = g_step_face_similarity_config().verticalAngleThreshold;
    if (!passesVerticalWallTest(face, theta))
        return false;
    if (passesVerticalWallTest(shadingFace, theta))
        return true;
    if (face.surfaceKind != StepSurfaceKind::Plane || mesh == nullptr || face.faceIndex < 1 ||
        shadingFace.faceIndex < 1)
        return false;
    const std::vector<std::vector<int32_t>>& neighbours = mesh->stepFaceCache->stepFaceNeighbours;
    // Lists are stored at id minus 1, while the ids inside them count from 1: face 5 reads
    // neighbours[4] and needs at least five lists.
    if (static_cast<std::size_t>(face.faceIndex) > neighbours.size())
        return false;
    const std::vector<int32_t>& list = neighbours[static_cast<std::size_t>(face.faceIndex) - 1];
    if (std::find(list.begin(), list.end(), shadingFace.faceIndex) == list.end())
        return false;
    // Tested before kind and role, so a level plane still shades the wall even when it is marked
    // as an edge blend.
    if (isLevelPlaneRecord(shadingFace))
        return false;
    // A cylinder is not in this list: it is exempt only through the edge blend role.
    const int32_t kind = shadingFace.surfaceKind;
    return kind == StepSurfaceKind::Sphere || kind == StepSurfaceKind::Cone ||
           kind == StepSurfaceKind::Other || kind == StepSurfaceKind::Torus ||
           shadingFace.blendRole == StepFaceBlendRole::EdgeBlend;
}

bool isTopShadedForSelection(Mesh* mesh, const StepFaceRecord* face,
                             const std::vector<const StepFaceRecord*>& faceTable, bool enabled)
{
    if (face == nullptr || !enabled)
        return false;
    const StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    const double theta = config.verticalAngleThreshold;
    const double angle = theta * Math::kRadPerDeg;
    const AxisSlope a = slopeOf(*face);
    const int32_t kind = face->surfaceKind;
    // These have no axis slope that could make them a wall, so the stored flag is final.
    if (isSteepCone(*face, theta) || !a.usable || kind == StepSurfaceKind::Sphere ||
        kind == StepSurfaceKind::Torus)
        return face->topShaded;
    const bool round = kind == StepSurfaceKind::Cylinder || kind == StepSurfaceKind::Cone ||
                       kind == StepSurfaceKind::Other;
    // A round face is a wall only while its axis is within theta of up. With theta 10 the limit is
    // 0.985, so an axis leaning 15 degrees (0.966) keeps the stored flag.
    if (round && a.s < std::cos(angle))
        return face->topShaded;
    if (kind == StepSurfaceKind::Plane) {
        if (a.s >= 0.9999)
            return a.z < -config.downFacingCosine || face->topShaded;
        // For a plane the axis is its normal, so a wall has a small slope. With theta 10 the limit
        // is 0.174; a normal 15 degrees off horizontal (0.259) is a slanted plane.
        if (a.s >= std::max(1e-6, std::sin(angle)))
            return face->topShaded;
    }
    // A vertical wall.
    if (!face->topShaded)
        return false;
    const StepFaceRecord* shading = tableEntry(faceTable, face->topShadingFaceIndex);
    // Without a record for the blocker no exemption can be shown, so the stored flag stands.
    if (shading == nullptr)
        return true;
    // Asked before isShadingFaceExempt, which would first require the face itself to pass the wall
    // test.
    if (passesVerticalWallTest(*shading, theta))
        return false;
    return !isShadingFaceExempt(mesh, *face, *shading);
}

void filterBatchSelectedFacesByTopShading(Mesh* mesh, std::vector<int>& faceIds)
{
    if (mesh == nullptr || mesh->kind != MeshType::StepModel || faceIds.empty())
        return;
    const StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    if (!config.useTopShading)
        return;
    const double theta = config.verticalAngleThreshold;
    if (!ensureTopShading(mesh, TopShadingSlot::Chain, true, theta, theta))
        return;
    // Built after ensureTopShading, so the pointers refer to the records as that call left them.
    const std::vector<const StepFaceRecord*> table = buildStepFaceTable(mesh);
    faceIds.erase(std::remove_if(faceIds.begin(), faceIds.end(),
                                 [&](int id) {
                                     // An id without a record gives null, which counts as not
                                     // shaded, so it stays selected.
                                     return isTopShadedForSelection(mesh, tableEntry(table, id),
                                                                    table, true);
                                 }),
                  faceIds.end());
}

} // namespace StepFaceSelection
