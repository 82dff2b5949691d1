/*
 * Measures how far apart two rails are from the closest pair of the whole rails, then from many
 * closest pairs that each join a point on one rail to the other rail. measureCarrierGroupWidth
 * folds each rail into one compound, seeds the smallest and largest width, and lets sampling widen
 * that range from rail A and then from rail B. One SamplingState carries the settings, the running
 * range and the accepted vectors through both passes. widthMetric turns each separation into a
 * width, and the first step that fails ends the measurement with its own status word in the
 * report.
 */
#include "cad/step/StepCarrierWidth.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Compound.hxx>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace StepFaceSelection {

namespace {

glm::dvec3 toGlm(const gp_Pnt& p)
{
    return glm::dvec3(p.X(), p.Y(), p.Z());
}

// Null edges are left out. Joining the others lets one distance query cover the whole rail, so the
// nearest point may lie on whichever edge is closest.
TopoDS_Compound compoundOf(const CarrierBoundaryRun& rail)
{
    TopoDS_Builder builder;
    TopoDS_Compound compound;
    builder.MakeCompound(compound);
    for (const CarrierBoundaryEdge& e : rail.edges)
        if (!e.edge.IsNull())
            builder.Add(compound, e.edge);
    return compound;
}

struct SamplingState
{
    CarrierWidthReport* report = nullptr;
    bool sharedVertex = false;
    bool setbackMode = false;
    glm::dvec3 normalA{0.0};
    glm::dvec3 normalB{0.0};
    std::vector<glm::dvec3> widthVectors;
    // Both bounds are seeded before sampling starts: with the width of the exact closest pair, or
    // with infinity and 0 when the rails meet.
    double minimum = 0.0;
    double maximum = 0.0;
    // maxA stays on rail A and maxB on rail B, whichever rail was being sampled when the largest
    // width was found.
    glm::dvec3 maxA{0.0};
    glm::dvec3 maxB{0.0};
    // The edge being sampled and the rail it is measured against.
    const TopoDS_Edge* edge = nullptr;
    // Borrowed, like the edge above: the compound and the rail's edges must outlive the pass.
    const TopoDS_Shape* opposite = nullptr;
    bool railIsA = true;
};

bool sampleRailWidthAt(SamplingState& state, double t)
{
    gp_Pnt p;
    if (!edgePointAtFraction(*state.edge, p, t)) {
        state.report->status = "sample_point_failed";
        return false;
    }
    BRepBuilderAPI_MakeVertex vertex(p);
    if (!vertex.IsDone()) {
        state.report->status = "sample_vertex_failed";
        return false;
    }
    double distance = 0.0;
    gp_Pnt onVertex, onOpposite;
    if (!closestPointsBetweenShapes(vertex.Shape(), *state.opposite, distance, onVertex,
                                    onOpposite)) {
        state.report->status = "sample_distance_failed";
        return false;
    }
    // Near a shared vertex the gap shrinks to zero, so such a sample is passed over without
    // touching the range or the vectors. For rails that should stay apart, the same gap fails the
    // whole measurement.
    if (distance <= 0.01) {
        if (state.sharedVertex)
            return true;
        state.report->status = "sample_distance_too_small";
        return false;
    }
    const glm::dvec3 v = toGlm(onVertex);
    const glm::dvec3 q = toGlm(onOpposite);
    // Keeps the direction from rail A to rail B in both passes, so the collected width vectors
    // agree in sense.
    const glm::dvec3 s = state.railIsA ? q - v : v - q;
    double width = 0.0;
    // A pair more than 0.01 apart can still fail in setback mode: separation along the common line
    // of the support planes counts for nothing there.
    if (!widthMetric(s, state.setbackMode, state.normalA, state.normalB, state.widthVectors,
                     width)) {
        state.report->status = "sample_metric_failed";
        return false;
    }
    // The exact pair has the shortest chord but not necessarily the smallest setback, so samples
    // may lower the minimum in setback mode.
    state.minimum = std::min(state.minimum, width);
    if (width > state.maximum) {
        state.maximum = width;
        state.maxA = state.railIsA ? v : q;
        state.maxB = state.railIsA ? q : v;
    }
    return true;
}

bool sampleRailWidths(SamplingState& state, const CarrierBoundaryRun& rail,
                      const TopoDS_Shape& opposite, bool railIsA)
{
    // Fractions of the edge's parameter range, kept away from its ends.
    static const double kSparse[] = {0.2, 0.35, 0.5, 0.65, 0.8};
    state.opposite = &opposite;
    state.railIsA = railIsA;
    for (const CarrierBoundaryEdge& e : rail.edges) {
        state.edge = &e.edge;
        if (state.sharedVertex) {
            // Runs from 1/42 (about 0.024) to 41/42 (about 0.976), with k = 21 at the middle; the
            // ends themselves, where the rails may meet, are not sampled.
            for (int k = 1; k <= 41; ++k)
                if (!sampleRailWidthAt(state, k / 42.0))
                    return false;
        } else {
            for (double t : kSparse)
                if (!sampleRailWidthAt(state, t))
                    return false;
        }
    }
    return true;
}

} // namespace

