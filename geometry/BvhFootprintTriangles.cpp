// Drop-cutter footprints met triangle by triangle. Casting each cell of a
// footprint down the tree walks the same few leaves again for every cell;
// here a downward ray's walk visits the leaves under its footprint once,
// highest first, and tests each triangle against the cells over it, with
// the very test and the very cast origins of the cell walk. Every pair of
// cell and triangle that walk could test is tested here, so the answer is
// the largest height over them: the same numbers, where the cell walk's
// boxes do not drop a triangle by a rounding (then this one is the higher).
#include "geometry/Bvh.h"
#include "geometry/BvhFootprintCells.h"
#include "geometry/BvhIntersect.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace BVHImp {

FootprintGrids footprintGrids(const std::vector<FootprintLayer>& layers, float pixelStep)
{
    FootprintGrids out;
    out.perStep = 1.0 / double(pixelStep);
    bool first = true;
    for (std::size_t n = 0; n < layers.size(); ++n) {
        const FootprintLayer& layer = layers[n];
        if (layer.knife == nullptr || layer.width <= 0 || layer.height <= 0)
            continue;
        const std::size_t count = std::size_t(layer.width) * std::size_t(layer.height);
        bool inside = false;
        for (std::size_t k = 0; k < count; ++k) {
            const float v = layer.knife[k];
            if (!(v >= 0.0f))
                continue;
            out.knifeMax = first ? v : std::max(out.knifeMax, v);
            first = false;
            inside = true;
        }
        if (!inside)
            continue;
        FootprintGrid g;
        g.knife = layer.knife;
        g.width = layer.width;
        g.height = layer.height;
        g.shiftX = layer.shift.x;
        g.shiftY = layer.shift.y;
        // As footprintCells computes them, so that the casts start alike.
        g.halfW = float(layer.width - 1) * pixelStep * 0.5f;
        g.halfH = float(layer.height - 1) * pixelStep * 0.5f;
        for (int kx = 0; kx < layer.width; ++kx)
            g.cellX.push_back(float(kx) * pixelStep);
        for (int ky = 0; ky < layer.height; ++ky)
            g.cellY.push_back(float(ky) * pixelStep);
        g.layer = uint32_t(n);
        g.blocksX = (layer.width + FootprintGrid::kBlock - 1) / FootprintGrid::kBlock;
        g.blockMost.assign(
            std::size_t(g.blocksX) *
                std::size_t((layer.height + FootprintGrid::kBlock - 1) / FootprintGrid::kBlock),
            -kNoHit);
        g.rowMost.assign(std::size_t(layer.height), -kNoHit);
        for (int ky = 0; ky < layer.height; ++ky)
            for (int kx = 0; kx < layer.width; ++kx) {
                const float v =
                    layer.knife[std::size_t(ky) * std::size_t(layer.width) + std::size_t(kx)];
                if (!(v >= 0.0f))
                    continue;
                float& block =
                    g.blockMost[std::size_t(ky / FootprintGrid::kBlock) * std::size_t(g.blocksX) +
                                std::size_t(kx / FootprintGrid::kBlock)];
                block = std::max(block, v);
                g.rowMost[std::size_t(ky)] = std::max(g.rowMost[std::size_t(ky)], v);
            }
        out.grids.push_back(std::move(g));
    }
    return out;
}

float FootprintGrid::mostWithin(int firstCol, int lastCol, int firstRow, int lastRow) const
{
    float most = -kNoHit;
    for (int by = firstRow / kBlock; by <= lastRow / kBlock; ++by)
        for (int bx = firstCol / kBlock; bx <= lastCol / kBlock; ++bx)
            most =
                std::max(most, blockMost[std::size_t(by) * std::size_t(blocksX) + std::size_t(bx)]);
    return most;
}

