#pragma once
// The STL kit's two geometric tests.

#include "geometry/Line.h"
#include "geometry/Plane.h"
#include "geometry/Triangle_T.h"

namespace GeomAlgo {

// Whether the unbounded line meets the plane (false when parallel or in
// it, `point` then unchanged); the meeting point goes to `point`.
bool intersect(const Line& line, const Plane& plane, Point3D& point);

// Whether the point lies in the triangle seen from above: the three part
// areas add up to the whole within `tolerance` (an area, strict).
bool pointInTriangle(const Point3D& point, const Triangle_T& triangle, double tolerance);

} // namespace GeomAlgo
