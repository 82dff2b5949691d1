/*
 * Measures one B-rep face and fills its record: surface kind, axis, origin, radii, area, wall
 * sense, angular span and height range. The kind is settled first, looking through trimmed
 * surfaces and trying to recognise analytic shapes in spline surfaces, since it decides which
 * measurements follow. Surfaces are examined in their own coordinates and the face location is
 * applied when the placement is stored. The wall measurements read the stored axis and origin
 * back, so they must run after the placement. Library failures at single sample points or
 * conversion attempts are swallowed there and cost only that point or attempt; others reach the
 * caller.
 */
#include "cad/step/StepFaceSurfaceAnalysis.h"

#include "cad/step/StepFaceSelection.h"
#include "cad/step/StepSurfaceMath.h"
#include "geometry/MathConstants.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRepBndLib.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_Curve.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <ShapeCustom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Ax3.hxx>
#include <gp_Pnt2d.hxx>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace StepFaceSelection {

namespace {

glm::dvec3 toDvec(const gp_XYZ& v)
{
    return {v.X(), v.Y(), v.Z()};
}

glm::vec3 toFloat(const gp_XYZ& v)
{
    return {static_cast<float>(v.X()), static_cast<float>(v.Y()), static_cast<float>(v.Z())};
}

struct UvBounds
{
    double umin = 0.0, umax = 0.0, vmin = 0.0, vmax = 0.0;
    bool usable = false;
};

// The four bounds are filled in even when `usable` is false, which marks a box that is unbounded
// or has no width in u or v. Code that samples the box must check the flag first.
UvBounds faceUvBounds(const TopoDS_Face& face)
{
    UvBounds b;
    BRepTools::UVBounds(face, b.umin, b.umax, b.vmin, b.vmax);
    b.usable = std::isfinite(b.umin) && std::isfinite(b.umax) && std::isfinite(b.vmin) &&
               std::isfinite(b.vmax) && b.umin < b.umax && b.vmin < b.vmax;
    return b;
}

double faceTolerance(const TopoDS_Face& face)
{
    const double t = BRep_Tool::Tolerance(face);
    return t > 0.0 ? t : 0.0;
}

// Compares the dynamic type itself, so a class derived from `type` does not match. A null surface
// gives false.
bool isExactly(const Handle(Geom_Surface) & s, const Handle(Standard_Type) & type)
{
    return !s.IsNull() && s->DynamicType() == type;
}

// One point of the 7 x 7 grid of cell centres over the UV box, i over u.
gp_Pnt2d gridPoint(const UvBounds& b, int i, int j)
{
    // Cell centres keep the samples off the border of the box, where seams and poles tend to lie:
    // for u from 0 to 7 they are 0.5, 1.5 and so on up to 6.5.
    return {b.umin + (i + 0.5) / 7.0 * (b.umax - b.umin),
            b.vmin + (j + 0.5) / 7.0 * (b.vmax - b.vmin)};
}

// A surface sample with its unit derivatives and unit normal.
struct SurfaceSample
{
    glm::dvec3 point;
    glm::dvec3 du;
    glm::dvec3 dv;
    glm::dvec3 normal;
};

// Returns false, leaving `out` untouched, where the surface has no usable normal, as at a sphere's
// pole where one derivative vanishes. The limits apply to squared lengths, so 1e-20 means a length
// of 1e-10.
bool makeSample(const gp_Pnt& p, const gp_Vec& du, const gp_Vec& dv, SurfaceSample& out)
{
    const gp_Vec n = du.Crossed(dv);
    const double du2 = du.SquareMagnitude();
    const double dv2 = dv.SquareMagnitude();
    const double n2 = n.SquareMagnitude();
    if (!std::isfinite(du2) || !std::isfinite(dv2) || !std::isfinite(n2) || du2 <= 1e-20 ||
        dv2 <= 1e-20 || n2 <= 1e-20)
        return false;
    out.point = toDvec(p.XYZ());
    out.du = toDvec(du.XYZ()) / std::sqrt(du2);
    out.dv = toDvec(dv.XYZ()) / std::sqrt(dv2);
    out.normal = toDvec(n.XYZ()) / std::sqrt(n2);
    return true;
}

// The whole UV box of the bare surface, without the face's boundary.
std::vector<SurfaceSample> sampleSurfaceGrid(const Handle(Geom_Surface) & surface,
                                             const UvBounds& b)
{
    std::vector<SurfaceSample> samples;
    samples.reserve(49);
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            const gp_Pnt2d uv = gridPoint(b, i, j);
            // A point that throws or has no normal is left out, so fewer than 49 samples may come
            // back. The callers check the count.
            try {
                gp_Pnt p;
                gp_Vec du, dv;
                surface->D1(uv.X(), uv.Y(), p, du, dv);
                SurfaceSample s;
                if (makeSample(p, du, dv, s))
                    samples.push_back(s);
            } catch (const Standard_Failure&) {
            }
        }
    return samples;
}

