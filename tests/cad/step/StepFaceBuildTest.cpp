// The face data build over shapes made in the test: one record per face in
// face-map order, the neighbour lists, and the fields the build leaves for
// the world-space copy at their start values.

#include "cad/step/StepFaceBuildPhases.h"
#include "cad/step/StepFaceDataBuild.h"
#include "cad/step/StepFaceNormalProbes.h"
#include "cad/step/StepFaceSelection.h"
#include "cad/step/StepFaceSurfaceAnalysis.h"
#include "geometry/MathConstants.h"
#include "tests/support/StepKit.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <Geom_BezierSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <BRepPrimAPI_MakeBox.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopoDS_Shape.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using namespace brenwick::test::stepkit;

// Builds the face and edge maps from one shape and runs the whole build on them. The maps end with
// the call, so the tests read all they need from the returned data. Timings are optional, null
// when not wanted.
StepFaceSelectionData buildFaceData(const TopoDS_Shape& shape,
                                    StepFaceSelection::BuildStepFaceDataTimings* timings = nullptr)
{
    TopTools_IndexedMapOfShape faceMap;
    TopTools_IndexedMapOfShape edgeMap;
    TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
    TopExp::MapShapes(shape, TopAbs_EDGE, edgeMap);
    return StepFaceSelection::buildStepFaceSelectionData(faceMap, edgeMap, timings);
}

TEST(StepFaceBuild, EmptyMapsGiveNoRecordsAndNoLists)
{
    // Without faces both lists must come back empty, not filled with a placeholder.
    const TopTools_IndexedMapOfShape none;
    const StepFaceSelectionData data =
        StepFaceSelection::buildStepFaceSelectionData(none, none, nullptr);
    EXPECT_TRUE(data.faces.empty());
    EXPECT_TRUE(data.faceNeighbours.empty());
}

// Callers above the library know only std::exception: a library failure
// (here a face map holding an edge) arrives as a std::runtime_error with the
// library's text.
TEST(StepFaceBuild, LibraryFailuresLeaveAsRuntimeErrors)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 20, 30).Shape();
    TopTools_IndexedMapOfShape faceMap;
    TopTools_IndexedMapOfShape edgeMap;
    TopExp::MapShapes(box, TopAbs_FACE, faceMap);
    TopExp::MapShapes(box, TopAbs_EDGE, edgeMap);
    // The edge becomes entry 7, behind the six real faces, so the build meets sound faces before
    // the one it cannot treat as a face.
    faceMap.Add(edgeMap(1));
    std::string text;
    bool libraryTypeEscaped = false;
    try {
        StepFaceSelection::buildStepFaceSelectionData(faceMap, edgeMap, nullptr);
    } catch (const Standard_Failure&) {
        // Noted and not rethrown, so an escaped library type shows as a failed expectation. If
        // nothing is thrown at all, the text stays empty and the last check fails.
        libraryTypeEscaped = true;
    } catch (const std::runtime_error& error) {
        text = error.what();
    }
    EXPECT_FALSE(libraryTypeEscaped);
    EXPECT_FALSE(text.empty());
}

TEST(StepFaceBuild, BoxRecordsFollowTheFaceMapAndLeaveTheWorldFieldsAtStart)
{
    StepFaceSelection::BuildStepFaceDataTimings timings;
    // Starts each time at -1, a value no measured duration can have, so a phase that does not
    // write its time is caught by the check at the end.
    timings.faceRecordsMs = timings.edgeFacesMs = timings.classificationMs = -1.0;
    timings.faceNeighboursMs = timings.finalizeMs = -1.0;
    const StepFaceSelectionData data =
        buildFaceData(BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 10, 20, 30).Shape(), &timings);

    ASSERT_EQ(data.faces.size(), 6u);
    ASSERT_EQ(data.faceNeighbours.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        // Position i holds face i + 1, because the map counts from 1 and the vector from 0. The
        // neighbour lists are laid out the same way, but the numbers inside them are face indices.
        const StepFaceRecord& r = data.faces[static_cast<std::size_t>(i)];
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(r.faceIndex, i + 1);
        EXPECT_FALSE(r.worldBoxValid);
        EXPECT_FALSE(r.topShaded);
        EXPECT_EQ(r.topShadingFaceIndex, -1);
        // Each plane is a chamfer-like carrier group of its own.
        EXPECT_EQ(r.carrierKind, CarrierKind::Chamfer);
        // The six planes touch along edges and still do not join: each keeps its own index as its
        // group id.
        EXPECT_EQ(r.carrierGroupId, i + 1);
        // Four neighbours, ascending, never itself nor the opposite face.
        const std::vector<int32_t>& n = data.faceNeighbours[static_cast<std::size_t>(i)];
        // A box face shares its four edges with four different faces; the fifth other face is the
        // opposite one and touches none of them.
        EXPECT_EQ(n.size(), 4u);
        EXPECT_TRUE(std::is_sorted(n.begin(), n.end()));
        EXPECT_EQ(std::count(n.begin(), n.end(), i + 1), 0);
    }
    // Every phase has its time, none left at what the caller put there.
    for (double ms : {timings.faceRecordsMs, timings.edgeFacesMs, timings.classificationMs,
                      timings.faceNeighboursMs, timings.finalizeMs})
        EXPECT_TRUE(std::isfinite(ms) && ms >= 0.0) << ms;
}

