/*
 * Thins the feed moves of a route layer, then walks the kept samples and tests each span that lost
 * poses against the collision mesh. A span that passes stays merged; one that fails gets its poses
 * back, so the result lies between the thinned list and the original. Single layers and whole
 * routes share this per-layer step, and the parallel form builds new lists beside the old ones
 * before swapping them in.
 */
#include "toolpath/fouraxis/finishing/FinishLayerG1.h"
#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/collision/FinishPoseTransition.h"
#include "toolpath/fouraxis/finishing/FinishG1Simplification.h"

#include <utility>

namespace FourAxisFinishing {

namespace {

ToolCollision::Pose collisionPose(const ToolCollision::FinishLayerPose& pose)
{
    return {glm::dvec3(pose.position), glm::dvec3(pose.direction)};
}

std::vector<ToolCollision::FinishLayerPose>
simplifiedLayer(const std::vector<ToolCollision::FinishLayerPose>& layer,
                const FinishExportSettings& settings, const ToolGeometry& tool)
{
    std::vector<FinishG1Sample> samples;
    samples.reserve(layer.size());
    for (const ToolCollision::FinishLayerPose& pose : layer)
        samples.push_back({pose.position, pose.direction, pose.rapid});
    // The kept indices refer to samples, which has one entry per pose in the same order, so they
    // index the layer directly.
    const std::vector<std::uint64_t> kept =
        SimplifyFixedDirectionCuttingRuns(samples, settings.g1ChordTolerance, 0.001f).kept;

    const ToolCollision::Mesh* mesh = settings.collisionMesh.get();
    // The budget limits how much work the sweep test may spend on a span; fast validation cuts it
    // to 1.
    const std::uint64_t budget = settings.fastValidation ? 1 : 1024;
    std::vector<ToolCollision::FinishLayerPose> out;
    out.reserve(kept.size());
    std::uint64_t v = 0;
    for (const std::uint64_t w : kept) {
        ToolCollision::FinishLayerPose end = layer[w];
        // A gap in the kept indices means poses were dropped between v and w. Without a mesh the
        // spans are not tested and the thinned list stands.
        if (w > v + 1 && mesh) {
            bool merged = false;
            if (mesh->PlanningSweepClear(tool, collisionPose(layer[v]), collisionPose(layer[w]),
                                         false, budget)) {
                double length = 0.0;
                // This limit is fixed at 0.002, independent of the chord tolerance used for
                // thinning. A span thinned at 0.004 with a sample 0.003 off its chord fails here
                // and has to pass the machine motion check instead.
                if (G1ChordWithinTolerance(samples, v, w, 0.002f)) {
                    merged = true;
                } else if (ToolCollision::FinishPoseTransitionClear(*mesh, tool, layer[v], layer[w],
                                                                    length, true, 0.005)) {
                    merged = true;
                    end.link = end.continuousCheck = true;
                }
            }
            // Restores the poses strictly between the two kept ones: with v = 3 and w = 7 these
            // are 4, 5 and 6, and 7 follows below.
            if (!merged)
                out.insert(out.end(), layer.begin() + std::ptrdiff_t(v + 1),
                           layer.begin() + std::ptrdiff_t(w));
        }
        out.push_back(end);
        v = w;
    }
    return out;
}

} // namespace

void SimplifyFinishLayerG1(FinishRouteLayers& layers, std::size_t i,
                           const FinishExportSettings& settings, const ToolGeometry& tool)
{
    if (!settings.g1Simplification)
        return;
    layers.at(i) = simplifiedLayer(layers[i], settings, tool);
}

void SimplifyFinishLayersG1(FinishRouteLayers& layers, const FinishExportSettings& settings,
                            const ToolGeometry& tool)
{
    if (!settings.g1Simplification)
        return;
    ReplaceLayersInParallel(layers, [&](const std::vector<ToolCollision::FinishLayerPose>& layer) {
        return simplifiedLayer(layer, settings, tool);
    });
}

void ReplaceLayersInParallel(FinishRouteLayers& layers,
                             const std::function<std::vector<ToolCollision::FinishLayerPose>(
                                 const std::vector<ToolCollision::FinishLayerPose>&)>& make)
{
    FinishRouteLayers replaced(layers.size());
    // Each task reads its own layer and writes its own slot, so the tasks need no lock. An
    // exception leaves before the move below and the old layers remain.
    FourAxis::ParallelForLowestError(std::int64_t(layers.size()), 1, [&](std::int64_t k) {
        replaced[std::size_t(k)] = make(layers[std::size_t(k)]);
    });
    layers = std::move(replaced);
}

} // namespace FourAxisFinishing
