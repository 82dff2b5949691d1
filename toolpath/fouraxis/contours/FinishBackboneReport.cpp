/*
 * Formats one planning result as a fixed sequence of text lines, each ending in a newline. The
 * figures are printed as stored, without being derived or checked here; most come from the
 * backbone part, while the layer count, the total time and the accessibility and decomposition
 * sums come from the result itself.
 */
#include "toolpath/fouraxis/contours/FinishBackboneReport.h"

#include <fmt/format.h>

namespace FourAxisContours {

std::string FinishBackboneReport(const PlanningResult& r)
{
    std::string text = fmt::format("Closed-backbone MDS complete: {} layers in {:.3f} s\n",
                                   r.layers.size(), r.total_seconds);
    // Appends straight to the captured text, so the order of the calls is the order of the lines.
    // A value of 1.23456 under "layer phase wall" reads "  layer phase wall: 1.235 s".
    const auto seconds = [&text](const char* label, double value) {
        text += fmt::format("  {}: {:.3f} s\n", label, value);
    };
    seconds("collision contour transform", r.backbone.collision_transform_seconds);
    seconds("ordered collision slices", r.backbone.collision_slice_order_seconds);
    seconds("closed planning transform CPU sum", r.backbone.closed_transform_cpu_seconds);
    seconds("BuildPlanningLayer CPU sum", r.backbone.planning_layer_cpu_seconds);
    seconds("physical collision collection CPU sum", r.backbone.collision_collection_cpu_seconds);
    seconds("BuildMaterialCollisionLayer CPU sum", r.backbone.collision_layer_cpu_seconds);
    seconds("parallel layer preparation wall", r.backbone.layer_preparation_wall_seconds);
    seconds("layer phase wall", r.backbone.layer_phase_wall_seconds);
    seconds("accessibility CPU sum", r.accessibility_cpu_seconds);
    // The sum has its own field and isn't added up from the two parts in brackets, so the three
    // numbers need not agree.
    text += fmt::format("  decomposition CPU sum: {:.3f} s (closed={:.3f} s, split={:.3f} s)\n",
                        r.decomposition_cpu_seconds, r.backbone.closed_decomposition_cpu_seconds,
                        r.backbone.split_cpu_seconds);
    seconds("collision BVH build CPU sum", r.backbone.bvh_build_cpu_seconds);
    text += fmt::format("  BVH nodes visited: {}, profile-pruned: {}, exact primitive tests: {}\n",
                        r.backbone.bvh_nodes_visited, r.backbone.bvh_profile_pruned,
                        r.backbone.bvh_exact_tests);
    // With the figures at their start values this line reads layer -1 with zero time and zero
    // atoms.
    text += fmt::format("  slowest layer: {} ({:.3f} s, atoms={}, collision atoms={})\n",
                        r.backbone.slowest_layer, r.backbone.slowest_layer_seconds,
                        r.backbone.slowest_layer_atoms, r.backbone.slowest_layer_collision_atoms);
    text += fmt::format("  instrumentation covered: {:.3f} s, unaccounted: {:.3f} s\n",
                        r.backbone.instrumented_seconds, r.backbone.unaccounted_seconds);
    return text;
}

} // namespace FourAxisContours
