/*
 * Prepares one layer for the finishing backbone: the closed contours are moved into the planning
 * frame and sampled into atoms, then the material around them is gathered and turned into
 * collision edges. The slice list has to be built by OrderedCollisionSlices beforehand, because
 * NearbySliceContours searches it by height. Times and counts go into the slot as the work
 * proceeds, so a layer dropped halfway still reports what it did.
 */
#include "toolpath/fouraxis/contours/FinishBackbonePreparation.h"

#include "toolpath/fouraxis/contours/BackboneReachability.h"
#include "toolpath/fouraxis/contours/ContourAtoms.h"
#include "toolpath/fouraxis/contours/PlanningFrameSetup.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"

#include <algorithm>
#include <utility>

namespace FourAxisContours::detail {

std::vector<CollisionSlice> OrderedCollisionSlices(const LayerContourMap& slices)
{
    std::vector<CollisionSlice> ordered;
    // Slices without a first point have no height to sort by and are skipped. The entries point
    // into the map, which must outlive the list and stay unchanged.
    for (const auto& [index, contours] : slices)
        if (!contours.empty() && !contours.front().empty())
            ordered.push_back({contours.front().front().z, &contours});
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const CollisionSlice& a, const CollisionSlice& b) { return a.height < b.height; });
    return ordered;
}

LayerContourMap::mapped_type NearbySliceContours(const std::vector<CollisionSlice>& slices,
                                                 float height, float reach)
{
    const float low = height - reach, high = height + reach;
    // The binary search needs ascending heights; it lands on the first slice at or above the lower
    // bound, and the loop then stops at the first one above the upper bound.
    auto it = std::lower_bound(slices.begin(), slices.end(), low,
                               [](const CollisionSlice& s, float h) { return s.height < h; });
    LayerContourMap::mapped_type out;
    for (; it != slices.end() && it->height <= high; ++it)
        out.insert(out.end(), it->contours->begin(), it->contours->end());
    return out;
}

void PrepareBackboneLayer(PreparedLayer& slot, std::int32_t index,
                          const LayerContourMap::mapped_type& closed,
                          const LayerContourMap& safeContours,
                          const std::vector<CollisionSlice>& slices, const glm::mat3& rotation,
                          const glm::vec3& translation, const FinishPlanner& planner)
{
    using FourAxisContours::SecondsSince;
    using FourAxisContours::SteadyClock;
    const SteadyClock::time_point t0 = SteadyClock::now();
    PreparationStatistics& stats = slot.stats;
    stats.layer = index;
    // Checked before any costly step. The tapered branch below never reads these contours, yet it
    // too is skipped when the layer has none.
    const auto safe = safeContours.find(index);
    if (safe == safeContours.end())
        return;

    SteadyClock::time_point t = SteadyClock::now();
    const LayerContourMap::mapped_type moved =
        FourAxisContours::detail::TransformedContours(closed, rotation, translation);
    stats.closed_transform_seconds = SecondsSince(t);

    t = SteadyClock::now();
    FourAxisContours::LayerAtoms planning;
    BuildLayerAtoms(planning, index, moved, planner, &slot.sampling_seconds, &slot.mapping_seconds);
    stats.planning_layer_seconds = SecondsSince(t);
    for (const auto& atoms : planning.contours)
        stats.atoms += atoms.size();
    // Guards the front().front() read that gives the layer height below; the atom count is already
    // recorded by now.
    if (moved.empty() || moved.front().empty())
        return;

    t = SteadyClock::now();
    const PlannerParameters& p = planner.Parameters();
    const bool tapered = p.collision_tool.kind == 2 || p.collision_tool.kind == 3;
    LayerContourMap::mapped_type material;
    // Only this branch moves its material. The slices of the other one are used as they stand and
    // compared with a moved z, so they must already be in the planning frame.
    if (!tapered || p.fast_mode) {
        material =
            FourAxisContours::detail::TransformedContours(safe->second, rotation, translation);
    } else {
        const float halfShank = float(p.collision_tool.shankDiameter / 2.0);
        // With a layer height of 0.5 and a shank of 6 the reach is 3.5, so a layer at 10 collects
        // slices from 6.5 to 13.5. The floor of 1e-4 stands in for a zero layer height.
        const float reach = std::max(1e-4f, p.layer_height_mm) + halfShank;
        material = NearbySliceContours(slices, moved.front().front().z, reach);
    }
    stats.collision_collection_seconds = SecondsSince(t);

    t = SteadyClock::now();
    FourAxisContours::LayerAtoms collision =
        FourAxisContours::BackboneCollisionEdges(index, material, {});
    stats.collision_layer_seconds = SecondsSince(t);
    for (const auto& edges : collision.contours)
        stats.collision_edges += edges.size();

    // Planning and collision are handed over together or not at all, and only then is the total
    // preparation time set.
    if (!planning.contours.empty() && !collision.contours.empty()) {
        slot.planning = std::move(planning);
        slot.collision = std::move(collision);
        stats.preparation_seconds = SecondsSince(t0);
    }
}

} // namespace FourAxisContours::detail