namespace {

// Whether a hit on a triangle reaching no higher than `top`, under a cell
// of knife value `knife`, stays below `best`: the slack lies far above the
// roundings of a hit's height (heightMax - t + knife).
inline bool cannotRaise(float top, float knife, float best, float heightMax)
{
    return top + knife + 1e-3f +
               1e-5f *
                   (std::fabs(heightMax) + std::fabs(top) + std::fabs(knife) + std::fabs(best)) <
           best;
}

struct Span
{
    int first = 0, last = -1; // inclusive; empty when first > last
};

// The cells of a row of `count` whose casts (base + index * step) may lie
// in [low, high]: a margin far above the roundings of the cast origins,
// since a cell tested in vain costs only its test.
Span cellsOver(double low, double high, float base, double perStep, int count)
{
    const double pad = 1e-3 + 1e-5 * (std::fabs(low) + std::fabs(high) + std::fabs(double(base)));
    const double from = (low - pad - double(base)) * perStep;
    const double to = (high + pad - double(base)) * perStep;
    if (!(from <= double(count - 1) && to >= 0.0))
        return {};
    int first = from <= 0.0 ? 0 : int(from);
    first += double(first) < from ? 1 : 0;
    return {first, to >= double(count - 1) ? count - 1 : int(to)};
}

// Where, seen from above, a cast may meet a triangle: the triangle widened
// past what the test's roundings can take in. Those grow with its size
// and, beyond a sharp corner, as the corner narrows; a sliver or a wall
// (no area from above) may take casts anywhere in its leaf's box, where
// the cell walk would test it, so the reach never leaves that box. A
// hit's depth is a blend of the corners' with the test's weights, which
// its roundings move by as much: the hits of a row lie no higher than the
// triangle does near the row, raised by that share of its depth span.
struct Reach
{
    double x[3], y[3], z[3];
    double pad;
    double lowX, highX, lowY, highY; // the widened triangle's box within the leaf's
    double rise;                     // what the weights' roundings may add to a depth

    Reach(const LeafTri& t, const BVHNode& leaf)
        : x{t.v0.x, t.v1.x, t.v2.x}, y{t.v0.y, t.v1.y, t.v2.y}, z{t.v0.z, t.v1.z, t.v2.z}
    {
        const double ux = x[1] - x[0], uy = y[1] - y[0], wx = x[2] - x[0], wy = y[2] - y[0];
        const double sx = x[2] - x[1], sy = y[2] - y[1];
        const double longest2 = std::max({ux * ux + uy * uy, wx * wx + wy * wy, sx * sx + sy * sy});
        const double longest = std::sqrt(longest2);
        const double area2 = std::fabs(ux * wy - uy * wx);
        const double sliver = area2 > 0.0 ? 1e-5 * longest2 * longest / area2 : kNoHit;
        pad = std::min(1e-3 + 1e-4 * longest + sliver, double(kNoHit));
        const double span = std::max({z[0], z[1], z[2]}) - std::min({z[0], z[1], z[2]});
        rise = span * (area2 > 0.0 ? std::min(1.0, 1e-4 + 1e-5 * longest2 / area2) : 1.0);
        lowX = std::max(double(leaf.minx), std::min({x[0], x[1], x[2]}) - pad);
        highX = std::min(double(leaf.maxx), std::max({x[0], x[1], x[2]}) + pad);
        lowY = std::max(double(leaf.miny), std::min({y[0], y[1], y[2]}) - pad);
        highY = std::min(double(leaf.maxy), std::max({y[0], y[1], y[2]}) + pad);
    }

    // The widened triangle's x extent at height `at`: that of the part of
    // the triangle within pad of it, widened by pad, within the box; and
    // the highest a hit there may lie.
    bool across(double at, double& low, double& high, double& top) const
    {
        const double bandLow = at - pad, bandHigh = at + pad;
        low = kNoHit, high = -kNoHit, top = -kNoHit;
        for (int i = 0; i < 3; ++i) {
            const int j = (i + 1) % 3;
            if (std::max(y[i], y[j]) < bandLow || std::min(y[i], y[j]) > bandHigh)
                continue;
            double s0 = 0.0, s1 = 1.0;
            if (y[i] != y[j]) {
                s0 = (bandLow - y[i]) / (y[j] - y[i]);
                s1 = (bandHigh - y[i]) / (y[j] - y[i]);
                if (s0 > s1)
                    std::swap(s0, s1);
                s0 = std::max(s0, 0.0), s1 = std::min(s1, 1.0);
            }
            const double a = x[i] + s0 * (x[j] - x[i]), b = x[i] + s1 * (x[j] - x[i]);
            low = std::min({low, a, b}), high = std::max({high, a, b});
            top = std::max({top, z[i] + s0 * (z[j] - z[i]), z[i] + s1 * (z[j] - z[i])});
        }
        top += rise;
        low = std::max(low - pad, lowX), high = std::min(high + pad, highX);
        return low <= high;
    }
};

struct Walk
{
    const FootprintGrids& g;
    glm::vec3 origin;
    float heightMax;
    WatertightRay frame;
    FootprintDrop drop;

    bool settled(float top, float knife) const
    {
        return drop.best != -kNoHit && cannotRaise(top, knife, drop.best, heightMax);
    }

