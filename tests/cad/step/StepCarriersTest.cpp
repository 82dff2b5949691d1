// Fillet and chamfer carriers found by the face data build: rounded and
// chamfered block edges, short fillets whose arcs outrun their rails, and
// three fillets joined through the sphere at a block corner.

#include "cad/step/StepFaceBuildPhases.h"
#include "cad/step/StepFaceDataBuild.h"
#include "cad/step/StepFaceSelection.h"
#include "cad/step/StepFaceSurfaceAnalysis.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace {

using namespace StepFaceSelection;

// The edges of `shape` whose both ends pass `keep`.
std::vector<TopoDS_Edge> edgesWhere(const TopoDS_Shape& shape,
                                    const std::function<bool(const gp_Pnt&)>& keep)
{
    // The map holds an edge shared by two faces once, since it ignores orientation: a box gives 12
    // entries, not 24. Its indices run from 1 to Extent(), which is why the loop starts at 1.
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    std::vector<TopoDS_Edge> out;
    for (int e = 1; e <= edges.Extent(); ++e) {
        const TopoDS_Edge edge = TopoDS::Edge(edges(e));
        BRepAdaptor_Curve curve(edge);
        // Tests the two ends and nothing between them. That settles the matter for the straight
        // edges of a box; a curve that leaves the wanted region and comes back would be kept as
        // well.
        if (keep(curve.Value(curve.FirstParameter())) && keep(curve.Value(curve.LastParameter())))
            out.push_back(edge);
    }
    return out;
}

// A box from the origin with its top edge along y at x = dx rounded.
TopoDS_Shape roundedTopEdge(double dx, double dy, double dz, double radius)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), dx, dy, dz).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    // Being at the largest x and the largest z at both ends leaves one edge of the box. The other
    // edges at its corners have one end at x = 0 or z = 0 and fail there. The edges are taken from
    // the same box the fillet was made with, as Add needs an edge of that shape.
    for (const TopoDS_Edge& e :
         edgesWhere(box, [&](const gp_Pnt& p) { return p.X() > dx - 1e-6 && p.Z() > dz - 1e-6; }))
        fillet.Add(radius, e);
    // Shape() runs the build itself when it has not been done, and throws if the fillet cannot be
    // made, so a bad radius shows up here.
    return fillet.Shape();
}

StepFaceSelectionData build(const TopoDS_Shape& shape)
{
    // Both maps come from the same shape, so every edge of a mapped face can be found in the edge
    // map.
    TopTools_IndexedMapOfShape faces, edges;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    return buildStepFaceSelectionData(faces, edges, nullptr);
}

// The pointers lead into data.faces, so the data must outlive them and its vector must not change.
// The tests therefore keep the build result in a named local and do not pass a temporary.
std::vector<const StepFaceRecord*> ofKind(const StepFaceSelectionData& data, int32_t kind)
{
    std::vector<const StepFaceRecord*> out;
    for (const StepFaceRecord& r : data.faces)
        if (r.surfaceKind == kind)
            out.push_back(&r);
    return out;
}

TEST(StepCarriers, LongFilletIsMeasuredBetweenItsSupports)
{
    const StepFaceSelectionData data = build(roundedTopEdge(30, 20, 10, 2.0));
    const std::vector<const StepFaceRecord*> fillets = ofKind(data, StepSurfaceKind::Cylinder);
    ASSERT_EQ(fillets.size(), 1u);
    const StepFaceRecord& f = *fillets[0];
    EXPECT_EQ(f.carrierKind, CarrierKind::Fillet);
    // A fillet on its own forms a group of one, whose id is its own face index. This agrees with
    // the corner test, where the group takes the smallest index among its members.
    EXPECT_EQ(f.carrierGroupId, f.faceIndex);
    ASSERT_TRUE(f.carrierMeasured);
    // Support-setback mode: each tangent line sits 2 back from the corner.
    EXPECT_NEAR(f.carrierWidth, 2.0, 1e-6);
    EXPECT_FALSE(f.widthSamples.empty());
    // One width point on each tangent line: on the top at x = 28 and on the
    // side at z = 8.
    const bool aOnTop = std::abs(f.widthPointA.z - 10.0f) < 1e-4f;
    // The test does not fix which rail comes first, so the height sorts the points: the one at z =
    // 10 is on the top face, the other on the side.
    const glm::vec3 top = aOnTop ? f.widthPointA : f.widthPointB;
    const glm::vec3 side = aOnTop ? f.widthPointB : f.widthPointA;
    EXPECT_NEAR(top.z, 10.0f, 1e-4f);
    EXPECT_NEAR(top.x, 28.0f, 1e-4f);
    EXPECT_NEAR(side.x, 30.0f, 1e-4f);
    EXPECT_NEAR(side.z, 8.0f, 1e-4f);
}

