// Reference normals of faces and the tangent-continuity test of two faces
// across an edge, on shapes made in the test.

#include "cad/step/StepFaceNormalProbes.h"
#include "geometry/MathConstants.h"
#include "tests/support/StepKit.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_ListOfShape.hxx>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace brenwick::test::stepkit;
using StepFaceSelection::computeFaceReferenceNormal;
using StepFaceSelection::isEdgeTangentContinuous;

// Every edge of the shape shared by two faces, with those faces.
struct SharedEdge
{
    TopoDS_Edge edge;
    TopoDS_Face a;
    TopoDS_Face b;
};

std::vector<SharedEdge> sharedEdges(const TopoDS_Shape& shape)
{
    TopTools_IndexedDataMapOfShapeListOfShape map;
    TopExp::MapShapesAndAncestors(shape, TopAbs_EDGE, TopAbs_FACE, map);
    std::vector<SharedEdge> list;
    for (int i = 1; i <= map.Extent(); ++i) {
        const TopTools_ListOfShape& owners = map.FindFromIndex(i);
        if (owners.Extent() != 2)
            continue;
        list.push_back({TopoDS::Edge(map.FindKey(i)), TopoDS::Face(owners.First()),
                        TopoDS::Face(owners.Last())});
    }
    return list;
}

// A prism over a polyline in the xy plane whose two segments turn by
// `degrees` at (0, 0): two planar side faces meeting along the z axis.
TopoDS_Shape foldedSheet(double degrees)
{
    const double t = degrees * Math::kPi / 180.0;
    const gp_Pnt a(-10, 0, 0), b(0, 0, 0), c(10 * std::cos(t), 10 * std::sin(t), 0);
    BRepBuilderAPI_MakeWire wire(BRepBuilderAPI_MakeEdge(a, b).Edge(),
                                 BRepBuilderAPI_MakeEdge(b, c).Edge());
    return BRepPrimAPI_MakePrism(wire.Wire(), gp_Vec(0, 0, 5)).Shape();
}

TEST(StepNormalProbes, ReferenceNormalOfPlanesAndCurvedFaces)
{
    const TopoDS_Face plane =
        BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, 2), gp_Dir(0, 1, 0)), -1, 1, -1, 1).Face();
    const glm::dvec3 forward = computeFaceReferenceNormal(plane);
    const glm::dvec3 reversed = computeFaceReferenceNormal(TopoDS::Face(plane.Reversed()));
    EXPECT_NEAR(forward.y, 1.0, 1e-12);
    EXPECT_NEAR(reversed.y, -1.0, 1e-12);

    // A cylinder is probed at its raw parameters (0.5, 0.5), on the face or
    // not: the radial direction at angle 0.5 rad.
    const TopoDS_Shape shaft =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 4, 12, 0.2).Shape();
    for (const TopoDS_Face& f : faces(shaft)) {
        if (BRepAdaptor_Surface(f).GetType() != GeomAbs_Cylinder)
            continue;
        glm::dvec3 n = computeFaceReferenceNormal(f);
        if (f.Orientation() == TopAbs_REVERSED)
            n = -n;
        EXPECT_NEAR(n.x, std::cos(0.5), 1e-9);
        EXPECT_NEAR(n.y, std::sin(0.5), 1e-9);
        EXPECT_NEAR(n.z, 0.0, 1e-12);
    }
}

TEST(StepNormalProbes, TangentContinuityAcrossEdges)
{
    // A box with one edge rounded: the fillet meets both walls tangentially,
    // while the box's own corners are 90 degrees.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 20, 20, 10).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    fillet.Add(2.0, sharedEdges(box).front().edge);
    int tangent = 0;
    int sharp = 0;
    for (const SharedEdge& s : sharedEdges(fillet.Shape())) {
        const bool curved = BRepAdaptor_Surface(s.a).GetType() == GeomAbs_Cylinder ||
                            BRepAdaptor_Surface(s.b).GetType() == GeomAbs_Cylinder;
        const bool straight = BRepAdaptor_Curve(s.edge).GetType() == GeomAbs_Line;
        const bool continuous = isEdgeTangentContinuous(s.edge, s.a, s.b);
        if (curved && straight) {
            EXPECT_TRUE(continuous);
            ++tangent;
        } else if (!curved) {
            EXPECT_FALSE(continuous);
            ++sharp;
        }
    }
    EXPECT_EQ(tangent, 2);
    EXPECT_GT(sharp, 0);

    // Two planes folded by a small angle: 0.05 degrees passes, 0.2 fails.
    struct Case
    {
        double degrees;
        bool continuous;
    };
    for (const Case& c : {Case{0.05, true}, Case{0.2, false}, Case{90.0, false}}) {
        SCOPED_TRACE(c.degrees);
        const std::vector<SharedEdge> edges = sharedEdges(foldedSheet(c.degrees));
        ASSERT_EQ(edges.size(), 1u);
        EXPECT_EQ(isEdgeTangentContinuous(edges[0].edge, edges[0].a, edges[0].b), c.continuous);
    }
}

TEST(StepNormalProbes, EdgeWithoutCurveFailsUnlessTheLibraryProvesContinuity)
{
    // The same folded pair, with the 3D curve of the shared edge removed.
    const TopoDS_Shape sheet = foldedSheet(0.2);
    const SharedEdge s = sharedEdges(sheet).front();
    BRep_Builder builder;
    builder.UpdateEdge(s.edge, Handle(Geom_Curve)(), BRep_Tool::Tolerance(s.edge));
    double first = 0.0, last = 0.0;
    ASSERT_TRUE(BRep_Tool::Curve(s.edge, first, last).IsNull());
    EXPECT_FALSE(isEdgeTangentContinuous(s.edge, s.a, s.b));
}

TEST(StepNormalProbes, NormalNearEdgePointTakesTheNearerEndOfAReversedCurve)
{
    const std::vector<SharedEdge> edges = sharedEdges(foldedSheet(90.0));
    ASSERT_EQ(edges.size(), 1u);
    const SharedEdge& s = edges[0];
    BRepAdaptor_Curve curve(s.edge);
    // Points at 20 % from either end of the edge: the face gives its normal
    // at both, whichever way its curve on the face runs.
    for (double t : {0.2, 0.8}) {
        SCOPED_TRACE(t);
        const gp_Pnt p = curve.Value(curve.FirstParameter() +
                                     t * (curve.LastParameter() - curve.FirstParameter()));
        for (const TopoDS_Face& f : {s.a, s.b}) {
            glm::dvec3 n(0.0);
            ASSERT_TRUE(StepFaceSelection::faceNormalNearEdgePoint(s.edge, f, p, n, t));
            EXPECT_NEAR(glm::length(n), 1.0, 1e-9);
            EXPECT_NEAR(n.z, 0.0, 1e-9);
        }
        // A point away from the edge has no normal near it.
        glm::dvec3 n(0.0);
        EXPECT_FALSE(StepFaceSelection::faceNormalNearEdgePoint(
            s.edge, s.a, p.Translated(gp_Vec(0, 0, 0.5)), n, t));
    }
}

} // namespace