// An orthonormal pair perpendicular to the unit axis `a`; false when it
// cannot be formed.
bool planeFrame(const glm::dvec3& a, glm::dvec3& e1, glm::dvec3& e2)
{
    // The helper direction must not be nearly parallel to `a`, or the cross product would almost
    // vanish. For a = (0, 0, 1) the X axis is taken, giving e1 = (0, 1, 0) and e2 = (-1, 0, 0).
    const glm::dvec3 r = std::abs(a.z) < 0.9 ? glm::dvec3(0, 0, 1) : glm::dvec3(1, 0, 0);
    const glm::dvec3 c = glm::cross(a, r);
    if (!(glm::dot(c, c) > 1e-20))
        return false;
    e1 = glm::normalize(c);
    e2 = glm::normalize(glm::cross(a, e1));
    return true;
}

// A cylinder fitted to the sampled surface when every sample lies on it.
Handle(Geom_Surface)
    recogniseCylinder(const TopoDS_Face& face, const Handle(Geom_Surface) & surface)
{
    const UvBounds b = faceUvBounds(face);
    if (!b.usable || surface.IsNull())
        return nullptr;
    const std::vector<SurfaceSample> samples = sampleSurfaceGrid(surface, b);
    if (samples.size() < 16)
        return nullptr;
    // On a cylinder with the usual parameters, one derivative runs along the axis and keeps its
    // direction while the other turns around it. Both families are collected because either
    // parameter may be the straight one.
    std::vector<glm::dvec3> us, vs;
    for (const SurfaceSample& s : samples) {
        us.push_back(s.du);
        vs.push_back(s.dv);
    }
    glm::dvec3 cuDir(0.0), cvDir(0.0);
    const double cu = consensusDirection(us, cuDir);
    const double cv = consensusDirection(vs, cvDir);
    // The steadier of the two families supplies the axis candidate, u on a tie. If neither is
    // steady enough the surface is no cylinder in these parameters.
    glm::dvec3 a = cu >= cv ? cuDir : cvDir;
    if (std::max(cu, cv) < 0.9999 || !(glm::dot(a, a) > 1e-20))
        return nullptr;
    a = glm::normalize(a);
    // Every normal of a cylinder is perpendicular to its axis. This turns away cones, whose
    // normals lean along the axis.
    for (const SurfaceSample& s : samples)
        if (std::abs(glm::dot(s.normal, a)) > 0.001)
            return nullptr;
    glm::dvec3 e1, e2;
    if (!planeFrame(a, e1, e2))
        return nullptr;

    // The samples are projected along the axis, which turns the cylinder into a circle. Measuring
    // from their mean keeps the sums small for models far from the origin.
    glm::dvec3 m(0.0);
    for (const SurfaceSample& s : samples)
        m += s.point;
    m /= static_cast<double>(samples.size());
    double sxx = 0, sxy = 0, syy = 0, sx = 0, sy = 0, sxr = 0, syr = 0, sr = 0;
    for (const SurfaceSample& s : samples) {
        const double x = glm::dot(s.point - m, e1);
        const double y = glm::dot(s.point - m, e2);
        const double rr = x * x + y * y;
        sxx += x * x;
        sxy += x * y;
        syy += y * y;
        sx += x;
        sy += y;
        sxr += x * rr;
        syr += y * rr;
        sr += rr;
    }
    const double n = static_cast<double>(samples.size());
    // Least-squares equations for the circle x*x + y*y + d0*x + d1*y + d2 = 0. Samples that
    // project onto one straight line, as from a plane, determine no circle and make the system
    // singular.
    const double system[3][4] = {{sxx, sxy, sx, -sxr}, {sxy, syy, sy, -syr}, {sx, sy, n, -sr}};
    double d[3];
    if (!solveLinear3x3(system, d))
        return nullptr;
    // Completing the square gives centre and radius. For d = (-6, 0, 5) the centre is (3, 0) and
    // r2 is 9 - 5 = 4, so the radius is 2.
    const double cx = -d[0] / 2.0;
    const double cy = -d[1] / 2.0;
    const double r2 = cx * cx + cy * cy - d[2];
    if (!(r2 > 1e-12) || !std::isfinite(r2))
        return nullptr;
    const double radius = std::sqrt(r2);
    // Back in space, q is the point of the axis level with the mean of the samples.
    const glm::dvec3 q = m + cx * e1 + cy * e2;

    // The least-squares circle exists for many shapes that are not round, so the worst sample
    // decides: its distance from the circle and the angle between its normal and the radial
    // direction. The absolute value accepts normals pointing either way.
    double deviation = 0.0;
    double alignment = 1.0;
    for (const SurfaceSample& s : samples) {
        glm::dvec3 w = s.point - q;
        w -= glm::dot(w, a) * a;
        const double len = glm::length(w);
        if (!(len > 1e-12))
            return nullptr;
        deviation = std::max(deviation, std::abs(len - radius));
        alignment = std::min(alignment, std::abs(glm::dot(w / len, s.normal)));
    }
    // The allowed deviation grows with the radius and the face tolerance but stays between 1e-5
    // and 1e-3. A radius of 50 with a face tolerance of 1e-7 allows 5e-5.
    const double tau =
        std::min(std::max(1e-6 * radius, std::max(5.0 * faceTolerance(face), 1e-5)), 1e-3);
    if (!(deviation <= tau) || !(alignment >= 0.999))
        return nullptr;
    // Still in the coordinates of the sampled surface; the face location is applied later by
    // placeOnAxis.
    return new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(q.x, q.y, q.z), gp_Dir(a.x, a.y, a.z)),
                                       radius);
}

