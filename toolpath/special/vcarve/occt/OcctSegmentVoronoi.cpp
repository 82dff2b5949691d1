/*
 * Builds the medial axis of one region with the OpenCASCADE bisecting locus and returns sampled
 * polylines with radii. buildMedialAxis picks the outer contour, turns contours into wires of
 * lines and arcs as planned by planContourWire, and hands the face to MedialAxisBuilder. That
 * class reduces the locus graph to parameter spans, prunes them on request, clips them to the
 * material and samples the rest. Clipping uses the polygon edges of the contours, while radii and
 * pruning use the face's own curves, so both lists must be filled before spans are processed.
 */
#include "toolpath/special/vcarve/occt/OcctSegmentVoronoi.h"

#include "geometry/clipper2/Clipper2Core.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepMAT2d_BisectingLocus.hxx>
#include <BRepMAT2d_Explorer.hxx>
#include <Bisector_Bisec.hxx>
#include <Bisector_BisecAna.hxx>
#include <Bisector_Curve.hxx>
#include <GCPnts_UniformAbscissa.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <Geom2d_CartesianPoint.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <MAT_Arc.hxx>
#include <MAT_Graph.hxx>
#include <MAT_Node.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using segment_voronoi::MedialPoint;
using segment_voronoi::MedialPolyline;
using segment_voronoi::Options;

// The handler for Standard_Failure in buildMedialAxis does not catch this type, so the prefix is
// added once.
[[noreturn]] void occtError(const char* what)
{
    throw std::runtime_error(std::string("OCCT medial axis: ") + what);
}

// NaN and infinity fail both helpers. The arc fitting values are checked whatever fit_arcs says.
void checkOcctOptions(const Options& o)
{
    auto positive = [](double v) { return v > 0 && std::isfinite(v); };
    auto nonNegative = [](double v) { return v >= 0 && std::isfinite(v); };
    if (!positive(o.line_step) || !positive(o.curve_step) || !nonNegative(o.point_tolerance) ||
        !nonNegative(o.min_polyline_length) || !positive(o.arc_fitting_length) ||
        !nonNegative(o.arc_fitting_tolerance) ||
        !(o.arc_turn_angle_degrees > 0 && o.arc_turn_angle_degrees < 90 &&
          std::isfinite(o.arc_turn_angle_degrees)))
        throw std::invalid_argument("OCCT medial axis: invalid sampling or arc fitting options");
}

gp_Pnt toPnt(const Clipper2Lib::PointD& p)
{
    return gp_Pnt(p.x, p.y, 0.0);
}

// Pieces must be added in contour order, because the wire builder joins a new edge to the existing
// ones at a shared end point; a gap leaves the wire not done and ends in an error.
TopoDS_Wire makeContourWire(const PathD& contour, const Options& options)
{
    const size_t n = contour.size();
    BRepBuilderAPI_MakeWire wire;
    auto addStraight = [&](size_t from) {
        // The edge builder fails on coincident end points; such an edge is left out, as the next
        // one starts at the same place.
        BRepBuilderAPI_MakeEdge edge(toPnt(contour[from % n]), toPnt(contour[(from + 1) % n]));
        if (edge.IsDone())
            wire.Add(edge.Edge());
    };
    for (const occt_medial::WirePiece& piece : occt_medial::planContourWire(contour, options)) {
        if (piece.arc) {
            GC_MakeArcOfCircle arc(toPnt(contour[piece.from]), toPnt(contour[piece.mid]),
                                   toPnt(contour[piece.to]));
            if (arc.IsDone()) {
                BRepBuilderAPI_MakeEdge edge(arc.Value());
                if (!edge.IsDone())
                    occtError("cannot create arc edge");
                wire.Add(edge.Edge());
            } else {
                // Three collinear points define no circle, so the piece falls back to the contour
                // edges it stood for. In a contour of 10 points, from = 7 with 4 edges adds 7-8,
                // 8-9, 9-0 and 0-1, which is why addStraight wraps its indices.
                for (size_t k = 0; k < piece.edges; ++k)
                    addStraight(piece.from + k);
            }
        } else {
            addStraight(piece.from);
        }
        if (!wire.IsDone())
            occtError("disconnected contour wire");
    }
    if (!wire.IsDone())
        occtError("disconnected contour wire");
    return wire.Wire();
}

