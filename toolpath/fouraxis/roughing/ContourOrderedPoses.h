#pragma once
// The cutting poses of a finishing circuit in the order of the layer's
// contours. The endpoint tour visits a layer's sweeps in the order and
// direction its search found cheapest, so the loop through its poses in
// circuit order may cross itself; the rotary roughing offsets that loop
// and needs it to follow the part's outline.

#include "toolpath/fouraxis/roughing/RoughingLayer.h"
#include "toolpath/fouraxis/roughing/ToolPose.h"

#include <vector>

namespace CoarsePath4d {

// The Cut poses of circuit, each placed at the layer piece whose finishing
// tool centre is nearest in the slice plane (contour, then piece, then the
// position along the piece); poses at one place keep their circuit order.
// Without pieces the Cut poses come back in circuit order.
std::vector<ToolPose> CutPosesInContourOrder(const RoughingLayer& layer,
                                             const std::vector<ToolPose>& circuit);

} // namespace CoarsePath4d
