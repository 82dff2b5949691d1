/*
 * Flattens a closed contour into the layer's plane, files its edges in a uniform grid and measures
 * points and tool moves against such contours. The nearest-point query reads the grid and must be
 * given the frame the index was built with. The bypass check does not use the grid: it samples the
 * move and intersects the projected tool with each masked edge in turn.
 */
#include "toolpath/fouraxis/contours/ContourIndex.h"

#include "toolpath/fouraxis/contours/SlerpDirection.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace FourAxisContours {
namespace {

// Clamped into 32 bits, so a far or non-finite point lands in an edge cell.
std::int32_t cellOf(float x, float cellSize)
{
    // 2147483520 is the largest float below 2^31, so the cast stays in range. NaN fails the first
    // comparison and gives INT32_MIN.
    const float cell = std::floor(x / cellSize);
    if (!(cell > -2147483520.0f))
        return INT32_MIN;
    return cell < 2147483520.0f ? std::int32_t(cell) : INT32_MAX;
}

// Zero for parallel vectors, positive when b lies counter-clockwise of a.
float cross2(const glm::vec2& a, const glm::vec2& b)
{
    return a.x * b.y - a.y * b.x;
}

float squared2(const glm::vec2& a)
{
    return a.x * a.x + a.y * a.y;
}

// Wanted limit on the turn of the tool direction between two samples of a move.
constexpr float kTwoDegrees = 0.034906585f;

} // namespace

// The cast through 32 unsigned bits keeps a negative cy from spreading into the upper half: (1,
// -1) gives 0x00000001FFFFFFFF.
std::uint64_t ContourCellKey(std::int32_t cx, std::int32_t cy)
{
    return (std::uint64_t(std::uint32_t(cx)) << 32) | std::uint64_t(std::uint32_t(cy));
}

ContourIndex BuildContourIndex(const std::vector<glm::vec3>& points3D, const LayerFrame& frame,
                               float cellSize)
{
    ContourIndex index;
    index.cellSize = std::max(1e-4f, cellSize);
    for (const glm::vec3& p : points3D) {
        const glm::vec2 q = ToLayerPlane(frame, p);
        if (index.points.empty() || squared2(q - index.points.back()) > 1e-12f)
            index.points.push_back(q);
    }
    // The edge from the last point back to the first is implied, so a repeated first point is
    // removed.
    if (index.points.size() > 1 && squared2(index.points.front() - index.points.back()) <= 1e-12f)
        index.points.pop_back();
    const std::size_t n = index.points.size();
    // arcLength[i] is the distance from point 0 to point i. For a unit square it holds 0, 1, 2, 3,
    // and the closing edge brings the perimeter to 4.
    index.arcLength.assign(n, 0.0f);
    if (n >= 2) {
        for (std::size_t i = 1; i < n; ++i)
            index.arcLength[i] =
                index.arcLength[i - 1] + glm::length(index.points[i] - index.points[i - 1]);
        index.perimeter =
            index.arcLength.back() + glm::length(index.points.front() - index.points.back());
    }
    // An edge is filed in every cell its bounding box touches, which includes all cells it
    // crosses. With cell size 1, (0.2,0.2) to (2.5,1.1) fills x 0 to 2 and y 0 to 1, six cells.
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = index.points[i], b = index.points[(i + 1) % n];
        const std::int32_t x0 = cellOf(std::min(a.x, b.x), index.cellSize);
        const std::int32_t x1 = cellOf(std::max(a.x, b.x), index.cellSize);
        const std::int32_t y0 = cellOf(std::min(a.y, b.y), index.cellSize);
        const std::int32_t y1 = cellOf(std::max(a.y, b.y), index.cellSize);
        // 64-bit counters let the loop end even when the upper cell is INT32_MAX.
        for (std::int64_t cx = x0; cx <= x1; ++cx)
            for (std::int64_t cy = y0; cy <= y1; ++cy)
                index.grid[ContourCellKey(std::int32_t(cx), std::int32_t(cy))].push_back(i);
    }
    return index;
}