TEST(StepCarriers, ShortFilletKeepsItsKindButIsNotMeasured)
{
    // Length 2: the arcs (about 3.14) outrun the straight edges and become
    // the rails, which are not tangent to the end faces.
    const StepFaceSelectionData data = build(roundedTopEdge(30, 2, 10, 2.0));
    const std::vector<const StepFaceRecord*> fillets = ofKind(data, StepSurfaceKind::Cylinder);
    ASSERT_EQ(fillets.size(), 1u);
    // Kind and group stand although the measuring fails; the width then stays at 0, so
    // carrierMeasured is what tells a reader whether the width counts.
    EXPECT_EQ(fillets[0]->carrierKind, CarrierKind::Fillet);
    EXPECT_EQ(fillets[0]->carrierGroupId, fillets[0]->faceIndex);
    EXPECT_FALSE(fillets[0]->carrierMeasured);
    EXPECT_EQ(fillets[0]->carrierWidth, 0.0);
}

TEST(StepCarriers, ChamferIsAMeasuredChamferCarrier)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 30, 20, 10).Shape();
    TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
    // Add with two distances wants a face of the edge to say which side the first distance lies
    // on. Both are 2 here, so either neighbour will do and the first is taken.
    TopExp::MapShapesAndAncestors(box, TopAbs_EDGE, TopAbs_FACE, edgeFaces);
    BRepFilletAPI_MakeChamfer chamfer(box);
    for (const TopoDS_Edge& e :
         edgesWhere(box, [](const gp_Pnt& p) { return p.X() > 30 - 1e-6 && p.Z() > 10 - 1e-6; }))
        chamfer.Add(2.0, 2.0, e, TopoDS::Face(edgeFaces.FindFromKey(e).First()));
    const StepFaceSelectionData data = build(chamfer.Shape());
    // The slanted face has a normal of about (0.71, 0, 0.71) up to sign. The box's own faces have
    // a single component of 1 and the rest 0, so asking for x and z above 0.5 finds the chamfer
    // alone.
    const StepFaceRecord* slanted = nullptr;
    for (const StepFaceRecord& r : data.faces)
        if (r.surfaceKind == StepSurfaceKind::Plane && std::abs(r.axis.x) > 0.5f &&
            std::abs(r.axis.z) > 0.5f)
            slanted = &r;
    ASSERT_NE(slanted, nullptr);
    EXPECT_EQ(slanted->carrierKind, CarrierKind::Chamfer);
    ASSERT_TRUE(slanted->carrierMeasured);
    // The width is the setback of 2 along a support, not the breadth of the slanted face, which is
    // 2 times the square root of 2, or about 2.83.
    EXPECT_NEAR(slanted->carrierWidth, 2.0, 1e-6);
}

// A 40 block with its three edges at the corner (40, 40, 40) rounded by r.
TopoDS_Shape roundedCorner(double radius)
{
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 40, 40, 40).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    for (const TopoDS_Edge& e : edgesWhere(box, [](const gp_Pnt& p) {
             // Counts the coordinates at the far side. The edge from (40, 40, 0) to (40, 40, 40)
             // counts 2 and 3 and is kept; the one from (40, 0, 0) to (40, 40, 0) counts 1 and 2
             // and is dropped. Three edges remain, all ending at the corner.
             const int high = (p.X() > 39.9) + (p.Y() > 39.9) + (p.Z() > 39.9);
             return high >= 2;
         }))
        fillet.Add(radius, e);
    return fillet.Shape();
}

