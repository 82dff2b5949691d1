/*
 * Joins the separate islands of each layer into one region where it can. A layer is projected onto
 * its plane and united, then closed by growing the islands until they meet or the tries run out
 * and shrinking them back by the same distance. Islands still apart afterwards are linked by
 * capsules, nearest pair first. The outlines are lifted back to 3D at the layer's height, along
 * with a record of the bridges. Layers are worked on in parallel, each in its own slot, and then
 * gathered into a map.
 */
#include "toolpath/fouraxis/contours/LayerClosedRegions.h"

#include "toolpath/fouraxis/FourAxisParallel.h"
#include "toolpath/fouraxis/contours/LayerPaths.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace FourAxisContours {
namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Clipper2Lib::PointD;

constexpr int kRegionPrecision = 6;
constexpr double kRegionArcTolerance = 0.0005;
constexpr int kClosingTries = 64;
// At this arc tolerance a round join holds about 170 000 vertices a turn;
// taking such a region back by the closing radius makes Clipper 1 intersect
// every collapsing arc vertex with every other (minutes for two squares).
// Vertices within this distance of their neighbours' chord are dropped
// first, which moves the boundary by no more than that.
constexpr double kClosingSimplifyEpsilon = 1e-4;

// Squared, so the limits it is compared with are squares too: 1e-16 stands for points 1e-8 apart
// and 1e-12 for 1e-6.
double regionSquaredGap(const PointD& a, const PointD& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

PathsD unionPaths(const PathsD& paths)
{
    Clipper2Lib::ClipperD clipper(kRegionPrecision);
    clipper.AddSubject(paths);
    PathsD united;
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, united);
    united.erase(std::remove_if(united.begin(), united.end(),
                                [](const PathD& path) { return path.size() < 3; }),
                 united.end());
    return united;
}

// A negative delta shrinks closed polygons. The 2.0 is the miter limit, which round joins do not
// use.
PathsD inflate(const PathsD& paths, double delta, Clipper2Lib::EndType ends)
{
    return Clipper2Lib::InflatePaths(paths, delta, Clipper2Lib::JoinType::Round, ends, 2.0,
                                     kRegionPrecision, kRegionArcTolerance);
}

struct ProjectedLayer
{
    PathsD paths;
    float height = 0.0f;
    bool anyPoint = false;
};

ProjectedLayer projectRegionLayer(const std::vector<std::vector<glm::vec3>>& contours,
                                  const LayerFrame& frame)
{
    ProjectedLayer layer;
    for (const std::vector<glm::vec3>& contour : contours) {
        PathD path;
        for (const glm::vec3& p : contour) {
            const glm::vec2 q = ToLayerPlane(frame, p);
            const PointD point{double(q.x), double(q.y)};
            if (!path.empty() && regionSquaredGap(point, path.back()) <= 1e-16)
                continue;
            // The layer's first point sets the height for all of it, even when its contour is
            // dropped further down; lifting later puts every vertex at this one height.
            if (!layer.anyPoint) {
                layer.height = glm::dot(frame.d, p);
                layer.anyPoint = true;
            }
            path.push_back(point);
        }
        // A contour may repeat its first point at the end; Clipper closes polygons itself, so the
        // repeat is dropped.
        if (path.size() > 1 && regionSquaredGap(path.back(), path.front()) <= 1e-12)
            path.pop_back();
        if (path.size() < 3)
            continue;
        // All contours get the same orientation, so under the non-zero rule one lying inside
        // another merges with it instead of cutting a hole.
        if (FourAxisContours::SignedPathArea(path) < 0.0)
            std::reverse(path.begin(), path.end());
        layer.paths.push_back(std::move(path));
    }
    return layer;
}

struct TreeEdge
{
    PointD from; // the tree side
    PointD to;
};

// Prim's tree over the islands; returns the largest edge length.
double spanningTree(const PathsD& islands, std::vector<TreeEdge>& edges)
{
    const std::size_t n = islands.size();
    std::vector<double> distance(n, std::numeric_limits<double>::max());
    std::vector<ClosestPolygonPoints> best(n);
    std::vector<bool> inTree(n, false);
    // Island 0 is the root, so islands must hold at least one path. Distances stay squared until
    // the largest is taken.
    distance[0] = 0.0;
    double largest = 0.0;
    for (std::size_t round = 0; round < n; ++round) {
        std::size_t pick = n;
        for (std::size_t j = 0; j < n; ++j)
            if (!inTree[j] && (pick == n || distance[j] < distance[pick]))
                pick = j;
        if (pick == n || !std::isfinite(distance[pick]) ||
            distance[pick] == std::numeric_limits<double>::max())
            break;
        inTree[pick] = true;
        // The root has no parent, hence no edge in round 0. onA lies on the tree side because the
        // island already in the tree was the first argument when best was filled.
        if (round > 0)
            edges.push_back({best[pick].onA, best[pick].onB});
        largest = std::max(largest, std::sqrt(distance[pick]));
        for (std::size_t j = 0; j < n; ++j) {
            if (inTree[j])
                continue;
            const ClosestPolygonPoints c = ClosestPointsBetweenPolygons(islands[pick], islands[j]);
            if (c.squaredDistance < distance[j]) {
                distance[j] = c.squaredDistance;
                best[j] = c;
            }
        }
    }
    return largest;
}

glm::vec3 lift(const LayerFrame& frame, const PointD& p, float height)
{
    return frame.u * float(p.x) + frame.v * float(p.y) + frame.d * height;
}