double dist2d(const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    return a.Distance(b);
}

gp_Pnt2d closestBoundaryPoint(const gp_Pnt2d& p, const Handle(Geom2d_Geometry) & element)
{
    if (element.IsNull())
        occtError("unknown boundary element");
    if (const Handle(Geom2d_Point) point = Handle(Geom2d_Point)::DownCast(element))
        return point->Pnt2d();
    const Handle(Geom2d_Curve) curve = Handle(Geom2d_Curve)::DownCast(element);
    if (curve.IsNull())
        occtError("unknown boundary element");
    // Projection finds perpendicular feet only, and there may be none when p lies beyond an end of
    // the curve, so the nearer end point is the first candidate.
    const gp_Pnt2d start = curve->Value(curve->FirstParameter());
    const gp_Pnt2d end = curve->Value(curve->LastParameter());
    gp_Pnt2d best = dist2d(p, end) < dist2d(p, start) ? end : start;
    Geom2dAPI_ProjectPointOnCurve projection(p, curve);
    if (projection.NbPoints() > 0 && dist2d(p, best) > projection.LowerDistance())
        best = projection.NearestPoint();
    return best;
}

// Part of a bisector between two graph nodes, with lower <= upper whatever the direction of the
// graph arc. reversed records that the arc runs from upper to lower; insideIntervals and sample
// use it to put their output in arc direction. step is a distance along the curve.
struct BisectorSpan
{
    Handle(Bisector_Curve) curve;
    double lower = 0;
    double upper = 0;
    bool reversed = false;
    double step = 0;
};

// Node positions of the graph arc behind the span at the same index; SpurPruning filters both
// lists together to keep that pairing.
struct MedialChord
{
    gp_Pnt2d first;
    gp_Pnt2d second;
};

bool isStraightBisector(const Handle(Bisector_Curve) & curve)
{
    const Handle(Bisector_BisecAna) ana = Handle(Bisector_BisecAna)::DownCast(curve);
    if (ana.IsNull())
        return false;
    Handle(Geom2d_Curve) g = ana->Geom2dCurve();
    if (const Handle(Geom2d_TrimmedCurve) trimmed = Handle(Geom2d_TrimmedCurve)::DownCast(g))
        g = trimmed->BasisCurve();
    return !g.IsNull() && g->IsKind(STANDARD_TYPE(Geom2d_Line));
}

gp_Vec2d unitOrNull(const gp_Vec2d& v)
{
    const double len = v.Magnitude();
    // A vector too short to give a direction becomes zero, which tells smoothEnd to leave that
    // tangent out.
    return len > 1e-7 ? v / len : gp_Vec2d(0, 0);
}

// Removes one layer of leaf branches beside circular boundary arcs. Nodes and counts pile up in
// the object, so it serves a single run, and the boundary list it refers to must outlive it.
class SpurPruning
{
public:
    explicit SpurPruning(const std::vector<Handle(Geom2d_Curve)>& boundary) : boundary_(boundary) {}

    // Drops the spans whose chord ends in a leaf next to a circular arc.
    void run(std::vector<BisectorSpan>& spans, std::vector<MedialChord>& chords)
    {
        std::vector<std::pair<size_t, size_t>> ends;
        // All chord ends have to be counted before any leaf is judged. Where three chords meet,
        // the shared node has count 3, while a free outer end has count 1.
        for (const MedialChord& c : chords)
            ends.emplace_back(nodeIndex(c.first), nodeIndex(c.second));
        std::vector<bool> marked(nodes_.size(), false);
        // Marks are set once from these counts, so a node that becomes a leaf through the removal
        // below does not lose its branch.
        for (size_t i = 0; i < nodes_.size(); ++i)
            marked[i] = counts_[i] == 1 && nearCircularArc(nodes_[i]);
        std::vector<BisectorSpan> keptSpans;
        std::vector<MedialChord> keptChords;
        for (size_t i = 0; i < spans.size(); ++i) {
            if (marked[ends[i].first] || marked[ends[i].second])
                continue;
            keptSpans.push_back(spans[i]);
            keptChords.push_back(chords[i]);
        }
        spans.swap(keptSpans);
        chords.swap(keptChords);
    }

private:
    size_t nodeIndex(const gp_Pnt2d& p)
    {
        // The first node within 0.05 wins and keeps the position of its first point, so the
        // grouping depends on the order of the chords. A chord with both ends in one node counts
        // twice there and makes no leaf.
        for (size_t i = 0; i < nodes_.size(); ++i)
            if (dist2d(nodes_[i], p) <= 0.05) {
                ++counts_[i];
                return i;
            }
        nodes_.push_back(p);
        counts_.push_back(1);
        return nodes_.size() - 1;
    }

