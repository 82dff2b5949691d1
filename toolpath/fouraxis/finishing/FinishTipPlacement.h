#pragma once
// The finishing route is planned on layer contours grown by the tip radius,
// so its cutting points are where the ball's centre (or the end face's
// centre) may stand; the program moves the tool tip. Before the program is
// written each fed pose is lowered along its tool axis by up to the tip
// radius, as far as the cutter stays clear of the workpiece at the pose and
// along the machine moves into and out of it, so that the finishing cutter
// reaches the part instead of passing a tip radius above it. Rapids and the
// straight feeds down onto a layer or across to it keep their planned
// points, so each entry gains a short feed down onto the part and each exit
// a short lift.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/FinishLayerPose.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/finishing/FinishExportSettings.h"

#include <cstdint>
#include <vector>

namespace FourAxisFinishing {

struct FinishTipPlacement
{
    std::uint64_t lowered = 0;   // fed poses lowered by the whole tip radius
    std::uint64_t partial = 0;   // lowered by less: the whole radius would touch the part
    std::uint64_t unchanged = 0; // left at the planned point: any lowering would touch
};

// The clearance a lowered cutter keeps from the workpiece at its poses (mm):
// the margin the grown layer contours keep.
inline constexpr double kFinishTipClearance = 0.002;

// Lowers the fed poses of route (neither rapid nor a straight feed) as
// above, judged by model, after giving each layer's first cut its own pose
// behind the straight feed down onto it: each pose by the most (to within a
// micrometre, found by bisection) that keeps kFinishTipClearance, then the
// moves touching a lowered pose are tested along the program's blocks
// (settings give them) with the same clearance, and the ends of a
// move that touches are raised together until it is clear. A pose whose
// planned point already touches is left for the program's proof to refuse.
// Every check of a round runs in parallel and is applied in route order, so
// the result does not depend on the thread count.
FinishTipPlacement PlaceFinishToolTips(std::vector<ToolCollision::FinishLayerPose>& route,
                                       const ToolCollision::Mesh& model, const ToolGeometry& tool,
                                       const FinishExportSettings& settings);

} // namespace FourAxisFinishing