LayerRegion buildRegion(const LayerContours::value_type& entry, const LayerFrame& frame,
                        double bridgeWidth)
{
    LayerRegion region;
    const ProjectedLayer layer = projectRegionLayer(entry.second, frame);
    PathsD united = unionPaths(layer.paths);
    PathsD islands = KeepOuterPaths(united);
    if (!layer.anyPoint || islands.empty())
        return region;

    if (islands.size() >= 2) {
        std::vector<TreeEdge> edges;
        // Half the longest tree edge is the growth at which the islands link up, since both sides
        // of a gap advance. For edges of 2 and 5, r is 2.5 and the radius 3. The added 0.001 turns
        // an exact 2 into 3 as well, so grown islands overlap rather than just touch.
        const double r = 0.5 * spanningTree(islands, edges);
        if (r > 0.0) {
            double radius = std::ceil(r + 0.001);
            PathsD closed;
            for (int attempt = 0; attempt < kClosingTries; ++attempt) {
                closed = unionPaths(inflate(united, radius, Clipper2Lib::EndType::Polygon));
                // The last try also leaves here, before the radius grows, so radius is the one
                // closed was built with and the shrinking below takes back that same growth.
                if (KeepOuterPaths(closed).size() < 2 || attempt + 1 == kClosingTries)
                    break;
                radius += 1.0;
            }
            PathsD opened =
                unionPaths(inflate(Clipper2Lib::SimplifyPaths(closed, kClosingSimplifyEpsilon),
                                   -radius, Clipper2Lib::EndType::Polygon));
            // An empty result would lose the layer, so in that case the union from before the
            // closing is kept.
            if (!opened.empty())
                united = std::move(opened);
            region.closingRadius = radius;
            for (const TreeEdge& edge : edges)
                region.bridges.push_back({entry.first, lift(frame, edge.from, layer.height),
                                          lift(frame, edge.to, layer.height), 2.0 * radius, 0});
        }
    }

    // Shrinking can part islands again where the neck between them was thin, and the closing may
    // have run out of tries, so whatever is left apart is joined pair by pair.
    for (islands = KeepOuterPaths(united); islands.size() > 1;) {
        ClosestPolygonPoints nearest;
        nearest.squaredDistance = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < islands.size(); ++i)
            for (std::size_t j = i + 1; j < islands.size(); ++j) {
                const ClosestPolygonPoints c = ClosestPointsBetweenPolygons(islands[i], islands[j]);
                if (c.squaredDistance < nearest.squaredDistance)
                    nearest = c;
            }
        if (!std::isfinite(nearest.squaredDistance) ||
            nearest.squaredDistance == std::numeric_limits<double>::max())
            break;
        // The layer's open-path band is |delta| wide in all, so the full
        // width gives a capsule as wide as the bridge.
        const PathsD capsule = inflate(PathsD{PathD{nearest.onA, nearest.onB}}, bridgeWidth,
                                       Clipper2Lib::EndType::Round);
        if (capsule.empty())
            break;
        PathsD joined = united;
        joined.insert(joined.end(), capsule.begin(), capsule.end());
        united = unionPaths(joined);
        PathsD after = KeepOuterPaths(united);
        // Going on only when the island count fell guarantees an end: 4 islands need at most 3
        // passes.
        if (after.size() >= islands.size())
            break;
        region.bridges.push_back({entry.first, lift(frame, nearest.onA, layer.height),
                                  lift(frame, nearest.onB, layer.height), bridgeWidth, 1});
        ++region.capsuleBridgeCount;
        islands = std::move(after);
    }

    // united can contain holes as well as outer paths, and both are written out. The first point
    // is repeated to close each contour.
    for (const PathD& path : united) {
        if (path.size() < 3)
            continue;
        std::vector<glm::vec3> contour;
        contour.reserve(path.size() + 1);
        for (const PointD& p : path)
            contour.push_back(lift(frame, p, layer.height));
        contour.push_back(contour.front());
        region.contours.push_back(std::move(contour));
    }
    return region;
}

} // namespace

// Tells outer paths from holes by the sign of their area, which the union sets through the
// orientation; a path of zero area counts as outer.
PathsD KeepOuterPaths(const PathsD& paths)
{
    PathsD outer;
    for (const PathD& path : paths)
        if (path.size() >= 3 && FourAxisContours::SignedPathArea(path) >= 0.0)
            outer.push_back(path);
    return outer;
}

void BuildLayerRegions(const std::vector<const LayerContours::value_type*>& entries,
                       const LayerFrame& frame, double bridgeWidth,
                       std::vector<LayerRegion>& regions)
{
    // Built aside and moved in at the end, so an exception from a task leaves regions as it was.
    std::vector<LayerRegion> built(entries.size());
    FourAxis::ParallelForLowestError(std::int64_t(entries.size()), 1, [&](std::int64_t i) {
        built[std::size_t(i)] = buildRegion(*entries[std::size_t(i)], frame, bridgeWidth);
    });
    regions = std::move(built);
}

LayerContours BuildClosedRegionContours(const LayerContours& contours, const LayerFrame& frame,
                                        double bridgeWidth, std::vector<RegionBridge>* bridges)
{
    std::vector<const LayerContours::value_type*> entries;
    entries.reserve(contours.size());
    for (const auto& entry : contours)
        entries.push_back(&entry);
    std::vector<LayerRegion> regions;
    BuildLayerRegions(entries, frame, bridgeWidth, regions);
    LayerContours closed;
    // Bridges are appended to what the caller's vector already holds, in the order of the layers.
    // A layer without contours gets no entry in the returned map.
    for (std::size_t i = 0; i < regions.size(); ++i) {
        if (bridges != nullptr)
            bridges->insert(bridges->end(), regions[i].bridges.begin(), regions[i].bridges.end());
        if (!regions[i].contours.empty())
            closed[entries[i]->first] = std::move(regions[i].contours);
    }
    return closed;
}

} // namespace FourAxisContours
