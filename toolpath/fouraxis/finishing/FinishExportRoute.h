#pragma once
// The first half of the finishing export: the connected layer paths turned
// into planning-frame poses, the safety radii, and the one route over all
// layers: the approach, direct links between neighbouring layers where a
// check allows them, short or full retracts over the safety cylinder
// otherwise, and the final retract.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/FinishLayerPose.h"
#include "toolpath/fouraxis/contours/MdsLayerSet.h"
#include "toolpath/fouraxis/finishing/FinishExportSettings.h"
#include "toolpath/fouraxis/finishing/FinishLayerG1.h"
#include "toolpath/fouraxis/finishing/FinishRouteChecks.h"

#include <cstdint>
#include <vector>

namespace FourAxisFinishing {

// One list of route poses per layer with a path, in layer order: positions
// and directions in the planning frame (directions flattened to the planning
// xy plane, (1, 0, 0) when nothing is left), repeats dropped.
FinishRouteLayers BuildFinishLayerLists(const FourAxisContours::MdsLayerSet& result);

// The safety radii of the export: the per-layer contour extents, the
// fallback radius (automatic envelope or 150 mm, never below the model's
// envelope in FAST validation) and the tool radius.
FinishRadiusInputs FinishExportRadii(const FourAxisContours::MdsLayerSet& result,
                                     const FinishRouteLayers& layers,
                                     const FinishExportSettings& settings,
                                     const ToolGeometry& tool);

// The pose where the move out of pose along its tool direction meets the
// cylinder of radius about the rotary axis (z kept), as a rapid pose.
ToolCollision::FinishLayerPose FinishSafetyExit(const ToolCollision::FinishLayerPose& pose,
                                                float radius);

struct FinishRoute
{
    std::vector<ToolCollision::FinishLayerPose> poses;
    std::uint64_t directLayerLinks = 0;
    std::uint64_t retractLayerLinks = 0;
    std::uint64_t reselectedEntries = 0;
    std::uint64_t candidateChecks = 0;
    std::uint64_t fedRetractMoves = 0; // full-retract rapids not proven clear, fed
    float retractRadiusMin = 0.0f;     // 0 without retract links
    float retractRadiusMax = 0.0f;
    float retractRadiusAvg = 0.0f;
};

// The route over every layer list (not empty), in order. Reports the
// "Finish layer entries" line.
FinishRoute AssembleFinishRoute(FinishRouteLayers layers,
                                const FourAxisContours::MdsLayerSet& result,
                                const FinishExportSettings& settings, const ToolGeometry& tool,
                                const FinishRadiusInputs& radii);

} // namespace FourAxisFinishing
