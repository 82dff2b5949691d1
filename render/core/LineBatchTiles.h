#pragma once
// A large line batch cut into tiles (spatial buckets of its outlines) and
// drawn by levels of detail: a tile out of view is not drawn, and a tile
// whose pixels are large beside its outlines draws them simplified. Each
// outline goes whole to the tile of its box's centre, and the tile's box
// grows to hold it. A level simplifies every outline by Douglas-Peucker with
// its tolerance, measured against the chord segment, so every point of the
// simplified outline lies within the tolerance of the outline and back.
// Pure data and arithmetic: the batch keeps the GL buffers.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class LineBatchTiles
{
public:
    // The segments of a level, tile after tile, as points in space or as
    // (x, y) of one plane.
    template <typename Point> struct LevelOf
    {
        double tolerance = 0.0;
        std::vector<Point> ends;
        // The first segment of each tile, and the count at the end.
        std::vector<std::uint32_t> tileFirst;
    };
    using Level = LevelOf<glm::vec3>;
    using PlaneLevel = LevelOf<glm::vec2>;

    // An outline as the tiles place it: its box and its segment count (an
    // outline without segments has the empty box, low above high).
    struct OutlineBox
    {
        glm::vec3 low{std::numeric_limits<float>::max()};
        glm::vec3 high{-std::numeric_limits<float>::max()};
        std::uint32_t segments = 0;
    };

    // Tiles the outlines: `ends` holds two points a segment and outline k
    // is the segments from outlineStarts[k] up to the next start (or the
    // end). The exact level (0) keeps every segment, in tile order.
    LineBatchTiles(const std::vector<glm::vec3>& ends,
                   const std::vector<std::uint32_t>& outlineStarts);
    // Tiles the outlines given by their boxes alone: the exact level holds
    // no points (its tiles are set), and whoever keeps them writes each
    // outline's segments in `fillOrder()`.
    explicit LineBatchTiles(const std::vector<OutlineBox>& outlines);
    // The outlines in tile order, as the exact level holds their segments.
    const std::vector<std::uint32_t>& fillOrder() const { return m_order; }
    // The first segment of each outline in that order, and the count at the
    // end.
    const std::vector<std::uint32_t>& outlineFirsts() const { return m_outlineFirst; }

    const Level& exact() const { return m_exact; }
    // Lets go of the exact level's points and the fill order (its tiles
    // stay): the batch keeps the points in its buffer.
    void dropExactEnds()
    {
        std::vector<glm::vec3>().swap(m_exact.ends);
        std::vector<std::uint32_t>().swap(m_order);
    }
    std::size_t tileCount() const { return m_boxMin.size(); }
    // The tolerance of level `index` (from 1): doubling from a small part of
    // the batch's size.
    double levelTolerance(int index) const;
    // The most levels kept beside the exact one.
    static constexpr int kMostLevels = 24;
    // Simplifies every outline of the exact level with `tolerance`.
    // `exactEnds` holds the exact level's points in its order.
    Level simplified(const glm::vec3* exactEnds, double tolerance) const;
    Level simplified(const std::vector<glm::vec3>& exactEnds, double tolerance) const
    {
        return simplified(exactEnds.data(), tolerance);
    }
    // The same of points kept as (x, y) of one plane, at height 0, kept so:
    // a large layer's coarse level made its points in space and then a
    // plane copy of them, beside the exact points and the level's buffer.
    PlaneLevel simplified(const glm::vec2* exactEnds, double tolerance) const;

    // What a frame draws of each tile: -1 out of view, 0 exact, else the
    // coarsest level whose tolerance stays under `pixelShare` of a pixel at
    // the tile's nearest point. `modelViewProjection` and `modelView` map
    // the batch's points; strokes reach `marginPixels` beyond their line.
    std::vector<int> chooseLevels(const glm::mat4& modelView, const glm::mat4& projection,
                                  float viewportWidth, float viewportHeight, float marginPixels,
                                  double pixelShare) const;

private:
    // Places the outlines in tiles: the order, the tiles' first segments
    // and outlines, their boxes and the levels' unit.
    void place(const std::vector<OutlineBox>& outlines);
    template <typename Point>
    LevelOf<Point> simplifiedFrom(const Point* exactEnds, double tolerance) const;

    Level m_exact;
    std::vector<std::uint32_t> m_order;
    // The first segment of each outline in the exact level's order, and the
    // first outline of each tile (each with the count at the end).
    std::vector<std::uint32_t> m_outlineFirst;
    std::vector<std::uint32_t> m_tileOutlineFirst;
    std::vector<glm::vec3> m_boxMin, m_boxMax;
    double m_unit = 0.0;
};
