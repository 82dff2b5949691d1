/*
 * Sorts the outlines of a line batch into a square grid over x and y, simplifies them tile by
 * tile, and picks for a view which level each tile draws. Both constructors go through `place`,
 * which fixes the outline order, the tile ranges, the tile boxes and the unit the tolerances are
 * counted in. `simplifiedFrom` walks those ranges, so the points handed to it must lie in the
 * order `place` made. `chooseLevels` needs only the boxes, the segment ranges and the unit, and so
 * works without any points.
 */
#include "render/core/LineBatchTiles.h"

#include "geometry/DouglasPeucker.h"

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The grid has 16 x 16 = 256 tiles over x and y; z takes no part in choosing a tile and only
// widens the tile's box.
constexpr int kTilesPerSide = 16;

// The squared distance of `p` from the segment a-b (from a where they meet).
float squaredSegmentDistance(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 ab = b - a;
    const float length = glm::dot(ab, ab);
    // `length` is the squared length, which is what the projection divides by. The clamp makes
    // points beyond an end measure to that end: a = (0,0,0), b = (4,0,0), p = (7,4,0) gives 28 /
    // 16 = 1.75, clamped to 1, and a result of 9 + 16 = 25.
    const float t = length > 0.0f ? std::clamp(glm::dot(p - a, ab) / length, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 d = p - (a + t * ab);
    return glm::dot(d, d);
}

glm::vec3 spacePoint(const glm::vec3& p)
{
    return p;
}

// Lifts a plane point to height 0, so that one template serves both point types and the walk sees
// vec3 alone.
glm::vec3 spacePoint(const glm::vec2& p)
{
    return glm::vec3(p, 0.0f);
}

// Appends the outline of segments [first, last) simplified: each run of
// segments that join end to start is one polyline for the walk.
template <typename Point>
void appendSimplified(const Point* ends, std::size_t first, std::size_t last,
                      double squaredTolerance, std::vector<glm::vec3>& points,
                      std::vector<bool>& kept, std::vector<Point>& out)
{
    std::size_t k = first;
    while (k < last) {
        points.assign({spacePoint(ends[2 * k]), spacePoint(ends[2 * k + 1])});
        // Points must be exactly equal to join. Segments A-B, B-C, D-E give the run A, B, C and
        // then the run D, E. The loop steps past the run's first segment before testing, so the
        // outer loop always advances.
        for (++k; k < last && spacePoint(ends[2 * k]) == points.back(); ++k)
            points.push_back(spacePoint(ends[2 * k + 1]));
        kept.assign(points.size(), true);
        douglasPeuckerMark(points, 0, points.size() - 1, squaredTolerance, squaredSegmentDistance,
                           kept);
        // A stretch that comes straight back over the one before (a thin
        // outline's two sides become one chord) is drawn once.
        std::size_t from = 0;
        // Marks where this run's output begins, so that its first chord is not compared with a
        // chord of an earlier run or outline.
        std::size_t runStart = out.size();
        for (std::size_t i = 1; i < points.size(); ++i)
            if (kept[i]) {
                const Point start(points[from]), end(points[i]);
                const bool back =
                    out.size() > runStart && out[out.size() - 2] == end && out.back() == start;
                if (!back) {
                    out.push_back(start);
                    out.push_back(end);
                }
                // Moves on even when the chord was left out, because the next chord starts at this
                // point either way.
                from = i;
            }
    }
}

} // namespace

LineBatchTiles::LineBatchTiles(const std::vector<glm::vec3>& ends,
                               const std::vector<std::uint32_t>& outlineStarts)
{
    const std::size_t segments = ends.size() / 2;
    std::vector<std::uint32_t> starts = outlineStarts;
    // Segments before the first given start become an outline of their own, and an empty list
    // makes the whole batch one outline. The starts must ascend and stay within the segment count,
    // since the counts below are unsigned differences; two equal starts give an outline without
    // segments.
    if (starts.empty() || starts.front() != 0)
        starts.insert(starts.begin(), 0);
    starts.push_back(std::uint32_t(segments));
    std::vector<OutlineBox> boxes(starts.size() - 1);
    for (std::size_t o = 0; o < boxes.size(); ++o) {
        boxes[o].segments = starts[o + 1] - starts[o];
        for (std::size_t k = 2 * std::size_t(starts[o]); k < 2 * std::size_t(starts[o + 1]); ++k) {
            boxes[o].low = glm::min(boxes[o].low, ends[k]);
            boxes[o].high = glm::max(boxes[o].high, ends[k]);
        }
    }
    // Must come before the copy, which follows the `m_order` set here.
    place(boxes);
    m_exact.ends.reserve(ends.size());
    for (const std::uint32_t o : m_order)
        m_exact.ends.insert(m_exact.ends.end(), ends.begin() + 2 * std::ptrdiff_t(starts[o]),
                            ends.begin() + 2 * std::ptrdiff_t(starts[o + 1]));
}

