#pragma once
// The in-layer G1 thinning of the finishing route: fixed-direction cutting
// runs lose the poses the chord tolerance does not need, and every merged
// span is proven against the workpiece or given its poses back.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/FinishLayerPose.h"
#include "toolpath/fouraxis/finishing/FinishExportSettings.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace FourAxisFinishing {

using FinishRouteLayers = std::vector<std::vector<ToolCollision::FinishLayerPose>>;

// Thins layers[i] in place when settings.g1Simplification is set. A merge
// whose planning sweep is not clear, or whose chord is too far off and whose
// machine motion is not proven either, keeps its dropped poses; one proven
// only by the machine motion marks its end pose as a checked link. The layer
// is replaced only once its new list is complete.
void SimplifyFinishLayerG1(FinishRouteLayers& layers, std::size_t i,
                           const FinishExportSettings& settings, const ToolGeometry& tool);

// SimplifyFinishLayerG1 over every layer in parallel. When a layer throws,
// the lowest such layer's exception is rethrown and no layer changes.
void SimplifyFinishLayersG1(FinishRouteLayers& layers, const FinishExportSettings& settings,
                            const ToolGeometry& tool);

// Computes every layer's new list with make in parallel (one layer per chunk)
// and replaces the layers only when none threw; otherwise rethrows the lowest
// failing layer's exception and leaves all of them as they were.
void ReplaceLayersInParallel(FinishRouteLayers& layers,
                             const std::function<std::vector<ToolCollision::FinishLayerPose>(
                                 const std::vector<ToolCollision::FinishLayerPose>&)>& make);

} // namespace FourAxisFinishing
