// The flat passes of the relief and 3D pocket generators: the values they
// derive from the record, the region the tool containment makes, the
// polygon offsets, the clearing layers and the region meshes.
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "tests/toolpath/engine/PipelineScene.h"
#include "toolpath/engine/HeightMapPassRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Each test gets a fresh fixture, so its generator starts with no path helper until a builder or
// the test itself sets one.
struct HeightMapPasses : ::testing::Test, enginetest::PipelineScene
{
    // Reads the stored vertices, not a returned list, so a builder must have created the path
    // helper first. An empty path gives -1e9, which fails a comparison with a real extent.
    double largestX() const
    {
        double x = -1e9;
        for (const PathVertex& v : generator.pathHelper->vertices)
            x = std::max(x, v.x);
        return x;
    }
};

// The record the cases start from; each test changes the fields it is about. Tool radius 3 plus
// offset 0.5 gives the shrink of 3.5, and a step-over of 40 percent of the diameter 6 gives 2.4.
ContourParam flatEnd()
{
    ContourParam p;
    p.contourType = 4;
    p.toolType = 1;
    p.toolRadius = 3.0f;
    p.positionOffset = 0.5f;
    p.stepOver = 40.0;
    p.startDepth = 0.0f;
    p.endDepth = 2.0f;
    p.stepDown = 1.0f;
    return p;
}

TEST_F(HeightMapPasses, DerivedValuesOfTheRecord)
{
    struct Case
    {
        const char* name;
        ContourParam param;
        bool taperedCorner;
        float radius;
        float shrink;
        float stepover;
        int kind;
        PathOrders order;
    };
    // The radius comes from the depth span: half of 90 degrees over a depth of 2 gives 2 * tan(45)
    // = 2, and the shrink is -(2 + 0.5). The step-over still follows the tool radius: 40 percent
    // of 6 is 2.4.
    ContourParam vbit = flatEnd();
    vbit.toolType = 2;
    vbit.toolAngle = 90.0f;
    // With a half angle of 0 the depth adds nothing to the tip, so the radius stays 0.1. The
    // shrink is -(0.1 + 0.5) and the step-over 50 percent of 0.2.
    ContourParam engraving = flatEnd();
    engraving.toolType = 3;
    engraving.tipRadius = 0.1f;
    engraving.toolHalfAngle = 0.0f;
    engraving.stepOver = 50.0;
    // Used twice below, because the flag decides which radius the step-over is taken from: 50
    // percent of 2 * 1 (corner) is 1, 50 percent of 2 * 3 (tool) is 3. Radius and shrink are the
    // same either way.
    ContourParam tapered = flatEnd();
    tapered.toolType = 7;
    tapered.cornerRadius = 1.0f;
    tapered.stepOver = 50.0;
    ContourParam parallel = flatEnd();
    parallel.contourType = 3;
    parallel.offsetDirection = 1;
    // A direction that selects neither order falls back to KeepOrder and leaves the other values
    // untouched.
    ContourParam odd = flatEnd();
    odd.offsetDirection = 7;
    // Contour type 0 yields kind 0 with zero shrink and step-over. Direction 1 is set to show that
    // it is ignored here, while the parallel case above turns it into InsideToOutside.
    ContourParam contour = flatEnd();
    contour.contourType = 0;
    contour.offsetDirection = 1;
    const Case cases[] = {
        {"flat end", flatEnd(), true, 3.0f, -3.5f, 2.4f, 2, OutsideToInside},
        {"V-bit over a span of 2", vbit, true, 2.0f, -2.5f, 2.4f, 2, OutsideToInside},
        {"engraving", engraving, true, 0.1f, -0.6f, 0.1f, 2, OutsideToInside},
        {"tapered, relief", tapered, true, 3.0f, -3.5f, 1.0f, 2, OutsideToInside},
        {"tapered, pocket", tapered, false, 3.0f, -3.5f, 3.0f, 2, OutsideToInside},
        {"parallel, direction 1", parallel, true, 3.0f, -3.5f, 2.4f, 1, InsideToOutside},
        {"direction 7", odd, true, 3.0f, -3.5f, 2.4f, 2, KeepOrder},
        {"no pocket", contour, true, 3.0f, 0.0f, 0.0f, 0, KeepOrder},
    };
    for (const Case& c : cases) {
        const HeightMapPassRules::PassValues v =
            HeightMapPassRules::passValues(c.param, c.taperedCorner);
        EXPECT_NEAR(v.radius, c.radius, 1e-5) << c.name;
        EXPECT_NEAR(v.shrink, c.shrink, 1e-5) << c.name;
        EXPECT_NEAR(v.stepover, c.stepover, 1e-6) << c.name;
        EXPECT_EQ(v.kind, c.kind) << c.name;
        EXPECT_EQ(v.order, c.order) << c.name;
    }
}