// The records of the bore walls of a shape, in face order.
std::vector<StepFaceRecord> boreWalls(const StepFaceSelectionData& data)
{
    // Copies the records, so the result does not depend on the data staying alive. Asking for
    // internal faces leaves out shafts and rounded outer edges, which are cylinders too.
    std::vector<StepFaceRecord> walls;
    for (const StepFaceRecord& r : data.faces)
        if ((r.surfaceKind == StepSurfaceKind::Cylinder ||
             r.surfaceKind == StepSurfaceKind::Cone) &&
            r.isInternal)
            walls.push_back(r);
    return walls;
}

TEST(StepFaceBuild, ThroughAndBlindBoresAreHolesNumberedByTheirFirstFace)
{
    // The blind bore (r 3, depth 4) ends on an up-facing floor; the through
    // bore (r 4) has none.
    const StepFaceSelectionData data =
        buildFaceData(boxWithBores(40, 20, 10, {{10, 10, 3, 4}, {30, 10, 4, 0}}));
    const std::vector<StepFaceRecord> walls = boreWalls(data);
    ASSERT_EQ(walls.size(), 2u);
    // Each bore has one wall face here, so the ids must read 1, then 2, as the walls are walked in
    // face order. A gap, a repeated id or a start other than 1 fails.
    int32_t lastId = 0;
    for (const StepFaceRecord& w : walls) {
        SCOPED_TRACE(w.faceIndex);
        EXPECT_TRUE(w.inClosedHole);
        EXPECT_EQ(w.closedHoleId, lastId + 1);
        lastId = w.closedHoleId;
        EXPECT_NEAR(w.closedHoleRadius, w.radius, 1e-9);
        // The radius tells which bore the wall belongs to, so the test does not depend on which
        // comes first in the face map. The blind one is 4 deep; the through one is as deep as the
        // box, 10.
        const bool blind = std::abs(w.radius - 3.0) < 1e-6;
        EXPECT_EQ(w.closedHoleHasFloor, blind);
        EXPECT_NEAR(w.closedHoleDepth, blind ? 4.0 : 10.0, 1e-3);
    }
    // The planes include the floor of the blind bore: it makes the hole blind but is not itself
    // counted as part of it.
    for (const StepFaceRecord& r : data.faces) {
        if (r.surfaceKind == StepSurfaceKind::Plane) {
            EXPECT_FALSE(r.inClosedHole);
        }
    }
}