// A sphere fitted to the sampled surface when every sample lies within `t`
// of it: the converter below does not recognise spheres.
Handle(Geom_Surface)
    recogniseSphere(const TopoDS_Face& face, const Handle(Geom_Surface) & surface, double t)
{
    const UvBounds b = faceUvBounds(face);
    if (!b.usable || surface.IsNull())
        return nullptr;
    const std::vector<SurfaceSample> samples = sampleSurfaceGrid(surface, b);
    if (samples.size() < 16)
        return nullptr;
    std::vector<glm::dvec3> points;
    points.reserve(samples.size());
    for (const SurfaceSample& s : samples)
        points.push_back(s.point);
    glm::dvec3 centre;
    double radius = 0.0;
    double deviation = 0.0;
    // The negated comparison also turns away a deviation that is not a number.
    if (!fitSphereAlgebraic(points, centre, radius, deviation) || !(deviation <= t))
        return nullptr;
    // The Z direction is arbitrary: for a sphere analyzeStepFaceSurface reads only the location
    // and the radius.
    return new Geom_SphericalSurface(gp_Ax3(gp_Pnt(centre.x, centre.y, centre.z), gp::DZ()),
                                     radius);
}

// The tolerances tried by the analytic conversion, ascending.
std::vector<double> conversionLadder(const TopoDS_Face& face)
{
    // A face tolerance of 1e-7 gives the steps 1e-6, 1e-5, 1e-4 and 1e-3. With 5e-6 the first step
    // coincides with 1e-5 and is merged, leaving three. A loose face still starts at 1e-5, since
    // the fixed steps are always in the list.
    const double t0 = std::min(std::max(2.0 * faceTolerance(face), 1e-6), 1e-3);
    std::vector<double> raw = {t0, 1e-5, 1e-4, 1e-3};
    std::sort(raw.begin(), raw.end());
    std::vector<double> ladder;
    for (double t : raw)
        if (ladder.empty() || t - ladder.back() > 1e-12)
            ladder.push_back(t);
    return ladder;
}

