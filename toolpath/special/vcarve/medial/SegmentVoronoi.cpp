/*
 * Builds the medial axis from a Boost.Polygon Voronoi diagram of the contour edges. Contours are
 * scaled to integers, turned into segments and split at crossings before the diagram is
 * constructed. Each diagram edge that passes the selection rules is sampled into points, clipped
 * to the material, and given radii measured to the two sites it separates. Diagram work is done in
 * scaled units, and results are divided by the scale on the way out. Cells refer to segments by
 * index, so the segment list has to stay as it was when the builder was fed.
 */
#include "toolpath/special/vcarve/medial/SegmentVoronoi.h"

#include "geometry/MathConstants.h"
#include "toolpath/special/vcarve/medial/ContourArcs.h"
#include "toolpath/special/vcarve/medial/MaterialClip.h"
#include "toolpath/special/vcarve/medial/VoronoiEdgeSampling.h"
#include "toolpath/special/vcarve/medial/VoronoiInput.h"

#include <boost/polygon/voronoi.hpp>

#include <cmath>
#include <stdexcept>

namespace segment_voronoi {

namespace {

using detail::InputSegment;
using detail::SamplePoint;
using Diagram = boost::polygon::voronoi_diagram<double>;
using Cell = Diagram::cell_type;
using Edge = Diagram::edge_type;
using Vertex = Diagram::vertex_type;

// The site of a cell: the segment itself, or one of its end points.
struct Site
{
    // Points into the segment vector, so a Site is valid only while that vector is neither resized
    // nor destroyed.
    const InputSegment* segment = nullptr;
    bool isSegment = false;
    // Set only for end point sites; for a segment site it keeps its default value and must not be
    // read.
    SamplePoint point;
    int arcId = -1;
};

Site siteOf(const Cell& cell, const std::vector<InputSegment>& segments)
{
    Site site;
    // Boost numbers sources in insertion order, so this must be the same vector, in the same
    // order, that was passed to the builder.
    site.segment = &segments[cell.source_index()];
    const InputSegment& s = *site.segment;
    switch (cell.source_category()) {
    case boost::polygon::SOURCE_CATEGORY_INITIAL_SEGMENT:
    case boost::polygon::SOURCE_CATEGORY_REVERSE_SEGMENT:
        site.isSegment = true;
        site.arcId = s.arcId;
        break;
    case boost::polygon::SOURCE_CATEGORY_SEGMENT_END_POINT:
        site.point = {s.x1, s.y1};
        site.arcId = s.endArcId;
        break;
    default:
        site.point = {s.x0, s.y0};
        site.arcId = s.startArcId;
        break;
    }
    return site;
}

double segmentLength(const InputSegment& s)
{
    return std::hypot(s.x1 - s.x0, s.y1 - s.y0);
}

// The projection is clamped to the segment, so beyond an end the distance is to that end: for
// (0,0)-(10,0) and p = (13,4), u = 1.3 becomes 1 and the result is 5. A zero-length segment counts
// as its start point.
double distanceToSite(const SamplePoint& p, const Site& site)
{
    if (!site.isSegment)
        return std::hypot(p.x - site.point.x, p.y - site.point.y);
    const InputSegment& s = *site.segment;
    const double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double len2 = dx * dx + dy * dy;
    double u = len2 > 0 ? ((p.x - s.x0) * dx + (p.y - s.y0) * dy) / len2 : 0.0;
    u = std::clamp(u, 0.0, 1.0);
    return std::hypot(p.x - (s.x0 + u * dx), p.y - (s.y0 + u * dy));
}

// Primary edges around a vertex that end at a finite vertex.
int vertexDegree(const Vertex* v)
{
    // rot_next() steps through the edges that start at v and comes back to the first. Secondary
    // edges, which run through a segment's own end point, and infinite ones are left out of the
    // count.
    const Edge* start = v->incident_edge();
    const Edge* e = start;
    int degree = 0;
    do {
        if (e->is_primary() && e->vertex1() != nullptr)
            ++degree;
        e = e->rot_next();
    } while (e != start);
    return degree;
}

class EdgeSelection
{
public:
    // Takes both copies of the options: the scaled one matches diagram coordinates, the unscaled
    // one the coverage polygons. All arguments are kept by reference or pointer and must outlive
    // the selection.
    EdgeSelection(const std::vector<InputSegment>& segments, const Options& scaled,
                  const Options& unscaled, const Clipper2Lib::PathsD* coverage)
        : segments_(segments), scaled_(scaled), unscaled_(unscaled), coverage_(coverage)
    {
        arcRule_ = scaled.backend == 0 && scaled.fit_arcs;
        coverageRule_ = coverage != nullptr && scaled.coverage_pruning;
        // Comparing cosines saves an acos per edge; at 5 degrees the limit is about 0.9962, and
        // larger cosines mean straighter joints.
        collinearCos_ = std::cos(Math::radiansOf(scaled.collinear_angle_degrees));
    }

