#pragma once
// The rest material of a slice: the radial envelope of its closed contours
// (everything between the rotary axis and a contour point) less the
// contours themselves, and the closed loops of the middle tool's finishing
// path that stand for the contours when no region is supplied.

#include "geometry/clipper2/Clipper2Core.h"
#include "toolpath/fouraxis/roughing/ToolPose.h"

#include <cstdint>
#include <vector>

namespace Path4d {

// subject op clip (no clip when it is empty) at precision 6 with the
// non-zero rule: the one boolean every rest-material region is made with.
Clipper2Lib::PathsD RestBoolean(Clipper2Lib::ClipType type, const Clipper2Lib::PathsD& subject,
                                const Clipper2Lib::PathsD& clip);

// The envelope of the contours (a counter-clockwise triangle from the axis
// over every edge, united) less the contours, both at precision 6 with the
// non-zero rule. Round contours about the axis leave nothing.
Clipper2Lib::PathsD RadialEnvelopeRest(const Clipper2Lib::PathsD& contours);

// The union of the closed runs of finishing cuts on slice `slice`: a run
// ends at any other pose and counts only when it returns to its start
// (within 1e-4 mm) with at least 3 points and some area.
Clipper2Lib::PathsD SliceCuttingRegion(const std::vector<ToolPose>& poses, std::int32_t slice);

} // namespace Path4d