LineBatchTiles::LineBatchTiles(const std::vector<OutlineBox>& outlines)
{
    place(outlines);
}

void LineBatchTiles::place(const std::vector<OutlineBox>& boxes)
{
    const std::size_t outlines = boxes.size();
    std::size_t segments = 0;
    glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    for (const OutlineBox& box : boxes)
        if (box.segments > 0) {
            segments += box.segments;
            low = glm::min(low, box.low);
            high = glm::max(high, box.high);
        }
    const glm::vec3 size = segments ? high - low : glm::vec3(0.0f);
    // The unit is the box diagonal over 2^22, so a diagonal of 4194.304 gives 0.001, and level 10
    // tolerates 1.024. The floor of 1e-9 keeps it above zero for an empty or single-point batch,
    // as `chooseLevels` divides by it.
    m_unit = std::max(double(glm::length(size)), 1e-9) / double(1 << 22);

    // Each outline to the tile of its centre, in their order within a tile.
    auto cell = [](float centre, float from, float extent) {
        // A batch flat along this axis puts everything in cell 0 instead of dividing by zero.
        if (!(extent > 0.0f))
            return 0;
        // With from 0 and extent 8, a centre at 5 falls in cell 10. A centre on the far edge
        // computes 16 and is clamped to 15.
        return std::clamp(int((centre - from) / extent * kTilesPerSide), 0, kTilesPerSide - 1);
    };
    const std::size_t tiles = std::size_t(kTilesPerSide) * kTilesPerSide;
    std::vector<std::uint32_t> tileOf(outlines);
    // A counting sort: each count goes one slot past its tile, so that the running sum turns
    // counts into first positions. Counts 2, 0, 3 become 0, 2, 2, 5.
    m_tileOutlineFirst.assign(tiles + 1, 0);
    for (std::size_t o = 0; o < outlines; ++o) {
        // The limits of an outline without segments cancel to a centre of zero. It still takes a
        // place in the order but adds no segments and leaves the tile's box alone.
        const glm::vec3 centre = 0.5f * (boxes[o].low + boxes[o].high);
        tileOf[o] = std::uint32_t(cell(centre.y, low.y, size.y) * kTilesPerSide +
                                  cell(centre.x, low.x, size.x));
        ++m_tileOutlineFirst[tileOf[o] + 1];
    }
    for (std::size_t t = 0; t < tiles; ++t)
        m_tileOutlineFirst[t + 1] += m_tileOutlineFirst[t];
    m_order.assign(outlines, 0);
    // A copy serves as the write cursors, because `m_tileOutlineFirst` must keep the first
    // positions.
    std::vector<std::uint32_t> next(m_tileOutlineFirst.begin(), m_tileOutlineFirst.end() - 1);
    for (std::size_t o = 0; o < outlines; ++o)
        m_order[next[tileOf[o]]++] = std::uint32_t(o);

    m_boxMin.assign(tiles, glm::vec3(std::numeric_limits<float>::max()));
    m_boxMax.assign(tiles, glm::vec3(-std::numeric_limits<float>::max()));
    m_exact.tileFirst.assign(tiles + 1, 0);
    m_outlineFirst.clear();
    m_outlineFirst.reserve(outlines + 1);
    std::uint32_t first = 0;
    for (std::size_t t = 0; t < tiles; ++t) {
        m_exact.tileFirst[t] = first;
        for (std::uint32_t i = m_tileOutlineFirst[t]; i < m_tileOutlineFirst[t + 1]; ++i) {
            const OutlineBox& box = boxes[m_order[i]];
            // Indexed by position in `m_order`, not by the outline's own number.
            m_outlineFirst.push_back(first);
            first += box.segments;
            if (box.segments > 0) {
                m_boxMin[t] = glm::min(m_boxMin[t], box.low);
                m_boxMax[t] = glm::max(m_boxMax[t], box.high);
            }
        }
    }
    m_exact.tileFirst[tiles] = std::uint32_t(segments);
    m_outlineFirst.push_back(std::uint32_t(segments));
}

double LineBatchTiles::levelTolerance(int index) const
{
    return std::ldexp(m_unit, index);
}

// The template's body is in this file alone, so this overload and the next give callers access to
// it for each point type.
LineBatchTiles::Level LineBatchTiles::simplified(const glm::vec3* exactEnds, double tolerance) const
{
    return simplifiedFrom(exactEnds, tolerance);
}

