/*
 * Turns an outline into depth layers of V-bit toolpaths. The medial axis is computed once; each
 * layer then clips it to its band, joins the pieces into chains and cuts the stretches deeper than
 * its top. Rings around the inner region go in front of those stretches, and clearing rings are
 * added afterwards. One id counter runs through all layers. Depths are positive downward and are
 * negated only when vertices are written. The loop ends at the depth limit or once a layer's
 * bottom passes the deepest point the cone can reach.
 */
#include "toolpath/special/vcarve/ToolPathPlanner.h"

#include "geometry/MathConstants.h"
#include "model/ToolType.h"
#include "toolpath/special/vcarve/LayerRegions.h"
#include "toolpath/special/vcarve/occt/OcctSegmentVoronoi.h"

#include "geometry/clipper2/Clipper2.h"

#include <cmath>
#include <stdexcept>

namespace {

using namespace Clipper2Lib;
using segment_voronoi::MedialPoint;

// More layers than this means options that no real carving needs.
constexpr double kMaxLayers = 100000;

// Converts a medial radius to a depth, the inverse of the reach computed for each layer. At 90
// degrees with an offset of 0.5 and a start depth of 0, radius 2 gives depth 1.5. A radius below
// the offset stays at the start depth, and the limit caps the total depth, start included.
struct PlannerDepth
{
    const ToolPathPlanner::LayerOptions& o;
    // Tangent of half the included angle, the radius the cone gains per unit of depth.
    double t;

    // Depth below the surface at which the cone touches both walls.
    double operator()(double radius) const
    {
        double d = o.start_depth + std::max(0.0, (radius - o.radius_offset) / t);
        if (std::isfinite(o.depth_limit))
            d = std::min(o.depth_limit, d);
        return d;
    }
};

// The conditions are negated comparisons so that NaN fails them as well. A positive step and an
// angle inside the open range keep the tangent positive and let each layer go deeper than the one
// before.
void checkLayerOptions(const ToolPathPlanner::LayerOptions& o)
{
    if (!(o.included_angle > 0 && o.included_angle < 180))
        throw std::invalid_argument(
            "The V-bit's included angle must lie between 0 and 180 degrees.");
    if (!(o.layer_step > 0))
        throw std::invalid_argument("The layer step must be positive.");
    if (!std::isfinite(o.start_depth))
        throw std::invalid_argument("The start depth must be a finite number.");
    if (!std::isfinite(o.radius_offset))
        throw std::invalid_argument("The radius offset must be a finite number.");
    if (!(std::isfinite(o.tolerance) && o.tolerance >= 0))
        throw std::invalid_argument("The depth tolerance must be finite and not negative.");
}

// The last matching record wins, and -1 means there is none.
int32_t lastRecord(const std::vector<ContourParam>& params, bool vbit)
{
    int32_t found = -1;
    for (size_t i = 0; i < params.size(); ++i)
        if (isConeBit(params[i].toolType) == vbit)
            found = static_cast<int32_t>(i);
    return found;
}

// Fills one layer's toolpaths. It works on references, so the layer, options, depth function and
// counter must outlive it. The layer's bottom depth must be final before the first call, since
// every vertex is limited by it.
class LayerBuilder
{
public:
    LayerBuilder(ToolPathPlanner::Layer& layer, const ToolPathPlanner::LayerOptions& o,
                 const PlannerDepth& depth, int32_t& nextId)
        : layer_(layer), o_(o), depth_(depth), nextId_(nextId)
    {
    }

    void addChain(const ToolPathPlanner::MachiningChain& chain)
    {
        std::vector<MedialPoint> p = chain.points;
        if (p.size() < 2)
            return;
        // The repeated end point is removed here so that reading the loop round does not visit it
        // twice.
        if (chain.closed &&
            std::hypot(p.front().x - p.back().x, p.front().y - p.back().y) <= o_.tolerance)
            p.pop_back();
        if (p.size() < 2)
            return;
        const double top = layer_.top_depth;
        std::vector<double> d(p.size());
        size_t firstShallow = p.size();
        for (size_t k = 0; k < p.size(); ++k) {
            d[k] = depth_(p[k].radius);
            // Points within the tolerance of the layer's top count as already cut.
            if (d[k] <= top + o_.tolerance && firstShallow == p.size())
                firstShallow = k;
        }
        // A loop that is deep everywhere has no place to break, so it stays one closed toolpath.
        if (chain.closed && firstShallow == p.size()) {
            ToolPathPlanner::LayerToolpath tp = started(chain.component, true);
            for (size_t k = 0; k < p.size(); ++k)
                tp.points.push_back(vertex(p[k].x, p[k].y, d[k]));
            tp.points.push_back(tp.points.front());
            layer_.toolpaths.push_back(std::move(tp));
            return;
        }
        if (chain.closed) {
            // Read round from the first shallow point back to it.
            std::vector<MedialPoint> q;
            std::vector<double> e;
            // Starting at a shallow point keeps a deep stretch from being split at the loop's
            // seam. With four points and the first shallow one at index 2, the order is 2, 3, 0,
            // 1, 2.
            for (size_t k = 0; k <= p.size(); ++k) {
                const size_t i = (firstShallow + k) % p.size();
                q.push_back(p[i]);
                e.push_back(d[i]);
            }
            addOpen(q, e, chain.component);
        } else {
            addOpen(p, d, chain.component);
        }
    }