TEST(StepFaceBuild, WallsOfOneBoreJoinAndOthersStayApart)
{
    // The cutting tools start 1 below the box and are 12 long, so they reach from z = -1 to 11.
    // Running past both faces avoids tool ends that coincide with the box.
    const gp_Ax2 up(gp_Pnt(10, 10, -1), gp::DZ());
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 20, 20, 10).Shape();
    const auto cylinder = [](double x, double z0, double r, double h) {
        return BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, 10, z0), gp::DZ()), r, h).Shape();
    };
    const auto cone = [&](double degrees) {
        const double r1 = 3.0;
        // The radius grows by 12 times the tangent of the half angle: at 0.5 degrees from 3 to
        // about 3.10, at 2 degrees to about 3.42.
        const double r2 = r1 + 12.0 * std::tan(degrees * Math::kPi / 180.0);
        return cut(box, BRepPrimAPI_MakeCone(up, r1, r2, 12.0).Shape());
    };
    // A unit direction tilted 2 degrees from z towards x.
    const gp_Dir lean(std::sin(2.0 * Math::kPi / 180.0), 0.0, std::cos(2.0 * Math::kPi / 180.0));
    struct Case
    {
        // `walls` is the number of internal round faces expected, `holes` the number of different
        // hole ids among them. A wall can be found and still belong to no hole, as with the 2
        // degree cone: 1 wall, 0 holes.
        const char* name;
        TopoDS_Shape shape;
        std::size_t walls;
        std::size_t holes;
    };
    // Most cases stand on either side of a limit: a slight taper is still a hole and a larger one
    // is not, and stacked walls of equal radius join while radii of 3.2 and 3 give two holes.
    const Case cases[] = {
        // Two halves of one bore.
        {"split bore",
         cut(cut(box, BRepPrimAPI_MakeCylinder(up, 3, 12, Math::kPi).Shape()),
             BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 10, -1), gp::DZ(), -gp::DX()), 3, 12,
                                      Math::kPi)
                 .Shape()),
         2, 1},
        {"cone 0.5 degrees", cone(0.5), 1, 1},
        {"cone 2 degrees", cone(2.0), 1, 0},
        {"leaning 2 degrees",
         cut(box, BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 10, -1), lean), 3, 12).Shape()), 1, 0},
        // Stacked walls 0 to 5 and 5 to 10 meeting at a shared circle.
        {"coaxial equal radii", cut(cut(box, cylinder(10, 5, 3, 6)), cylinder(10, -1, 3, 6.0)), 2,
         1},
        {"coaxial radii 0.2 apart",
         cut(cut(box, cylinder(10, 5, 3.2, 6)), cylinder(10, -1, 3, 6.0)), 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StepFaceSelectionData data = buildFaceData(c.shape);
        const std::vector<StepFaceRecord> walls = boreWalls(data);
        EXPECT_EQ(walls.size(), c.walls);
        std::set<int32_t> ids;
        // Walls outside any hole are skipped, so the id they carry cannot be counted as a hole.
        for (const StepFaceRecord& w : walls)
            if (w.inClosedHole)
                ids.insert(w.closedHoleId);
        EXPECT_EQ(ids.size(), c.holes);
        if (c.holes == 1)
            for (const StepFaceRecord& w : walls) {
                EXPECT_EQ(w.closedHoleId, 1);
                // Each wall reports the depth of the whole hole, not its own height: in the
                // stacked case both walls are 5 high and both must say 10.
                EXPECT_NEAR(w.closedHoleDepth, 10.0, 0.2);
            }
    }
}

TEST(StepFaceBuild, BlendRolesMarkFilletsAndConcaveTori)
{
    // A box with one vertical edge rounded: a quarter cylinder between two
    // perpendicular walls.
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 20, 20, 10).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(box, TopAbs_EDGE, edges);
    for (int e = 1; e <= edges.Extent(); ++e) {
        BRepAdaptor_Curve curve(TopoDS::Edge(edges(e)));
        const gp_Pnt a = curve.Value(curve.FirstParameter());
        const gp_Pnt b = curve.Value(curve.LastParameter());
        // Both ends beyond 19 in x and in y leaves the vertical edge at (20, 20). A horizontal
        // edge that touches it has its other end at 0 in one of the two.
        if (a.X() > 19 && a.Y() > 19 && b.X() > 19 && b.Y() > 19)
            fillet.Add(2.0, TopoDS::Edge(edges(e)));
    }
    const StepFaceSelectionData rounded = buildFaceData(fillet.Shape());
    int blends = 0;
    for (const StepFaceRecord& r : rounded.faces) {
        if (r.blendRole != StepFaceBlendRole::EdgeBlend)
            continue;
        ++blends;
        EXPECT_EQ(r.surfaceKind, StepSurfaceKind::Cylinder);
        EXPECT_NEAR(r.blendSize, 2.0, 1e-9);
        EXPECT_FALSE(r.inClosedHole);
    }
    // Exactly one, so the test fails both if the rounded edge is missed and if a flat face is
    // marked as well.
    EXPECT_EQ(blends, 1);

    // A full shaft is no blend; a torus face turned inside out is a
    // toroidal blend.
    const StepFaceSelectionData shaft =
        buildFaceData(BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 4, 12).Shape());
    // Covers the flat ends as well as the curved wall; none of them may be marked.
    for (const StepFaceRecord& r : shaft.faces)
        EXPECT_EQ(r.blendRole, StepFaceBlendRole::None);
    const TopoDS_Face torus =
        faces(BRepPrimAPI_MakeTorus(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 10, 2).Shape()).front();
    TopTools_IndexedMapOfShape faceMap;
    // Reversing keeps the surface and flips the side the normal points to, now into the tube. That
    // alone turns the ring from a plain torus into a concave one.
    faceMap.Add(torus.Reversed());
    // With no edges there are no neighbours, so the toroidal role has to come from the face
    // itself.
    const TopTools_IndexedMapOfShape noEdges;
    const StepFaceSelectionData concave =
        StepFaceSelection::buildStepFaceSelectionData(faceMap, noEdges, nullptr);
    ASSERT_EQ(concave.faces.size(), 1u);
    EXPECT_EQ(concave.faces[0].blendRole, StepFaceBlendRole::ToroidalBlend);
    // The map ignores orientation and would take the torus and its reversed copy for the same
    // entry. Without the clearing, Add would keep the reversed face and the check would run on it
    // again.
    faceMap.Clear();
    faceMap.Add(torus);
    EXPECT_EQ(
        StepFaceSelection::buildStepFaceSelectionData(faceMap, noEdges, nullptr).faces[0].blendRole,
        StepFaceBlendRole::None);
}

