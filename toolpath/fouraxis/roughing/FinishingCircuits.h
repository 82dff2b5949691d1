#pragma once
// The per-layer finishing work of a roughing plan without the roughing-only
// flag: every layer's contour pieces become one closed finishing circuit,
// with its statistics row and a progress line.

#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/CoarsePlanningResult.h"

#include <vector>

namespace CoarsePath4d {

// How a circuit whose last pose already stands at its start (within 1e-6
// mm and 1e-5 rad) is ended. The roughing plan overwrites that pose with
// the closing one; the research plan moves it onto the start (place,
// contact, direction, slice, level, kind, cutting) and keeps its own
// angles and endpoint flag.
enum class ClosedEndRule { TakeClosingPose, KeepLastAngles };

// circuits and result.LayerStatistics are sized to result.Layers; layer i
// writes only slot i of both and its own pieces' reach and use. Layers run
// in parallel; a failing layer stops the layers above it and the lowest
// failing layer's error is rethrown.
void PlanFinishingLayers(RoughingPlanningResult& result,
                         const RoughingPlannerParameters& parameters,
                         std::vector<std::vector<ToolPose>>& circuits,
                         ClosedEndRule closedEnd = ClosedEndRule::TakeClosingPose);

// One layer's work (position i of result.Layers). Throws std::runtime_error
// "Unknown layer connection strategy", "Unable to close milling path in
// slice <n>", "Layer milling path did not close in slice <n>" and the
// errors of the stages it runs.
void PlanFinishingLayer(std::size_t i, RoughingPlanningResult& result,
                        const RoughingPlannerParameters& parameters,
                        std::vector<std::vector<ToolPose>>& circuits,
                        ClosedEndRule closedEnd = ClosedEndRule::TakeClosingPose);

// Ends the circuit where its first cutting pose is: by the last pose when
// it already stands there (see ClosedEndRule), else by a direct link or a
// lifted transfer. Throws the two closing errors above.
void CloseCircuit(std::vector<ToolPose>& circuit, const RoughingLayer& layer,
                  const RoughingPlannerParameters& parameters,
                  ClosedEndRule closedEnd = ClosedEndRule::TakeClosingPose);

// The counters of a finished circuit (Layer, Contours, AtomicSegments,
// Unmachinable, PathSegments and Seconds are the caller's).
void CountCircuitMoves(const std::vector<ToolPose>& circuit,
                       FourAxisContours::LayerStatistics& row);

} // namespace CoarsePath4d