    // The inner region's boundary, cut once at the bottom, goes first.
    void addInnerBoundary(const PathsD& contours, double reach)
    {
        // Needs at least one region in the layer. A path of negative area in it is a hole; without
        // one the band encloses nothing and no ring is needed.
        const PathsD& first = layer_.regions.front();
        bool enclosed = false;
        for (const PathD& path : first)
            if (path.size() >= 3 && Area(path) < 0) {
                enclosed = true;
                break;
            }
        if (!enclosed)
            return;
        std::vector<ToolPathPlanner::LayerToolpath> rings;
        // Round joins: a bevel's chord across a hole's corner comes nearer
        // to the corner than the cone's rim at this depth reaches.
        for (const PathD& ring : vcarve::offsetPaths(contours, -reach, JoinType::Round)) {
            // Drops degenerate rings and slivers with an area below 0.01.
            if (ring.size() < 3 || std::abs(Area(ring)) < 0.01)
                continue;
            const int64_t id = nextId_++;
            // Each ring forms a group of its own, named by its id. The record index of -1 is
            // replaced by the caller.
            rings.push_back(vcarve::ringToolpath(ring, layer_.bottom_depth, -1, id,
                                                 static_cast<uint64_t>(id), layer_.index));
        }
        // Inserting at the front puts the rings before the chains although their ids are higher,
        // so ids do not give the cutting order.
        layer_.toolpaths.insert(layer_.toolpaths.begin(), rings.begin(), rings.end());
    }

private:
    ToolPathPlanner::LayerToolpath started(uint64_t component, bool closed) const
    {
        ToolPathPlanner::LayerToolpath tp;
        tp.group = component;
        tp.layer_index = layer_.index;
        tp.closed = closed;
        tp.id = nextId_++;
        return tp;
    }

    std::array<float, 3> vertex(double x, double y, double depth) const
    {
        // Points deeper than this layer are cut only to its bottom and the rest is left to later
        // layers: a depth of 3.5 in a layer ending at 2 gives z = -2.
        return {static_cast<float>(x), static_cast<float>(y),
                static_cast<float>(-std::min(layer_.bottom_depth, depth))};
    }

    // The stretches of the chain deeper than the layer's top, each a
    // toolpath of its own: a stretch shallower than the top between two
    // deep ones was cut by the layers above, and bridging it at the top's
    // depth would take the cone's rim past the narrower walls there.
    void addOpen(const std::vector<MedialPoint>& q, const std::vector<double>& e,
                 uint64_t component)
    {
        const double top = layer_.top_depth;
        const double g = top + o_.tolerance;
        const auto tol = static_cast<float>(o_.tolerance);
        std::vector<std::array<float, 3>> pts;
        auto append = [&](double x, double y, double depth) {
            const auto v = vertex(x, y, depth);
            // Adjoining segments share a point and both append it; the second copy is dropped
            // here.
            if (!pts.empty() && std::abs(v[0] - pts.back()[0]) <= tol &&
                std::abs(v[1] - pts.back()[1]) <= tol && std::abs(v[2] - pts.back()[2]) <= tol)
                return;
            pts.push_back(v);
        };
        auto flush = [&] {
            // A single point gives no cut and is discarded.
            if (pts.size() >= 2) {
                ToolPathPlanner::LayerToolpath tp = started(component, false);
                tp.points = std::move(pts);
                layer_.toolpaths.push_back(std::move(tp));
            }
            // Clearing also brings the vector back to a known state after its contents were moved
            // out.
            pts.clear();
        };
        for (size_t k = 1; k < q.size(); ++k) {
            const MedialPoint& a = q[k - 1];
            const MedialPoint& b = q[k];
            const double ea = e[k - 1], eb = e[k];
            const bool deepA = ea > g, deepB = eb > g;
            if (deepA && deepB) {
                append(a.x, a.y, ea);
                append(b.x, b.y, eb);
            } else if (deepA != deepB) {
                // Where the cone reaches the top: on the radius, not on the
                // depths, which stop at the surface where the flat tip alone
                // is as wide as the stroke.
                const double crossing = (top - o_.start_depth) * depth_.t + o_.radius_offset;
                // With a start depth of 0, top 1, tangent 1 and offset 0.5 the crossing radius is
                // 1.5, halfway between radii 1 and 2. The clamp holds the point on the segment,
                // because the deep test uses the top plus the tolerance and the crossing uses the
                // top alone.
                const double u =
                    b.radius == a.radius
                        ? 0.0
                        : std::clamp((crossing - a.radius) / (b.radius - a.radius), 0.0, 1.0);
                const double xx = a.x + u * (b.x - a.x), xy = a.y + u * (b.y - a.y);
                // Going from deep to shallow ends the stretch at the crossing; the other way
                // round, a new stretch starts there. Segments shallow at both ends add nothing.
                if (deepA) {
                    append(a.x, a.y, ea);
                    append(xx, xy, top);
                    flush();
                } else {
                    flush();
                    append(xx, xy, top);
                    append(b.x, b.y, eb);
                }
            }
        }
        // Writes out a stretch that is still deep at the chain's last point.
        flush();
    }