// Searches only the point's cell and its eight neighbours. Edges within one cell size are found;
// farther ones may be missed, so the cell size must cover the distances a caller cares about. With
// nothing near, the default projection is returned.
ContourProjection NearestContourPoint(const glm::vec3& p, const ContourIndex& index,
                                      const LayerFrame& frame, glm::vec2* projected)
{
    ContourProjection best;
    const glm::vec2 m = ToLayerPlane(frame, p);
    if (projected != nullptr)
        *projected = m;
    const std::size_t n = index.points.size();
    if (n < 2 || index.grid.empty())
        return best;
    const std::int32_t cx = cellOf(m.x, index.cellSize), cy = cellOf(m.y, index.cellSize);
    for (std::int64_t x = std::int64_t(cx) - 1; x <= std::int64_t(cx) + 1; ++x)
        for (std::int64_t y = std::int64_t(cy) - 1; y <= std::int64_t(cy) + 1; ++y) {
            const auto cell = index.grid.find(ContourCellKey(std::int32_t(x), std::int32_t(y)));
            if (cell == index.grid.end())
                continue;
            for (const std::uint64_t e : cell->second) {
                const glm::vec2 a = index.points[e];
                const glm::vec2 d = index.points[(e + 1) % n] - a;
                const float len2 = squared2(d);
                const float t =
                    len2 > 1e-12f ? std::clamp(glm::dot(m - a, d) / len2, 0.0f, 1.0f) : 0.0f;
                const glm::vec2 q = a + t * d;
                const float dist2 = squared2(m - q);
                // The strict comparison makes an edge met again in another cell harmless and keeps
                // the first of equal distances.
                if (!(dist2 < best.squaredDistance))
                    continue;
                const float len = std::sqrt(len2);
                best.squaredDistance = dist2;
                best.arcPosition = index.arcLength[e] + t * len;
                // The end of the closing edge is the start of the contour: on the unit square,
                // edge 3 with t = 1 gives 4, which becomes 0.
                if (index.perimeter > 0.0f && best.arcPosition >= index.perimeter)
                    best.arcPosition -= index.perimeter;
                best.edgeIndex = e;
                best.edgeParameter = t;
                best.tangent = len > 1e-8f ? d / len : glm::vec2(0.0f);
            }
        }
    return best;
}

// Treats the tool as a segment of length reach from each sampled position and stops at the first
// crossing. hit is the opposite of the returned value, and contourPoints must already be in the
// plane of frame.
bool BypassClearOfContour(const std::vector<PipelinePose>& poses, float stepParameter,
                          const std::vector<glm::vec2>& contourPoints, const LayerFrame& frame,
                          const std::vector<bool>& edgeMask, float reach, float ignoreLength,
                          bool& hit)
{
    hit = false;
    if (poses.empty())
        return true;
    const float step = std::max(0.01f, 0.5f * stepParameter);
    reach = std::max(0.0f, reach);
    const float ignore = std::max(0.0f, ignoreLength);
    const std::size_t count = contourPoints.size();
    for (std::size_t g = 0; g < poses.size(); ++g) {
        // The first pose is paired with itself, so a single pose is tested too.
        const PipelinePose& prev = poses[g == 0 ? 0 : g - 1];
        const PipelinePose& pose = poses[g];
        const glm::vec3 da = glm::normalize(prev.toolDirection);
        const glm::vec3 db = glm::normalize(pose.toolDirection);
        // The finer of two divisions wins: a 5 degree turn asks for 3 steps, 4 mm of travel at
        // step 0.5 for 8, so 8 are used. A NaN angle from a zero direction falls back to 1.
        float k = std::ceil(std::acos(std::clamp(glm::dot(da, db), -1.0f, 1.0f)) / kTwoDegrees);
        if (!(k >= 2.0f))
            k = 1.0f;
        k = std::max(k, std::ceil(glm::length(pose.position - prev.position) / step));
        const std::int64_t steps = std::int64_t(std::min(k, 1e7f)); // k >= 1
        for (std::int64_t i = 0; i <= steps; ++i) {
            const float t = float(i) / float(steps);
            const glm::vec3 d = SlerpDirection(prev.toolDirection, pose.toolDirection, t);
            if (glm::dot(d, d) <= 1e-12f)
                continue;
            const glm::vec3 P = prev.position + t * (pose.position - prev.position);
            const glm::vec3 E = P + reach * glm::normalize(d);
            const glm::vec2 P2 = ToLayerPlane(frame, P);
            const glm::vec2 D = ToLayerPlane(frame, E) - P2;
            const float len2 = squared2(D);
            // A tool perpendicular to the layer projects to a point and has no line to intersect.
            if (len2 <= 1e-12f || count < 3)
                continue;
            // The ignored length is measured in the plane: 1 mm of a 10 mm projection gives 0.1.
            // If it covers the whole projection, tmin is 1 and no crossing counts.
            const float tmin = std::min(1.0f, ignore / std::sqrt(len2));
            for (std::size_t c = 0; c < count; ++c) {
                // Edges beyond the end of the mask count as unmasked and are skipped.
                if (c >= edgeMask.size() || !edgeMask[c])
                    continue;
                const glm::vec2 e = contourPoints[(c + 1) % count] - contourPoints[c];
                const float denom = cross2(D, e);
                if (std::fabs(denom) <= 1e-10f)
                    continue;
                const glm::vec2 w = contourPoints[c] - P2;
                // Solves P2 + s * D = contourPoints[c] + r * e. With P2 (0,0), D (10,0) and an
                // edge from (4,-1) to (4,1), denom is 20, s = 8 / 20 = 0.4 and r = 10 / 20 = 0.5:
                // a hit if tmin is below 0.4.
                const float s = cross2(w, e) / denom;
                const float r = cross2(w, D) / denom;
                if (s > tmin && s <= 1.0f && r >= 0.0f && r <= 1.0f) {
                    hit = true;
                    return false;
                }
            }
        }
    }
    return true;
}

} // namespace FourAxisContours