TEST_F(HeightMapPasses, ToolContainmentGrowsTheReliefBoundary)
{
    // Pocket rings start at the shrink distance (3.5) inside the region:
    // the boundary as it is, grown by 7 (twice the shrink) or by 3.5.
    struct Case
    {
        int containment;
        double outermost;
    };
    // The square's right side is at x = 10, so the outermost ring lies at 10 - 3.5 = 6.5, at 10 +
    // 7 - 3.5 = 13.5 and at 10 + 3.5 - 3.5 = 10.
    for (const Case c : {Case{0, 6.5}, Case{1, 13.5}, Case{2, 10.0}}) {
        ContourParam p = flatEnd();
        p.nToolContainment = c.containment;
        testing::internal::CaptureStdout();
        const std::vector<PathVertex> passes =
            generator.parseClipperRelief3D(enginetest::square(0, 0, 10), p);
        // The capture has to end before the first ASSERT: a failing ASSERT leaves the test at once
        // and would otherwise leave standard output redirected.
        const std::string out = testing::internal::GetCapturedStdout();
        ASSERT_FALSE(passes.empty()) << c.containment;
        // The stored path is as long as the returned one, so largestX(), which reads the stored
        // path, speaks for the result as well.
        EXPECT_EQ(passes.size(), generator.pathHelper->vertices.size());
        EXPECT_NEAR(largestX(), c.outermost, 0.01) << c.containment;
        for (const PathVertex& v : passes)
            EXPECT_EQ(v.z, 0.0);
        // The diagnostics read the same in every locale.
        EXPECT_NE(out.find("shrink_distance=-3.5relief_bound_offset=0\n"), std::string::npos);
        EXPECT_NE(out.find("fOffset_distance=2.4shrink_distance=-3.5\n"), std::string::npos);
    }

    ContourParam none = flatEnd();
    // A containment other than 0, 1 and 2 makes no region, so there is nothing to offset and the
    // result is empty.
    none.nToolContainment = 5;
    EXPECT_TRUE(generator.parseClipperRelief3D(enginetest::square(0, 0, 10), none).empty());
}

TEST_F(HeightMapPasses, PolygonOffsetByADistance)
{
    // The distance is given as a positive number in both directions; the last argument chooses the
    // side, false for inward and true for outward.
    const glm::polygon inward =
        generator.parseClipperPolygon(enginetest::square(0, 0, 10), 2.0, false);
    EXPECT_NEAR(inward.bounds.min.x, 2.0f, 1e-4);
    EXPECT_NEAR(inward.bounds.max.x, 8.0f, 1e-4);
    EXPECT_NEAR(inward.bounds.min.y, 2.0f, 1e-4);
    EXPECT_NEAR(inward.bounds.max.y, 8.0f, 1e-4);
    const glm::polygon outward =
        generator.parseClipperPolygon(enginetest::square(0, 0, 10), 2.0, true);
    EXPECT_NEAR(outward.bounds.min.x, -2.0f, 1e-3);
    EXPECT_NEAR(outward.bounds.max.y, 12.0f, 1e-3);
    // Taking 2 off both sides of a square 3 wide leaves no width, and the result is a polygon
    // without points rather than an inverted one.
    EXPECT_TRUE(
        generator.parseClipperPolygon(enginetest::square(0, 0, 3), 2.0, false).points.empty());
}