    bool keep(const Edge& edge) const
    {
        if (!edge.is_primary() || edge.vertex0() == nullptr || edge.vertex1() == nullptr)
            return false;
        // Boost stores each edge as two opposite halves. Keeping the one with the lower address
        // yields every bisector once.
        if (edge.twin() < &edge)
            return false;
        const Site a = siteOf(*edge.cell(), segments_);
        const Site b = siteOf(*edge.twin()->cell(), segments_);
        if (a.isSegment && b.isSegment && scaled_.collinear_angle_degrees > 0 &&
            nearlyStraightJoint(*a.segment, *b.segment))
            return false;
        if (!arcRule_ && !coverageRule_)
            return true;
        // Degrees come from the full diagram, not from the edges kept so far, so the outcome does
        // not depend on visiting order and dropping one leaf does not turn its neighbour into
        // another. An edge with degree 1 at both ends is no leaf and stays.
        const int d0 = vertexDegree(edge.vertex0());
        const int d1 = vertexDegree(edge.vertex1());
        const bool leaf = (d0 == 1 && d1 >= 2) || (d1 == 1 && d0 >= 2);
        if (!leaf)
            return true;
        // Drops a leaf spoke between two short chords of the same arc, which stems from the arc
        // being cut into chords. The length test is repeated here in scaled units.
        if (arcRule_ && a.arcId >= 0 && a.arcId == b.arcId &&
            a.segment->contour == b.segment->contour &&
            segmentLength(*a.segment) <= scaled_.arc_fitting_length &&
            segmentLength(*b.segment) <= scaled_.arc_fitting_length)
            return false;
        if (coverageRule_ && !coverage_->empty()) {
            // The free end is the one no other counted edge shares. It is divided back to drawing
            // units: 12500 at scale 1000 is tested as 12.5.
            const Vertex* free = d0 == 1 ? edge.vertex0() : edge.vertex1();
            if (nearCoverage(free->x() / unscaled_.integer_scale,
                             free->y() / unscaled_.integer_scale))
                return false;
        }
        return true;
    }

private:
    bool nearlyStraightJoint(const InputSegment& s, const InputSegment& t) const
    {
        const double tol = std::max(std::ldexp(1.0, -52), scaled_.point_tolerance);
        auto close = [&](double ax, double ay, double bx, double by) {
            return std::hypot(ax - bx, ay - by) <= tol;
        };
        // When both segments start, or both end, at the joint, their directions oppose each other
        // on a straight line. For (0,0)-(10,0) and (20,0)-(10,0) the raw cosine is -1, and the
        // sign change below makes it 1.
        const bool sameEnds = close(s.x0, s.y0, t.x0, t.y0) || close(s.x1, s.y1, t.x1, t.y1);
        const bool shared =
            sameEnds || close(s.x0, s.y0, t.x1, t.y1) || close(s.x1, s.y1, t.x0, t.y0);
        const double ls = segmentLength(s), lt = segmentLength(t);
        if (!shared || ls == 0 || lt == 0)
            return false;
        double cosine = ((s.x1 - s.x0) * (t.x1 - t.x0) + (s.y1 - s.y0) * (t.y1 - t.y0)) / (ls * lt);
        if (sameEnds)
            cosine = -cosine;
        return cosine >= collinearCos_;
    }

    bool nearCoverage(double qx, double qy) const
    {
        // With the default options this is max(0.212, 0.05) = 0.212 drawing units.
        const double d = std::max(1.4142135623730951 * unscaled_.coverage_spacing,
                                  unscaled_.coverage_radius_tolerance);
        for (const auto& polygon : *coverage_) {
            // Polygons of positive area are skipped; a two-point one has no orientation and is
            // tested as a line.
            if (polygon.size() < 2 || (polygon.size() >= 3 && Clipper2Lib::Area(polygon) > 0))
                continue;
            for (size_t i = 0; i < polygon.size(); ++i) {
                const auto& a = polygon[i];
                const auto& b = polygon[(i + 1) % polygon.size()];
                const double dx = b.x - a.x, dy = b.y - a.y;
                const double len2 = dx * dx + dy * dy;
                double u = len2 > 0 ? ((qx - a.x) * dx + (qy - a.y) * dy) / len2 : 0.0;
                u = std::clamp(u, 0.0, 1.0);
                if (d >= std::hypot(qx - (a.x + u * dx), qy - (a.y + u * dy)))
                    return true;
            }
        }
        return false;
    }

