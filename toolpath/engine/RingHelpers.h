#pragma once
// Helpers of the 2D chamfer strategy over single-precision point lists:
// circle tests and offsets, a plain polyline offset, box tests, resamplers
// and a trim of both ends. A segment list pairs points 0-1, 2-3, ...; an odd
// last point belongs to no segment.

#include <glm/vec2.hpp>

#include <vector>

using PointList2f = std::vector<glm::vec2>;

// The ring moved radially by `distance` when its points lie within a tenth
// of their mean radius from their mean point; empty when they do not (and
// for a ring whose points all coincide). Fewer than three points come back
// unchanged.
PointList2f offsetCircle(const PointList2f& ring, float distance);

// The polyline offset to the left of its direction of travel: end points
// along their edge's normal, inner points along the bisector far enough to
// keep `distance` from both edges. Where the line turns straight back the
// point moves along the incoming edge's normal; a zero-length edge takes
// the direction of the edge before it (the first one after it at the
// start). Fewer than two points, or points that all coincide, come back
// unchanged.
PointList2f offsetPolygon(const PointList2f& polyline, float distance);

// Edges inclusive; a coordinate that is not a number is outside.
bool isPointInAABB(const glm::vec2& point, const glm::vec2& minCorner, const glm::vec2& maxCorner);
bool isAnyPointInAABB(const PointList2f& points, const glm::vec2& minCorner,
                      const glm::vec2& maxCorner);

// Whether the segments lie on one circle: resampled every 0.01, more than
// 95% of the points within 0.01 of the mean radius.
bool IsCircle2DMesh(PointList2f segments);

// Segments cut into equal pieces no shorter than `step`.
PointList2f ToShortData(const PointList2f& segments, double step);
// The same as a polyline ending on the input's last point.
PointList2f ToShortPoly(const PointList2f& segments, double step);

// The polyline with `length` removed at both ends; empty when it is not
// longer than twice that.
PointList2f cutLine(const PointList2f& polyline, double length);

// The resamplers refuse (std::invalid_argument) a step that is not a
// positive number and work that would make more points than this.
constexpr double kMaxResampledPoints = 100000000.0;