// A B-spline or Bezier surface that is really a plane, cylinder, cone,
// torus or sphere, as such; else the face's own surface.
Handle(Geom_Surface)
    convertFreeform(const TopoDS_Face& face, const Handle(Geom_Surface) & unwrapped,
                    const Handle(Geom_Surface) & own)
{
    const std::vector<double> ladder = conversionLadder(face);
    // Going from tight to loose means the first accepted result comes from the smallest tolerance
    // that works. Stopping at a loose one first could replace a shape that a tighter step would
    // have matched better.
    for (double t : ladder) {
        try {
            ShapeCustom_Surface converter(unwrapped);
            Handle(Geom_Surface) result = converter.ConvertToAnalytical(t, false);
            // The converter's reported gap is checked as well, with one percent of slack, so a
            // result is not taken on its type alone.
            const double gap = converter.Gap();
            if (isElementarySurface(result) && std::isfinite(gap) && gap <= 1.01 * t)
                return result;
        } catch (const Standard_Failure&) {
        }
    }
    // The fits sample the face's own surface over its UV box. The sphere is judged at the loosest
    // step of the ladder, while the cylinder fit works out its own tolerance.
    if (Handle(Geom_Surface) sphere = recogniseSphere(face, own, ladder.back()); !sphere.IsNull())
        return sphere;
    if (Handle(Geom_Surface) cylinder = recogniseCylinder(face, own); !cylinder.IsNull())
        return cylinder;
    // Nothing matched, so the spline surface goes back as it is and the face is recorded as Other.
    return own;
}

Handle(Geom_Surface) selectSurface(const TopoDS_Face& face, const Handle(Geom_Surface) & own,
                                   GeomAbs_SurfaceType adaptorType)
{
    Handle(Geom_Surface) unwrapped = own;
    // Trimmed surfaces can be nested. The loop stops at the first surface that is not trimmed, or
    // after eight levels, so a chain of wrappers cannot hold it forever.
    for (int level = 0; level < 8; ++level) {
        Handle(Geom_RectangularTrimmedSurface) trimmed =
            Handle(Geom_RectangularTrimmedSurface)::DownCast(unwrapped);
        if (trimmed.IsNull() || trimmed->BasisSurface().IsNull() ||
            trimmed->BasisSurface() == unwrapped)
            break;
        unwrapped = trimmed->BasisSurface();
    }
    // A trimmed plane or cylinder is reported as its basis surface, because analyzeStepFaceSurface
    // compares exact types and would otherwise record the wrapper as Other.
    if (unwrapped != own && isElementarySurface(unwrapped))
        return unwrapped;
    if ((adaptorType == GeomAbs_BezierSurface || adaptorType == GeomAbs_BSplineSurface) &&
        (isExactly(unwrapped, STANDARD_TYPE(Geom_BSplineSurface)) ||
         isExactly(unwrapped, STANDARD_TYPE(Geom_BezierSurface))))
        return convertFreeform(face, unwrapped, own);
    return own;
}