    const std::vector<InputSegment>& segments_;
    const Options& scaled_;
    const Options& unscaled_;
    const Clipper2Lib::PathsD* coverage_;
    bool arcRule_ = false;
    bool coverageRule_ = false;
    double collinearCos_ = 1;
};

std::vector<SamplePoint> sampleEdge(const Edge& edge, const Site& a, const Site& b, double step)
{
    const SamplePoint v0{edge.vertex0()->x(), edge.vertex0()->y()};
    const SamplePoint v1{edge.vertex1()->x(), edge.vertex1()->y()};
    // Only a point against a segment gives a parabola, with the point as focus and the segment as
    // directrix. Two sites of the same kind have a straight bisector.
    if (edge.is_linear() || a.isSegment == b.isSegment)
        return detail::sampleStraightEdge(v0, v1, step);
    const Site& focus = a.isSegment ? b : a;
    const InputSegment& s = a.isSegment ? *a.segment : *b.segment;
    return detail::sampleParabolicEdge(v0, v1, focus.point, {s.x0, s.y0}, {s.x1, s.y1}, step);
}

} // namespace

std::vector<MedialPolyline> buildSegmentVoronoiMedialAxis(const Clipper2Lib::PathsD& contours,
                                                          const Options& options,
                                                          const Clipper2Lib::PathsD* coverage)
{
    detail::checkOptions(options);
    const Clipper2Lib::PathsD integer = detail::integerContours(contours, options.integer_scale);
    const Options scaled = detail::scaledOptions(options);
    std::vector<InputSegment> segments =
        detail::buildInputSegments(contours, integer, options, scaled);
    std::vector<MedialPolyline> result;
    if (segments.empty())
        return result;
    // Has to come before the narrowing casts to int32_t below.
    detail::checkSegmentRange(segments);
    // Boost requires input segments to meet at end points only, so crossings are split before
    // insertion. The list must not change after this.
    segments = detail::splitCrossings(std::move(segments));

    boost::polygon::voronoi_builder<int32_t> builder;
    for (const InputSegment& s : segments)
        builder.insert_segment(static_cast<int32_t>(s.x0), static_cast<int32_t>(s.y0),
                               static_cast<int32_t>(s.x1), static_cast<int32_t>(s.y1));
    Diagram diagram;
    builder.construct(&diagram);

    const EdgeSelection selection(segments, scaled, options, coverage);
    // Keeps a reference to integer, which therefore has to live through the loop.
    const detail::MaterialClip material(integer, scaled.point_tolerance);
    const double scale = options.integer_scale;
    for (const Edge& edge : diagram.edges()) {
        if (!selection.keep(edge))
            continue;
        const Site a = siteOf(*edge.cell(), segments);
        const Site b = siteOf(*edge.twin()->cell(), segments);
        const std::vector<SamplePoint> samples = sampleEdge(edge, a, b, scaled.line_step);
        for (const auto& piece : material.clip(samples)) {
            if (piece.size() < 2)
                continue;
            MedialPolyline line;
            line.reserve(piece.size());
            double length = 0;
            for (const SamplePoint& p : piece) {
                // On an exact bisector both distances agree; averaging evens out small differences
                // from rounding. Distances of 2990 and 3010 at scale 1000 give radius 3.
                const double radius = (distanceToSite(p, a) + distanceToSite(p, b)) / 2 / scale;
                const MedialPoint m{p.x / scale, p.y / scale, radius};
                if (!line.empty())
                    length += std::hypot(m.x - line.back().x, m.y - line.back().y);
                line.push_back(m);
            }
            // Tested per clipped piece and in drawing units, hence against the unscaled options.
            if (length >= options.min_polyline_length)
                result.push_back(std::move(line));
        }
    }
    return result;
}

std::vector<int> identifyContourArcEdges(const Clipper2Lib::PathD& points, const Options& options)
{
    Options withArcs = options;
    withArcs.fit_arcs = true;
    std::vector<int> ids;
    int counter = 0;
    detail::findArcRuns(points, withArcs, ids, counter);
    return ids;
}

double radiusToVBitDepth(double radius, double includedAngle, double radiusOffset, double maxDepth)
{
    // Negated so that NaN is refused too. Inside this range the tangent of the half angle is
    // positive.
    if (!(includedAngle > 0 && includedAngle < Math::kPi))
        throw std::invalid_argument("V-bit included angle must be in (0, pi)");
    // At 90 degrees the tangent is 1, so radius 3 with offset 0.5 gives depth 2.5, or 2 if
    // maxDepth is 2. A radius below the offset gives 0.
    return std::min(maxDepth, std::max(radius - radiusOffset, 0.0) / std::tan(includedAngle / 2));
}

} // namespace segment_voronoi
