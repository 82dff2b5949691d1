/*
 * Slices a triangle mesh along +z and turns the layers into atoms for the middle or the finishing
 * planner. Both stages run through the same two templates and differ in the step applied to the
 * sliced contours: a union for the middle stage, a contraction by the tool profile for finishing.
 * The slice-only functions stop after that step, so they return the contours from which the full
 * builds start.
 */
#include "toolpath/fouraxis/contours/LayersFromMesh.h"

#include "toolpath/fouraxis/contours/ContourAtoms.h"
#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/ProfileContraction.h"
#include "toolpath/fouraxis/contours/RobustOuterContours.h"
#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/contours/ToolSafeContours.h"

#include <algorithm>
#include <utility>

namespace FourAxisContours {
namespace {

// Gives the union the one-argument form that the templates call, as the next function does for the
// contraction.
LayerContourMap middleUnion(const LayerContourMap& sliced)
{
    return UnionLayerContours(sliced, 1);
}

LayerContourMap finishContraction(const LayerContourMap& sliced)
{
    return FourAxisContours::ContractByToolProfile(sliced, 1, std::nullopt, nullptr, nullptr, 0.2f,
                                                   true);
}

// Slices with the planner's layer height and passes the result through unite. The planner type
// only needs a Parameters() result with the two fields read here.
template <typename StagePlanner, typename Unite>
LayerContourMap sliceLayerContours(const TriangleMesh& mesh, const StagePlanner& planner,
                                   Unite unite)
{
    const auto& p = planner.Parameters();
    // The allowance has a floor: 0.05 is passed on unchanged, while zero or a negative value
    // becomes 0.0001.
    const LayerContourMap sliced = FourAxisContours::ExtractRobustOuterContours(
        mesh.triangles, glm::vec3(0.0f, 0.0f, 1.0f), p.layer_height_mm,
        std::max(p.collision_allowance_mm, 0.0001f), nullptr, false, 0.0f);
    return unite(sliced);
}

// Shared build for both stages. The timings pointer may be null, in which case no times are
// stored.
template <typename StagePlanner, typename Unite, typename Build>
std::vector<LayerAtoms> layersFromMesh(const TriangleMesh& mesh, const StagePlanner& planner,
                                       LayerBuildTimings* timings, Unite unite, Build build)
{
    const SteadyClock::time_point start = SteadyClock::now();
    const LayerContourMap united = sliceLayerContours(mesh, planner, unite);
    // Covers the union or contraction as well as the slicing, since both happen in the call above.
    if (timings != nullptr)
        timings->extraction_seconds = SecondsSince(start);

    const SteadyClock::time_point buildStart = SteadyClock::now();
    std::vector<LayerAtoms> out;
    // The map is walked in ascending layer order, so the returned layers are in that order too.
    for (const auto& [index, contours] : united) {
        LayerAtoms layer;
        // Every layer's build receives the same two timing fields, or null pointers when no
        // timings are wanted.
        build(layer, index, contours, planner,
              timings != nullptr ? &timings->compensation_seconds : nullptr,
              timings != nullptr ? &timings->atom_mapping_seconds : nullptr);
        // Layers without contours are left out, so a position in the result is not a layer index.
        if (!layer.contours.empty())
            out.push_back(std::move(layer));
    }
    // Measured over the whole loop, so it includes the time spent inside the build calls.
    if (timings != nullptr)
        timings->build_seconds = SecondsSince(buildStart);
    return out;
}

} // namespace

std::vector<LayerAtoms> BuildLayersFromMesh(const TriangleMesh& mesh, const MiddlePlanner& planner,
                                            LayerBuildTimings* timings)
{
    // The lambda gives the template one callable, and its planner parameter settles which
    // BuildLayerAtoms is called.
    return layersFromMesh(
        mesh, planner, timings, middleUnion,
        [](LayerAtoms& layer, std::int32_t index, const LayerContourMap::mapped_type& contours,
           const MiddlePlanner& stage, double* sampling,
           double* mapping) { BuildLayerAtoms(layer, index, contours, stage, sampling, mapping); });
}

LayerContourMap SliceLayerContours(const TriangleMesh& mesh, const MiddlePlanner& planner)
{
    // Uses the same union as the full middle build, so its layer indices and contours correspond
    // to that build's input.
    return sliceLayerContours(mesh, planner, middleUnion);
}

std::vector<FourAxisContours::LayerAtoms>
BuildLayersFromMesh(const FourAxisContours::TriangleMesh& mesh, const FinishPlanner& planner,
                    LayerBuildTimings* timings)
{
    // Same path as the middle build, but the atoms are built from contours already contracted by
    // the tool profile.
    return layersFromMesh(mesh, planner, timings, finishContraction,
                          [](FourAxisContours::LayerAtoms& layer, std::int32_t index,
                             const LayerContourMap::mapped_type& contours,
                             const FinishPlanner& stage, double* sampling, double* mapping) {
                              BuildLayerAtoms(layer, index, contours, stage, sampling, mapping);
                          });
}

LayerContourMap SliceLayerContours(const FourAxisContours::TriangleMesh& mesh,
                                   const FinishPlanner& planner)
{
    // Returns the contracted contours, not the raw slices.
    return sliceLayerContours(mesh, planner, finishContraction);
}

} // namespace FourAxisContours