bool edgePointAtFraction(const TopoDS_Edge& edge, gp_Pnt& point, double t)
{
    try {
        TopLoc_Location location;
        double first = 0.0, last = 0.0;
        const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
        if (curve.IsNull() || !std::isfinite(first) || !std::isfinite(last) ||
            std::abs(last - first) <= 1e-12)
            return false;
        gp_Pnt p = curve->Value(first + t * (last - first));
        // The curve and its range are in the edge's local frame, so the point must be moved by the
        // location before it is compared with other shapes.
        if (!location.IsIdentity())
            p.Transform(location.Transformation());
        if (!std::isfinite(p.X()) || !std::isfinite(p.Y()) || !std::isfinite(p.Z()))
            return false;
        point = p;
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool closestPointsBetweenShapes(const TopoDS_Shape& shape1, const TopoDS_Shape& shape2,
                                double& distance, gp_Pnt& point1, gp_Pnt& point2)
{
    try {
        BRepExtrema_DistShapeShape extrema(shape1, shape2, Extrema_ExtFlag_MINMAX,
                                           Extrema_ExtAlgo_Grad);
        if (!extrema.IsDone() || extrema.NbSolution() < 1 || !std::isfinite(extrema.Value()))
            return false;
        // Several pairs may be equally close; the first is taken. point1 belongs to shape1 and
        // point2 to shape2, so the argument order matters to callers.
        distance = extrema.Value();
        point1 = extrema.PointOnShape1(1);
        point2 = extrema.PointOnShape2(1);
        return true;
    } catch (const Standard_Failure&) {
        return false;
    }
}

bool widthMetric(const glm::dvec3& s, bool setbackMode, const glm::dvec3& normalA,
                 const glm::dvec3& normalB, std::vector<glm::dvec3>& widthVectors, double& width)
{
    if (!setbackMode) {
        const double length = glm::length(s);
        if (!std::isfinite(length) || length <= 0.01)
            return false;
        widthVectors.push_back(s);
        width = length;
        return true;
    }
    // A zero normal cannot be normalised, so callers must supply both support normals in this
    // mode.
    if (glm::dot(normalA, normalA) <= 1e-20 || glm::dot(normalB, normalB) <= 1e-20)
        return false;
    const glm::dvec3 nA = glm::normalize(normalA);
    const glm::dvec3 nB = glm::normalize(normalB);
    // The direction of the line where the two support planes meet. It vanishes for parallel
    // planes, which have no setback.
    glm::dvec3 a = glm::cross(nA, nB);
    if (glm::dot(a, a) <= 1e-20)
        return false;
    a = glm::normalize(a);
    // Directions in each support plane across the common line.
    glm::dvec3 tA = glm::cross(nA, a);
    glm::dvec3 tB = glm::cross(nB, a);
    if (glm::dot(tA, tA) <= 1e-20 || glm::dot(tB, tB) <= 1e-20)
        return false;
    tA = glm::normalize(tA);
    tB = glm::normalize(tB);
    const double j = glm::dot(tA, tB);
    // The squared sine of the angle between the two directions; it is the divisor below, so nearly
    // parallel planes are refused.
    const double k = 1.0 - j * j;
    if (!std::isfinite(k) || k <= 1e-8)
        return false;
    const glm::dvec3 across = s - glm::dot(s, a) * a;
    // tA and tB are unit but not perpendicular, so plain dot products would overlap; this solves
    // the 2x2 system for across = alpha tA + beta tB. With normals (0,0,1) and (1,0,0), s =
    // (3,7,4) loses its 7 along the line and gives alpha = -3, beta = 4, hence width 4.
    const double alpha = (glm::dot(across, tA) - j * glm::dot(across, tB)) / k;
    const double beta = (glm::dot(across, tB) - j * glm::dot(across, tA)) / k;
    if (!std::isfinite(alpha) || !std::isfinite(beta))
        return false;
    const double residual = glm::length(across - (alpha * tA + beta * tB));
    if (!std::isfinite(residual) || residual > std::max(1e-5 * glm::length(across), 1e-7))
        return false;
    const double setbackA = std::abs(alpha);
    const double setbackB = std::abs(beta);
    if (!std::isfinite(setbackA) || !std::isfinite(setbackB))
        return false;
    // A component of 0.01 or less adds no vector, so one call appends up to two vectors, and none
    // when it fails.
    if (setbackA > 0.01)
        widthVectors.push_back(alpha * tA);
    if (setbackB > 0.01)
        widthVectors.push_back(beta * tB);
    width = std::max(setbackA, setbackB);
    return width > 0.01;
}

bool measureCarrierGroupWidth(const CarrierBoundaryRun& railA, const CarrierBoundaryRun& railB,
                              bool setbackMode, const glm::dvec3& supportNormalA,
                              const glm::dvec3& supportNormalB, bool sharedVertex, double& maxWidth,
                              glm::dvec3& pointA, glm::dvec3& pointB,
                              std::vector<glm::dvec3>& widthVectors, CarrierWidthReport& report)
{
    report = CarrierWidthReport();
    report.metricKind = setbackMode ? "support_setback" : "boundary_chord";
    // Emptied before any check, so a failed call leaves this list empty while maxWidth, pointA and
    // pointB keep their old values.
    widthVectors.clear();
    if (railA.edges.empty() || railB.edges.empty()) {
        report.status = "compound_build_failed";
        return false;
    }
    const TopoDS_Compound compoundA = compoundOf(railA);
    const TopoDS_Compound compoundB = compoundOf(railB);

    double distance = 0.0;
    gp_Pnt pa, pb;
    if (!closestPointsBetweenShapes(compoundA, compoundB, distance, pa, pb)) {
        report.status = "exact_distance_failed";
        return false;
    }
    report.exactDistance = distance;
    if (distance <= 0.01 && !sharedVertex) {
        report.status = "exact_distance_too_small";
        return false;
    }
    SamplingState state;
    state.report = &report;
    state.sharedVertex = sharedVertex;
    state.setbackMode = setbackMode;
    state.normalA = supportNormalA;
    state.normalB = supportNormalB;
    if (distance > 0.01) {
        double width = 0.0;
        if (!widthMetric(toGlm(pb) - toGlm(pa), setbackMode, supportNormalA, supportNormalB,
                         state.widthVectors, width)) {
            report.status = "exact_metric_failed";
            return false;
        }
        report.exactWidth = width;
        state.minimum = state.maximum = width;
    } else {
        // The rails meet: the exact pair is no width.
        report.exactWidth = 0.0;
        // Infinity lets the first real sample set the minimum. If every sample is skipped it stays
        // infinite and the finite check below rejects the result.
        state.minimum = std::numeric_limits<double>::infinity();
        state.maximum = 0.0;
    }
    state.maxA = toGlm(pa);
    state.maxB = toGlm(pb);

    const bool sampled = sampleRailWidths(state, railA, compoundB, true) &&
                         sampleRailWidths(state, railB, compoundA, false);
    // Stored before the failure test, so a failed report still shows the range gathered up to that
    // point.
    report.minSampledWidth = state.minimum;
    report.maxSampledWidth = state.maximum;
    if (!sampled)
        return false;
    // Five percent of the largest width, but at least 0.01: a maximum of 2 allows a spread of 0.1,
    // a maximum of 0.1 allows 0.01.
    report.widthTolerance = std::max(0.05 * state.maximum, 0.01);
    if (!std::isfinite(state.minimum) || !std::isfinite(state.maximum)) {
        report.status = "non_finite_sampled_width";
        return false;
    }
    maxWidth = state.maximum;
    pointA = state.maxA;
    pointB = state.maxB;
    widthVectors = std::move(state.widthVectors);
    if (sharedVertex)
        report.status = "ok_shared_vertex_variable_width";
    else if (state.maximum - state.minimum > report.widthTolerance)
        report.status = "ok_variable_group_width";
    else
        report.status = "ok";
    return true;
}

} // namespace StepFaceSelection
