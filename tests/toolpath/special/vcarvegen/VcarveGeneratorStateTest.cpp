// The older V-carve generator's value types, stored parameters and the
// entries without grouping (the selection as it stands, and the stock
// rectangle test carving).
#include "tests/toolpath/special/vcarvegen/VcarveTestScene.h"
#include "toolpath/special/vcarvegen/VcarveValueTypes.h"

#include <gtest/gtest.h>

namespace {

using specialtest::rectangleOutline;
using vcarvetest::VcarveScene;

// Exercises the generator by calling its entries directly and reading back its public lists:
// meshIds, clears, paramList and regions. The polyline type is checked by itself; the other tests
// build a VcarveScene and hand its scene to the generator. HestCreate works on the selection and
// takes the previous run's mesh out of the scene, so the order of calls within a test matters.
// HestCreateContour needs no selection: it makes its rectangle from the stock, depth and tool
// settings.
TEST(VcarveValueTypes, PolylinesMoveInThePlaneAndCopyWhole)
{
    PolylineYK line;
    line.TransformBy(Vector3d(1, 2, 3));
    EXPECT_TRUE(line.vertices.empty());

    // The shift has a z of 3, yet the vertex keeps z 0: only x and y move, giving (1, 2, 0).
    line.AddVertex(Point3d(0, 0, 0));
    line.TransformBy(Vector3d(1, 2, 3));
    ASSERT_EQ(line.vertices.size(), 1u);
    EXPECT_EQ(line.vertices[0].x, 1.0);
    EXPECT_EQ(line.vertices[0].y, 2.0);
    EXPECT_EQ(line.vertices[0].z, 0.0);

    line.AddVertexAt(0, Point3d(9, 9, 9));
    EXPECT_EQ(line.vertices.size(), 1u);

    PolylineYK source;
    for (int k = 0; k < 3; ++k)
        source.AddVertex(Point3d(k, k, 0));
    source.name = "Vknite";
    source.color = "Red";
    PolylineYK target;
    // Five vertices to begin with show that the copy replaces the list: appending would give 8,
    // and overwriting in place would leave 5 instead of 3.
    for (int k = 0; k < 5; ++k)
        target.AddVertex(Point3d());
    target.CopyFrom(source);
    EXPECT_EQ(target.vertices.size(), 3u);
    EXPECT_EQ(target.vertices[2].x, 2.0);
    EXPECT_EQ(target.name, "Vknite");
    EXPECT_EQ(target.color, "Red");
}

TEST(VcarveRegionGroups, StoredParametersAndIds)
{
    // Without a scene the entry still returns kDone, and does so without creating a path helper or
    // filing a mesh.
    VcarveGenerator lonely;
    EXPECT_EQ(lonely.scene, nullptr);
    EXPECT_EQ(lonely.ParseSelected(VcarveParam{}), VcarveGenerator::kDone);
    EXPECT_FALSE(lonely.pathHelper);
    EXPECT_TRUE(lonely.meshIds.empty());

    VcarveScene s;
    VcarveGenerator generator(&s.scene);
    VcarveParam v;
    v.contour.toolRadius = 3.0f;
    ClearParamF clear;
    clear.contour.toolRadius = 1.0f;
    // Each call appends the V record and then the clearing contours, so two calls give radii 3, 1,
    // 3, 1 and a count of 4. The clears list is replaced instead and stays at one.
    generator.SetContourFParamList(v, {clear});
    generator.SetContourFParamList(v, {clear});
    ASSERT_EQ(generator.GetContourFParams().size(), 4u);
    EXPECT_EQ(generator.GetContourFParams()[1].toolRadius, 1.0f);
    EXPECT_EQ(generator.GetContourFParams()[2].toolRadius, 3.0f);
    EXPECT_EQ(generator.clears.size(), 1u);

    // An empty list empties clears, while the contour list still gains its V record: 4 + 1 = 5.
    generator.SetContourFParamList(v, {});
    EXPECT_TRUE(generator.clears.empty());
    EXPECT_EQ(generator.GetContourFParams().size(), 5u);

    generator.SetMeshesUUIds({"a", "b"});
    EXPECT_EQ(generator.meshIds, (std::vector<std::string>{"a", "b"}));
    generator.SetMeshesUUIds({});
    EXPECT_TRUE(generator.meshIds.empty());

    // With an outline selected, the empty results below can't be put down to an empty selection.
    s.select(rectangleOutline(0, 0, 10, 10));
    generator.Test();
    generator.MedialAxisTEST(v, true);
    EXPECT_TRUE(generator.meshIds.empty());
    EXPECT_FALSE(generator.pathHelper);
}

TEST(VknifeContours, TheSelectionIsCarvedThenClearedOncePerRecord)
{
    VcarveScene s;
    s.select(rectangleOutline(0, 0, 40, 30));
    VcarveGenerator generator(&s.scene);
    // This id belongs to no mesh in the scene. The run must get past it and drop it, so the single
    // id left is that of the new V toolpath.
    generator.SetMeshesUUIds({"gone"});
    VcarveParam v = vcarvetest::vBit();
    std::vector<ClearParamF> none;
    generator.HestCreate(v, none);
    EXPECT_EQ(generator.meshIds.size(), 1u);
    EXPECT_TRUE(generator.clears.empty());

    std::vector<ClearParamF> two(2);
    for (size_t k = 0; k < two.size(); ++k) {
        // Radii 1 and 2 tell the records apart, so the checks below also prove that their order is
        // kept.
        two[k].toolRadius = 1.0f + static_cast<float>(k);
        two[k].endDepth = 2.0f;
        two[k].contour.toolRadius = two[k].toolRadius;
    }
    Mesh* first = s.scene.getMeshById(generator.meshIds.front());
    ASSERT_NE(first, nullptr);
    generator.HestCreate(v, two);
    // The earlier toolpath left the scene; the V run and one run per record.
    EXPECT_EQ(s.scene.getMeshById(first->uuid), nullptr);
    ASSERT_EQ(generator.meshIds.size(), 3u);
    ASSERT_EQ(generator.clears.size(), 2u);
    EXPECT_EQ(generator.clears[1].toolRadius, 2.0f);
    // One entry per run of this call, the V run first: clearing record k is therefore found at
    // index k + 1.
    ASSERT_EQ(generator.paramList.size(), 3u);
    EXPECT_EQ(generator.paramList[1].toolRadius, 1.0f);
    EXPECT_EQ(generator.paramList[2].toolRadius, 2.0f);
}

TEST(VknifeContours, TheTestRectangleIsInsetFromTheStock)
{
    struct Case
    {
        const char* what;
        double length, width, start, end, step;
        std::vector<glm::dvec2> corners; // empty: no rectangle
    };
    // The expected corners fit an inset of the tip diameter plus half the step: 0.2 + 0.5 = 0.7,
    // and 0.2 + 0.125 = 0.325 for a step of 0.25. Width runs along x and length along y, so the
    // far corner of a 100 x 60 stock is (59.3, 99.3). A reversed depth range of 0.3 has room for a
    // step of 0.25 but not for a step of 1.
    const Case cases[] = {
        {"stock 100 x 60", 100, 60, 0, 2, 1, {{0.7, 0.7}, {59.3, 0.7}, {59.3, 99.3}, {0.7, 99.3}}},
        {"no stock: 5 x 5", -1, -1, 0, 2, 1, {{0.7, 0.7}, {4.3, 0.7}, {4.3, 4.3}, {0.7, 4.3}}},
        {"reversed depths count as 0.3",
         100,
         60,
         2,
         0,
         0.25,
         {{0.325, 0.325}, {59.675, 0.325}, {59.675, 99.675}, {0.325, 99.675}}},
        {"reversed depths, a step of 1: no layer", 100, 60, 2, 0, 1, {}},
        {"step-down 0: no rectangle", 100, 60, 0, 2, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VcarveScene s;
        VcarveGenerator generator(&s.scene);
        VcarveParam v = vcarvetest::vBit();
        v.tool.setTipDiameter(0.2);
        v.tool.setStepDown(c.step);
        v.stock.setLength(c.length);
        v.stock.setWidth(c.width);
        v.depth.setStartDepth(c.start);
        v.depth.setEndDepth(c.end);
        std::vector<ClearParamF> unused;
        generator.HestCreateContour(v, unused);
        // Leaves before regions[0] is read, since these cases have no region.
        if (c.corners.empty()) {
            EXPECT_TRUE(generator.regions.empty());
            continue;
        }
        ASSERT_EQ(generator.regions.size(), 1u);
        const std::vector<glm::dvec2>& points = generator.regions[0].points;
        // Five points for four corners; the loop compares the first four, which start at the low
        // corner and go along x first.
        ASSERT_EQ(points.size(), 5u);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(points[k].x, c.corners[k].x, 1e-9);
            EXPECT_NEAR(points[k].y, c.corners[k].y, 1e-9);
        }
        EXPECT_TRUE(generator.regions[0].closed);
    }
}

} // namespace
