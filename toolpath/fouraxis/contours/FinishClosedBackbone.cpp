/*
 * Plans finishing segments layer by layer in two parallel phases. The first brings each closed
 * contour layer and its collision material into one planning frame, and a serial pass keeps the
 * layers that have both. The second builds a tree over a layer's collision atoms, finds the
 * reachable directions of its planning atoms and links them into segments, which are split further
 * for a tapered cutter. Layers, collision atoms and preparation statistics share one index, and
 * each task writes only the elements of its own index. Totals are summed serially afterwards.
 */
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/contours/AtomTree.h"
#include "toolpath/fouraxis/contours/BackboneSplit.h"
#include "toolpath/fouraxis/contours/CollisionAccessibility.h"
#include "toolpath/fouraxis/contours/FinishBackbonePreparation.h"
#include "toolpath/fouraxis/contours/FinishBackboneReport.h"
#include "toolpath/fouraxis/contours/FinishBackboneSegments.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/PlanningFrameSetup.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/contours/TaperedCollisionProfile.h"

#include <omp.h>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace FourAxisContours {
namespace {

// Both stay empty unless the cutter is tapered. They are filled once before the parallel phase and
// only read there.
struct BackboneProfiles
{
    std::optional<TaperedCollisionProfile> reach; // up to reach_length_mm
    std::optional<TaperedCollisionProfile> sweep; // up to tool_length_mm
};

// Reachability, segments and, for a tapered cutter, the split of layer i.
void backboneLayerPhase(PlanningResult& result, std::size_t i,
                        const FourAxisContours::LayerAtoms& collision,
                        const detail::PreparationStatistics& preparation,
                        const BackboneProfiles& profiles, bool tapered,
                        const FinishPlanner& planner)
{
    FourAxisContours::LayerAtoms& layer = result.layers[i];
    LayerStatistics& stats = result.layer_stats[i];
    const SteadyClock::time_point t0 = SteadyClock::now();
    FourAxisContours::AtomTree tree;
    CollisionTreeCounters counters;
    std::uint64_t unreachable = 0;
    std::vector<MdsSegment> closed;
    if (tapered) {
        FourAxisContours::BuildAtomTree(tree, collision);
        stats.bvh_build_seconds = SecondsSince(t0);
        ComputeCollisionAccessibility(layer, tree, planner, profiles.reach, &counters);
        // Counted from t0, so the tree build is included: with 2 s for the tree and 3 s for the
        // directions this holds 5 and bvh_build_seconds 2.
        stats.accessibility_seconds = SecondsSince(t0);
        const SteadyClock::time_point t1 = SteadyClock::now();
        // Needs the reachable directions that the accessibility step has just given the layer's
        // atoms, so the two steps cannot change places.
        BuildClosedBackboneSegments(closed, layer, unreachable);
        stats.closed_decomposition_seconds = SecondsSince(t1);
        const SteadyClock::time_point t2 = SteadyClock::now();
        std::vector<MdsSegment> pieces;
        // The split receives the same tree and counters as the accessibility step, which is why
        // the counters are copied out only after both.
        SplitBackboneSegments(pieces, layer, closed, planner, tree,
                              profiles.sweep ? &*profiles.sweep : nullptr, &counters);
        stats.split_seconds = SecondsSince(t2);
        stats.decomposition_seconds = SecondsSince(t1);
        result.layer_segments[i] = std::move(pieces);
    } else {
        FourAxisContours::BuildAtomTree(tree, collision);
        // Without a profile or counters, the tree figures copied below stay at their start values,
        // and the closed segments are kept whole.
        ComputeCollisionAccessibility(layer, tree, planner, std::nullopt, nullptr);
        stats.accessibility_seconds = SecondsSince(t0);
        const SteadyClock::time_point t1 = SteadyClock::now();
        BuildClosedBackboneSegments(closed, layer, unreachable);
        stats.closed_decomposition_seconds = SecondsSince(t1);
        stats.decomposition_seconds = SecondsSince(t1);
        result.layer_segments[i] = std::move(closed);
    }
    stats.layer = layer.layer;
    stats.contours = layer.contours.size();
    for (const auto& atoms : layer.contours)
        stats.atomic_segments += atoms.size();
    stats.unmachinable = unreachable;
    stats.path_segments = result.layer_segments[i].size();
    stats.raw_path_segments = stats.path_segments;
    // These times come from the earlier phase and lie before t0, so layer_seconds does not contain
    // them.
    stats.closed_transform_seconds = preparation.closed_transform_seconds;
    stats.collision_collection_seconds = preparation.collision_collection_seconds;
    stats.collision_layer_seconds = preparation.collision_layer_seconds;
    stats.bvh_nodes_visited = counters.visitedNodes;
    stats.bvh_profile_pruned = counters.prunedNodes;
    stats.bvh_exact_tests = counters.exactTests;
    stats.layer_seconds = SecondsSince(t0);
}

// Adds every layer's figures to the totals in the result, so a second call would double them. It
// runs after the parallel loop because the totals are shared and have no lock.
void sumLayerPhase(PlanningResult& result)
{
    for (const LayerStatistics& stats : result.layer_stats) {
        result.accessibility_cpu_seconds += stats.accessibility_seconds;
        result.decomposition_cpu_seconds += stats.decomposition_seconds;
        result.backbone.closed_decomposition_cpu_seconds += stats.closed_decomposition_seconds;
        result.backbone.split_cpu_seconds += stats.split_seconds;
        result.backbone.bvh_build_cpu_seconds += stats.bvh_build_seconds;
        result.backbone.bvh_nodes_visited += stats.bvh_nodes_visited;
        result.backbone.bvh_profile_pruned += stats.bvh_profile_pruned;
        result.backbone.bvh_exact_tests += stats.bvh_exact_tests;
    }
}

// Carries the running maximum in the result itself. The strict comparison lets the earlier layer
// win a tie: times of 2, 5 and 5 pick the second layer.
void findSlowestLayer(PlanningResult& result,
                      const std::vector<detail::PreparationStatistics>& preparation)
{
    for (const LayerStatistics& stats : result.layer_stats) {
        if (!(stats.layer_seconds > result.backbone.slowest_layer_seconds))
            continue;
        result.backbone.slowest_layer_seconds = stats.layer_seconds;
        result.backbone.slowest_layer = stats.layer;
        result.backbone.slowest_layer_atoms = stats.atomic_segments;
        for (const detail::PreparationStatistics& kept : preparation)
            if (kept.layer == stats.layer) {
                result.backbone.slowest_layer_collision_atoms = kept.collision_edges;
                break;
            }
    }
}

} // namespace