    bool nearCircularArc(const gp_Pnt2d& node) const
    {
        for (const Handle(Geom2d_Curve) & curve : boundary_) {
            if (Geom2dAdaptor_Curve(curve).GetType() != GeomAbs_Circle)
                continue;
            if (dist2d(node, closestBoundaryPoint(node, curve)) > 0.2)
                continue;
            const double f = curve->FirstParameter(), l = curve->LastParameter();
            gp_Pnt2d mid;
            gp_Vec2d d1, d2;
            curve->D2(f + (l - f) / 2, mid, d1, d2);
            const double tiny = std::numeric_limits<double>::min();
            if (d1.Magnitude() <= tiny || d2.Magnitude() <= tiny)
                continue;
            // Sign of the turn along the curve's parameter, near 1 for left and -1 for right. On a
            // counter-clockwise circle of radius 2 at angle 0, d1 = (0, 2) and d2 = (-2, 0) give
            // 1. A left turn is enough by itself; a right turn also needs a smooth end.
            const double cr = (d1 / d1.Magnitude()).Crossed(d2 / d2.Magnitude());
            if (cr > 0.001)
                return true;
            if (cr < -0.001 && smoothEnd(node, curve))
                return true;
        }
        return false;
    }

    // A concave arc counts when one of its ends near the node joins the next
    // boundary curve smoothly (within 10 degrees).
    bool smoothEnd(const gp_Pnt2d& node, const Handle(Geom2d_Curve) & curve) const
    {
        for (const double u : {curve->FirstParameter(), curve->LastParameter()}) {
            const gp_Pnt2d e = curve->Value(u);
            if (dist2d(e, node) > 0.1)
                continue;
            std::vector<gp_Vec2d> starting, ending;
            for (const Handle(Geom2d_Curve) & other : boundary_) {
                const double of = other->FirstParameter(), ol = other->LastParameter();
                if (dist2d(other->Value(of), e) <= 0.05) {
                    const gp_Vec2d t = unitOrNull(other->DN(of, 1));
                    if (t.Magnitude() > 0)
                        starting.push_back(t);
                }
                if (dist2d(other->Value(ol), e) <= 0.05) {
                    const gp_Vec2d t = unitOrNull(other->DN(ol, 1));
                    if (t.Magnitude() > 0)
                        ending.push_back(t);
                }
            }
            // Exactly one curve must end and one must start here, the arc itself being one of
            // them; otherwise the neighbour is ambiguous. The angle goes from the incoming to the
            // outgoing tangent: (1, 0) then (1, 0) gives 0 and passes, (1, 0) then (0, 1) gives 90
            // degrees and fails.
            if (starting.size() == 1 && ending.size() == 1) {
                const double angle =
                    std::atan2(ending[0].Crossed(starting[0]), ending[0].Dot(starting[0]));
                if (std::abs(angle) <= 0.17453292519943295)
                    return true;
            }
        }
        return false;
    }

    const std::vector<Handle(Geom2d_Curve)>& boundary_;
    // Parallel lists: counts_[i] is the number of chord ends that fell on nodes_[i].
    std::vector<gp_Pnt2d> nodes_;
    std::vector<int> counts_;
};

// Even-odd test against the contour polygons: a point within the outer contour and one hole counts
// 2 and is outside. A point on an edge counts as material at once, whatever the other contours
// say.
bool insideMaterial(const gp_Pnt2d& p, const PathsD& contours)
{
    const Clipper2Lib::PointD q(p.X(), p.Y());
    size_t inside = 0;
    for (const PathD& contour : contours) {
        const auto where = Clipper2Lib::PointInPolygon(q, contour);
        if (where == Clipper2Lib::PointInPolygonResult::IsOn)
            return true;
        if (where == Clipper2Lib::PointInPolygonResult::IsInside)
            ++inside;
    }
    return inside % 2 == 1;
}

