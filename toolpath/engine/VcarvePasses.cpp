/*
 * Turns the region of one layer into tool moves, and offset passes into region polygons.
 * vcarveLayer and clearLayer fetch rings or scan lines from PathHelper, put them in running order,
 * emit them as vertices and append the result to the helper, so layers must be built in the order
 * they are to be cut. clearRegionPolygons emits no vertices: it runs its own clipper and joins the
 * rings of each pass into one polygon. keepDirection and order steer both routes and must agree
 * between chaining and emitting.
 */
#include "toolpath/engine/VcarvePasses.h"

#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathHelper.h"

#include "geometry/ClipperHelper.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace OffsetEngine {

namespace {

PathVertex vertexAt(const glm::dvec2& p, int32_t kind)
{
    PathVertex v;
    v.x = p.x;
    v.y = p.y;
    v.z = PathContant::working_height;
    v.moveKind = kind;
    return v;
}

// The passes are both stored in the helper and returned, so a caller that appends the returned
// list to the same helper would cut them twice.
std::vector<PathVertex> appendToHelper(PathHelper& helper, std::vector<PathVertex> passes)
{
    helper.vertices.insert(helper.vertices.end(), passes.begin(), passes.end());
    return passes;
}

// A run's first point: the ramp entry, or a rapid onto it.
void emitRunStart(const PointList& run, const VcarveRingStyle& style, std::vector<PathVertex>& out)
{
    // The run must not be empty. Callers go on from its second point in both cases, so the ramp
    // moves have to stand in for the first point.
    if (style.rampEnable) {
        const std::vector<PathVertex> ramp = PathHelper::addRampMoves(
            run, style.firstLayer, style.rampValues[0], style.rampValues[1], style.rampValues[2],
            style.rampValues[3], style.layerDepth);
        out.insert(out.end(), ramp.begin(), ramp.end());
    } else {
        out.push_back(vertexAt(run.front(), PathVertex::kRapid));
    }
}

} // namespace

void chainRingsNearestFirst(std::vector<glm::polygon>& rings, bool keepDirection, int order)
{
    rings.erase(std::remove_if(rings.begin(), rings.end(),
                               [](const glm::polygon& ring) { return ring.points.empty(); }),
                rings.end());
    if ((order != 0 && order != 1) || rings.size() < 3)
        return;
    // Ring 0 stays where it is; each round settles position i + 1. With four rings, rounds 0 and 1
    // settle positions 1 and 2, and the last ring needs no sorting. Writing i + 2 on the left
    // avoids subtracting from an unsigned size.
    for (size_t i = 0; i + 2 < rings.size(); ++i) {
        // emitRing runs a ring backwards when keepDirection is false, so the tool then ends at the
        // ring's first stored point and enters the next ring at its last one.
        const glm::dvec2 from = keepDirection ? rings[i].points.back() : rings[i].points.front();
        auto startOf = [keepDirection](const glm::polygon& ring) {
            return keepDirection ? ring.points.front() : ring.points.back();
        };
        std::sort(rings.begin() + static_cast<std::ptrdiff_t>(i + 1), rings.end(),
                  [&](const glm::polygon& a, const glm::polygon& b) {
                      return glm::distance(from, startOf(a)) < glm::distance(from, startOf(b));
                  });
    }
}

void emitRing(const glm::polygon& ring, const VcarveRingStyle& style, std::vector<PathVertex>& out)
{
    if (ring.points.empty())
        return;
    // Works on a copy, so the caller's ring keeps its direction. No move back to the start is
    // added: a closed ring must bring its closing point along.
    PointList points = ring.points;
    if (!style.keepDirection)
        std::reverse(points.begin(), points.end());
    emitRunStart(points, style, out);
    for (size_t k = 1; k < points.size(); ++k)
        out.push_back(vertexAt(points[k], PathVertex::kCut));
}

std::vector<PathVertex> vcarveLayer(PathHelper& helper, const std::vector<glm::polygon>& region,
                                    bool singleRing, double step, double firstOffset,
                                    float secondRadius, const VcarveRingStyle& style, int order)
{
    std::vector<glm::polygon> rings =
        helper.offsetPolygonClipper(region, -step, firstOffset, secondRadius, style.keepDirection,
                                    static_cast<PathOrders>(order), singleRing ? 1 : 200);
    // Chaining has to come before emitting, as the vertices no longer tell where a ring begins.
    chainRingsNearestFirst(rings, style.keepDirection, order);
    std::vector<PathVertex> out;
    for (const glm::polygon& ring : rings)
        emitRing(ring, style, out);
    return appendToHelper(helper, std::move(out));
}

glm::polygon joinPassRings(Utility::RingList rings, bool keepDirection, int order)
{
    // Order 1 against the kept direction swaps only the sequence of rings. Order 0 turns the
    // points of each ring, and with keepDirection the sequence as well. Other combinations pass
    // through unchanged.
    if (order == 1 && !keepDirection) {
        std::reverse(rings.begin(), rings.end());
    } else if (order == 0) {
        for (Utility::Ring& ring : rings)
            std::reverse(ring.begin(), ring.end());
        if (keepDirection)
            std::reverse(rings.begin(), rings.end());
    }
    PointList points;
    for (const Utility::Ring& ring : rings) {
        if (ring.size() < 2)
            continue;
        // A ring A B C is written as A B C C A, two points more than it holds, and the next ring
        // follows directly in the same point list.
        points.insert(points.end(), ring.begin(), ring.end());
        points.push_back(ring.back());
        points.push_back(ring.front());
    }
    return glm::polygon(points);
}

