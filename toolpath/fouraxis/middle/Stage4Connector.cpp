// The stage-4 connector: the region segments grouped into passes, the passes
// the tool cannot machine dropped, every region planned and the regions
// ordered round the rotary axis, then linked into one connected path.

#include "toolpath/fouraxis/contours/SteadySeconds.h"
#include "toolpath/fouraxis/middle/MiddleToolStage4Connector.h"
#include "toolpath/fouraxis/middle/Stage4ConnectorSteps.h"
#include "toolpath/fouraxis/middle/Stage4Messages.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

namespace Path4d {

Stage4ConnectionResult MiddleToolStage4Connector::Build(std::vector<Stage4RegionSegment> segments,
                                                        const FourAxisContours::TriangleMesh& mesh,
                                                        const ToolGeometry& tool,
                                                        const Stage4ConnectionSettings& settings)
{
    // Settings and tool are checked before any grouping or model building, so bad arguments fail
    // early and in a fixed order.
    CheckStage4Settings(settings);
    ValidateToolGeometry(tool);
    std::vector<Stage4Pass> passes = GroupStage4Passes(std::move(segments));
    segments = {};
    if (passes.empty())
        throw std::runtime_error(Stage4Messages::NoPasses);

    Stage4ConnectionResult result;
    auto start = FourAxisContours::SteadyClock::now();
    const Stage4CollisionContext context = BuildStage4CollisionContext(tool, mesh.triangles);
    result.collisionModelSeconds = FourAxisContours::SecondsSince(start);

    // Tools of variant 0 skip the filter, so their passes all go on and the filter time stays 0.
    // For the others, the filter may leave nothing to connect, which is an error of its own.
    if (tool.variant != 0) {
        start = FourAxisContours::SteadyClock::now();
        passes = FilterStage4Passes(std::move(passes), context, result);
        result.passFilterSeconds = FourAxisContours::SecondsSince(start);
        if (passes.empty())
            throw std::runtime_error(Stage4Messages::AllPassesCollide);
    }
    MeasureStage4Passes(passes);

    Stage4RegionLayers layers;
    // From here on passes are referred to by index, so the list must not be reordered or shortened
    // any more. Filling in list order keeps each layer's indices ascending.
    for (std::size_t i = 0; i < passes.size(); ++i)
        layers[passes[i].machiningRegionId][passes[i].sliceLayer].push_back(i);

    std::vector<Stage4Region> regions;
    Stage4LayerOffsets outermost, innermost;
    // The map yields regions by ascending id. Each call adds to the shared offset maps and
    // counters, which must be complete before the path is assembled.
    for (const auto& [regionId, regionLayers] : layers) {
        regions.push_back(PlanStage4Region(regionId, regionLayers, passes, context, settings,
                                           outermost, innermost, result));
        result.regionLayerCount += regionLayers.size();
    }
    result.regionCount = regions.size();
    // Ordering also sets the direction groups inside the regions, so it has to run before
    // assembly.
    const std::vector<std::size_t> order =
        OrderStage4Regions(regions, passes, settings, result.directionGroupCount);

    // The farthest distance from the rotary axis over the mesh and the remaining passes. End
    // points are enough, since no point of a straight segment lies farther from the axis than its
    // farther end.
    double reach = 0.0;
    for (const glm::vec3& v : mesh.vertices)
        reach = std::max(reach, std::hypot(double(v.x), double(v.y)));
    for (const Stage4Pass& pass : passes)
        for (const Stage4PassSegment& s : pass.segments)
            reach =
                std::max({reach, std::hypot(s.start.x, s.start.y), std::hypot(s.end.x, s.end.y)});
    // Shank radius, reach and margin add up: a 10 mm shank, a reach of 42.5 mm and a margin of 1
    // mm give 48.5 mm.
    result.safetyCylinderRadius = tool.shankDiameter / 2.0 + reach + settings.safetyMargin;

    AssembleStage4Path(regions, order, passes, outermost, innermost, context, settings,
                       result.safetyCylinderRadius, result);
    // Set last, because every failure before this point leaves by exception.
    result.valid = true;
    return result;
}

} // namespace Path4d
