/*
 * Cuts a triangle soup into contours layer by layer. SliceTrianglesByLayer drives it: settings are
 * checked, triangles are rotated into a frame whose z is the slice direction, and each is filed
 * under the layers it spans. A layer's crossings are then chained into contours, oriented by
 * nesting and rotated back, in that order. Layers are processed through ParallelForLowestError,
 * each writing just its own slot, and the results are gathered into the map afterwards.
 */
#include "toolpath/fouraxis/roughing/PlanningFrameSlicing.h"

#include "toolpath/fouraxis/FourAxisParallel.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Path4d {

namespace {

using ToolCollision::MeshSlicerTriangle;

// Bounds the per-layer storage when the layer height is tiny against the mesh: 2000 mm cut every
// 0.001 mm would need about two million layers and throws.
constexpr std::size_t kMaxPlanningSliceLayers = 1000000;

struct PlanningSliceFrame
{
    glm::mat3 toSlice{1.0f}; // rows X', Y', n
    glm::mat3 toMesh{1.0f};
};

// Builds a right-handed orthonormal frame, so lengths, tolerances and contour winding mean the
// same in both frames. For the direction +Z, y becomes (0, 1, 0) and x (1, 0, 0), which makes the
// frame the identity.
PlanningSliceFrame makePlanningSliceFrame(const glm::vec3& direction)
{
    const glm::vec3 n = glm::normalize(direction);
    // +Y is the auxiliary axis near +X and, so that the frame stays finite,
    // near -X as well.
    const bool alongX =
        glm::length(n - glm::vec3(1, 0, 0)) < 1e-4f || glm::length(n + glm::vec3(1, 0, 0)) < 1e-4f;
    const glm::vec3 a = alongX ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 y = glm::normalize(glm::cross(n, a));
    const glm::vec3 x = glm::normalize(glm::cross(y, n));
    PlanningSliceFrame frame;
    // glm builds a matrix from columns; the transpose turns the axes into rows, so that
    // multiplying a point yields its coordinates along them.
    frame.toSlice = glm::transpose(glm::mat3(x, y, n));
    frame.toMesh = glm::inverse(frame.toSlice);
    return frame;
}

bool finitePoint(const glm::vec3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

float squaredLength(const glm::vec3& v)
{
    return glm::dot(v, v);
}

// Besides needles this drops very small triangles of good shape, since the last test compares the
// square of twice the area: a right triangle with legs of 0.0005 gives 6.25e-14. Non-finite
// corners must be caught first, because comparisons with NaN are false and would let the triangle
// pass.
bool degenerateTriangle(const MeshSlicerTriangle& t)
{
    if (!finitePoint(t.v0) || !finitePoint(t.v1) || !finitePoint(t.v2))
        return true;
    return squaredLength(t.v1 - t.v0) <= 1e-12f || squaredLength(t.v2 - t.v1) <= 1e-12f ||
           squaredLength(t.v0 - t.v2) <= 1e-12f ||
           squaredLength(glm::cross(t.v1 - t.v0, t.v2 - t.v0)) <= 1e-12f;
}

void checkSliceSettings(const SliceSettings& s)
{
    const glm::vec3& d = s.Direction;
    if (!finitePoint(d) || glm::dot(d, d) <= 1e-12f)
        throw std::invalid_argument("Slice direction must be a finite non-zero vector");
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // the second test refuses infinity.
    if (!(s.LayerHeight > 0.0f) || !std::isfinite(s.LayerHeight))
        throw std::invalid_argument("Slice layer height must be a positive number");
    if (!(s.MinimumTolerance > 0.0f) || !std::isfinite(s.MinimumTolerance))
        throw std::invalid_argument("Slice tolerance must be a positive number");
}

} // namespace

// The first plane lies one layer height above the minimum, and none lies on the maximum: from 0 to
// 3 in steps of 1 the heights are 1 and 2. The list is ascending, which the binary searches in
// SliceTrianglesByLayer rely on.
std::vector<float> LayerHeights(const SliceSettings& settings, float minimumHeight,
                                float maximumHeight)
{
    std::vector<float> heights;
    float h = minimumHeight;
    for (;;) {
        h += settings.LayerHeight;
        if (!(h < maximumHeight))
            break;
        // Also ends a loop whose step vanishes next to h.
        if (heights.size() == kMaxPlanningSliceLayers)
            throw std::invalid_argument("Slice layer count exceeds 1000000");
        heights.push_back(h);
    }
    return heights;
}

bool IntersectTriangleAtHeight(const MeshSlicerTriangle& triangle, float height, float tolerance,
                               SliceSegment& segment)
{
    // Filled locally because CrossTriangleAtHeight also writes a crossing that is too short; the
    // caller's segment changes only when true is returned.
    SliceSegment found;
    if (CrossTriangleAtHeight(triangle, height, tolerance, found) != TriangleCrossing::Segment)
        return false;
    segment = found;
    return true;
}

TriangleCrossing CrossTriangleAtHeight(const MeshSlicerTriangle& triangle, float height,
                                       float tolerance, SliceSegment& segment)
{
    const glm::vec3* corners[3] = {&triangle.v0, &triangle.v1, &triangle.v2};
    const float lowest = std::min({triangle.v0.z, triangle.v1.z, triangle.v2.z});
    const float highest = std::max({triangle.v0.z, triangle.v1.z, triangle.v2.z});
    if (!(lowest < height && height < highest))
        return TriangleCrossing::None;
    glm::vec3 crossings[2];
    int found = 0;
    for (int edge = 0; edge < 3; ++edge) {
        if (edge == 2 && found >= 2)
            break;
        const glm::vec3& p = *corners[edge];
        const glm::vec3& q = *corners[(edge + 1) % 3];
        const float lo = std::min(p.z, q.z), hi = std::max(p.z, q.z);
        const float dz = q.z - p.z;
        // The height range is half-open, so a corner lying in the plane counts only for edges of
        // which it is the lower end. With corners at z 0, 2 and 4 cut at 2, the edge 0-2 is
        // skipped while 2-4 and 4-0 give one crossing each. Edges almost parallel to the plane are
        // left out, as t would be divided by nearly nothing.
        if (!(height >= lo && height < hi && std::fabs(dz) > tolerance))
            continue;
        // From the edge's lower end, so that the two triangles sharing the
        // edge, which run it in opposite directions, give the same point.
        const glm::vec3& a = p.z < q.z ? p : q;
        const glm::vec3& b = p.z < q.z ? q : p;
        const float t = (height - a.z) / (b.z - a.z);
        if (t < -tolerance || t > 1.0f + tolerance)
            continue;
        if (found < 2)
            crossings[found] = glm::vec3(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), height);
        ++found;
    }
    if (found != 2)
        return TriangleCrossing::None;
    segment.First = crossings[0];
    segment.Second = crossings[1];
    return squaredLength(crossings[1] - crossings[0]) <= tolerance * tolerance
               ? TriangleCrossing::TooShort
               : TriangleCrossing::Segment;
}