TEST(StepFaceBuild, FloorQueryWantsAnUpFacingNeighbourNearTheHeight)
{
    // The records are made by hand, with only the fields this query is tested on. Face 1 is the
    // wall and face 2 the floor at z = 6; the neighbour list at position n - 1 belongs to face n.
    StepFaceRecord wall;
    wall.faceIndex = 1;
    StepFaceRecord floor;
    floor.faceIndex = 2;
    floor.surfaceKind = StepSurfaceKind::Plane;
    floor.axis = {0.0f, 0.0f, 1.0f};
    floor.zMin = floor.zMax = 6.0;
    const std::vector<std::vector<int32_t>> neighbours = {{2}, {1}};
    struct Case
    {
        const char* name;
        glm::vec3 axis;
        double z;
        bool expected;
    };
    // The floor stays at z = 6 while the asked height changes: 6.14 is 0.14 away and passes, 6.2
    // is too far. The tilted normal has a z of about 0.995, some 5.7 degrees off, and is already
    // refused. A height that is not a number finds no floor.
    for (const Case& c :
         {Case{"at height", {0, 0, 1}, 6.0, true}, Case{"0.15 off", {0, 0, 1}, 6.14, true},
          Case{"0.2 off", {0, 0, 1}, 6.2, false}, Case{"facing down", {0, 0, -1}, 6.0, false},
          Case{"tilted", glm::normalize(glm::vec3(0.1f, 0, 1)), 6.0, false},
          Case{"non-finite", {0, 0, 1}, std::nan(""), false}}) {
        SCOPED_TRACE(c.name);
        floor.axis = c.axis;
        EXPECT_EQ(StepFaceSelection::hasAdjacentUpFacingPlaneAtHeight({1}, {wall, floor},
                                                                      neighbours, c.z),
                  c.expected);
    }
    // Set again so that the checks below do not depend on which case ran last.
    floor.axis = {0, 0, 1};
    // A neighbour inside the group is no floor; records out of order are
    // found by their index.
    EXPECT_FALSE(
        StepFaceSelection::hasAdjacentUpFacingPlaneAtHeight({1, 2}, {wall, floor}, neighbours, 6));
    // The floor now comes first, so taking position 0 for face 1 would pick the wrong record. The
    // neighbour lists keep their order by face index.
    EXPECT_TRUE(
        StepFaceSelection::hasAdjacentUpFacingPlaneAtHeight({1}, {floor, wall}, neighbours, 6));
}

// A face whose reference normal cannot be formed: a planar Bezier patch
// folded back on itself at u = 0.5, its face kept to u in [0, 0.4].
TopoDS_Face foldedPlaneFace()
{
    // Three poles along u and two along v, all at x = 0. Along u the height in y is 20u(1 - u): it
    // rises to 5 at u = 0.5 and returns to 0. There the derivative in u vanishes, so the surface
    // has no normal from its derivatives at that place.
    TColgp_Array2OfPnt poles(1, 3, 1, 2);
    poles.SetValue(1, 1, gp_Pnt(0, 0, 0));
    poles.SetValue(2, 1, gp_Pnt(0, 10, 0));
    poles.SetValue(3, 1, gp_Pnt(0, 0, 0));
    poles.SetValue(1, 2, gp_Pnt(0, 0, 10));
    poles.SetValue(2, 2, gp_Pnt(0, 10, 10));
    poles.SetValue(3, 2, gp_Pnt(0, 0, 10));
    const Handle(Geom_Surface) folded = new Geom_BezierSurface(poles);
    // Stops at u = 0.4, where y is 4.8, before the fold, so the face itself covers no point twice.
    return BRepBuilderAPI_MakeFace(folded, 0.0, 0.4, 0.0, 1.0, 1e-7).Face();
}

