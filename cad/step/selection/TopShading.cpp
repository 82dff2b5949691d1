/*
 * Answers whether faces of a STEP mesh are shaded from above by trying the cheapest source first:
 * the requested cache slot, then the other slot, then a fresh computation. The computation works
 * on a copy of the model records, and only a finished result is copied into the current records
 * and then into the slot. Each slot's up direction lives outside the mesh cache in a process-wide
 * map, so a slot counts as valid only together with its map entry. Signatures must be current
 * before either slot is compared.
 */
#include "cad/step/selection/TopShading.h"
#include "cad/step/selection/TopShadingExact.h"

#include "cad/step/StepFaceCacheRebuild.h"
#include "cad/step/selection/StepFaceQueries.h"

#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace StepFaceSelection {

namespace {

glm::vec3 unitUp(const glm::vec3& v)
{
    // A zero, tiny, infinite or NaN length would spread through the division, so such vectors
    // become +Z instead.
    const float length = glm::length(v);
    if (!std::isfinite(length) || !(length > 1e-6f))
        return {0.0f, 0.0f, 1.0f};
    return v / length;
}

bool slotHolds(const StepTopShadingCache& slot, const std::string& key, double verticalAngleDeg,
               double coneAngleDeg, const glm::vec3& up, std::size_t count)
{
    // The negated comparisons make a NaN angle a mismatch. A slot filled at 45 still serves
    // 45.0000005 but not 45.00001.
    if (!slot.valid || !(std::abs(slot.parameterA - verticalAngleDeg) <= 1e-6) ||
        !(std::abs(slot.parameterB - coneAngleDeg) <= 1e-6))
        return false;
    // The lookup uses find because operator[] would add an entry for a key that was never filled.
    // The two size checks are what let copySlotToRecords index without bounds tests.
    const auto& directions = topShadingUpDirections();
    const auto it = directions.find(key);
    return it != directions.end() && isSameUpDirection(it->second, up) &&
           slot.topShaded.size() == count && slot.topShadingFaceIndex.size() == count;
}

void copySlotToRecords(const StepTopShadingCache& slot, std::vector<StepFaceRecord>& records)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].topShaded = slot.topShaded[i];
        records[i].topShadingFaceIndex = slot.topShadingFaceIndex[i];
    }
}

// The records must already carry the answer, since the slot is filled by reading it back from
// them.
void fillSlot(StepTopShadingCache& slot, const std::string& key, double verticalAngleDeg,
              double coneAngleDeg, const glm::vec3& up, const std::vector<StepFaceRecord>& records)
{
    slot.valid = true;
    slot.parameterA = verticalAngleDeg;
    slot.parameterB = coneAngleDeg;
    topShadingUpDirections()[key] = up;
    slot.topShaded.clear();
    slot.topShadingFaceIndex.clear();
    for (const StepFaceRecord& r : records) {
        slot.topShaded.push_back(r.topShaded);
        slot.topShadingFaceIndex.push_back(r.topShadingFaceIndex);
    }
}

} // namespace

std::map<std::string, glm::vec3>& topShadingUpDirections()
{
    static std::map<std::string, glm::vec3> directions;
    return directions;
}

bool isSameUpDirection(const glm::vec3& a, const glm::vec3& b)
{
    // For unit vectors this difference is nearly the angle in radians, so the limit is about 0.006
    // degrees. Length plays no part: (0, 0, 2) equals (0, 0, 1).
    return glm::length(unitUp(a) - unitUp(b)) < 1e-4f;
}

bool ensureTopShading(Mesh* mesh, int32_t slot, bool computeIfNeeded, double verticalAngleDeg,
                      double coneAngleDeg)
{
    if (mesh == nullptr || mesh->kind != MeshType::StepModel ||
        (mesh->stepFaceCache->stepFaceRecords.empty() &&
         mesh->stepFaceCache->stepFaceWorldRecords.empty()))
        return true;
    if (!ensureCurrentStepFaceSignatures(mesh))
        return false;
    StepFaceCache& cache = *mesh->stepFaceCache;
    const StepFaceFrame frame = computeStepFaceFrame(mesh);
    const bool feature = slot != TopShadingSlot::Chain;
    const std::string key = mesh->uuid + (feature ? ":feature" : ":chain");
    StepTopShadingCache& mine = feature ? cache.stepFaceFeatureCache : cache.stepFaceChainCache;
    const std::size_t count = cache.stepFaceWorldRecords.size();
    if (slotHolds(mine, key, verticalAngleDeg, coneAngleDeg, frame.frameUpInModel, count)) {
        copySlotToRecords(mine, cache.stepFaceWorldRecords);
        return true;
    }
    if (!computeIfNeeded)
        return false;
    // The other slot asked with the same angles and up holds the same answer.
    const StepTopShadingCache& other =
        feature ? cache.stepFaceChainCache : cache.stepFaceFeatureCache;
    const std::string otherKey = mesh->uuid + (feature ? ":chain" : ":feature");
    if (slotHolds(other, otherKey, verticalAngleDeg, coneAngleDeg, frame.frameUpInModel, count)) {
        copySlotToRecords(other, cache.stepFaceWorldRecords);
        // Filling this slot too lets the next call with it succeed at the first check, even after
        // the other slot is refilled with different angles.
        fillSlot(mine, key, verticalAngleDeg, coneAngleDeg, frame.frameUpInModel,
                 cache.stepFaceWorldRecords);
        return true;
    }

    // Both computations write into their records as they go and can fail part way, so they get a
    // copy.
    std::vector<StepFaceRecord> copy = cache.stepFaceRecords;
    // Only a regular STEP file is read; anything else named there is left
    // unopened and the triangles answer.
    const std::string path = ownerStepSourcePath(mesh);
    // These starting values stand when no regular source exists. A Failed outcome clears both, so
    // the call returns false without trying the triangles.
    bool done = false;
    bool fallback = true;
    if (stepSourceFile(path) == StepSourceFile::Regular) {
        const ExactTopShadingOutcome outcome =
            runExactTopShading(path, copy, cache.stepFaceNeighbours, frame, nullptr, nullptr,
                               verticalAngleDeg, coneAngleDeg, true);
        done = outcome == ExactTopShadingOutcome::Done;
        // A source with another face count was edited since the import.
        fallback = outcome == ExactTopShadingOutcome::FaceCountMismatch;
        if (fallback)
            copy = cache.stepFaceRecords;
    }
    if (fallback)
        done =
            computeTopShadingFromMesh(mesh, copy, frame, nullptr, verticalAngleDeg, coneAngleDeg);
    if (!done)
        return false;
    std::vector<StepFaceRecord>& current = cache.stepFaceWorldRecords;
    // Only the two shading fields cross over, matched by index; all other fields of the current
    // records stay.
    for (std::size_t i = 0; i < std::min(copy.size(), current.size()); ++i) {
        current[i].topShaded = copy[i].topShaded;
        current[i].topShadingFaceIndex = copy[i].topShadingFaceIndex;
    }
    fillSlot(mine, key, verticalAngleDeg, coneAngleDeg, frame.frameUpInModel, current);
    return true;
}

} // namespace StepFaceSelection