// Keeps references to the contours and options, which must outlive it. run appends to boundary_
// and segments_ without clearing them, so a second call would see the boundary twice.
class MedialAxisBuilder
{
public:
    MedialAxisBuilder(const PathsD& contours, const Options& options)
        : contours_(contours), options_(options)
    {
    }

    std::vector<MedialPolyline> run(const TopoDS_Face& face)
    {
        BRepMAT2d_Explorer explorer(face);
        BRepMAT2d_BisectingLocus locus;
        locus.Compute(explorer, 1, MAT_Left, GeomAbs_Arc, Standard_False);
        if (!locus.IsDone() || locus.Graph().IsNull())
            occtError("bisecting locus computation failed");
        for (int c = 1; c <= explorer.NumberOfContours(); ++c) {
            const TColGeom2d_SequenceOfCurve& curves = explorer.Contour(c);
            for (int k = 1; k <= curves.Length(); ++k)
                boundary_.push_back(curves.Value(k));
        }
        makeBoundarySegments();

        std::vector<BisectorSpan> spans;
        std::vector<MedialChord> chords;
        const Handle(MAT_Graph) graph = locus.Graph();
        const double minGap = std::max(1e-7, options_.point_tolerance);
        for (int i = 1; i <= graph->NumberOfArcs(); ++i) {
            const Handle(MAT_Arc) arc = graph->Arc(i);
            if (arc.IsNull() || arc->FirstNode().IsNull() || arc->SecondNode().IsNull() ||
                arc->FirstNode()->Infinite() || arc->SecondNode()->Infinite())
                continue;
            const gp_Pnt2d p1 = locus.GeomElt(arc->FirstNode());
            const gp_Pnt2d p2 = locus.GeomElt(arc->SecondNode());
            Standard_Boolean reverse = Standard_False;
            const Bisector_Bisec bisec = locus.GeomBis(arc, reverse);
            const Handle(Geom2d_TrimmedCurve) trimmed = bisec.Value();
            if (trimmed.IsNull())
                continue;
            const Handle(Bisector_Curve) curve =
                Handle(Bisector_Curve)::DownCast(trimmed->BasisCurve());
            if (curve.IsNull())
                occtError("unsupported bisector curve");
            // Node positions become curve parameters here. Spans without a finite, measurable
            // extent are dropped, since they could not be sampled.
            const double u1 = curve->Parameter(p1), u2 = curve->Parameter(p2);
            if (!std::isfinite(u1) || !std::isfinite(u2) || std::abs(u1 - u2) <= 1e-9)
                continue;
            BisectorSpan span;
            span.curve = curve;
            span.lower = std::min(u1, u2);
            span.upper = std::max(u1, u2);
            span.reversed = u1 > u2;
            // Compares the closest points on the two elements as seen from the middle of the span.
            // If they coincide, for instance on an edge and that edge's own end point, the branch
            // lies between no two distinct places on the boundary and is skipped.
            const gp_Pnt2d mid = curve->Value(0.5 * (span.lower + span.upper));
            const gp_Pnt2d q1 = closestBoundaryPoint(mid, locus.GeomElt(arc->FirstElement()));
            const gp_Pnt2d q2 = closestBoundaryPoint(mid, locus.GeomElt(arc->SecondElement()));
            if (dist2d(q1, q2) <= minGap)
                continue;
            span.step = isStraightBisector(curve) ? options_.line_step : options_.curve_step;
            spans.push_back(span);
            chords.push_back({p1, p2});
        }
        // Pruning comes before clipping because it finds leaves by the node positions that whole
        // graph arcs share.
        if (options_.prune_arc_spurs)
            SpurPruning(boundary_).run(spans, chords);

        std::vector<MedialPolyline> result;
        for (const BisectorSpan& span : spans)
            for (const auto& interval : insideIntervals(span))
                sample(span, interval.first, interval.second, result);
        return result;
    }

private:
    void makeBoundarySegments()
    {
        for (const PathD& contour : contours_)
            for (size_t i = 0; i < contour.size(); ++i) {
                const auto& a = contour[i];
                const auto& b = contour[(i + 1) % contour.size()];
                const double len = std::hypot(b.x - a.x, b.y - a.y);
                // gp_Dir2d raises an error for a zero vector, so edges without length are skipped
                // first. The line's direction has unit length, so its parameter is a distance and
                // the edge spans 0 to len.
                if (!(len > 1e-7))
                    continue;
                const Handle(Geom2d_Line) line =
                    new Geom2d_Line(gp_Pnt2d(a.x, a.y), gp_Dir2d(b.x - a.x, b.y - a.y));
                segments_.push_back(new Geom2d_TrimmedCurve(line, 0.0, len));
            }
    }