TEST(StepFaceBuild, NeighbourWithoutReferenceNormalOnlySkipsThatBlendTest)
{
    const TopoDS_Face folded = foldedPlaneFace();
    // Confirms what the rest of the test builds on: this face really makes the normal computation
    // throw.
    EXPECT_THROW(StepFaceSelection::computeFaceReferenceNormal(folded), Standard_Failure);

    // A quarter shaft: its curved face meets the two flat sides along its
    // straight edges, which makes it an edge blend.
    const TopoDS_Shape quarter =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(0, 0, 0), gp::DZ()), 2, 10, Math::kPi / 2).Shape();
    // The phases are run one by one here, because a face must be exchanged between the surface
    // analysis and the blend roles.
    TopTools_IndexedMapOfShape faceMap, edgeMap;
    TopExp::MapShapes(quarter, TopAbs_FACE, faceMap);
    TopExp::MapShapes(quarter, TopAbs_EDGE, edgeMap);
    // Edge indices start at 1, so slot 0 stays empty.
    StepFaceSelection::EdgeFaceLists edgeFaces(static_cast<std::size_t>(edgeMap.Extent()) + 1);
    for (int f = 1; f <= faceMap.Extent(); ++f) {
        TopTools_IndexedMapOfShape edges;
        TopExp::MapShapes(faceMap(f), TopAbs_EDGE, edges);
        for (int k = 1; k <= edges.Extent(); ++k)
            edgeFaces[static_cast<std::size_t>(edgeMap.FindIndex(edges(k)))].push_back(f);
    }
    std::vector<StepFaceRecord> records(static_cast<std::size_t>(faceMap.Extent()));
    // Face index of the curved wall; 0 means not found, as the map counts from 1.
    int curved = 0;
    for (int f = 1; f <= faceMap.Extent(); ++f) {
        StepFaceSelection::analyzeStepFaceSurface(records[f - 1], TopoDS::Face(faceMap(f)), f);
        if (records[f - 1].surfaceKind == StepSurfaceKind::Cylinder)
            curved = f;
    }
    ASSERT_GT(curved, 0);
    // Copied before any role is assigned, so both runs start from the same records and differ only
    // in the exchanged face.
    std::vector<StepFaceRecord> sound = records;
    StepFaceSelection::assignBlendRoles(faceMap, edgeMap, edgeFaces, sound);
    // The reference result: with two sound sides the curved face is an edge blend, so its absence
    // later can come only from the exchange.
    EXPECT_EQ(sound[curved - 1].blendRole, StepFaceBlendRole::EdgeBlend);

    // One flat side swapped for the folded face: the curved face's test is
    // skipped, the rest of the build goes on.
    const int side =
        edgeFaces[static_cast<std::size_t>([&] {
            // Looks for a straight edge that the curved face shares with one other face. The
            // curved face also meets the two flat ends, but along arcs; asking for a line leaves
            // those out and finds one of the flat sides.
            for (int e = 1; e < static_cast<int>(edgeFaces.size()); ++e)
                if (edgeFaces[e].size() == 2 &&
                    std::count(edgeFaces[e].begin(), edgeFaces[e].end(), curved) &&
                    BRepAdaptor_Curve(TopoDS::Edge(edgeMap(e))).GetType() == GeomAbs_Line)
                    return e;
            return 0;
        }())]
            .back();
    // The lists were filled in ascending order, so the last entry is the higher of the two face
    // indices. This makes sure that it is the flat side and not the curved face.
    ASSERT_NE(side, curved);
    // The new face takes over the same index, so the edge lists and the records still fit the map.
    // The record at that index keeps the values of the flat side, since the analysis is not run
    // again.
    faceMap.Substitute(side, folded);
    EXPECT_NO_THROW(StepFaceSelection::assignBlendRoles(faceMap, edgeMap, edgeFaces, records));
    // One usable side is not enough: the other flat side still meets the curved face, yet no role
    // is given.
    EXPECT_EQ(records[curved - 1].blendRole, StepFaceBlendRole::None);
}

} // namespace