    // A level triangle's hit lies at one distance for every cell, the one
    // the test computes (its depth interpolation adds zeros): the height a
    // cell would give is known before its test, and rises with the knife
    // (a sum rounds monotonically).
    struct Level
    {
        bool level = false;
        float t = 0.0f;
    };

    static Level levelOf(const LeafTri& t, float heightMax)
    {
        if (t.v0.z != t.v1.z || t.v0.z != t.v2.z)
            return {};
        return {true, -(t.v0.z - heightMax)};
    }

    void meetRows(const LeafTri& t, const Reach& reach, const FootprintGrid& grid, float top,
                  Level level)
    {
        const float baseX = origin.x + grid.shiftX - grid.halfW;
        const float baseY = origin.y + grid.shiftY - grid.halfH;
        const Span rows = cellsOver(reach.lowY, reach.highY, baseY, g.perStep, grid.height);
        const Span box = cellsOver(reach.lowX, reach.highX, baseX, g.perStep, grid.width);
        if (rows.first > rows.last || box.first > box.last)
            return;
        // No cell under the triangle's box can raise the best: the knife
        // falls off the cutter's axis, so under a small triangle away from
        // it this ends the triangle before its rows are looked at.
        const float most = grid.mostWithin(box.first, box.last, rows.first, rows.last);
        if (!(most >= 0.0f) || settled(top, most) ||
            (level.level && drop.best != -kNoHit && !(heightMax - level.t + most > drop.best)))
            return;
        for (int ky = rows.first; ky <= rows.last; ++ky) {
            if (settled(top, grid.rowMost[std::size_t(ky)]))
                continue;
            const float* knives = grid.knife + std::size_t(ky) * std::size_t(grid.width);
            const float y = baseY + grid.cellY[std::size_t(ky)];
            double low = 0.0, high = 0.0, near = 0.0;
            if (!reach.across(y, low, high, near))
                continue;
            const float rowTop = std::min(top, float(near));
            if (settled(rowTop, grid.rowMost[std::size_t(ky)]))
                continue;
            const Span cols = cellsOver(low, high, baseX, g.perStep, grid.width);
            for (int kx = cols.first; kx <= cols.last; ++kx) {
                const float knife = knives[kx];
                if (!(knife >= 0.0f) || settled(rowTop, knife))
                    continue;
                if (level.level && drop.best != -kNoHit &&
                    !(heightMax - level.t + knife > drop.best))
                    continue;
                const glm::vec3 o(baseX + grid.cellX[std::size_t(kx)], y, heightMax);
                float u = 0.0f, v = 0.0f;
                const float hitT = watertightHitOnAxis<2>(o, frame, t.v0, t.v1, t.v2, u, v);
                if (hitT > 0.0001f && hitT < kNoHit) {
                    drop.best = std::max(drop.best, heightMax - hitT + knife);
                    drop.hit |= 1u << grid.layer;
                }
            }
        }
    }

    void meet(const LeafTri& t, const BVHNode& leaf)
    {
        const float top = std::max({t.v0.z, t.v1.z, t.v2.z});
        if (settled(top, g.knifeMax))
            return;
        const Level level = levelOf(t, heightMax);
        if (level.level &&
            (!(level.t > 0.0001f && level.t < kNoHit) ||
             (drop.best != -kNoHit && !(heightMax - level.t + g.knifeMax > drop.best))))
            return; // above the casts' start, or lower than the best with every knife
        const Reach reach(t, leaf);
        if (!(reach.lowX <= reach.highX && reach.lowY <= reach.highY))
            return;
        for (const FootprintGrid& grid : g.grids)
            meetRows(t, reach, grid, top, level);
    }
};

} // namespace

namespace {

// The box every cast of a ray starts in, widened past the roundings of
// their origins.
struct CastBox
{
    float lowX = kNoHit, highX = -kNoHit, lowY = kNoHit, highY = -kNoHit;

    CastBox(const glm::vec3& origin, const FootprintGrids& g)
    {
        for (const FootprintGrid& grid : g.grids) {
            const float baseX = origin.x + grid.shiftX - grid.halfW;
            const float baseY = origin.y + grid.shiftY - grid.halfH;
            lowX = std::min(lowX, baseX);
            highX = std::max(highX, baseX + grid.cellX.back());
            lowY = std::min(lowY, baseY);
            highY = std::max(highY, baseY + grid.cellY.back());
        }
        const float pad = 0.01f + 1e-5f * (std::fabs(lowX) + std::fabs(highX) + std::fabs(lowY) +
                                           std::fabs(highY));
        lowX -= pad, highX += pad, lowY -= pad, highY += pad;
    }

