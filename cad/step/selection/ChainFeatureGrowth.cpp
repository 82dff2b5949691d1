/*
 * Grows the picked face of a STEP mesh in two ways: a breadth-first walk over shared-edge
 * neighbours, and a scan of the records for faces of the same class and size. Both entry points
 * pass their gates first, then refresh top shading if it is in use, and only then keep record
 * pointers and the table by face id. They collect ids in local lists and edit the selection at the
 * end, removals before additions. Thresholds and switches come from the global similarity config
 * and choose state, so the same mesh can give different results from one session to the next.
 */
#include "cad/step/selection/ChainFeatureGrowth.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/selection/StepFaceChooseState.h"
#include "cad/step/selection/StepFaceOrientation.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "cad/step/selection/StepFaceSelectionMaps.h"
#include "cad/step/selection/TopShading.h"
#include "cad/step/selection/TopShadingFilter.h"
#include "geometry/MathConstants.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace StepFaceSelection {

namespace {

// The lean of a record's axis, unsigned in s and signed in z: s near 1 is upright, s near 0 lies
// flat. An axis of (0, 0, -2) gives s = 1 and z = -1. While usable is false both stay 0 and would
// read as a horizontal axis, so the flag has to be tested first.
struct GrowthSlope
{
    bool usable = false; // the direction's length within [1e-6, 1e6]
    double s = 0.0;      // |z| / length
    double z = 0.0;      // z / length
};

GrowthSlope growthSlopeOf(const StepFaceRecord& r)
{
    GrowthSlope g;
    const glm::vec3& d = r.axis;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // The comparisons are negated so that a NaN length fails them too and leaves the slope
    // unusable.
    if (!(length >= 1e-6f) || !(length <= 1e6f))
        return g;
    g.usable = true;
    g.s = std::abs(double(d.z)) / length;
    g.z = double(d.z) / length;
    return g;
}

// Tables are indexed by face id itself, so slot 0 is not looked up; an id out of range gives null
// just like an empty slot.
const StepFaceRecord* entryOf(const std::vector<const StepFaceRecord*>& table, int32_t id)
{
    return id > 0 && static_cast<std::size_t>(id) < table.size()
               ? table[static_cast<std::size_t>(id)]
               : nullptr;
}

// A linear scan in which the first of several records with the same id wins. The pointer reaches
// into the vector and lasts only until that vector changes.
const StepFaceRecord* firstRecordWithId(const std::vector<StepFaceRecord>& records, int32_t id)
{
    const auto it = std::find_if(records.begin(), records.end(),
                                 [id](const StepFaceRecord& r) { return r.faceIndex == id; });
    return it == records.end() ? nullptr : &*it;
}

// The wall height of a hole face.
double growthWallHeight(const StepFaceRecord& r)
{
    if (r.wallHeight > 0.01)
        return r.wallHeight;
    // Without a stored height, twice the distance from origin to centroid stands in: an origin at
    // z = 0 and a centroid at z = 5 give 10, the full height if the origin lies at one end of the
    // wall.
    return 2.0 * double(std::abs(r.origin.z - r.centroid.z));
}

// The picked face of a pocket-finishing session that must not grow.
bool pickedIsFinishingWall(const Mesh& mesh)
{
    if (!stepFaceChooseState().pocketFinishingChooseContext)
        return false;
    // A picked id without a record arrives as null, which counts as no wall.
    return isPocketFinishingWallFace(
        firstRecordWithId(mesh.stepFaceCache->stepFaceWorldRecords, mesh.pickedFace));
}

} // namespace

bool isPocketFinishingWallFace(const StepFaceRecord* record)
{
    const StepFaceChooseState& state = stepFaceChooseState();
    const StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    // The null test has to stay ahead of the last operand, which dereferences the record.
    return state.pocketFinishingChooseContext &&
           state.chooseSessionKind == StepFaceChooseSessionKind::Similarity &&
           config.similarityChooseActive && record != nullptr &&
           isStepVerticalWall(*record, config.verticalAngleThreshold);
}