    // Cuts the span where it meets polygon edges, then keeps the pieces whose middle lies in the
    // material. No edge is crossed between neighbouring cuts, so one test point decides for a
    // whole piece.
    std::vector<std::pair<double, double>> insideIntervals(const BisectorSpan& span) const
    {
        const double tol = std::max(1e-7, options_.point_tolerance);
        std::vector<double> params{span.lower, span.upper};
        const Handle(Geom2d_TrimmedCurve) bisector =
            new Geom2d_TrimmedCurve(span.curve, span.lower, span.upper);
        for (const Handle(Geom2d_TrimmedCurve) & segment : segments_) {
            Geom2dAPI_InterCurveCurve inter(bisector, segment, tol);
            const auto& result = inter.Intersector();
            if (!result.IsDone())
                occtError("curve intersection failed");
            for (int k = 1; k <= result.NbPoints(); ++k)
                params.push_back(result.Point(k).ParamOnFirst());
            // Where the bisector runs along an edge, the result is a stretch instead of a point,
            // and its ends become cuts.
            for (int k = 1; k <= result.NbSegments(); ++k) {
                const IntRes2d_IntersectionSegment& piece = result.Segment(k);
                if (piece.HasFirstPoint())
                    params.push_back(piece.FirstPoint().ParamOnFirst());
                if (piece.HasLastPoint())
                    params.push_back(piece.LastPoint().ParamOnFirst());
            }
        }
        // Intersections are found with a tolerance and may lie slightly past an end of the span.
        for (double& u : params)
            u = std::clamp(u, span.lower, span.upper);
        std::sort(params.begin(), params.end());
        std::vector<double> kept;
        for (double u : params)
            if (kept.empty() || u - kept.back() > 1e-9)
                kept.push_back(u);

        std::vector<std::pair<double, double>> intervals;
        for (size_t i = 0; i + 1 < kept.size(); ++i) {
            const double a = kept[i], b = kept[i + 1];
            if (!insideMaterial(span.curve->Value(0.5 * (a + b)), contours_))
                continue;
            // Neighbouring inside pieces are rejoined, so merely touching an edge does not break
            // the polyline. Cuts 0, 2, 5, 9 with the first two pieces inside give the single
            // interval 0 to 5.
            if (!intervals.empty() && std::abs(a - intervals.back().second) <= 1e-9)
                intervals.back().second = b;
            else
                intervals.emplace_back(a, b);
        }
        // This turns only the order of the intervals; sample turns the points within them.
        if (span.reversed)
            std::reverse(intervals.begin(), intervals.end());
        return intervals;
    }

    // Curve ends are measured too because a projection may find no perpendicular foot. With no
    // curves the result stays infinite, which sample reports as an error.
    double boundaryDistance(const gp_Pnt2d& p) const
    {
        double best = std::numeric_limits<double>::infinity();
        for (const Handle(Geom2d_Curve) & curve : boundary_) {
            Geom2dAPI_ProjectPointOnCurve projection(p, curve);
            if (projection.NbPoints() > 0)
                best = std::min(best, projection.LowerDistance());
            best = std::min(best, dist2d(p, curve->Value(curve->FirstParameter())));
            best = std::min(best, dist2d(p, curve->Value(curve->LastParameter())));
        }
        return best;
    }

    void sample(const BisectorSpan& span, double a, double b,
                std::vector<MedialPolyline>& result) const
    {
        const Geom2dAdaptor_Curve adaptor(span.curve, a, b);
        GCPnts_UniformAbscissa abscissa(adaptor, span.step, a, b, -1);
        if (!abscissa.IsDone() || abscissa.NbPoints() < 2)
            occtError("cannot sample clipped bisector");
        MedialPolyline line;
        double length = 0;
        for (int i = 1; i <= abscissa.NbPoints(); ++i) {
            const gp_Pnt2d p = span.curve->Value(abscissa.Parameter(i));
            const double radius = boundaryDistance(p);
            if (!std::isfinite(radius))
                occtError("invalid boundary distance");
            if (!line.empty())
                length += std::hypot(p.X() - line.back().x, p.Y() - line.back().y);
            line.push_back({p.X(), p.Y(), radius});
        }
        // The length is the sum of the sampled chords of this clipped piece, not of the whole
        // span: with a minimum of 0.5, pieces of 2.5 and 0.2 from one span leave just the first.
        if (length < options_.min_polyline_length)
            return;
        if (span.reversed)
            std::reverse(line.begin(), line.end());
        result.push_back(std::move(line));
    }

