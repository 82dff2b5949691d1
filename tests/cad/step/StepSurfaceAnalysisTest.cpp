// The surface analysis of single faces: kind, placement, radii, span and
// inside sense of analytic faces, of trimmed and NURBS copies of them, and
// of faces that are neither; and the small solvers it rests on.

#include "cad/step/StepFaceSelection.h"
#include "cad/step/StepFaceSurfaceAnalysis.h"
#include "cad/step/StepSurfaceMath.h"
#include "geometry/MathConstants.h"
#include "tests/support/StepKit.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRep_Builder.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAPI_PointsToBSplineSurface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <ShapeCustom_Surface.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace brenwick::test::stepkit;
using StepFaceSelection::analyzeStepFaceSurface;

// Starts from a default record and lets the analysis fill it in place, so a field the analysis
// does not touch shows its start value. The index is passed on and comes back as faceIndex, which
// the tests with 7 and 4 check.
StepFaceRecord analyse(const TopoDS_Face& face, int index = 1)
{
    StepFaceRecord r;
    analyzeStepFaceSurface(r, face, index);
    return r;
}

// The first face of the shape whose record satisfies `pick`.
StepFaceRecord firstRecord(const TopoDS_Shape& shape,
                           const std::function<bool(const StepFaceRecord&)>& pick)
{
    // Faces are analysed one at a time in list order, and the search stops at the first match. The
    // index given to the analysis is the list position plus one, so it is 1-based.
    const std::vector<TopoDS_Face> list = faces(shape);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const StepFaceRecord r = analyse(list[i], static_cast<int>(i) + 1);
        if (pick(r))
            return r;
    }
    // A search without a match is not an error here: the caller gets a default record. That is why
    // the tests compare surfaceKind again before they trust the radii or the span.
    return StepFaceRecord{};
}

bool ofKind(const StepFaceRecord& r, int kind)
{
    return r.surfaceKind == kind;
}

// The vectors are compared in single precision, hence the default tolerance of 1e-4. Passing 0
// asks for exact equality, which the tests use for an axis that must have stayed zero.
void expectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(StepSurfaceAnalysis, PlaneNormalFollowsTheFaceOrientation)
{
    // The top face of a box, once as the solid has it and once turned over.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 20, 30).Shape();
    // Stays null until a face passes the height test below; the assertion after the loop then
    // stops the test before a null face is turned over.
    TopoDS_Face top;
    for (const TopoDS_Face& f : faces(box)) {
        const StepFaceRecord r = analyse(f);
        // The box runs from z = 0 to 30. The bottom and the side walls start at 0, so the top is
        // the one face whose lowest point lies above 29; the margin of 1 absorbs any small
        // widening of the measured range.
        if (r.zMin > 29.0)
            top = f;
    }
    ASSERT_FALSE(top.IsNull());
    // Oriented sets the flag outright instead of toggling it, so the two records do not depend on
    // how the solid happened to orient its top face.
    const StepFaceRecord forward = analyse(TopoDS::Face(top.Oriented(TopAbs_FORWARD)), 7);
    const StepFaceRecord reversed = analyse(TopoDS::Face(top.Oriented(TopAbs_REVERSED)), 7);
    EXPECT_EQ(forward.faceIndex, 7);
    EXPECT_EQ(forward.surfaceKind, StepSurfaceKind::Plane);
    EXPECT_EQ(reversed.surfaceKind, StepSurfaceKind::Plane);
    // Both records describe the same plane, so the normals must be exact opposites. Which of them
    // points up is left open: the next check takes the absolute value.
    expectNear(forward.axis, -reversed.axis);
    EXPECT_NEAR(std::abs(forward.axis.z), 1.0f, 1e-6f);
    // For a plane the inside flag simply follows the orientation flag: forward gives false,
    // reversed gives true.
    EXPECT_FALSE(forward.isInternal);
    EXPECT_TRUE(reversed.isInternal);
    EXPECT_NEAR(forward.area, 200.0, 1e-6);
    EXPECT_NEAR(forward.zMin, 30.0, 1e-3);
    EXPECT_NEAR(forward.zMax, 30.0, 1e-3);
    expectNear(forward.centroid, {5.0f, 10.0f, 30.0f});
    // Start values of the fields other steps fill.
    EXPECT_EQ(forward.closedHoleId, -1);
    EXPECT_EQ(forward.carrierGroupId, -1);
    EXPECT_EQ(forward.topShadingFaceIndex, -1);
    EXPECT_EQ(forward.angularSpan, 0.0);
}