std::vector<glm::polygon> clearRegionPolygons(const std::vector<glm::polygon>& region,
                                              bool keepDirection, int order, double step,
                                              double firstOffset, double secondRadius)
{
    Utility::ClipperHelper clipper;
    clipper.clearFirstClines();
    Utility::ContourMap passes;
    // A lone open polyline has no inside, so it takes the open offset, which does not use
    // secondRadius.
    if (region.size() == 1 && !region.front().closed) {
        passes = clipper.genContourOpenMap({region.front().points}, 1, step, firstOffset);
    } else {
        Utility::RingList contours;
        std::vector<Utility::EdgeFlag> flags;
        for (const glm::polygon& polygon : region) {
            contours.push_back(polygon.points);
            // flags is empty only for the first polygon, so three polygons get positive, negative,
            // negative. The outer outline must therefore come first in the region.
            flags.push_back(flags.empty() ? Utility::EdgeFlagPositive : Utility::EdgeFlagNegative);
        }
        passes = clipper.genContourClosedMap(contours, flags, 1, step, firstOffset, secondRadius);
    }

    std::vector<glm::polygon> result;
    for (auto& [pass, rings] : passes) {
        (void)pass;
        // Each pass gives one polygon, even if its rings were all too short, so a result may hold
        // no points.
        result.push_back(joinPassRings(std::move(rings), keepDirection, order));
    }
    return result;
}

std::vector<PathVertex> clearLayer(PathHelper& helper, const std::vector<glm::polygon>& region,
                                   int strategy, double lineAngle, double spacing,
                                   double firstOffset, float secondRadius,
                                   const VcarveRingStyle& style, int order)
{
    // Written as a negation so that a NaN spacing is refused too.
    if (!(spacing > 0.0))
        return {};
    const PathOrders pathOrder = static_cast<PathOrders>(order);
    std::vector<PathVertex> out;
    if (strategy == 2) {
        std::vector<glm::polygon> rings = helper.offsetPolygonClipper(
            region, -spacing, firstOffset, secondRadius, style.keepDirection, pathOrder, 100000);
        chainRingsNearestFirst(rings, style.keepDirection, order);
        for (const glm::polygon& ring : rings)
            emitRing(ring, style, out);
        return appendToHelper(helper, std::move(out));
    }

    auto joined = [](const std::vector<glm::polygon>& rings) {
        glm::polygon all;
        for (const glm::polygon& ring : rings)
            PathHelper::appendPolyline(all, ring, false);
        return all;
    };
    auto linesInside = [&](const glm::polygon& area) {
        std::vector<ScanLine> lines = helper.genParallelLines(area, lineAngle, spacing);
        if (order == 2)
            std::reverse(lines.begin(), lines.end());
        return lines;
    };

    if (firstOffset != 0.0) {
        // Step 0 and a limit of 1 ask for a single pass. With firstOffset 3 the boundary is taken
        // at 3 and limits the lines, while the outline used for linking them is taken at 3.02.
        const std::vector<glm::polygon> boundary = helper.offsetPolygonClipper(
            region, 0.0, firstOffset, secondRadius, style.keepDirection, pathOrder, 1);
        const std::vector<glm::polygon> linking = helper.offsetPolygonClipper(
            region, 0.0, firstOffset + 0.02, secondRadius, style.keepDirection, pathOrder, 1);
        const std::vector<ScanLine> lines = linesInside(joined(boundary));
        // Without lines the layer is given up as a whole, contour pass included.
        if (lines.empty())
            return {};
        std::vector<PathVertex> linked = helper.getContinouseIntersectPts2Path(lines, linking);
        if (style.rampEnable) {
            // Each stretch between rapids needs its own ramp entry, so the linked path is cut
            // apart and its vertices are built anew. Without ramps the linked path is used as it
            // comes.
            for (const PointList& run : PathHelper::splitPathAtRapids(linked)) {
                if (run.empty())
                    continue;
                emitRunStart(run, style, out);
                for (size_t k = 1; k < run.size(); ++k)
                    out.push_back(vertexAt(run[k], PathVertex::kCut));
            }
        } else {
            out = std::move(linked);
        }
        // The contour follows the lines, along the same boundary that limited them.
        for (const glm::polygon& ring : boundary)
            emitRing(ring, style, out);
    } else {
        const std::vector<ScanLine> lines = linesInside(joined(region));
        if (lines.empty())
            return {};
        // Here the ramp setting reaches only the contour rings that follow, not the lines.
        out = helper.linesToPathVertex(strategy, lines);
        for (const glm::polygon& polygon : region)
            emitRing(polygon, style, out);
    }
    // Supports are applied once to the finished path, so lines and contour are both covered before
    // the helper stores them.
    return appendToHelper(helper, helper.applySupportsToPath(out, -1, 0));
}

} // namespace OffsetEngine