TEST(StepCarriers, ThreeFilletsAndTheirSphereFormOneGroup)
{
    const StepFaceSelectionData data = build(roundedCorner(3.0));
    const std::vector<const StepFaceRecord*> spheres = ofKind(data, StepSurfaceKind::Sphere);
    ASSERT_EQ(spheres.size(), 1u);
    std::set<int32_t> ids;
    int members = 0;
    for (const StepFaceRecord& r : data.faces) {
        if (r.surfaceKind != StepSurfaceKind::Cylinder && r.surfaceKind != StepSurfaceKind::Sphere)
            continue;
        ++members;
        ids.insert(r.carrierGroupId);
        EXPECT_EQ(r.carrierKind, CarrierKind::Fillet);
        EXPECT_TRUE(r.carrierMeasured);
        EXPECT_NEAR(r.carrierWidth, 3.0, 1e-3);
    }
    // Three cylinders, one for each rounded edge, and the sphere where they meet.
    EXPECT_EQ(members, 4);
    ASSERT_EQ(ids.size(), 1u);
    // A start value far above the face indices of this shape, so the first member replaces it.
    int smallest = 1 << 30;
    for (const StepFaceRecord& r : data.faces)
        if (r.surfaceKind == StepSurfaceKind::Cylinder || r.surfaceKind == StepSurfaceKind::Sphere)
            smallest = std::min(smallest, r.faceIndex);
    EXPECT_EQ(*ids.begin(), smallest);
}

TEST(StepCarriers, SphereJoinsOnlyThreeFilletsOfItsRadius)
{
    // The corner's records with one fillet changed: a radius of 3.0009
    // still joins (within 0.001), 3.002 does not, nor a neighbour that is a
    // plane; then the sphere stays alone and the fillets apart.
    const TopoDS_Shape shape = roundedCorner(3.0);
    TopTools_IndexedMapOfShape faceMap, edgeMap;
    TopExp::MapShapes(shape, TopAbs_FACE, faceMap);
    TopExp::MapShapes(shape, TopAbs_EDGE, edgeMap);
    const StepFaceSelectionData data = buildStepFaceSelectionData(faceMap, edgeMap, nullptr);
    // Edge indices start at 1, so the list has one slot more than there are edges and slot 0 stays
    // empty.
    EdgeFaceLists edgeFaces(static_cast<std::size_t>(edgeMap.Extent()) + 1);
    for (int f = 1; f <= faceMap.Extent(); ++f) {
        // A map for each face lists an edge once even if the face uses it twice, as at a seam, so
        // no face enters an edge's list twice. The outer loop keeps each list ascending.
        TopTools_IndexedMapOfShape own;
        TopExp::MapShapes(faceMap(f), TopAbs_EDGE, own);
        for (int k = 1; k <= own.Extent(); ++k)
            edgeFaces[static_cast<std::size_t>(edgeMap.FindIndex(own(k)))].push_back(f);
    }
    const struct
    {
        const char* name;
        double radius;
        int32_t kind;
        bool joins;
    } cases[] = {
        {"radius 3.0009", 3.0009, StepSurfaceKind::Cylinder, true},
        {"radius 3.002", 3.002, StepSurfaceKind::Cylinder, false},
        {"a plane neighbour", 3.0, StepSurfaceKind::Plane, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh copy, so no change carries over. The copy still holds the
        // group from the build, so the cases that must not join also show that classification
        // replaces earlier results.
        std::vector<StepFaceRecord> records = data.faces;
        int sphere = 0;
        for (const StepFaceRecord& r : records)
            if (r.surfaceKind == StepSurfaceKind::Sphere)
                sphere = r.faceIndex;
        ASSERT_GT(sphere, 0);
        // Changes the first cylinder and stops, leaving the other two as they were. In the plane
        // case the radius remains 3.0, so the kind alone makes the difference.
        for (StepFaceRecord& r : records)
            if (r.surfaceKind == StepSurfaceKind::Cylinder) {
                r.radius = c.radius;
                r.surfaceKind = c.kind;
                break;
            }
        classifyCarrierFaces(faceMap, edgeMap, edgeFaces, records);
        // Records lie in face-map order, so face n is at position n - 1; the assertion above keeps
        // this from going below zero.
        const StepFaceRecord& s = records[static_cast<std::size_t>(sphere - 1)];
        std::set<int32_t> ids;
        int fillets = 0;
        for (const StepFaceRecord& r : records)
            if (r.surfaceKind == StepSurfaceKind::Cylinder) {
                ids.insert(r.carrierGroupId);
                ++fillets;
            }
        if (c.joins) {
            EXPECT_EQ(s.carrierKind, CarrierKind::Fillet);
            EXPECT_EQ(ids.size(), 1u);
            EXPECT_EQ(ids.count(s.carrierGroupId), 1u);
        } else {
            EXPECT_EQ(s.carrierKind, CarrierKind::None);
            EXPECT_EQ(s.carrierGroupId, -1);
            // As many ids as cylinders means that no two share a group. The count is 3 for the
            // radius of 3.002 and 2 when one cylinder has been turned into a plane.
            EXPECT_EQ(ids.size(), static_cast<std::size_t>(fillets));
        }
    }
}

} // namespace