TEST(StepSurfaceAnalysis, BoreAndShaftWallsTellInsideFromOutside)
{
    // The last number of a bore is its depth, and 0 means right through: the wall is expected to
    // be 10 high, the full thickness of the box.
    const TopoDS_Shape bored = boxWithBores(20, 20, 10, {{10, 10, 3, 0}});
    const StepFaceRecord bore =
        firstRecord(bored, [](const StepFaceRecord& r) { return ofKind(r, 1); });
    EXPECT_EQ(bore.surfaceKind, StepSurfaceKind::Cylinder);
    EXPECT_NEAR(bore.radius, 3.0, 1e-9);
    // Compared without a tolerance: a closed wall must report exactly 2 pi, not a measured angle
    // that comes close to it.
    EXPECT_EQ(bore.angularSpan, 2.0 * Math::kPi);
    EXPECT_TRUE(bore.isInternal);
    EXPECT_NEAR(std::abs(bore.axis.z), 1.0f, 1e-6f);
    EXPECT_NEAR(bore.wallHeight, 10.0, 1e-3);
    // The bore stands upright, so its wall range along z and the z range of the whole face must be
    // the same two numbers.
    EXPECT_NEAR(bore.wallZMin, bore.zMin, 1e-12);
    EXPECT_NEAR(bore.wallZMax, bore.zMax, 1e-12);

    const TopoDS_Shape shaft =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 4, 12).Shape();
    const StepFaceRecord wall =
        firstRecord(shaft, [](const StepFaceRecord& r) { return ofKind(r, 1); });
    EXPECT_EQ(wall.surfaceKind, StepSurfaceKind::Cylinder);
    // Same surface kind as the bore, but here the material lies on the axis side of the wall, so
    // the face is an outside one.
    EXPECT_FALSE(wall.isInternal);
    EXPECT_EQ(wall.angularSpan, 2.0 * Math::kPi);
    EXPECT_NEAR(wall.wallHeight, 12.0, 1e-3);
}

TEST(StepSurfaceAnalysis, PartialCylindersMeasureTheAngleTheyCover)
{
    struct Case
    {
        double angle;
        double span;
        // A tolerance of 0 demands the exact value. For 6.19 the gap to 2 pi is about 0.093, so
        // the case passes only if the span is replaced by the full turn; the two smaller angles
        // may be off by 0.05.
        double tol;
    };
    // 6.19 lies within 0.1 of a full turn: it counts as one.
    for (const Case& c :
         {Case{Math::kPi, Math::kPi, 0.05}, Case{Math::kPi / 2.0, Math::kPi / 2.0, 0.05},
          Case{6.19, 2.0 * Math::kPi, 0.0}}) {
        SCOPED_TRACE(c.angle);
        const TopoDS_Shape part =
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 5, 8, c.angle).Shape();
        // A part turn also has flat ends and flat cut faces, so the curved wall has to be picked
        // out by its kind.
        const StepFaceRecord r =
            firstRecord(part, [](const StepFaceRecord& x) { return ofKind(x, 1); });
        ASSERT_EQ(r.surfaceKind, StepSurfaceKind::Cylinder);
        EXPECT_NEAR(r.angularSpan, c.span, c.tol);
    }
}