PlanningResult FinishPlanner::ComputeClosedBackboneContours(const LayerContourMap& closedContours,
                                                            const LayerContourMap& safeContours,
                                                            const LayerContourMap& sliceContours,
                                                            glm::vec3 sliceNormal,
                                                            const PlanningFrame* frame) const
{
    const SteadyClock::time_point entry = SteadyClock::now();
    const PlannerParameters& p = parameters_;
    const bool tapered = p.collision_tool.kind == 2 || p.collision_tool.kind == 3;
    // Only a tapered cutter needs the slices; for other kinds an empty sliceContours is accepted.
    if (closedContours.empty() || safeContours.empty() || (tapered && sliceContours.empty()))
        throw std::runtime_error("Closed backbone contours are empty");
    // Computed even when a frame is given, because the selected axis is taken from here and the
    // checks on the normal and the points apply either way.
    const FourAxisContours::detail::MapPlanningFrame computed =
        FourAxisContours::detail::ComputeMapPlanningFrame(
            closedContours, sliceNormal, "Closed backbone contours contain no points");
    PlanningResult result;
    result.openmp_workers = omp_get_max_threads();
    result.selected_rotation_axis = computed.axis;
    // The slices and every prepared layer use this same rotation and translation; mixing frames
    // would test atoms against misplaced material.
    result.rotation = frame ? frame->rotation : computed.rotation;
    result.planning_translation = frame ? frame->translation : computed.translation;

    BackboneProfiles profiles;
    if (tapered) {
        profiles.reach = BuildTaperedCollisionProfile(p.collision_tool, p.reach_length_mm,
                                                      p.collision_allowance_mm);
        profiles.sweep = BuildTaperedCollisionProfile(p.collision_tool, p.tool_length_mm,
                                                      p.collision_allowance_mm);
    }

    SteadyClock::time_point t = SteadyClock::now();
    LayerContourMap movedSlices;
    // Other cutters skip this, so their layers are prepared with the ordering of an empty slice
    // map.
    if (tapered)
        for (const auto& [index, contours] : sliceContours)
            movedSlices[index] = FourAxisContours::detail::TransformedContours(
                contours, result.rotation, result.planning_translation);
    result.backbone.collision_transform_seconds = SecondsSince(t);
    t = SteadyClock::now();
    const std::vector<detail::CollisionSlice> slices = detail::OrderedCollisionSlices(movedSlices);
    result.backbone.collision_slice_order_seconds = SecondsSince(t);

    const SteadyClock::time_point preparationStart = SteadyClock::now();
    // Iterators in a vector give the parallel loop access by index, which the map lacks;
    // closedContours is const here and outlives the loop.
    std::vector<LayerContourMap::const_iterator> entries;
    for (auto it = closedContours.begin(); it != closedContours.end(); ++it)
        entries.push_back(it);
    // One slot per layer, sized beforehand, lets tasks store results without a lock and keeps the
    // map's order whichever task finishes first.
    std::vector<detail::PreparedLayer> slots(entries.size());
    FourAxis::ParallelForLowestError(std::int64_t(entries.size()), 1, [&](std::int64_t k) {
        const auto i = std::size_t(k);
        detail::PrepareBackboneLayer(slots[i], entries[i]->first, entries[i]->second, safeContours,
                                     slices, result.rotation, result.planning_translation, *this);
    });
    std::vector<FourAxisContours::LayerAtoms> collisionLayers;
    std::vector<detail::PreparationStatistics> kept;
    result.layers.reserve(entries.size());
    for (detail::PreparedLayer& slot : slots) {
        // Added before the test below, so a dropped layer still counts towards these two sums,
        // while its other statistics are not kept.
        result.compensation_seconds += slot.sampling_seconds;
        result.atom_mapping_seconds += slot.mapping_seconds;
        // A layer lacking either set of atoms is dropped. The three lists below grow together,
        // which keeps an index meaning the same layer in all of them: of slots 0, 1 and 2 with 1
        // dropped, slot 2 becomes index 1 everywhere.
        if (slot.planning.contours.empty() || slot.collision.contours.empty())
            continue;
        result.layers.push_back(std::move(slot.planning));
        collisionLayers.push_back(std::move(slot.collision));
        kept.push_back(slot.stats);
    }
    // Runs from entry and so includes the frame, the profiles and the slices, whereas the wall
    // time of the layer preparation starts at preparationStart.
    result.preparation_seconds = SecondsSince(entry);
    result.build_seconds = result.preparation_seconds;
    result.backbone.layer_preparation_wall_seconds = SecondsSince(preparationStart);
    for (const detail::PreparationStatistics& stats : kept) {
        result.backbone.closed_transform_cpu_seconds += stats.closed_transform_seconds;
        result.backbone.planning_layer_cpu_seconds += stats.planning_layer_seconds;
        result.backbone.collision_collection_cpu_seconds += stats.collision_collection_seconds;
        result.backbone.collision_layer_cpu_seconds += stats.collision_layer_seconds;
    }
    if (result.layers.empty())
        throw std::runtime_error("Closed contours produced no valid backbone layers");

    const std::size_t n = result.layers.size();
    // Sized before the loop because tasks index into both vectors; growing them inside would move
    // elements that other tasks are using.
    result.layer_segments.resize(n);
    result.layer_stats.resize(n);
    const SteadyClock::time_point phase = SteadyClock::now();
    FourAxis::ParallelForLowestError(std::int64_t(n), 1, [&](std::int64_t k) {
        const auto i = std::size_t(k);
        backboneLayerPhase(result, i, collisionLayers[i], kept[i], profiles, tapered, *this);
    });
    result.backbone.layer_phase_wall_seconds = SecondsSince(phase);
    sumLayerPhase(result);
    result.total_seconds = SecondsSince(entry);
    findSlowestLayer(result, kept);
    // The four wall times cover stretches that follow one another without overlap, so taking them
    // from the total leaves the time spent between them, such as on the frame and the profiles.
    result.backbone.instrumented_seconds = result.backbone.collision_transform_seconds +
                                           result.backbone.collision_slice_order_seconds +
                                           result.backbone.layer_preparation_wall_seconds +
                                           result.backbone.layer_phase_wall_seconds;
    result.backbone.unaccounted_seconds =
        result.total_seconds - result.backbone.instrumented_seconds;
    FourAxis::Report(FourAxis::ReportStream::Output, FinishBackboneReport(result));
    return result;
}

} // namespace FourAxisContours