SlicedLayers SliceTrianglesByLayer(const SliceSettings& settings,
                                   const std::vector<MeshSlicerTriangle>& triangles)
{
    checkSliceSettings(settings);
    SlicedLayers result;
    if (triangles.empty())
        return result;
    const PlanningSliceFrame frame = makePlanningSliceFrame(settings.Direction);

    std::vector<MeshSlicerTriangle> local;
    local.reserve(triangles.size());
    glm::vec3 boxMin(0.0f), boxMax(0.0f);
    for (const MeshSlicerTriangle& t : triangles) {
        const MeshSlicerTriangle s{frame.toSlice * t.v0, frame.toSlice * t.v1,
                                   frame.toSlice * t.v2};
        // Has to come before the box is grown, or a single non-finite corner would spoil the
        // tolerance and the layer range.
        if (degenerateTriangle(s))
            continue;
        // The box starts at a real vertex; starting from zero would stretch it to the origin and
        // add layers below or above the part.
        if (local.empty())
            boxMin = boxMax = s.v0;
        for (const glm::vec3& p : {s.v0, s.v1, s.v2}) {
            boxMin = glm::min(boxMin, p);
            boxMax = glm::max(boxMax, p);
        }
        local.push_back(s);
    }
    if (local.empty() || !(boxMin.z < boxMax.z))
        return result;

    // One tolerance serves crossing, chaining and orienting. With the default minimum, a 500 mm
    // diagonal gives 0.0005, while a 50 mm one would give 0.00005 and is raised to 0.0001.
    const float tolerance =
        std::max(glm::length(boxMax - boxMin) * 1e-6f, settings.MinimumTolerance);
    const std::vector<float> heights = LayerHeights(settings, boxMin.z, boxMax.z);
    if (heights.empty())
        return result;

    // A triangle joins the layers strictly between its lowest and highest
    // vertex: one lying in a plane or touching it with a corner adds nothing.
    std::vector<std::vector<std::uint32_t>> buckets(heights.size());
    for (std::size_t i = 0; i < local.size(); ++i) {
        const MeshSlicerTriangle& t = local[i];
        const float lo = std::min({t.v0.z, t.v1.z, t.v2.z});
        const float hi = std::max({t.v0.z, t.v1.z, t.v2.z});
        // The first height above lo up to, but not including, the first at or above hi. For
        // heights 1, 2, 3 and a triangle from 1 to 3 that is height 2 alone.
        const auto first = std::upper_bound(heights.begin(), heights.end(), lo);
        const auto last = std::lower_bound(first, heights.end(), hi);
        for (auto it = first; it != last; ++it)
            buckets[std::size_t(it - heights.begin())].push_back(std::uint32_t(i));
    }

    std::vector<std::vector<SliceContour>> layers(heights.size());
    // An iteration reads the shared triangles, heights and buckets and writes only layers[layer],
    // so no locking is needed.
    FourAxis::ParallelForLowestError(std::int64_t(heights.size()), 1, [&](std::int64_t k) {
        const std::size_t layer = std::size_t(k);
        std::vector<SliceSegment> segments, joins;
        segments.reserve(buckets[layer].size());
        SliceSegment segment;
        for (const std::uint32_t i : buckets[layer]) {
            const TriangleCrossing crossing =
                CrossTriangleAtHeight(local[i], heights[layer], tolerance, segment);
            if (crossing == TriangleCrossing::Segment)
                segments.push_back(segment);
            else if (crossing == TriangleCrossing::TooShort)
                joins.push_back(segment);
        }
        if (segments.empty())
            return;
        // A plane within the tolerance of a vertex cuts the triangles around
        // it in crossings too short to keep; their ends still join the
        // neighbours' segments, which may snap to neighbouring grid points.
        std::vector<SliceContour> contours = ChainSegmentsIntoContours(segments, joins, tolerance);
        // Must run before the points are rotated back, since nesting is judged in slicing-frame
        // coordinates.
        OrientClosedContours(contours, tolerance);
        std::vector<SliceContour>& out = layers[layer];
        for (SliceContour& contour : contours) {
            if (contour.size() < 2)
                continue;
            for (glm::vec3& p : contour)
                p = frame.toMesh * p;
            out.push_back(std::move(contour));
        }
    });

    // The key remains the position in the height list, so a layer without contours leaves a gap in
    // the numbering.
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (!layers[i].empty())
            result.emplace(std::int32_t(i), std::move(layers[i]));
    return result;
}

} // namespace Path4d