TEST(StepSurfaceAnalysis, TrimmedCylinderTakesItsBasisPlacement)
{
    // The main direction of the placement is the cylinder's axis, so this cylinder lies along x
    // through (1, 2, 3).
    Handle(Geom_CylindricalSurface) basis =
        new Geom_CylindricalSurface(gp_Ax3(gp_Pnt(1, 2, 3), gp::DX()), 2.5);
    // The trim keeps half a turn and a length of 4. Radius and placement still belong to the
    // basis: the expected origin is the point (1, 2, 3) on the axis, at least 2.5 away from any
    // point of the patch.
    Handle(Geom_RectangularTrimmedSurface) trimmed =
        new Geom_RectangularTrimmedSurface(basis, 0.0, Math::kPi, 0.0, 4.0);
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(trimmed, 1e-7).Face();
    const StepFaceRecord r = analyse(face);
    EXPECT_EQ(r.surfaceKind, StepSurfaceKind::Cylinder);
    EXPECT_NEAR(r.radius, 2.5, 1e-12);
    expectNear(r.axis, {1.0f, 0.0f, 0.0f});
    expectNear(r.origin, {1.0f, 2.0f, 3.0f});
}

// Analytic solids and their NURBS copies: the copy is recognised as what it
// was, with the same radii.
TEST(StepSurfaceAnalysis, NurbsCopiesKeepKindAndRadii)
{
    struct Case
    {
        const char* name;
        TopoDS_Shape shape;
        int kind;
        double radius;
        // Zero for the kinds that have no second radius. For the torus, `radius` is that of the
        // tube (2) and this is the distance from the axis to the tube's centre (10).
        double major;
    };
    const Case cases[] = {
        {"plane", BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 20, 30).Shape(), 0, 0.0, 0.0},
        {"cylinder", BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 4, 12).Shape(), 1,
         4.0, 0.0},
        {"cone", BRepPrimAPI_MakeCone(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 6, 3, 10).Shape(), 3, 6.0,
         0.0},
        {"torus", BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 10, 2).Shape(), 5, 2.0,
         10.0},
        {"sphere", BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 5).Shape(), 2, 5.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The original and its copy go through the same checks, so a difference between the direct
        // reading of a surface and its recognition from NURBS form shows up as a failure.
        for (const TopoDS_Shape& shape : {c.shape, nurbsCopy(c.shape)}) {
            const StepFaceRecord r =
                firstRecord(shape, [&](const StepFaceRecord& x) { return ofKind(x, c.kind); });
            ASSERT_EQ(r.surfaceKind, c.kind);
            // The cone narrows from 6 to 3 over a height of 10, so the tangent of its half-angle
            // has the size 0.3. The absolute value accepts either direction of the axis. The
            // radius of 6 in the table is not compared.
            if (c.kind == StepSurfaceKind::Cone) {
                // The copy may place its reference circle elsewhere on the
                // axis: the radius there follows the same slope.
                EXPECT_NEAR(std::abs(std::tan(r.semiAngle)), 3.0 / 10.0, 1e-4);
                continue;
            }
            EXPECT_NEAR(r.radius, c.radius, 1e-4);
            EXPECT_NEAR(r.majorRadius, c.major, 1e-4);
        }
    }
}