TEST_F(HeightMapPasses, ClearingLayersEndWithTheFinishingLayer)
{
    ContourParam p;
    p.contourType = 6; // on the outline, no offset: one ring per layer
    p.startDepth = 1.0f;
    p.endDepth = 6.0f;
    p.stepDown = 2.0f;
    p.enableLastLayer = true;
    p.finishStepDown = 1.0f;
    // The clearing builder creates the path helper itself when there is none. The zero step-down
    // test covers the other case, where it is handed an existing one.
    ASSERT_EQ(generator.pathHelper, nullptr);
    generator.parseClipperClear({enginetest::square(0, 0, 10)}, p);
    ASSERT_NE(generator.pathHelper, nullptr);
    std::vector<double> layers;
    for (const PathVertex& v : generator.pathHelper->vertices) {
        // Rounded to four decimals so that the thirds can be compared exactly with the literals
        // below.
        const double z = std::round(v.z * 1e4) / 1e4;
        // Rapids are left out, as their heights are not cutting layers. Comparing with the last
        // entry alone means that a return to an earlier height would show up as an extra layer.
        if (v.moveKind != PathVertex::kRapid && (layers.empty() || layers.back() != z))
            layers.push_back(z);
    }
    // The finishing step of 1 is taken off the bottom first, which leaves 1 to 5 for clearing.
    // These 4 units are cut in three equal steps of 1.3333, each below the step-down of 2, and the
    // finishing layer goes from 5 to 6.
    EXPECT_EQ(layers, (std::vector<double>{-2.3333, -3.6667, -5.0, -6.0}));
}

TEST_F(HeightMapPasses, ZeroStepDownGivesNothingWithoutCallingTheEngine)
{
    ContourParam p = flatEnd();
    p.stepDown = 0.0f;
    // The vertex put in beforehand is a marker: it shows which builders keep the stored path and
    // which empty it.
    generator.pathHelper = std::make_shared<PathHelper>();
    generator.pathHelper->vertices.push_back(enginetest::vertex(1, 2, 3, PathVertex::kCut));
    // The clearing builder leaves the passes it is added to alone.
    generator.parseClipperClear({enginetest::square(0, 0, 10)}, p);
    EXPECT_EQ(generator.pathHelper->vertices.size(), 1u);

    glm::polygon boundary;
    EXPECT_TRUE(generator.parseClipperRelief3D(enginetest::square(0, 0, 10), p).empty());
    EXPECT_TRUE(
        generator.parseClipperRelief3DNew(enginetest::square(0, 0, 10), p, boundary).empty());
    EXPECT_TRUE(
        generator.parseClipperPolygon(enginetest::square(0, 0, 10), p, true).points.empty());
    Mesh* outline = square(0, 0, 10);
    EXPECT_TRUE(generator.parseClipperPocket3D({outline}, p, 0.0f).empty());
    EXPECT_TRUE(generator.parseClipperPocket3D3({outline}, {}, p, false, 0.0f).empty());
    // The marker is gone by now, so the calls above, unlike the clearing builder, have emptied the
    // stored path although they returned nothing.
    EXPECT_TRUE(generator.pathHelper->vertices.empty());

    // The region meshes do not depend on the step-down.
    const std::vector<Mesh*> regions =
        generator.parseClipperPocket3DUpdateMesh({outline}, {}, p, false, false);
    EXPECT_FALSE(regions.empty());
    // The region meshes belong to the caller, who has to delete them.
    for (Mesh* mesh : regions)
        delete mesh;
}

TEST_F(HeightMapPasses, RegionMeshesOfThePocket)
{
    Mesh* outer = square(0, 0, 20);
    Mesh* island = square(5, 5, 4);
    ContourParam p = flatEnd();
    // The lambda changes p itself, so the finishing flag of the last call stays set until the code
    // below sets it again.
    auto count = [&](bool finishing) {
        p.finishing = finishing;
        const std::vector<Mesh*> meshes =
            generator.parseClipperPocket3DUpdateMesh({outer, island}, {}, p, false, false);
        for (Mesh* mesh : meshes) {
            EXPECT_EQ(mesh->name, "tempmesh");
            EXPECT_EQ(mesh->kind, MeshType::Vector2D);
            EXPECT_EQ(mesh->parent, nullptr); // the caller's, not the scene's
        }
        const size_t n = meshes.size();
        for (Mesh* mesh : meshes)
            delete mesh;
        return n;
    };
    const size_t finishing = count(true);
    ASSERT_GE(finishing, 1u);
    EXPECT_EQ(count(false), finishing + 1); // the island is added as it is

    // Subtracting a cut-out that covers the whole grown outline (grown by 7)
    // leaves nothing of it; without finishing the island still follows.
    p.finishing = false;
    // Grown by 7, the outline spans -7 to 27; the cut-out spans -20 to 40 and covers it
    // completely.
    const std::vector<Mesh*> cut = generator.parseClipperPocket3DUpdateMesh(
        {outer, island}, {enginetest::square(-20, -20, 60)}, p, true, true);
    EXPECT_EQ(cut.size(), 1u);
    for (Mesh* mesh : cut)
        delete mesh;
}

} // namespace