LineBatchTiles::PlaneLevel LineBatchTiles::simplified(const glm::vec2* exactEnds,
                                                      double tolerance) const
{
    return simplifiedFrom(exactEnds, tolerance);
}

template <typename Point>
LineBatchTiles::LevelOf<Point> LineBatchTiles::simplifiedFrom(const Point* exactEnds,
                                                              double tolerance) const
{
    LevelOf<Point> level;
    level.tolerance = tolerance;
    const std::size_t tiles = tileCount();
    level.tileFirst.assign(tiles + 1, 0);
    std::vector<glm::vec3> points;
    std::vector<bool> kept;
    for (std::size_t t = 0; t < tiles; ++t) {
        level.tileFirst[t] = std::uint32_t(level.ends.size() / 2);
        // Uses only the ranges, which `dropExactEnds` leaves in place, so levels can still be made
        // from points kept elsewhere. The tolerance is squared to suit the squared distances.
        for (std::uint32_t o = m_tileOutlineFirst[t]; o < m_tileOutlineFirst[t + 1]; ++o)
            appendSimplified(exactEnds, m_outlineFirst[o], m_outlineFirst[o + 1],
                             tolerance * tolerance, points, kept, level.ends);
    }
    level.tileFirst[tiles] = std::uint32_t(level.ends.size() / 2);
    return level;
}

std::vector<int> LineBatchTiles::chooseLevels(const glm::mat4& modelView,
                                              const glm::mat4& projection, float viewportWidth,
                                              float viewportHeight, float marginPixels,
                                              double pixelShare) const
{
    const std::size_t tiles = tileCount();
    std::vector<int> chosen(tiles, -1);
    const glm::mat4 toClip = projection * modelView;
    // How far a unit of the batch's points may stretch in the view.
    float stretch = 0.0f;
    // The longest column of the upper 3 x 3 part; for a rotation with uniform scale this is the
    // scale itself.
    for (int column = 0; column < 3; ++column)
        stretch = std::max(stretch, glm::length(glm::vec3(modelView[column])));
    const float pixelsPerClipUnit = std::min(std::fabs(projection[0][0]) * viewportWidth,
                                             std::fabs(projection[1][1]) * viewportHeight) /
                                    2.0f;
    // Clip space spans 2 across the viewport, so 5 pixels of 1000 widen the side limits by 0.01.
    const float marginX = 2.0f * marginPixels / viewportWidth;
    const float marginY = 2.0f * marginPixels / viewportHeight;
    for (std::size_t t = 0; t < tiles; ++t) {
        // An empty tile keeps its inverted box, which must not reach the corner test; it stays at
        // -1.
        if (m_exact.tileFirst[t + 1] == m_exact.tileFirst[t])
            continue;
        // A tile is out of view only if all eight corners lie beyond the same plane. One whose
        // corners lie beyond different planes is still drawn.
        bool left = true, right = true, below = true, above = true, near = true, far = true;
        float nearestW = std::numeric_limits<float>::max();
        for (int corner = 0; corner < 8; ++corner) {
            const glm::vec3 p((corner & 1) ? m_boxMax[t].x : m_boxMin[t].x,
                              (corner & 2) ? m_boxMax[t].y : m_boxMin[t].y,
                              (corner & 4) ? m_boxMax[t].z : m_boxMin[t].z);
            const glm::vec4 clip = toClip * glm::vec4(p, 1.0f);
            left = left && clip.x < -clip.w * (1.0f + marginX);
            right = right && clip.x > clip.w * (1.0f + marginX);
            below = below && clip.y < -clip.w * (1.0f + marginY);
            above = above && clip.y > clip.w * (1.0f + marginY);
            near = near && clip.z < -clip.w;
            far = far && clip.z > clip.w;
            nearestW = std::min(nearestW, clip.w);
        }
        if (left || right || below || above || near || far)
            continue;
        chosen[t] = 0;
        // With a corner at or behind the eye there is no usable pixel size, so the tile stays
        // exact.
        if (!(nearestW > 0.0f) || !(stretch > 0.0f) || !(pixelsPerClipUnit > 0.0f))
            continue;
        const double unitsPerPixel = double(nearestW) / (pixelsPerClipUnit * stretch);
        const double allowed = pixelShare * unitsPerPixel;
        if (!std::isfinite(allowed) || allowed < levelTolerance(1))
            continue;
        // With w = 10, 500 pixels per clip unit and stretch 1, a pixel covers 0.02 units. A share
        // of 0.5 allows 0.01, and with a unit of 0.001 log2(10) = 3.3 gives level 3 (0.008), as
        // level 4 (0.016) would exceed it. The test above ensures at least level 1.
        chosen[t] = std::min(int(std::floor(std::log2(allowed / m_unit))), kMostLevels);
    }
    return chosen;
}
