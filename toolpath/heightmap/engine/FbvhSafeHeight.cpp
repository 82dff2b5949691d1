// Safe-height projection: every sample of a toolpath drops to the lowest
// tip height at which the cutter, upright over it, does not cut into the
// model; the footprint query of the second tree answers on the OpenCL
// device or, where that fails, with the same values on the processor. On a
// processor device (PoCL) the processor's own walk answers at once: it
// gives the same heights in about 60 % of the kernel's time there (a deep
// plate's guided road on two cores: 40 s against 67 s), as the height
// filters do (clcall::deviceIsProcessor).
#include "toolpath/heightmap/engine/BallContact.h"
#include "toolpath/heightmap/engine/ClCall.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include "geometry/Bvh.h"

#include <QDebug>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace fbvh {

namespace {

constexpr std::size_t kRaysPerQuery = 100000;

using Piece = std::vector<glm::vec3>;

glm::vec2 stepDirection(const glm::vec3& from, const glm::vec3& to)
{
    const float length = glm::length(to - from);
    return glm::vec2(to.x - from.x, to.y - from.y) / length;
}

// Drops samples that continue a straight line without a height change
// beyond `tolerance`; the first and last sample stay.
Piece thinWithinTolerance(const Piece& p, float tolerance)
{
    Piece q{p.front()};
    const std::size_t n = p.size();
    glm::vec2 direction(0.0f);
    for (std::size_t j = 1; j < n; ++j) {
        const glm::vec2 d = stepDirection(p[j - 1], p[j]);
        if (j == 1) {
            direction = d;
            if (std::fabs(p[1].z - q.back().z) > tolerance || n == 2)
                q.push_back(p[1]);
        } else if (d == direction) {
            if (std::fabs(p[j].z - q.back().z) <= tolerance) {
                if (j == n - 1)
                    q.push_back(p[j]);
            } else {
                q.push_back(p[j - 1]);
                q.push_back(p[j]);
            }
        } else {
            q.push_back(p[j - 1]);
            if (std::fabs(p[j].z - p[j - 1].z) > tolerance || j == n - 1)
                q.push_back(p[j]);
            direction = d;
        }
    }
    return q;
}

// The same with heights compared exactly (the map-based projections).
Piece thinExact(const Piece& p)
{
    Piece q{p.front()};
    const std::size_t n = p.size();
    glm::vec2 direction(0.0f);
    for (std::size_t j = 1; j < n; ++j) {
        const glm::vec2 d = stepDirection(p[j - 1], p[j]);
        if (j == 1) {
            direction = d;
            if (p[1].z != q.back().z)
                q.push_back(p[1]);
        } else if (d == direction) {
            if (p[j].z != q.back().z) {
                q.push_back(p[j - 1]);
                q.push_back(p[j]);
            } else if (j == n - 1) {
                q.push_back(p[j]);
            }
        } else {
            if (p[j - 1].z == q.back().z)
                q.push_back(p[j - 1]);
            direction = stepDirection(q.back(), p[j]);
            if (p[j].z != q.back().z || j == n - 1)
                q.push_back(p[j]);
        }
    }
    return q;
}

// Bilinear sample of a map's z at a fractional cell position; cells outside
// the map read 0.
float bilinear(const HeightMap<glm::vec3>& map, float x, float y)
{
    const auto cell = [&map](int c, int r) {
        if (c < 0 || r < 0 || c >= map.width || r >= map.height)
            return 0.0f;
        return map.data[std::size_t(r) * std::size_t(map.width) + std::size_t(c)].z;
    };
    const int ix = int(x);
    const int iy = int(y);
    if (x == float(map.width - 1) || y == float(map.height - 1))
        return cell(ix, iy);
    const float fx = x - float(ix);
    const float fy = y - float(iy);
    return (1 - fy) * ((1 - fx) * cell(ix, iy) + fx * cell(ix + 1, iy)) +
           fy * ((1 - fx) * cell(ix, iy + 1) + fx * cell(ix + 1, iy + 1));
}

} // namespace

std::vector<std::size_t> footprintBatchSizes(std::size_t count)
{
    const auto batches =
        std::max<std::size_t>(1, std::size_t(std::ceil(float(count) / float(kRaysPerQuery))));
    const std::size_t each = count / batches;
    std::vector<std::size_t> sizes(batches, each);
    sizes.back() = count - each * (batches - 1);
    return sizes;
}

namespace {

// Heights of the footprint query for the rays, batch by batch, the highest
// over the footprints; empty without a tree or a footprint (the samples
// then keep their heights).
std::vector<float> footprintHeights(const FBVH& e, const std::vector<glm::ray>& rays,
                                    const std::vector<ShiftedFootprint>& footprints)
{
    std::vector<float> heights;
    std::vector<BVHImp::FootprintLayer> layers;
    for (const ShiftedFootprint& f : footprints) {
        if (f.map == nullptr)
            return heights;
        layers.push_back({f.map->data.data(), f.map->width, f.map->height, f.shift});
    }
    if (!e.meshBvh || layers.empty())
        return heights;
    heights.reserve(rays.size());
    const bool onDevice = !clcall::deviceIsProcessor();
    bool onProcessor = false;
    std::size_t start = 0;
    for (std::size_t size : footprintBatchSizes(rays.size())) {
        if (size == 0)
            continue;
        const std::vector<glm::ray> batch(rays.begin() + std::ptrdiff_t(start),
                                          rays.begin() + std::ptrdiff_t(start + size));
        std::vector<float> out(size, 0.0f);
        if (!onDevice)
            e.meshBvh->IntersectCPUFootprints(batch, layers, e.cellSize, e.safeHeight, e.depthLimit,
                                              e.knifeHeight, out.data());
        else if (!e.meshBvh->IntersectGPUFootprints(batch, layers, e.cellSize, e.safeHeight,
                                                    e.depthLimit, e.knifeHeight, out.data()))
            onProcessor = true;
        heights.insert(heights.end(), out.begin(), out.end());
        start += size;
    }
    if (onProcessor)
        qInfo("Safe-height projection: the footprint query ran on the processor.");
    return heights;
}

std::vector<float> footprintHeights(const FBVH& e, const std::vector<glm::ray>& rays)
{
    return footprintHeights(e, rays, {ShiftedFootprint{e.knifeHeightMap.get(), {}}});
}

} // namespace

