/*
 * Turns a layer's contours into flat edges and decides, from squared distances and even-odd
 * crossings, whether a tool capsule fits beside them. The edges are held twice: per contour for
 * the crossing count, and as one list for the distance scan. The capsule test runs the scan first,
 * then the point test for an axis that lies inside the outline without coming near an edge.
 */
#include "toolpath/fouraxis/rest/SliceBoundary.h"

#include <algorithm>
#include <cmath>

namespace Path4d {

namespace {

// Squared distance between the 2D segments p0 + s d1 and p2 + t d2 (a point
// is a segment with d = 0), closest parameters clamped to the segments.
float sliceSegmentsSquaredDistance(float p0x, float p0y, float d1x, float d1y, float p2x, float p2y,
                                   float d2x, float d2y)
{
    // s is first solved for the unbounded lines, t follows from it, and s is solved again for the
    // clamped t; without that last step s could miss the closest point. Parallel or zero-length
    // input starts from s = 0.
    const float a = d1x * d1x + d1y * d1y;
    const float e = d2x * d2x + d2y * d2y;
    const float b = d1x * d2x + d1y * d2y;
    const float rx = p0x - p2x, ry = p0y - p2y;
    const float c = d1x * rx + d1y * ry;
    const float f = d2x * rx + d2y * ry;
    const float denominator = a * e - b * b;
    float s = denominator > 1e-12f ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
    const float t = e > 1e-12f ? std::clamp((b * s + f) / e, 0.0f, 1.0f) : 0.0f;
    if (a > 1e-12f)
        s = std::clamp((b * t - c) / a, 0.0f, 1.0f);
    const float vx = rx + s * d1x - t * d2x, vy = ry + s * d1y - t * d2y;
    return vx * vx + vy * vy;
}

float pointEdgeSquaredDistance(float x, float y, const SliceEdge& e)
{
    return sliceSegmentsSquaredDistance(x, y, 0.0f, 0.0f, e.x0, e.y0, e.x1 - e.x0, e.y1 - e.y0);
}

} // namespace

SliceBoundary::SliceBoundary(const RoughingLayer& layer)
{
    for (const auto& contour : layer.Contours) {
        if (contour.empty())
            continue;
        std::vector<SliceEdge> edges;
        edges.reserve(contour.size());
        for (const AtomicSegment& piece : contour)
            edges.push_back({piece.Start.x, piece.Start.y, piece.End.x, piece.End.y});
        // Copied before the move below empties the list.
        Edges.insert(Edges.end(), edges.begin(), edges.end());
        Contours.push_back(std::move(edges));
    }
}

bool PointInSliceRegion(const std::vector<std::vector<SliceEdge>>& contours, float x, float y)
{
    bool inside = false;
    for (const auto& contour : contours) {
        bool parity = false;
        for (const SliceEdge& e : contour) {
            if (pointEdgeSquaredDistance(x, y, e) <= 1e-12f)
                return false;
            // Half-open in y: a corner where the outline goes on rising counts once, and a
            // horizontal edge not at all, which also keeps the divisor from zero. In a square from
            // 0 to 4, the point (1, 1) has only the x = 4 edge to its right, so parity ends true.
            if ((y < e.y1) != (y < e.y0)) {
                const double crossing =
                    (double(y) - e.y0) * (double(e.x1) - e.x0) / (double(e.y1) - e.y0) + e.x0;
                if (double(x) < crossing)
                    parity = !parity;
            }
        }
        // A hole inside an outline flips the answer back to outside.
        if (parity)
            inside = !inside;
    }
    return inside;
}

bool ToolAxisClearOfSlice(const SliceBoundary& boundary, SliceEdge* blockingEdge, float x, float y,
                          float dx, float dy, float toolRadius, float toolLength)
{
    const float squaredLength = dx * dx + dy * dy;
    if (!(squaredLength > 1e-12f))
        return false;
    const float length = std::sqrt(squaredLength);
    const float ux = dx / length, uy = dy / length;
    const float axisX = toolLength * ux, axisY = toolLength * uy;
    // With radius 5, edges up to 7.071 from the tip are skipped, and others block when closer than
    // 4.998 to the axis.
    const float inCut = std::sqrt(2.0f) * toolRadius;
    const float reach = toolRadius - 0.002f;
    for (const SliceEdge& e : boundary.Edges) {
        const float ex = e.x1 - e.x0, ey = e.y1 - e.y0;
        if (sliceSegmentsSquaredDistance(x, y, 0.0f, 0.0f, e.x0, e.y0, ex, ey) <= inCut * inCut)
            continue;
        if (sliceSegmentsSquaredDistance(x, y, axisX, axisY, e.x0, e.y0, ex, ey) < reach * reach) {
            if (blockingEdge != nullptr)
                *blockingEdge = e;
            return false;
        }
    }
    const float qx = x + axisX, qy = y + axisY;
    // An axis deep inside the region may have no edge within reach, so three points on it are
    // tested as well; blockingEdge is left untouched here.
    if (PointInSliceRegion(boundary.Contours, x, y) ||
        PointInSliceRegion(boundary.Contours, (x + qx) / 2.0f, (y + qy) / 2.0f) ||
        PointInSliceRegion(boundary.Contours, qx, qy))
        return false;
    return true;
}

} // namespace Path4d
