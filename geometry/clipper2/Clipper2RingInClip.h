#pragma once
// Clipper 1's intersection of one closed ring with a convex clip that holds
// it, answered without the sweep where that answer is certain.

#include "geometry/clipper2/Clipper2Core.h"

#include <optional>

namespace Clipper2Lib {

// The one path Clipper 1's intersection of `ring` with `clip` (non-zero
// fill, collinear vertices not kept, solution not reversed) gives, point for
// point and from the same first point, when that is certain without running
// it: the ring star-shaped about the clip's centre, inside the clip with room
// to spare, and nowhere so close to itself that the sweep's rounding could
// join or cross its edges. The answer is then the ring with its repeated and
// collinear vertices dropped as Clipper 1 drops them, counter-clockwise,
// ending at its highest vertex (least y, then greatest x). Nothing when any
// of that is not certain: the caller runs the intersection.
std::optional<Path64> RingWithinConvexClip(const Path64& ring, const Path64& clip);

} // namespace Clipper2Lib
