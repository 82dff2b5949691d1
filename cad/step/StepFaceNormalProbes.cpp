/*
 * Reads normals from OpenCASCADE faces, either once per face as a reference direction or beside an
 * edge through the edge's 2D curve on the face. The tangency check asks BRepLib first and, if that
 * does not confirm it, compares the normals of both faces at three places along the edge. Each
 * place goes through faceNormalNearEdgePoint, which samples the face twice and keeps the sample
 * nearer the 3D point. Reversed faces have their normals flipped in both ways of reading.
 * OpenCASCADE failures while sampling end as an invalid sample, whereas the reference normal
 * throws.
 */
#include "cad/step/StepFaceNormalProbes.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Plane.hxx>
#include <Geom_Surface.hxx>
#include <Standard_ConstructionError.hxx>
#include <Standard_Failure.hxx>
#include <Standard_NullObject.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace StepFaceSelection {

namespace {

constexpr double kTangentAngle = 0.0017453292519943296; // 0.1 degree

// One normal sample of a face along the curve of an edge on it.
struct PCurveNormalSample
{
    bool valid = false;
    double distance = std::numeric_limits<double>::max();
    gp_Vec normal;
};

// What both samples of one query share. It holds references, so it must not outlive the call that
// builds it.
struct PCurveContext
{
    const Handle(Geom2d_Curve) & curve;
    const BRepAdaptor_Surface& surface;
    bool reversed;
    const gp_Pnt& point;
};

// Takes the cross product of the surface derivatives at the curve's point. It has no direction
// where they vanish or run parallel, as at the apex of a cone; that case and OpenCASCADE
// exceptions are reported through `valid`.
PCurveNormalSample sampleFaceNormalOnPCurve(const PCurveContext& context, double parameter)
{
    PCurveNormalSample sample;
    try {
        const gp_Pnt2d uv = context.curve->Value(parameter);
        gp_Pnt s;
        gp_Vec du, dv;
        context.surface.D1(uv.X(), uv.Y(), s, du, dv);
        gp_Vec n = du.Crossed(dv);
        // The limit is on the square, so it means a length of 1e-12. Written this way round, the
        // test also catches NaN.
        if (!(n.SquareMagnitude() > 1e-24))
            return sample;
        if (context.reversed)
            n.Reverse();
        n.Normalize();
        sample.normal = n;
        sample.distance = s.Distance(context.point);
        sample.valid = true;
    } catch (const Standard_Failure&) {
        sample.valid = false;
    }
    return sample;
}

glm::dvec3 toDvec(const gp_Vec& v)
{
    return {v.X(), v.Y(), v.Z()};
}

} // namespace

glm::dvec3 computeFaceReferenceNormal(const TopoDS_Face& face)
{
    TopLoc_Location location;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    if (surface.IsNull())
        throw Standard_NullObject("face without surface");
    gp_Vec n;
    // A plane has the same normal everywhere and needs no evaluation.
    if (surface->DynamicType() == STANDARD_TYPE(Geom_Plane)) {
        n = gp_Vec(Handle(Geom_Plane)::DownCast(surface)->Position().Direction());
        if (!location.IsIdentity())
            n.Transform(location.Transformation());
    } else {
        gp_Pnt p;
        gp_Vec du, dv;
        surface->D1(0.5, 0.5, p, du, dv);
        // The surface was fetched apart from its location, so the derivatives are still in local
        // coordinates and have to be moved before the cross product.
        if (!location.IsIdentity()) {
            du.Transform(location.Transformation());
            dv.Transform(location.Transformation());
        }
        n = du.Crossed(dv);
        if (n.Magnitude() <= DBL_MIN)
            throw Standard_ConstructionError("face reference normal has no length");
        n.Normalize();
    }
    if (face.Orientation() == TopAbs_REVERSED)
        n.Reverse();
    return toDvec(n);
}

bool faceNormalNearEdgePoint(const TopoDS_Edge& edge, const TopoDS_Face& face, const gp_Pnt& point,
                             glm::dvec3& normal, double fraction)
{
    double first = 0.0, last = 0.0;
    const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, face, first, last);
    if (curve.IsNull() || !std::isfinite(first) || !std::isfinite(last) ||
        std::abs(last - first) <= 1e-12)
        return false;
    // The adaptor applies the face's location itself, so samples come out in the same space as
    // `point`.
    const BRepAdaptor_Surface surface(face, true);
    const PCurveContext context{curve, surface, face.Orientation() == TopAbs_REVERSED, point};
    // The curve on the face may run against the edge's 3D curve.
    const PCurveNormalSample a =
        sampleFaceNormalOnPCurve(context, first + fraction * (last - first));
    const PCurveNormalSample b =
        sampleFaceNormalOnPCurve(context, first + (1.0 - fraction) * (last - first));
    const PCurveNormalSample* chosen = nullptr;
    // With fraction 0.2 the samples lie at 0.2 and 0.8 of the curve, and the nearer one tells
    // which way it runs. A tie goes to the first; an invalid sample loses to a valid one.
    if (a.valid && (!b.valid || a.distance <= b.distance))
        chosen = &a;
    else if (b.valid)
        chosen = &b;
    if (!chosen)
        return false;
    // Ten times the edge tolerance, kept between 1e-5 and 0.05: a tolerance of 1e-7 is raised to
    // 1e-5, and one of 0.01 is cut to 0.05.
    const double tol = std::max(std::min(10.0 * BRep_Tool::Tolerance(edge), 0.05), 1e-5);
    if (!std::isfinite(chosen->distance) || chosen->distance > tol)
        return false;
    normal = toDvec(chosen->normal);
    return true;
}

bool isEdgeTangentContinuous(const TopoDS_Edge& edge, const TopoDS_Face& faceA,
                             const TopoDS_Face& faceB)
{
    // Only a positive answer is final. A lower continuity or an exception leads on to the samples
    // below.
    try {
        if (BRepLib::ContinuityOfFaces(edge, faceA, faceB, kTangentAngle) > GeomAbs_C0)
            return true;
    } catch (const Standard_Failure&) {
    }
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    if (curve.IsNull() || !std::isfinite(first) || !std::isfinite(last) ||
        std::abs(last - first) <= 1e-12)
        return false;
    // All three places have to agree; a missing normal at one of them already means not tangent.
    for (double t : {0.2, 0.5, 0.8}) {
        gp_Pnt p;
        try {
            p = curve->Value(first + t * (last - first));
        } catch (const Standard_Failure&) {
            return false;
        }
        glm::dvec3 a, b;
        if (!faceNormalNearEdgePoint(edge, faceA, p, a, t) ||
            !faceNormalNearEdgePoint(edge, faceB, p, b, t))
            return false;
        // The angle runs from 0 to pi, so normals that point opposite ways fail even where the
        // surfaces touch.
        const double angle = gp_Dir(a.x, a.y, a.z).Angle(gp_Dir(b.x, b.y, b.z));
        if (!std::isfinite(angle) || angle > kTangentAngle)
            return false;
    }
    return true;
}

} // namespace StepFaceSelection
