#pragma once
// What the roughing planner returns: the planning frame, the slices, the tool
// poses (roughing first, then finishing) and the counters and wall times of
// the run. The rest planner returns the same record.

#include "toolpath/fouraxis/collision/PlanningFrame.h"
#include "toolpath/fouraxis/contours/LayerStatistics.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"
#include "toolpath/fouraxis/roughing/ToolPose.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace CoarsePath4d {

struct RoughingPlanningResult
{
    PlanningFrame Frame; // planning point = rotation * model point + translation
    // The slice direction used, unit, model frame; the rotation maps it to +Z.
    glm::vec3 SelectedRotationAxis{0.0f, 0.0f, 1.0f};
    std::vector<RoughingLayer> Layers;                              // in slicing order
    std::vector<FourAxisContours::LayerStatistics> LayerStatistics; // one per layer
    std::vector<ToolPose> Poses;                                    // program order
    std::uint64_t RoughingPoseCount = 0;
    std::uint64_t FinishingPoseCount = 0;
    // Copied from the axial strategy's report; 0 otherwise.
    std::uint64_t RoughingRadialLayerCount = 0;
    std::int32_t RoughingAngleSampleCount = 0;        // outer radius layer
    std::int32_t RoughingMinimumAngleSampleCount = 0; // inner radius layer
    float RoughingAngularMillingSpacing = 0.0f;
    std::uint64_t RoughingCoveredCellCount = 0;
    std::uint64_t RoughingObstacleCellCount = 0;
    std::uint64_t RoughingUnreachableCellCount = 0;
    std::uint64_t RoughingRetractComponentCount = 0; // components - 1
    // The transfers the assembly put between roughing components, either strategy.
    std::uint64_t RoughingTransferCount = 0;
    float CylinderStockRadius = 0.0f;
    // Stock radius + roughing tool radius + 0.002: the tool centre's radius
    // when it touches the stock.
    float CylinderStockCutterRadius = 0.0f;
    // Monotonic wall times, seconds.
    double FinishingProcessingSeconds = 0.0;
    double RoughingGenerationSeconds = 0.0;
    double RoughingAssemblySeconds = 0.0;
    double RoughingSurfaceSeconds = 0.0;
    double RoughingGridSeconds = 0.0;
    double RoughingPathSearchSeconds = 0.0;
    double PlanningSeconds = 0.0;
    std::int32_t OpenMpWorkers = 1; // set by the plan to the workers it had
};

} // namespace CoarsePath4d