std::vector<float> dropHeights(const FBVH& e, const std::vector<glm::vec3>& points,
                               const std::vector<ShiftedFootprint>& footprints)
{
    std::vector<glm::ray> rays;
    rays.reserve(points.size());
    for (const glm::vec3& p : points)
        rays.push_back({p, glm::vec3(0.0f, 0.0f, -1.0f)});
    return footprintHeights(e, rays, footprints);
}

namespace {

std::vector<float> projectPieces(const FBVH& e, const std::vector<Piece>& pieces)
{
    std::vector<glm::ray> rays;
    std::vector<glm::vec3> points;
    for (const Piece& piece : pieces)
        for (const glm::vec3& p : piece) {
            rays.push_back({p, glm::vec3(0.0f, 0.0f, -1.0f)});
            points.push_back(p);
        }
    std::vector<float> heights = footprintHeights(e, rays);
    // A ball's side meets steep walls between the footprint's rays.
    raiseToBallContact(e, points, heights);
    return heights;
}

// The non-empty pieces with their new heights, in order.
std::vector<Piece> droppedPieces(const FBVH& e, std::vector<Piece> pieces)
{
    const std::vector<float> heights = projectPieces(e, pieces);
    std::vector<Piece> out;
    std::size_t k = 0;
    for (Piece& piece : pieces) {
        if (piece.empty())
            continue;
        for (glm::vec3& p : piece) {
            if (k < heights.size())
                p.z = heights[k];
            ++k;
        }
        out.push_back(std::move(piece));
    }
    return out;
}

} // namespace

std::vector<std::vector<glm::vec3>>
FBVH::getSafeHeightPathVertexNew2(std::vector<std::vector<glm::vec3>> pieces)
{
    return droppedPieces(*this, std::move(pieces));
}

std::vector<std::vector<glm::vec3>>
FBVH::getSafeHeightPathVertexNew(std::vector<std::vector<glm::vec3>> pieces)
{
    std::vector<Piece> out = droppedPieces(*this, std::move(pieces));
    refineSurfaceJoins(out);
    for (Piece& piece : out)
        piece = thinWithinTolerance(piece, compareTolerance);
    return out;
}

std::vector<glm::vec4> FBVH::getSafeHeightPath(std::vector<glm::vec4> path)
{
    std::vector<glm::ray> rays;
    rays.reserve(path.size());
    for (const glm::vec4& p : path)
        rays.push_back({glm::vec3(p.x, p.y, 0.0f), glm::vec3(0.0f, 0.0f, -1.0f)});
    const std::vector<float> heights = footprintHeights(*this, rays);
    for (std::size_t k = 0; k < path.size() && k < heights.size(); ++k)
        path[k].z = std::max(path[k].z, heights[k]);
    return path;
}

std::vector<std::vector<glm::vec3>>
FBVH::getSafeHeightPathVertex(std::vector<std::vector<glm::vec3>> pieces)
{
    std::vector<Piece> out;
    for (Piece& piece : pieces) {
        if (piece.empty())
            continue;
        // Without a map or a footprint there is nothing to drop onto.
        if (heightMap && knifeHeightMap) {
            const HeightMap<float>& knife = *knifeHeightMap;
            for (glm::vec3& p : piece) {
                float best = -1e30f;
                for (int j = 0; j < knife.height; ++j)
                    for (int i = 0; i < knife.width; ++i) {
                        const float v =
                            knife.data[std::size_t(j) * std::size_t(knife.width) + std::size_t(i)];
                        if (v < 0.0f)
                            continue;
                        const float x = p.x / cellSize - float(knife.width / 2) + float(i);
                        const float y = p.y / cellSize - float(knife.height / 2) + float(j);
                        if (x < 0.0f || y < 0.0f || x > float(heightMap->width - 1) ||
                            y > float(heightMap->height - 1))
                            continue;
                        best = std::max(best, v + bilinear(*heightMap, x, y));
                    }
                p.z = best - knifeHeight;
            }
        }
        out.push_back(thinExact(piece));
    }
    return out;
}

std::vector<std::vector<glm::vec3>>
FBVH::getSafeHeightPathVertex(HeightMap<glm::vec3>& map, std::vector<std::vector<glm::vec3>> pieces)
{
    std::vector<Piece> out;
    for (Piece& piece : pieces) {
        if (piece.empty())
            continue;
        for (glm::vec3& p : piece)
            p.z = bilinear(map, p.x / cellSize, p.y / cellSize);
        out.push_back(thinExact(piece));
    }
    return out;
}

bool FBVH::getValueCompareResult(float a, float b) const
{
    return compareTolerance >= std::fabs(a - b);
}

bool FBVH::getCollinear(glm::dvec2 a, glm::dvec2 b, glm::dvec2 c)
{
    return (a.x - b.x) * (c.y - b.y) - (a.y - b.y) * (c.x - b.x) < 1e-6;
}

} // namespace fbvh
