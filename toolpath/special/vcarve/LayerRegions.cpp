/*
 * Splits an outline into what the cone carves in one layer and what it leaves, and cuts the medial
 * axis down to the carved part. Regions come from a Clipper2 inward offset followed by a
 * difference. The axis is then intersected with the first region, after which each surviving point
 * gets its radius back from the source polyline. That radius sets the depth reported to the
 * caller. No state is kept between calls.
 */
#include "toolpath/special/vcarve/LayerRegions.h"

#include "geometry/MathConstants.h"
#include "geometry/clipper2/Clipper2.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vcarve {

using namespace Clipper2Lib;

double pathsArea(const PathsD& paths)
{
    // Holes subtract because their orientation gives them a negative area: a 10 by 10 square with
    // a 2 by 2 hole sums to 96.
    double area = 0;
    for (const PathD& path : paths)
        area += Area(path);
    return area;
}

PathsD offsetPaths(const PathsD& paths, double delta, JoinType join)
{
    return InflatePaths(paths, delta, join, EndType::Polygon, 2.0, kPlannerPrecision, 0.0);
}

std::vector<PathsD> layerRegions(const PathsD& contours, double reach)
{
    // A negative delta moves the walls into the material, so outer boundaries shrink and holes
    // grow. With a reach of 2, a square 10 wide leaves an inner square 6 wide and a band 2 wide
    // around it.
    const PathsD inner = offsetPaths(contours, -reach, JoinType::Round);
    // Nothing is left when the cone spans the whole width at this depth, so the outline stays one
    // region.
    if (inner.empty())
        return {contours};
    ClipperD clipper(kPlannerPrecision);
    clipper.AddSubject(contours);
    clipper.AddClip(inner);
    PathsD band;
    if (!clipper.Execute(ClipType::Difference, FillRule::NonZero, band))
        band.clear();
    // Simplifying with an epsilon of 0.01 removes nearly collinear vertices before the band is
    // used as a clip region.
    band = SimplifyPaths(band, 0.01, true);
    if (band.empty())
        return {inner};
    return {band, inner};
}

ToolPathPlanner::LayerToolpath ringToolpath(const PathD& path, double bottom, int32_t paramIndex,
                                            int64_t id, uint64_t group, uint64_t layerIndex)
{
    ToolPathPlanner::LayerToolpath tp;
    tp.points.reserve(path.size() + 1);
    // Depths count downward as positive numbers, while toolpath z is negative below the surface.
    const auto z = static_cast<float>(-bottom);
    for (const PointD& p : path)
        tp.points.push_back({static_cast<float>(p.x), static_cast<float>(p.y), z});
    // Repeats the first vertex to close the ring, which requires a path with at least one point.
    tp.points.push_back(tp.points.front());
    tp.param_index = paramIndex;
    tp.id = id;
    tp.group = group;
    tp.layer_index = layerIndex;
    tp.closed = true;
    return tp;
}

} // namespace vcarve

std::vector<segment_voronoi::MedialPolyline> createFirtBandVoronoiMedialAxis(
    const ToolPathPlanner::Layer& layer, const ToolPathPlanner::LayerOptions& options,
    const std::vector<segment_voronoi::MedialPolyline>& medialAxis, double& reachedDepth)
{
    using namespace Clipper2Lib;
    using segment_voronoi::MedialPoint;
    std::vector<segment_voronoi::MedialPolyline> result;
    // Set before any return, so the caller can read the depth even when no axis is left.
    reachedDepth = layer.bottom_depth;
    if (layer.regions.empty() || layer.regions.front().empty() || medialAxis.empty())
        return result;
    const PathsD& first = layer.regions.front();
    for (const auto& source : medialAxis) {
        if (source.size() < 2)
            continue;
        PathD line;
        line.reserve(source.size());
        for (const MedialPoint& p : source)
            line.emplace_back(p.x, p.y);
        ClipperD clipper(vcarve::kPlannerPrecision);
        // Added as an open subject, the polyline is cut where it leaves the region and may come
        // back as several pieces.
        clipper.AddOpenSubject({line});
        clipper.AddClip(first);
        PathsD closed, open;
        if (!clipper.Execute(ClipType::Intersection, FillRule::NonZero, closed, open))
            continue;
        for (const PathD& piece : open) {
            if (piece.size() < 2)
                continue;
            segment_voronoi::MedialPolyline out;
            out.reserve(piece.size());
            for (const PointD& p : piece) {
                // The radius of the nearest point of the source polyline.
                double best = std::numeric_limits<double>::infinity();
                // The clipped points carry x and y only, so the radius is found again by
                // projecting each onto the source segments. On a segment from (0,0) with radius 1
                // to (10,0) with radius 3, the point (4,0) gives u = 0.4 and radius 1.8.
                double radius = source.front().radius;
                for (size_t k = 0; k + 1 < source.size(); ++k) {
                    const MedialPoint& a = source[k];
                    const MedialPoint& b = source[k + 1];
                    const double dx = b.x - a.x, dy = b.y - a.y;
                    const double len2 = dx * dx + dy * dy;
                    // A segment of zero length counts as its start point, which avoids dividing by
                    // zero.
                    double u = len2 == 0 ? 0.0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
                    u = std::clamp(u, 0.0, 1.0);
                    const double ex = a.x + u * dx - p.x, ey = a.y + u * dy - p.y;
                    const double d2 = ex * ex + ey * ey;
                    // The strict comparison keeps the earlier segment when two are equally near.
                    if (d2 < best) {
                        best = d2;
                        radius = a.radius + u * (b.radius - a.radius);
                    }
                }
                out.push_back({p.x, p.y, radius});
            }
            result.push_back(std::move(out));
        }
    }
    if (result.empty())
        return result;
    // Dividing by 360 halves the included angle while converting it to radians. A 90 degree bit
    // gives a tangent of 1, one unit of radius per unit of depth.
    const double t = std::tan(options.included_angle * Math::kPi / 360.0);
    double deepest = 0;
    for (const auto& line : result)
        for (const MedialPoint& p : line) {
            double v = std::max(0.0, (p.radius - options.radius_offset) / t);
            if (std::isfinite(options.depth_limit))
                v = std::min(options.depth_limit, v);
            deepest = std::max(deepest, v);
        }
    reachedDepth = options.start_depth + deepest;
    return result;
}