    bool under(const BVHNode& n) const
    {
        return n.maxx >= lowX && n.minx <= highX && n.maxy >= lowY && n.miny <= highY;
    }

    void take(const CastBox& o)
    {
        lowX = std::min(lowX, o.lowX), highX = std::max(highX, o.highX);
        lowY = std::min(lowY, o.lowY), highY = std::max(highY, o.highY);
    }

    double area() const { return double(highX - lowX) * double(highY - lowY); }
};

} // namespace

FootprintDrop dropOverTriangles(const BVH& tree, const glm::vec3& origin, const FootprintGrids& g,
                                float heightMax, FootprintDrop seed)
{
    Walk w{g, origin, heightMax, makeWatertightRay(glm::vec3(0.0f, 0.0f, -1.0f)), seed};
    if (g.grids.empty() || tree.triangleCount() == 0 || tree.nodesUsed() == 0)
        return w.drop;
    const CastBox box(origin, g);
    const BVHNode* nodes = tree.nodes();
    // Highest box first: once a box's top cannot raise the best height,
    // no box left can.
    thread_local std::vector<std::pair<float, uint32_t>> heap;
    heap.clear();
    if (box.under(nodes[0]))
        heap.push_back({nodes[0].maxz, 0u});
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end());
        const auto [top, index] = heap.back();
        heap.pop_back();
        if (w.settled(top, g.knifeMax))
            break;
        const BVHNode& n = nodes[index];
        if (n.isLeaf()) {
            const LeafTri* tris = tree.leafTriangles() + n.leftFirst;
            for (uint32_t k = 0; k < n.triCount; ++k)
                w.meet(tris[k], n);
            continue;
        }
        for (uint32_t child : {n.leftFirst, n.leftFirst + 1})
            if (box.under(nodes[child])) {
                heap.push_back({nodes[child].maxz, child});
                std::push_heap(heap.begin(), heap.end());
            }
    }
    return w.drop;
}

void dropOverTrianglesTogether(const BVH& tree, const glm::vec3* origins, std::size_t count,
                               const FootprintGrids& g, float heightMax, FootprintDrop* drops)
{
    if (count == 0 || g.grids.empty() || tree.triangleCount() == 0 || tree.nodesUsed() == 0)
        return;
    // The rays' boxes together, and the lowest best they start from.
    const CastBox first(origins[0], g);
    CastBox all = first;
    float least = drops[0].best;
    for (std::size_t k = 1; k < count; ++k) {
        all.take(CastBox(origins[k], g));
        least = std::min(least, drops[k].best);
    }
    // Rays far apart share few leaves: each walks on its own.
    if (!(all.area() <= 4.0 * first.area())) {
        for (std::size_t k = 0; k < count; ++k)
            drops[k] = dropOverTriangles(tree, origins[k], g, heightMax, drops[k]);
        return;
    }
    // The leaves under them that could raise the lowest best, highest
    // first: each ray then takes those under its own box in the order its
    // own walk would (a parent's top is never below its children's), and
    // stops where that walk stops, once a leaf's top cannot raise its best.
    const BVHNode* nodes = tree.nodes();
    const auto below = [&](float top) {
        return least != -kNoHit && cannotRaise(top, g.knifeMax, least, heightMax);
    };
    thread_local std::vector<uint32_t> stack, leaves;
    stack.assign(1, 0u);
    leaves.clear();
    while (!stack.empty()) {
        const uint32_t index = stack.back();
        stack.pop_back();
        const BVHNode& n = nodes[index];
        if (!all.under(n) || below(n.maxz))
            continue;
        if (n.isLeaf()) {
            leaves.push_back(index);
            continue;
        }
        stack.push_back(n.leftFirst);
        stack.push_back(n.leftFirst + 1);
    }
    std::sort(leaves.begin(), leaves.end(),
              [nodes](uint32_t a, uint32_t b) { return nodes[a].maxz > nodes[b].maxz; });
    const WatertightRay frame = makeWatertightRay(glm::vec3(0.0f, 0.0f, -1.0f));
    for (std::size_t k = 0; k < count; ++k) {
        Walk w{g, origins[k], heightMax, frame, drops[k]};
        const CastBox own(origins[k], g);
        for (const uint32_t index : leaves) {
            const BVHNode& n = nodes[index];
            if (w.settled(n.maxz, g.knifeMax))
                break;
            if (!own.under(n))
                continue;
            const LeafTri* tris = tree.leafTriangles() + n.leftFirst;
            for (uint32_t t = 0; t < n.triCount; ++t)
                w.meet(tris[t], n);
        }
        drops[k] = w.drop;
    }
}

} // namespace BVHImp