// Moves the axis and origin from surface to model coordinates. A reversed face gets the opposite
// axis, so a plane with a right-handed frame stores the direction its outward side faces; the
// origin is the same either way.
void placeOnAxis(StepFaceRecord& record, const gp_Ax3& position, const gp_Trsf& t, bool reversed)
{
    gp_Vec axis(position.Direction().Transformed(t));
    if (reversed)
        axis.Reverse();
    record.axis = toFloat(axis.XYZ());
    record.origin = toFloat(position.Location().Transformed(t).XYZ());
}

// The straight direction an Other face is swept along, when it has one.
void findRulingDirection(StepFaceRecord& record, const TopoDS_Face& face,
                         const BRepAdaptor_Surface& adaptor)
{
    // An extrusion surface knows its direction. Should reading it fail, the sampling below is
    // tried instead. The adaptor already includes the face location, so nothing here is
    // transformed again.
    if (adaptor.GetType() == GeomAbs_SurfaceOfExtrusion) {
        try {
            record.axis = toFloat(adaptor.Direction().XYZ());
            return;
        } catch (const Standard_Failure&) {
        }
    }
    const UvBounds b = faceUvBounds(face);
    if (!b.usable)
        return;
    std::vector<glm::dvec3> us, vs, normals;
    us.reserve(49);
    vs.reserve(49);
    normals.reserve(49);
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            const gp_Pnt2d uv = gridPoint(b, i, j);
            try {
                // Unlike sampleSurfaceGrid, this keeps only points on the face itself, so parts of
                // the surface cut away by the boundary or by holes have no say in the direction.
                BRepClass_FaceClassifier classifier(face, uv, 1e-7, false, 0.1);
                const TopAbs_State state = classifier.State();
                if (state != TopAbs_IN && state != TopAbs_ON)
                    continue;
                gp_Pnt p;
                gp_Vec du, dv;
                adaptor.D1(uv.X(), uv.Y(), p, du, dv);
                SurfaceSample s;
                if (!makeSample(p, du, dv, s))
                    continue;
                us.push_back(s.du);
                vs.push_back(s.dv);
                normals.push_back(s.normal);
            } catch (const Standard_Failure&) {
            }
        }
    // With too few points left the axis keeps its default value, which is also the outcome when
    // every attempt below fails.
    if (normals.size() < 16)
        return;
    glm::dvec3 cuDir(0.0), cvDir(0.0), direction(0.0);
    const bool uConsistent = consensusDirection(us, cuDir) >= 0.999999995;
    const bool vConsistent = consensusDirection(vs, cvDir) >= 0.999999995;
    // Exactly one family must be constant. When both are, as on a flat patch with straight
    // parameter lines, neither stands out as the sweep direction, and when none is, the parameters
    // do not follow it; both cases go on to the normals.
    if (uConsistent != vConsistent && acceptRulingDirection(uConsistent ? cuDir : cvDir, normals,
                                                            kRulingNormalTolerance, direction)) {
        record.axis = glm::vec3(direction);
        return;
    }
    // All normals of a swept surface are perpendicular to the sweep, so the cross product of two
    // of them points along it: (1, 0, 0) and (0, 1, 0) give (0, 0, 1). The pair furthest from
    // parallel is used because it suffers least from rounding.
    double best = 0.0;
    glm::dvec3 candidate(0.0);
    for (std::size_t i = 0; i < normals.size(); ++i)
        for (std::size_t j = i + 1; j < normals.size(); ++j) {
            const glm::dvec3 c = glm::cross(normals[i], normals[j]);
            const double c2 = glm::dot(c, c);
            if (c2 > best) {
                best = c2;
                candidate = c;
            }
        }
    // For unit normals `best` is the squared sine of their angle, so 1e-6 asks for at least about
    // 0.06 degrees between them. A flat face stays below that and gets no direction.
    if (best > 1e-6 && acceptRulingDirection(candidate, normals, kRulingNormalTolerance, direction))
        record.axis = glm::vec3(direction);
}

