/*
 * Collects the facts of each closed hole in one pass over the world records and then answers
 * questions about single holes from the resulting maps. The index keeps raw pointers to the mesh
 * and into its record vectors, so it must be built after the records are brought up to date and
 * dropped once they change. Nothing here refreshes them.
 */
#include "cad/step/selection/ClosedHoleIndex.h"

#include "cad/step/selection/ClosedHoleDiameters.h"
#include "cad/step/selection/StepFaceGroups.h"

#include "scene/Mesh.h"

#include <algorithm>
#include <cmath>

namespace StepFaceSelection {

const ClosedHoleFacts* ClosedHoleIndex::find(int32_t closedHoleId) const
{
    const auto it = holes.find(closedHoleId);
    return it == holes.end() ? nullptr : &it->second;
}

ClosedHoleIndex buildClosedHoleIndex(const Mesh& mesh, int32_t onlyHole)
{
    ClosedHoleIndex index;
    index.mesh = &mesh;
    const StepFaceCache& cache = *mesh.stepFaceCache;
    for (const StepFaceRecord& r : cache.stepFaceWorldRecords) {
        const int32_t id = r.closedHoleId;
        if (id < 1 || (onlyHole > 0 && id != onlyHole))
            continue;
        const bool holeFace = r.inClosedHole;
        auto it = index.holes.find(id);
        if (it == index.holes.end())
            it = index.holes.emplace(id, ClosedHoleFacts()).first;
        ClosedHoleFacts& facts = it->second;
        // Counted before the hole-face test, so a shaded record that merely carries the number
        // still makes the whole hole count as shaded.
        ++facts.numbered;
        if (r.topShaded)
            ++facts.shaded;
        if (!holeFace)
            continue;
        // A hole known only from records that are not hole faces keeps a null first and stays out
        // of the order list; resolveClosedHole refuses it.
        if (facts.first == nullptr) {
            facts.first = &r;
            index.order.push_back(id);
        }
        if (r.faceIndex >= 1)
            facts.faceIds.push_back(r.faceIndex);
        if (std::isfinite(r.wallZMin) && std::isfinite(r.wallZMax)) {
            facts.bottomZ = facts.hasRange ? std::min(facts.bottomZ, r.wallZMin) : r.wallZMin;
            facts.topZ = facts.hasRange ? std::max(facts.topZ, r.wallZMax) : r.wallZMax;
            facts.hasRange = true;
        }
    }
    for (auto& [id, facts] : index.holes)
        facts.faceIds = normalizeStepFaceIds(facts.faceIds);
    // With duplicate ids, emplace keeps the first record. This map covers the whole model even
    // when onlyHole is set.
    for (const StepFaceRecord& r : cache.stepFaceRecords)
        index.sources.emplace(r.faceIndex, &r);
    return index;
}

bool isClosedHoleUnshaded(const ClosedHoleFacts* facts)
{
    return facts != nullptr && facts->numbered > 0 && facts->shaded == 0;
}

bool resolveClosedHole(const ClosedHoleIndex& index, int32_t closedHoleId,
                       std::vector<int32_t>& faceIds, double* diameter, bool* blind,
                       bool requireUnshaded, double minDiameter)
{
    // Cleared up front so that a failure leaves the list empty; diameter and blind are written
    // only on success.
    faceIds.clear();
    if (index.mesh == nullptr || closedHoleId < 1)
        return false;
    const ClosedHoleFacts* facts = index.find(closedHoleId);
    if (facts == nullptr || facts->first == nullptr)
        return false;
    if (requireUnshaded && !isClosedHoleUnshaded(facts))
        return false;
    const StepFaceRecord& first = *facts->first;
    const double radius = first.closedHoleRadius > 0.01 ? first.closedHoleRadius : first.radius;
    const auto source = index.sources.find(first.faceIndex);
    if (source == index.sources.end())
        return false;
    // A limit of -3 becomes 0, while NaN or infinity falls back to 0.1.
    const double least = std::isfinite(minDiameter) ? std::max(minDiameter, 0.0) : 0.1;
    double measured = 0.0;
    if (!closedHoleDiameterInFrame(index.mesh->stepFaceCache->stepFaceWorldMatrix, *source->second,
                                   measured, radius) ||
        measured < least)
        return false;
    if (facts->faceIds.empty())
        return false;
    faceIds = facts->faceIds;
    if (diameter != nullptr)
        *diameter = measured;
    if (blind != nullptr)
        *blind = first.closedHoleHasFloor;
    return true;
}

} // namespace StepFaceSelection