StepFaceFeatureClass classifyFeatureFace(const StepFaceRecord* record)
{
    if (record == nullptr)
        return NoFeature;
    const StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    const double theta = config.verticalAngleThreshold * Math::kRadPerDeg;
    const GrowthSlope g = growthSlopeOf(*record);
    // With a threshold of 5 degrees the cosine is about 0.9962: an axis leaning by 3 degrees (s
    // about 0.9986) is upright, one leaning by 10 degrees (about 0.9848) is not.
    const bool upright = g.usable && g.s >= std::cos(theta);
    switch (record->surfaceKind) {
    case StepSurfaceKind::Cone:
        // Only a cone slimmer than the threshold is treated like a cylinder wall. The stored half
        // angle is in radians and may be negative, hence the conversion and the absolute value.
        if (config.coneAngleThreshold > std::abs(record->semiAngle * Math::kDegPerRad)) {
            if (upright)
                return record->isInternal ? HoleWall : BossWall;
            return record->isInternal ? NoFeature : OtherFace;
        }
        return OtherFace;
    case StepSurfaceKind::Cylinder:
        if (upright)
            return record->isInternal ? HoleWall : BossWall;
        // Tested before isInternal, so that a leaning concave edge blend remains OtherFace and
        // does not drop to NoFeature.
        if (record->blendRole == StepFaceBlendRole::EdgeBlend)
            return OtherFace;
        return record->isInternal ? NoFeature : OtherFace;
    case StepSurfaceKind::Plane:
        if (!g.usable)
            return OtherFace;
        // A plane's axis is read as its normal, so a small s means a steep face. At 5 degrees the
        // limit is about 0.0872: s = 0.05 is a vertical plane, s = 0.5 a slope. The lower bound of
        // 1e-6 still lets an exactly vertical plane pass when the threshold is 0.
        if (g.s < 0.9999)
            return g.s < std::max(1e-6, std::sin(theta)) ? NoFeature : OtherFace;
        // Here s is at least 0.9999, so z is close to 1 or -1 and the bounds of 0.5 only read its
        // sign.
        if (g.z > 0.5)
            return FloorPlane;
        return g.z < -0.5 ? NoFeature : OtherFace;
    default:
        return OtherFace;
    }
}

bool isBottomDownFacingPlane(const StepFaceRecord& record, double lowestCentroidZ)
{
    const GrowthSlope g = growthSlopeOf(record);
    // The height limit must come from the same set of records, as both sides are compared in one
    // frame. With a lowest centroid at -3, a plane at -2.5 qualifies and one at -1.5 does not.
    return record.surfaceKind == StepSurfaceKind::Plane && g.usable && g.s >= 0.9999 &&
           record.axis.z < -0.5f && lowestCentroidZ + 1.0 >= double(record.centroid.z);
}

std::vector<const StepFaceRecord*>
buildStepFaceSignatureIndex(Mesh* mesh, const std::vector<StepFaceRecord>& records,
                            int32_t pickedFaceId)
{
    (void)records; // the table always indexes the mesh's current records
    (void)pickedFaceId;
    return buildStepFaceTable(mesh);
}

void stepFaceChainSelection(Mesh* mesh)
{
    const StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    // The order counts: the null test comes first, and signatures are brought up to date before
    // pickedIsFinishingWall reads the records.
    if (mesh == nullptr || !config.chainSelection || mesh->kind != MeshType::StepModel ||
        mesh->pickedFace < 1 || mesh->stepFaceCache->stepFaceNeighbours.empty() ||
        !ensureCurrentStepFaceSignatures(mesh) || pickedIsFinishingWall(*mesh))
        return;
    const double theta = config.verticalAngleThreshold;
    if (config.useTopShading && !ensureTopShading(mesh, TopShadingSlot::Chain, true, theta, theta))
        return;
    const StepFaceCache& cache = *mesh->stepFaceCache;
    const int32_t picked = mesh->pickedFace;
    const StepFaceRecord* seed = firstRecordWithId(cache.stepFaceWorldRecords, picked);
    if (seed == nullptr)
        return;
    const std::vector<const StepFaceRecord*> table =
        buildStepFaceSignatureIndex(mesh, cache.stepFaceWorldRecords, picked);
    // A face can have a record and still lack a table entry. Passing this test also proves that
    // the picked id is below table.size(), which the unchecked write to visited relies on.
    if (entryOf(table, picked) == nullptr)
        return;
    // A shaded seed never spreads: it is selected or removed by itself, depending on the setting.
    if (isTopShadedForSelection(mesh, seed, table, config.useTopShading)) {
        if (config.allowTopShadedFaceSelection)
            addStepFaceIdsToSelection(mesh, {picked});
        else
            removeStepFaceIdsFromSelection(mesh, {picked});
        return;
    }

    std::vector<bool> visited(table.size(), false);
    visited[static_cast<std::size_t>(picked)] = true;
    std::vector<int32_t> chain{picked};
    std::vector<int32_t> hidden;
    std::deque<int32_t> queue{picked};
    while (!queue.empty()) {
        const int32_t c = queue.front();
        queue.pop_front();
        const StepFaceRecord* current = entryOf(table, c);
        // Neighbour lists start at face id 1, so face 7 reads list 6; an id beyond the lists
        // simply ends the walk there.
        if (current == nullptr || current->faceIndex < 1 ||
            static_cast<std::size_t>(current->faceIndex) > cache.stepFaceNeighbours.size())
            continue;
        for (int32_t n :
             cache.stepFaceNeighbours[static_cast<std::size_t>(current->faceIndex) - 1]) {
            if (n < 1 || static_cast<std::size_t>(n) >= visited.size() ||
                visited[static_cast<std::size_t>(n)])
                continue;
            const StepFaceRecord* next = entryOf(table, n);
            if (next == nullptr)
                continue;
            // Whether a face is such a wall does not depend on the face it was reached from, so it
            // can be marked as settled at once.
            if (isPocketFinishingWallFace(next)) {
                visited[static_cast<std::size_t>(n)] = true;
                continue;
            }
            // A neighbour rejected here may still join through another face.
            if (!canJoinStepFaceGroup(seed, current, next, config))
                continue;
            // Marked on entry to the queue, not on leaving it, so a face reached from two sides is
            // added once and lands in only one of the two lists.
            visited[static_cast<std::size_t>(n)] = true;
            // A hidden face neither joins nor spreads the chain, and a chain
            // that reaches it takes it out of the selection.
            if (isTopShadedForSelection(mesh, next, table, config.useTopShading)) {
                hidden.push_back(n);
            } else {
                chain.push_back(n);
                queue.push_back(n);
            }
        }
    }
    removeStepFaceIdsFromSelection(mesh, hidden);
    addStepFaceIdsToSelection(mesh, chain);
}