    const PathsD& contours_;
    const Options& options_;
    std::vector<Handle(Geom2d_Curve)> boundary_;
    std::vector<Handle(Geom2d_TrimmedCurve)> segments_;
};

} // namespace

// Relies on ids[i] belonging to the edge from point i to i + 1, negative for a straight edge. A
// piece starts at the point where the one before it ended, so together they close around the
// contour.
std::vector<occt_medial::WirePiece> occt_medial::planContourWire(const PathD& contour,
                                                                 const Options& options)
{
    const size_t n = contour.size();
    const std::vector<int> ids = segment_voronoi::identifyContourArcEdges(contour, options);
    // Start where an arc begins or a straight edge lies, so no arc is cut in two.
    size_t shift = 0;
    // With ids 5, 5, -1, -1, 5 the search stops at i = 2, and the arc later comes out whole as
    // edges 4, 0 and 1. If all edges share one arc, no such place exists and shift stays 0.
    for (size_t i = 0; i < n; ++i)
        if (ids[i] < 0 || ids[i] != ids[(i + n - 1) % n]) {
            shift = i;
            break;
        }
    auto id = [&](size_t k) { return ids[(k + shift) % n]; };
    auto index = [&](size_t k) { return (k + shift) % n; };
    std::vector<WirePiece> pieces;
    size_t a = 0;
    while (a < n) {
        size_t b = 1;
        if (id(a) >= 0) {
            b = 0;
            while (b < n - a && id(a + b) == id(a))
                ++b;
            // b reaches n only when one arc takes the whole contour; its start and end would
            // coincide and define no arc. With n = 9 the pieces take 4 and 5 edges, through points
            // 0, 2, 4 and 4, 6, 0.
            if (b == n)
                b = n / 2; // a full circle becomes two arcs
        }
        // An arc needs a middle point apart from its ends, so a run of one edge is written as
        // straight.
        if (id(a) >= 0 && b >= 2) {
            pieces.push_back({true, index(a), index(a + b / 2), index(a + b), b});
        } else {
            b = 1;
            pieces.push_back({false, index(a), index(a), index(a + 1), 1});
        }
        a += b;
    }
    return pieces;
}

std::vector<MedialPolyline> OcctSegmentVoronoi::buildMedialAxis(const PathsD& contours,
                                                                const Options& options)
{
    // Runs before the empty check, so bad options raise an error even without contours.
    checkOcctOptions(options);
    if (contours.empty())
        return {};
    long outer = -1;
    for (size_t i = 0; i < contours.size(); ++i)
        if (contours[i].size() >= 3 && Clipper2Lib::Area(contours[i]) > 0)
            outer = static_cast<long>(i);
    // Without a contour of positive area there is no region to bound, and the result is empty.
    if (outer < 0)
        return {};
    try {
        const TopoDS_Wire outerWire =
            makeContourWire(contours[static_cast<size_t>(outer)], options);
        BRepBuilderAPI_MakeFace face(gp_Pln(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)), outerWire,
                                     Standard_True);
        for (const PathD& contour : contours)
            if (contour.size() < 3 || Clipper2Lib::Area(contour) <= 0)
                face.Add(makeContourWire(contour, options));
        if (!face.IsDone())
            return {};
        // Stays inside the try block so that kernel failures during the locus computation and
        // sampling are translated as well.
        return MedialAxisBuilder(contours, options).run(face.Face());
    } catch (const Standard_Failure& failure) {
        const char* message = failure.GetMessageString();
        // The kernel's message may be null, and a null pointer must not be appended to a
        // std::string.
        throw std::runtime_error(
            std::string("OCCT medial axis: ") +
            (message != nullptr && *message != '\0' ? message : "unknown OCCT error"));
    }
}