// Whether the outward normal of a cylinder or cone face points to its axis.
void decideInsideSense(StepFaceRecord& record, const TopoDS_Face& face, bool reversed)
{
    TopLoc_Location location;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    const UvBounds b = faceUvBounds(face);
    // On this and the later early returns isInternal keeps the value the caller derived from the
    // face orientation.
    if (surface.IsNull() || !b.usable)
        return;
    const gp_Trsf t = location.Transformation();
    static const double fractions[9][2] = {{0.5, 0.5},   {0.37, 0.5},  {0.63, 0.5},
                                           {0.5, 0.37},  {0.5, 0.63},  {0.37, 0.37},
                                           {0.63, 0.63}, {0.37, 0.63}, {0.63, 0.37}};
    bool found = false;
    gp_Pnt p;
    gp_Vec n;
    // One good normal is enough, so the centre of the UV box is tried first and the other points
    // serve only when it is degenerate or throws.
    for (const auto& f : fractions) {
        try {
            gp_Vec du, dv;
            surface->D1(b.umin + f[0] * (b.umax - b.umin), b.vmin + f[1] * (b.vmax - b.vmin), p, du,
                        dv);
            n = du.Crossed(dv);
            if (!(n.SquareMagnitude() > 1e-20))
                continue;
            p.Transform(t);
            n.Transform(t);
            if (!(n.SquareMagnitude() > 1e-20))
                continue;
            n.Normalize();
            // The normal of the bare surface ignores the face orientation; flipping it for a
            // reversed face makes it the face's outward normal.
            if (reversed)
                n.Reverse();
            found = true;
            break;
        } catch (const Standard_Failure&) {
        }
    }
    if (!found)
        return;
    glm::dvec3 a(record.axis);
    if (!(glm::dot(a, a) > 1e-20))
        return;
    // The record holds the axis in single precision, so it is no longer exactly of unit length in
    // double.
    a = glm::normalize(a);
    glm::dvec3 w = toDvec(p.XYZ()) - glm::dvec3(record.origin);
    // Removing the part along the axis leaves the radial vector from the axis to the point. On the
    // axis itself there is none and no decision can be made.
    w -= glm::dot(w, a) * a;
    if (!(glm::dot(w, w) > 1e-16))
        return;
    // q is the outward normal's share along the radial direction: -1 for the wall of a drilled
    // hole, +1 for a shaft. On a cone its size is the cosine of the semi-angle, so cones opening
    // beyond about 78 degrees fall under 0.2 and keep the orientation's answer.
    const double q = glm::dot(toDvec(n.XYZ()), w / glm::length(w));
    if (std::isfinite(q) && std::abs(q) >= 0.2)
        record.isInternal = q < 0.0;
}

// Returns false and leaves both outputs untouched when the box is empty. The box may use a
// triangulation the face already carries and includes its own gap, so the range is not an exact
// extent.
bool faceZRange(const TopoDS_Face& face, double& zMin, double& zMax)
{
    Bnd_Box box;
    BRepBndLib::Add(face, box, true);
    if (box.IsVoid())
        return false;
    double xmin, ymin, zmin, xmax, ymax, zmax;
    box.Get(xmin, ymin, zmin, xmax, ymax, zmax);
    zMin = std::min(zmin, zmax);
    zMax = std::max(zmin, zmax);
    return true;
}