// A polynomial B-spline through points of an arc swept along z: the
// library's converter does not take it, so only the sampling fit can find a
// cylinder; an elliptic arc must not pass that fit and stays Other, swept
// along z.
TEST(StepSurfaceAnalysis, SampledArcSweepsAreCylindersOnlyWhenRound)
{
    struct Case
    {
        const char* name;
        double rx;
        double ry;
        int kind;
    };
    const Case cases[] = {{"round", 5.0, 5.0, StepSurfaceKind::Cylinder},
                          {"elliptic", 5.0, 3.0, StepSurfaceKind::Other}};
    // In radians, a little less than a quarter turn: the fit has to find the axis from a short
    // piece of the circle.
    const double arc = 1.5;
    const gp_XYZ centre(1.0, 2.0, 0.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TColgp_Array2OfPnt points(1, 20, 1, 4);
        for (int i = 1; i <= 20; ++i)
            for (int j = 1; j <= 4; ++j) {
                // Twenty samples cover the angle from 0 to 1.5 in 19 equal steps; the four columns
                // stand at z = 0, 10/3, 20/3 and 10, the fewest points a cubic can run through.
                const double a = arc * (i - 1) / 19.0;
                points.SetValue(i, j,
                                gp_Pnt(centre + gp_XYZ(c.rx * std::cos(a), c.ry * std::sin(a),
                                                       10.0 * (j - 1) / 3.0)));
            }
        const Handle(Geom_Surface)
            sweep(GeomAPI_PointsToBSplineSurface(points, 3, 8, GeomAbs_C2, 1e-7).Surface());
        // Guards the premise of the test: if the converter took the surface at one of these
        // tolerances, a cylinder found below would say nothing about the sampling fit.
        for (double t : {1e-5, 1e-4, 1e-3}) {
            ShapeCustom_Surface converter(sweep);
            ASSERT_FALSE(
                StepFaceSelection::isElementarySurface(converter.ConvertToAnalytical(t, false)));
        }

        const StepFaceRecord r = analyse(BRepBuilderAPI_MakeFace(sweep, 1e-7).Face());
        ASSERT_EQ(r.surfaceKind, c.kind);
        // Checked before the elliptic case leaves the loop, because an extruded surface of kind
        // Other also stores its sweep direction as the axis.
        EXPECT_NEAR(std::abs(r.axis.z), 1.0f, 1e-5f);
        if (c.kind != StepSurfaceKind::Cylinder)
            continue;
        EXPECT_NEAR(r.radius, 5.0, 1e-5);
        // The fitted axis point may sit anywhere on the axis.
        EXPECT_NEAR(r.origin.x, 1.0f, 1e-4f);
        EXPECT_NEAR(r.origin.y, 2.0f, 1e-4f);
        EXPECT_NEAR(r.angularSpan, arc, 0.05);
        // The first parameter runs counter-clockwise and the second upward, so their cross product
        // points away from the axis and the unreversed face counts as an outside wall.
        EXPECT_FALSE(r.isInternal);
        EXPECT_NEAR(r.wallHeight, 10.0, 1e-3);
    }
}

TEST(StepSurfaceAnalysis, SphereStoresItsCentreAndNoAxis)
{
    const StepFaceRecord r = firstRecord(BRepPrimAPI_MakeSphere(gp_Pnt(1, 2, 3), 5).Shape(),
                                         [](const StepFaceRecord& x) { return ofKind(x, 2); });
    ASSERT_EQ(r.surfaceKind, StepSurfaceKind::Sphere);
    expectNear(r.origin, {1.0f, 2.0f, 3.0f});
    expectNear(r.axis, {0.0f, 0.0f, 0.0f}, 0.0f);
    // The centre is at z = 3 and the radius is 5, so the range is 3 - 5 = -2 to 3 + 5 = 8.
    EXPECT_NEAR(r.zMin, -2.0, 1e-3);
    EXPECT_NEAR(r.zMax, 8.0, 1e-3);
}

TEST(StepSurfaceAnalysis, FreeformFacesAreOtherWithTheirRulingWhenSwept)
{
    // A wavy profile swept along a slanted direction: the sweep is the ruling.
    TColgp_Array1OfPnt profile(1, 6);
    for (int i = 1; i <= 6; ++i)
        profile.SetValue(i, gp_Pnt(i * 2.0, std::sin(i * 1.3) * 3.0, 0.0));
    Handle(Geom_BSplineCurve) curve = GeomAPI_PointsToBSpline(profile).Curve();
    // The length is 5, so the unit ruling is (0, 0.6, 0.8). Its sign is free, hence the absolute
    // values in the check.
    const gp_Vec sweep(0.0, 3.0, 4.0);
    const TopoDS_Shape swept =
        BRepPrimAPI_MakePrism(BRepBuilderAPI_MakeEdge(curve).Edge(), sweep).Shape();
    const StepFaceRecord ruled = analyse(faces(swept).front());
    EXPECT_EQ(ruled.surfaceKind, StepSurfaceKind::Other);
    expectNear(glm::abs(ruled.axis), {0.0f, 0.6f, 0.8f});

    // A doubly curved patch has no ruling and is no sphere or cylinder.
    TColgp_Array2OfPnt grid(1, 6, 1, 6);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
            grid.SetValue(i, j, gp_Pnt(i * 2.0, j * 2.0, std::sin(i * 0.9) * std::cos(j * 0.7)));
    const Handle(Geom_Surface) patch(GeomAPI_PointsToBSplineSurface(grid).Surface());
    const StepFaceRecord bumpy = analyse(BRepBuilderAPI_MakeFace(patch, 1e-7).Face());
    EXPECT_EQ(bumpy.surfaceKind, StepSurfaceKind::Other);
    expectNear(bumpy.axis, {0.0f, 0.0f, 0.0f}, 0.0f);
    // Not recognising the surface must not stop the measuring: the area is still filled in.
    EXPECT_GT(bumpy.area, 0.0);
}

