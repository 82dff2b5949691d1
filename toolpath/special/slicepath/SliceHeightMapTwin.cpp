/*
 * Finds for each point the highest triangle above it on the processor. A grid over the points
 * narrows each triangle to nearby candidates, the pair test raises their heights, and a separate
 * last step shifts the results and marks the points without a hit.
 */
#include "toolpath/special/slicepath/SliceHeightMapTwin.h"

#include "toolpath/special/slicepath/SlicePointGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

Point_CL twinSub(const Point_CL& a, const Point_CL& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float twinDot(const Point_CL& a, const Point_CL& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Point_CL twinCross(const Point_CL& a, const Point_CL& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// For non-negative floats the integer order of the bits is the float order. A set sign bit makes
// the integer negative, so a height below zero never beats the starting 0.
int32_t floatBits(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

void raiseHeightTwin(const Point_CL& point, const Triangle_CL& triangle, float& height)
{
    const Point_CL e0 = twinSub(triangle.b, triangle.a);
    const Point_CL e1 = twinSub(triangle.c, triangle.a);
    const Point_CL n = twinCross(e0, e1);
    // Skips triangles with almost no area and those standing almost upright, since the next step
    // divides by n.z.
    if (twinDot(n, n) < 1e-12f || std::fabs(n.z) < 1e-8f)
        return;
    // For a (0,0,0), b (1,0,1) and c (0,1,0), n is (-1,0,1), so the point (0.5, 0.25) gives zHit
    // 0.5. Below, u is 0.5 and v is 0.25; their sum 0.75 puts the hit inside.
    const float zHit =
        triangle.a.z - (n.x * (point.x - triangle.a.x) + n.y * (point.y - triangle.a.y)) / n.z;
    const Point_CL d = twinSub(Point_CL{point.x, point.y, zHit}, triangle.a);
    const float e00 = twinDot(e0, e0), e01 = twinDot(e0, e1), e11 = twinDot(e1, e1);
    const float d0 = twinDot(d, e0), d1 = twinDot(d, e1);
    const float det = e00 * e11 - e01 * e01;
    if (std::fabs(det) < 1e-12f)
        return;
    const float u = (e11 * d0 - e01 * d1) / det;
    const float v = (e00 * d1 - e01 * d0) / det;
    if (u >= 0.0f && v >= 0.0f && u + v <= 1.0f && floatBits(zHit) > floatBits(height))
        height = zHit;
}

std::vector<float> heightMapTwin(const std::vector<Point_CL>& points,
                                 const std::vector<Triangle_CL>& triangles)
{
    std::vector<float> heights(points.size(), 0.0f);
    if (points.empty() || triangles.empty())
        return heights;
    const SlicePointGrid grid(points);
    for (const Triangle_CL& t : triangles) {
        const SliceTriangleReach reach = sliceTriangleReach(t);
        if (grid.meetsPoints(reach))
            grid.forEachNear(reach,
                             [&](std::size_t i) { raiseHeightTwin(points[i], t, heights[i]); });
    }
    return heights;
}

void finishHeightMap(std::vector<float>& heights, float shift)
{
    // Run this once per map: a second pass would shift the heights again.
    for (float& h : heights)
        h = std::fabs(h) < 1e-6f ? -10000.0f : h - shift;
}