    ToolPathPlanner::Layer& layer_;
    const ToolPathPlanner::LayerOptions& o_;
    const PlannerDepth& depth_;
    int32_t& nextId_;
};

} // namespace

std::vector<ToolPathPlanner::Layer> ToolPathPlanner::generateLayerToolpaths(
    const PathsD& contours, const LayerOptions& o, const std::vector<ContourParam>& params,
    const segment_voronoi::Options& medialOptions, const Options& chainOptions)
{
    std::vector<Layer> layers;
    if (contours.empty())
        return layers;
    checkLayerOptions(o);
    const std::vector<segment_voronoi::MedialPolyline> axis =
        medialOptions.backend == 1
            ? OcctSegmentVoronoi::buildMedialAxis(contours, medialOptions)
            : segment_voronoi::buildSegmentVoronoiMedialAxis(contours, medialOptions, nullptr);
    if (axis.empty())
        return layers;

    const double t = std::tan(o.included_angle * Math::kPi / 360.0);
    const PlannerDepth depth{o, t};
    // The largest radius on the whole axis fixes the deepest point of the carving.
    double widest = 0;
    for (const auto& line : axis)
        for (const MedialPoint& p : line)
            widest = std::max(widest, p.radius);
    // Checked before the loop so that a tiny step cannot produce an endless run: 50 deep in steps
    // of 0.0001 would be 500000 layers.
    if ((depth(widest) - o.start_depth) / o.layer_step > kMaxLayers)
        throw std::invalid_argument("The carving would need more than 100000 layers.");

    const int32_t vbit = lastRecord(params, true);
    const int32_t clear = lastRecord(params, false);
    const bool limited = std::isfinite(o.depth_limit);
    int32_t nextId = 0;
    for (uint64_t i = 0;; ++i) {
        Layer layer;
        layer.index = i;
        // Multiplying by the index instead of adding up steps avoids growing rounding error and
        // makes each top equal the planned bottom of the layer above.
        layer.top_depth = o.start_depth + static_cast<double>(i) * o.layer_step;
        layer.bottom_depth = o.start_depth + static_cast<double>(i + 1) * o.layer_step;
        if (limited) {
            // With a limit of 2.5 and a step of 1 the bottoms are 1, 2 and 2.5, and the next top
            // at 3 ends the loop.
            if (layer.top_depth >= o.depth_limit - o.tolerance)
                break;
            layer.bottom_depth = std::min(o.depth_limit, layer.bottom_depth);
        }
        // Half the width the cone cuts at the layer's bottom, offset included.
        const double reach = (layer.bottom_depth - o.start_depth) * t + o.radius_offset;
        // A negative offset can leave the cone without any width at first. The empty layer is
        // still stored, so indices and positions in the result agree.
        if (reach <= o.tolerance) {
            layers.push_back(std::move(layer));
            continue;
        }
        layer.regions = vcarve::layerRegions(contours, reach);
        double reached = 0;
        const auto band = createFirtBandVoronoiMedialAxis(layer, o, axis, reached);
        // The band only holds the axis near the edge: the wide middle of a
        // stroke lies in the inner region until the cone is deep enough to
        // touch both its walls, so the carving ends where the whole axis
        // ends, not where the band's part of it does.
        reached = std::max(reached, depth(widest));
        const bool last = layer.bottom_depth - o.tolerance > reached;
        // The final layer stops at the depth really reached, never above its own top: a carving
        // 2.4 deep with a step of 1 ends its third layer at 2.4 instead of 3. This must come
        // before the builder writes vertices.
        if (last)
            layer.bottom_depth = std::max(layer.top_depth, reached);
        const std::vector<MachiningChain> chains = buildMachiningChains(band, chainOptions);
        LayerBuilder builder(layer, o, depth, nextId);
        for (const MachiningChain& chain : chains)
            builder.addChain(chain);
        builder.addInnerBoundary(contours, reach);
        // Assigns the V-bit to everything built so far. It has to run before the clearing rings
        // are added, because those may belong to another tool.
        for (LayerToolpath& tp : layer.toolpaths)
            tp.param_index = vbit;
        // Two regions mean that an inner region follows the band; with a single region there is
        // nothing separate to clear.
        if (layer.regions.size() == 2)
            generateInnerContourLayer(layer, params, vbit, clear,
                                      static_cast<int32_t>(chains.size()), static_cast<int32_t>(i),
                                      nextId, 2.0 * o.layer_step * t);
        layers.push_back(std::move(layer));
        if (last)
            break;
    }
    return layers;
}
