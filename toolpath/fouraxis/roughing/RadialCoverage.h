#pragma once
// Axial roughing: the material between the cylinder stock and the part plus
// allowance is removed in concentric radius layers. Each layer is unrolled
// into a grid of planning slices (rows) by A samples (columns); a cell is
// clear when the roughing tool standing radially on the layer there stays
// outside a field of the part's largest radius per slice and angle. Clear
// cells form axial runs, runs overlapping across neighbouring columns form
// components, and a greedy search cuts them run by run.

#include "toolpath/fouraxis/roughing/CoarsePlannerParameters.h"
#include "toolpath/fouraxis/roughing/PlanningFrameSlicing.h"
#include "toolpath/fouraxis/roughing/RoughingLayer.h"
#include "toolpath/fouraxis/roughing/ToolPose.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace CoarsePath4d {

struct RadialCoverageResult
{
    std::vector<std::vector<ToolPose>> Components; // each one continuous path
    std::uint64_t RadialLayerCount = 0;            // layers with a clear cell
    std::int32_t OuterAngleSamples = 0;
    std::int32_t InnerAngleSamples = 0; // smallest of the counted layers
    float MillingSpacing = 0.0f;        // the tool radius, mm
    std::uint64_t CoveredCells = 0;
    std::uint64_t ObstacleCells = 0;
    std::uint64_t UnreachableCells = 0;
    std::uint64_t NeighbourConnections = 0; // detour links
    std::uint64_t SweepRegions = 0;         // components over all layers
    double SurfaceSeconds = 0.0;
    double GridSeconds = 0.0;
    double PathSearchSeconds = 0.0;
};

// The sizes one stock radius and settings give.
struct RadialCoverageSizes
{
    float ToolRadius = 0.0f;       // rho
    std::int32_t OuterSamples = 0; // max(3, ceil(2 pi R / rho))
    float FieldSpacing = 0.0f;     // arc spacing of the surface field
    std::int32_t FieldSamples = 0; // field columns per collision layer
    std::vector<float> Radii;      // R, R - stepover, ... above the tolerance
};

RadialCoverageSizes ComputeRadialCoverageSizes(const RoughingPlannerParameters& parameters,
                                               float stockRadius);
// Columns of the radius layer at r, and the columns within 15 degrees.
std::int32_t RadiusLayerColumns(float radius, float toolRadius);
std::int32_t DetourColumns(std::int32_t columns);

// layers and collisionLayers ascend in Height; vertices are in the planning
// frame. parameters carries the roughing tool's radius as its tip and shank
// radius. In single-layer mode the surface preview replaces the radius
// layers (SurfacePreview.h) and may throw its error.
RadialCoverageResult PlanRadialCoverage(const std::vector<RoughingLayer>& layers,
                                        const std::vector<RoughingLayer>& collisionLayers,
                                        const std::vector<glm::vec3>& vertices,
                                        const RoughingPlannerParameters& parameters,
                                        float stockRadius);
// The same with the collision slices themselves (SlicePlanningTriangles) in
// place of their unoffset layers, which it never makes.
RadialCoverageResult PlanRadialCoverageOnSlices(const std::vector<RoughingLayer>& layers,
                                                const Path4d::SlicedLayers& collisionSlices,
                                                const std::vector<glm::vec3>& vertices,
                                                const RoughingPlannerParameters& parameters,
                                                float stockRadius);

// Appends the move from a (excluded) to b (included): around the axis on one
// radius layer, straight otherwise, at most spacing and 5 degrees per step.
void AppendRoughingMove(std::vector<ToolPose>& poses, const ToolPose& a, const ToolPose& b,
                        float spacing);

struct GridCell
{
    std::int32_t Row = 0;
    std::int32_t Column = 0;
    bool operator==(const GridCell& o) const { return Row == o.Row && Column == o.Column; }
};

// The cells of the shorter walk along row from column from (excluded) to
// column to (included) on a ring of columns.
void AppendAngularCells(std::vector<GridCell>& cells, std::int32_t row, std::int32_t from,
                        std::int32_t to, std::int32_t columns);

} // namespace CoarsePath4d