// The angle the face's edges cover around the axis, 0 when it cannot be
// told from them.
double spanFromEdges(const StepFaceRecord& record, const TopoDS_Face& face)
{
    glm::dvec3 a(record.axis);
    if (!(glm::dot(a, a) > 1e-20))
        return 0.0;
    a = glm::normalize(a);
    glm::dvec3 e1, e2;
    if (!planeFrame(a, e1, e2))
        return 0.0;
    const glm::dvec3 origin(record.origin);
    std::vector<double> angles;
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(face, TopAbs_EDGE, edges);
    for (int e = 1; e <= edges.Extent(); ++e) {
        TopLoc_Location location;
        double first = 0.0, last = 0.0;
        const Handle(Geom_Curve) curve =
            BRep_Tool::Curve(TopoDS::Edge(edges(e)), location, first, last);
        // Degenerate edges, such as a cone's apex, have no 3D curve, and practically unbounded
        // curves cannot be sampled usefully.
        if (curve.IsNull() || !std::isfinite(first) || !std::isfinite(last) ||
            std::abs(last - first) > 1e8)
            continue;
        const gp_Trsf t = location.Transformation();
        angles.reserve(angles.size() + 129);
        // 129 points cover the edge including both ends, so neighbouring samples on a full circle
        // are about 0.049 radians apart.
        for (int k = 0; k <= 128; ++k) {
            try {
                const gp_Pnt p = curve->Value(first + k / 128.0 * (last - first)).Transformed(t);
                glm::dvec3 w = toDvec(p.XYZ()) - origin;
                w -= glm::dot(w, a) * a;
                if (!(glm::dot(w, w) > 1e-16))
                    continue;
                // atan2 answers from -pi to pi; shifting the negative half puts all angles on one
                // turn from zero, ready for sorting.
                double theta = std::atan2(glm::dot(w, e2), glm::dot(w, e1));
                if (theta < 0.0)
                    theta += Math::kTwoPi;
                angles.push_back(theta);
            } catch (const Standard_Failure&) {
            }
        }
    }
    if (angles.size() < 2)
        return 0.0;
    std::sort(angles.begin(), angles.end());
    std::vector<double> kept;
    for (double theta : angles)
        if (kept.empty() || theta - kept.back() > 1e-7)
            kept.push_back(theta);
    if (kept.size() < 2)
        return 0.0;
    // The widest empty arc is what the face does not cover, and the arc from the last angle round
    // to the first counts too. For 0.1, 0.3 and 6.0 the wrap-around arc is 0.383 and the widest is
    // 5.7, so the span is about 0.583.
    double gap = Math::kTwoPi + kept.front() - kept.back();
    for (std::size_t i = 1; i < kept.size(); ++i)
        gap = std::max(gap, kept[i] - kept[i - 1]);
    const double span = std::min(std::max(Math::kTwoPi - gap, 0.0), Math::kTwoPi);
    // Sampling leaves a small gap even on a closed circle, about 6.234 instead of 6.283, so
    // anything within 0.1 of a full turn counts as full.
    return span >= Math::kTwoPi - 0.1 ? Math::kTwoPi : span;
}

void measureWall(StepFaceRecord& record, const TopoDS_Face& face)
{
    const UvBounds b = faceUvBounds(face);
    const double span = spanFromEdges(record, face);
    if (span > 0.0) {
        record.angularSpan = span;
    } else {
        // When the edges give no answer the width of the u range stands in, capped at one turn; a
        // range that is not finite counts as a full turn.
        const double range = std::abs(b.umax - b.umin);
        record.angularSpan = std::isfinite(range) ? std::min(range, Math::kTwoPi) : Math::kTwoPi;
    }
    double zMin = 0.0, zMax = 0.0;
    if (faceZRange(face, zMin, zMax)) {
        record.wallHeight = std::abs(zMax - zMin);
        record.wallZMin = zMin;
        record.wallZMax = zMax;
    }
}

} // namespace

// These are the five types analyzeStepFaceSurface has a branch for, so a surface accepted here is
// not recorded as Other. A new type has to be added in both places.
bool isElementarySurface(const Handle(Geom_Surface) & surface)
{
    return isExactly(surface, STANDARD_TYPE(Geom_Plane)) ||
           isExactly(surface, STANDARD_TYPE(Geom_CylindricalSurface)) ||
           isExactly(surface, STANDARD_TYPE(Geom_ConicalSurface)) ||
           isExactly(surface, STANDARD_TYPE(Geom_SphericalSurface)) ||
           isExactly(surface, STANDARD_TYPE(Geom_ToroidalSurface));
}

