#pragma once
// The polygon operations the slice outlines share, on the polygon layer at
// two decimal places: a round offset of one path, simplification and the
// non-zero booleans.

#include "toolpath/slicing/SlicingTypes.h"

#include "geometry/clipper2/Clipper2Core.h"

#include <vector>

namespace slicepath {

// The single-precision 0.05 the outlines are simplified with, widened.
constexpr double kSimplifyTolerance = static_cast<double>(0.05f);

// The x and y of the points, widened to double.
Clipper2Lib::PathD contourPath(const struct Contour& contour);
// Round joins, polygon ends, miter limit 2, the default arc tolerance;
// then simplified.
Clipper2Lib::PathsD offsetSimplified(const Clipper2Lib::PathD& path, double delta);
Clipper2Lib::PathsD unite(const Clipper2Lib::PathsD& subject, const Clipper2Lib::PathsD& clip);
Clipper2Lib::PathsD subtract(const Clipper2Lib::PathsD& subject, const Clipper2Lib::PathsD& clip);

} // namespace slicepath