TEST(StepSurfaceAnalysis, FaceWithoutSurfaceKeepsKindNone)
{
    TopoDS_Face bare;
    // Gives the face a body but no geometry. The face is therefore not null, yet has no surface to
    // ask about, and the analysis must return with nothing but the index set.
    BRep_Builder().MakeFace(bare);
    const StepFaceRecord r = analyse(bare, 4);
    EXPECT_EQ(r.faceIndex, 4);
    EXPECT_EQ(r.surfaceKind, StepSurfaceKind::None);
    EXPECT_EQ(r.zMin, 0.0);
    EXPECT_EQ(r.zMax, 0.0);
    expectNear(r.axis, {0.0f, 0.0f, 0.0f}, 0.0f);
}

TEST(StepSurfaceMath, ConsensusSolveAndRulingTest)
{
    // Seeded with 7 so that a write would show: an empty list must return 0 and leave the
    // direction as it was.
    glm::dvec3 d(7.0);
    EXPECT_EQ(StepFaceSelection::consensusDirection({}, d), 0.0);
    EXPECT_EQ(d, glm::dvec3(7.0));
    // Opposite vectors agree on a line; the weakest agreement is reported.
    const double c = StepFaceSelection::consensusDirection(
        {{1, 0, 0}, {-1, 0, 0}, glm::normalize(glm::dvec3(1, 0.1, 0))}, d);
    // The third vector has the cosine 1 / sqrt(1.01), about 0.995, with the x axis. The second is
    // opposite to the first and still counts as full agreement, so the third sets the result.
    EXPECT_NEAR(c, 1.0 / std::sqrt(1.01), 1e-12);
    EXPECT_GT(d.x, 0.99);

    // x + y + z = 6, 2y + 5z = -4, 2x + 5y - z = 27 has x = 5, y = 3, z = -2;
    // the first column's zero needs a row swap.
    double x[3];
    // Rows of the augmented matrix: three coefficients, then the right-hand side.
    const double m[3][4] = {{0, 2, 5, -4}, {1, 1, 1, 6}, {2, 5, -1, 27}};
    ASSERT_TRUE(StepFaceSelection::solveLinear3x3(m, x));
    EXPECT_NEAR(x[0], 5.0, 1e-12);
    EXPECT_NEAR(x[1], 3.0, 1e-12);
    EXPECT_NEAR(x[2], -2.0, 1e-12);
    // The second row is twice the first, right-hand side included. The system has endless
    // solutions rather than none, and must be refused all the same.
    const double singular[3][4] = {{1, 2, 3, 1}, {2, 4, 6, 2}, {0, 0, 1, 1}};
    EXPECT_FALSE(StepFaceSelection::solveLinear3x3(singular, x));

    const std::vector<glm::dvec3> normals = {{1, 0, 0}, {0, 1, 0}};
    glm::dvec3 ruling(0.0);
    // The candidate is perpendicular to both normals and is accepted although its length is 3; it
    // comes back scaled to length 1.
    EXPECT_TRUE(StepFaceSelection::acceptRulingDirection(
        {0, 0, 3}, normals, StepFaceSelection::kRulingNormalTolerance, ruling));
    EXPECT_EQ(ruling, glm::dvec3(0, 0, 1));
    // This direction has a component of about 0.001 along the second normal, which is already
    // beyond the tolerance.
    EXPECT_FALSE(StepFaceSelection::acceptRulingDirection(
        {0, 1e-3, 1}, normals, StepFaceSelection::kRulingNormalTolerance, ruling));
    // A zero vector is perpendicular to everything, so the normal test alone would let it pass; it
    // has no direction and must be refused.
    EXPECT_FALSE(StepFaceSelection::acceptRulingDirection(
        {0, 0, 0}, normals, StepFaceSelection::kRulingNormalTolerance, ruling));
}

} // namespace
