#pragma once
// Flattening of cubic Bezier paths into polylines by adaptive midpoint
// subdivision: a curve is split until both its control points lie within
// the tolerance of the chord, at most 12 levels deep. Points are pixels.
// Finite points flatten to finite points, however large.

#include <glm/vec2.hpp>

#include <vector>

namespace svg {

// Squared distance from (x, y) to the segment (px, py)-(qx, qy).
float distPtSeg(float x, float y, float px, float py, float qx, float qy);

// Appends the flattened end of one cubic; past level 12 it appends nothing.
void cubicBez(std::vector<glm::vec2>& points, float x1, float y1, float x2, float y2, float x3,
              float y3, float x4, float y4, float tol, int level);

// Appends the polyline of a path of `npts` points (a start, then groups of
// two control points and an end); a closed path ends with its first point
// once more. A cubic too large for `tol` to mean anything in floats is
// flattened to the finest tolerance its size allows.
void drawPath(std::vector<glm::vec2>& points, const glm::vec2* pts, int npts, bool closed,
              float tol);

} // namespace svg