void stepFaceFeatureSelection(Mesh* mesh)
{
    const StepFaceSimilarityConfig& config = g_step_face_similarity_config();
    if (mesh == nullptr || !config.featureSelection || mesh->kind != MeshType::StepModel ||
        mesh->pickedFace < 1 || !ensureCurrentStepFaceSignatures(mesh) ||
        pickedIsFinishingWall(*mesh))
        return;
    if (config.useTopShading &&
        !ensureTopShading(mesh, TopShadingSlot::Feature, true, 1.0, config.coneAngleThreshold))
        return;
    const std::vector<StepFaceRecord>& records = mesh->stepFaceCache->stepFaceWorldRecords;
    const int32_t picked = mesh->pickedFace;
    const StepFaceRecord* seed = firstRecordWithId(records, picked);
    if (seed == nullptr)
        return;
    const std::vector<const StepFaceRecord*> table =
        buildStepFaceSignatureIndex(mesh, records, picked);
    // Taken over the whole model, not just the candidates, since the underside is defined relative
    // to it. A NaN centroid leaves the minimum as it was.
    double lowest = std::numeric_limits<double>::max();
    for (const StepFaceRecord& r : records)
        lowest = std::min(lowest, double(r.centroid.z));

    // The underside is settled before any classification and never grows into other faces.
    if (isBottomDownFacingPlane(*seed, lowest)) {
        if (config.useTopShading && (!seed->topShaded || !config.allowTopShadedFaceSelection))
            deselectStepFace(mesh, picked);
        else
            addStepFaceIdsToSelection(mesh, {picked});
        return;
    }
    const StepFaceFeatureClass kind = classifyFeatureFace(seed);
    if (config.useTopShading && seed->topShaded) {
        if (config.allowTopShadedFaceSelection)
            addStepFaceIdsToSelection(mesh, {picked});
        else
            deselectStepFace(mesh, picked);
        return;
    }

    // The picked face is a candidate from the start, so a seed of class NoFeature still selects
    // itself.
    std::vector<int32_t> candidates{picked};
    if (kind != NoFeature) {
        for (const StepFaceRecord& r : records) {
            if (r.faceIndex == picked || isPocketFinishingWallFace(&r) ||
                isBottomDownFacingPlane(r, lowest))
                continue;
            const StepFaceFeatureClass c = classifyFeatureFace(&r);
            // Holes match by size wherever they sit: with a radius tolerance of 0.1, radii 3.00
            // and 3.05 agree at any level. The other classes compare centroid heights instead.
            // Radii of 1e-6 or less are treated as unknown, otherwise two unset radii would match
            // each other.
            if (kind == HoleWall) {
                if (c == HoleWall && r.radius > 1e-6 && seed->radius > 1e-6 &&
                    std::abs(r.radius - seed->radius) <= config.holeRadiusTolerance &&
                    std::abs(growthWallHeight(r) - growthWallHeight(*seed)) <=
                        config.holeDepthTolerance)
                    candidates.push_back(r.faceIndex);
            } else if (c == kind && double(std::abs(r.centroid.z - seed->centroid.z)) <=
                                        config.featureHeightTolerance) {
                candidates.push_back(r.faceIndex);
            }
        }
    }
    if (config.useTopShading) {
        std::vector<int32_t> shaded;
        std::vector<int32_t> kept;
        // An id without a table entry counts as unshaded and stays a candidate.
        for (int32_t id : candidates) {
            const StepFaceRecord* r = entryOf(table, id);
            (r != nullptr && r->topShaded ? shaded : kept).push_back(id);
        }
        removeStepFaceIdsFromSelection(mesh, shaded);
        candidates = std::move(kept);
    }
    addStepFaceIdsToSelection(mesh, candidates);
}

} // namespace StepFaceSelection