// Starts from a blank record, so nothing of an earlier use survives, and fills it in stages that
// build on each other. `faceIndex` is stored as given.
void analyzeStepFaceSurface(StepFaceRecord& record, const TopoDS_Face& face, int faceIndex)
{
    record = StepFaceRecord{};
    record.faceIndex = faceIndex;
    const bool reversed = face.Orientation() == TopAbs_REVERSED;
    // A first answer from the orientation alone. It stands for planes, spheres, tori and Other
    // faces; cylinders and cones may replace it in decideInsideSense.
    record.isInternal = reversed;

    GProp_GProps props;
    // The last argument asks for integration over the surface itself rather than its
    // triangulation. With unit density the mass is the area.
    BRepGProp::SurfaceProperties(face, props, false, false);
    record.area = props.Mass();
    record.centroid = toFloat(props.CentreOfMass().XYZ());

    TopLoc_Location location;
    const Handle(Geom_Surface) own = BRep_Tool::Surface(face, location);
    // A face without a surface keeps its index, sense, area and centroid; its kind and height
    // range stay at their defaults.
    if (own.IsNull())
        return;
    const gp_Trsf t = location.Transformation();
    const BRepAdaptor_Surface adaptor(face, true);
    const Handle(Geom_Surface) selected = selectSurface(face, own, adaptor.GetType());

    if (isExactly(selected, STANDARD_TYPE(Geom_Plane))) {
        record.surfaceKind = StepSurfaceKind::Plane;
        placeOnAxis(record, Handle(Geom_Plane)::DownCast(selected)->Position(), t, reversed);
    } else if (isExactly(selected, STANDARD_TYPE(Geom_CylindricalSurface))) {
        const auto s = Handle(Geom_CylindricalSurface)::DownCast(selected);
        record.surfaceKind = StepSurfaceKind::Cylinder;
        record.radius = s->Radius();
        placeOnAxis(record, s->Position(), t, reversed);
    } else if (isExactly(selected, STANDARD_TYPE(Geom_SphericalSurface))) {
        const auto s = Handle(Geom_SphericalSurface)::DownCast(selected);
        record.surfaceKind = StepSurfaceKind::Sphere;
        record.radius = s->Radius();
        // A sphere has no distinguished axis, so only its centre is placed and the axis keeps its
        // default.
        record.origin = toFloat(s->Position().Location().Transformed(t).XYZ());
    } else if (isExactly(selected, STANDARD_TYPE(Geom_ConicalSurface))) {
        const auto s = Handle(Geom_ConicalSurface)::DownCast(selected);
        record.surfaceKind = StepSurfaceKind::Cone;
        // This is the radius in the cone's reference plane, the one through the stored origin, and
        // not at either end of the face.
        record.radius = s->RefRadius();
        record.semiAngle = s->SemiAngle();
        placeOnAxis(record, s->Position(), t, reversed);
    } else if (isExactly(selected, STANDARD_TYPE(Geom_ToroidalSurface))) {
        const auto s = Handle(Geom_ToroidalSurface)::DownCast(selected);
        record.surfaceKind = StepSurfaceKind::Torus;
        // For a torus `radius` holds the tube and `majorRadius` the distance from the axis to the
        // tube's centre.
        record.radius = s->MinorRadius();
        record.majorRadius = s->MajorRadius();
        placeOnAxis(record, s->Position(), t, reversed);
    } else {
        record.surfaceKind = StepSurfaceKind::Other;
        findRulingDirection(record, face, adaptor);
    }

    // Both wall steps need the axis and origin that placeOnAxis stored above, and only cylinders
    // and cones get them.
    const bool walled = record.surfaceKind == StepSurfaceKind::Cylinder ||
                        record.surfaceKind == StepSurfaceKind::Cone;
    if (walled)
        decideInsideSense(record, face, reversed);
    // The result may be ignored: for an empty box both fields simply keep their defaults.
    faceZRange(face, record.zMin, record.zMax);
    if (walled)
        measureWall(record, face);
}

} // namespace StepFaceSelection
