#include "toolpath/fouraxis/contours/FinishBackboneReport.h"

#include <fmt/format.h>

namespace FinishPath4d {

std::string FinishBackboneReport(const PlanningResult& r)
{
    std::string text = fmt::format("Closed-backbone MDS complete: {} layers in {:.3f} s\n",
                                   r.layers.size(), r.total_seconds);
    const auto seconds = [&text](const char* label, double value) {
        text += fmt::format("  {}: {:.3f} s\n", label, value);
    };
    seconds("collision contour transform", r.collision_transform_seconds);
    seconds("ordered collision slices", r.collision_slice_order_seconds);
    seconds("closed planning transform CPU sum", r.closed_transform_cpu_seconds);
    seconds("BuildPlanningLayer CPU sum", r.planning_layer_cpu_seconds);
    seconds("physical collision collection CPU sum", r.collision_collection_cpu_seconds);
    seconds("BuildMaterialCollisionLayer CPU sum", r.collision_layer_cpu_seconds);
    seconds("parallel layer preparation wall", r.layer_preparation_wall_seconds);
    seconds("layer phase wall", r.layer_phase_wall_seconds);
    seconds("accessibility CPU sum", r.accessibility_cpu_seconds);
    text += fmt::format("  decomposition CPU sum: {:.3f} s (closed={:.3f} s, split={:.3f} s)\n",
                        r.decomposition_cpu_seconds, r.closed_decomposition_cpu_seconds,
                        r.split_cpu_seconds);
    seconds("collision BVH build CPU sum", r.bvh_build_cpu_seconds);
    text += fmt::format("  BVH nodes visited: {}, profile-pruned: {}, exact primitive tests: {}\n",
                        r.bvh_nodes_visited, r.bvh_profile_pruned, r.bvh_exact_tests);
    text += fmt::format("  slowest layer: {} ({:.3f} s, atoms={}, collision atoms={})\n",
                        r.slowest_layer, r.slowest_layer_seconds, r.slowest_layer_atoms,
                        r.slowest_layer_collision_atoms);
    text += fmt::format("  instrumentation covered: {:.3f} s, unaccounted: {:.3f} s\n",
                        r.instrumented_seconds, r.unaccounted_seconds);
    return text;
}

} // namespace FinishPath4d
