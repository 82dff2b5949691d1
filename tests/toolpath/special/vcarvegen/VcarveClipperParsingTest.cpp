// The older V-carve generator's stages: reading outlines, the layers of
// the polygon carving and of the V-carving with their insets, the final
// layer, and which V layer a clearing layer keeps inside.
#include "tests/toolpath/special/vcarvegen/VcarveTestScene.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/special/vcarvegen/VcarveRules.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>

namespace {

using specialtest::rectangleOutline;
using vcarvetest::insideBy;
using vcarvetest::VcarveScene;

// Per layer height, how far inside the 40 x 30 rectangle its outermost
// vertex lies.
std::map<double, double> outermostByHeight(const PathHelper& helper)
{
    std::map<double, double> heights;
    for (const PathVertex& v : helper.vertices) {
        const double inside = insideBy(glm::vec3(v.x, v.y, v.z), 0, 0, 40, 30);
        auto [it, fresh] = heights.emplace(v.z, inside);
        if (!fresh)
            it->second = std::min(it->second, inside);
    }
    return heights;
}

std::set<double> heightsOf(const PathHelper& helper)
{
    std::set<double> heights;
    for (const PathVertex& v : helper.vertices)
        heights.insert(v.z);
    return heights;
}

TEST(VcarveClipperParsing, OutlinesAreReadFromTheLastLineMeshOfATree)
{
    VcarveScene s;
    VcarveGenerator generator(&s.scene);
    Mesh group("group", nullptr, MeshType::Model);
    EXPECT_TRUE(generator.GetPolygonFromMesh(&group, true).points.empty());

    // The segment pairs repeat every inner point: each is read once.
    Mesh* outline = rectangleOutline(0, 0, 40, 30);
    s.scene.add(outline);
    const glm::polygon read = generator.GetPolygonFromMesh(outline, true);
    EXPECT_EQ(read.points, (std::vector<glm::dvec2>{{0, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}}));
    EXPECT_TRUE(read.closed);
    EXPECT_EQ(generator.bounds.max.x, 40.0f);
}

TEST(VcarveClipperParsing, PolygonCarvingLayers)
{
    struct Case
    {
        const char* what;
        float start, end, step;
        bool finalLayer;
        std::set<double> heights;
    };
    const Case cases[] = {
        {"depth 3 in steps of 2: two of 1.5", 1, 4, 2, false, {-4.0, -2.5}},
        {"equal depths: no layer", 1, 1, 2, false, {}},
        {"equal depths, the final layer", 1, 1, 2, true, {-1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VcarveScene s;
        VcarveGenerator generator(&s.scene);
        VcarveParam v = vcarvetest::vBit();
        v.machiningType = 0;
        v.startDepth = c.start;
        v.endDepth = c.end;
        v.stepDown = c.step;
        v.enableLastLayer = c.finalLayer;
        generator.ParseClipper_Polygon({glm::polygon({{0, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}})},
                                       v, 0.0f);
        ASSERT_TRUE(generator.pathHelper);
        EXPECT_EQ(heightsOf(*generator.pathHelper), c.heights);
        EXPECT_EQ(generator.meshIds.size(), c.heights.empty() ? 0u : 1u);
    }
}

TEST(VcarveClipperParsing, VLayersAreInsetByTheBitsReach)
{
    struct Case
    {
        const char* what;
        float end;
        int32_t toolType;
        double returned;
        std::map<double, double> outermost;
    };
    const Case cases[] = {
        // Reach 2 at a step of 2; the final layer adds the reach at 1.
        {"depth 3 in steps of 2", 3, 2, -2.0, {{-3.0, 3.0}, {-2.0, 2.0}}},
        {"depth 4: two layers, no final one", 4, 2, -2.0, {{-4.0, 4.0}, {-2.0, 2.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VcarveScene s;
        VcarveGenerator generator(&s.scene);
        VcarveParam v = vcarvetest::vBit();
        v.stepDown = 2.0f;
        v.endDepth = c.end;
        v.toolType = c.toolType;
        v.singleRing = true;
        Mesh* outline = s.select(rectangleOutline(0, 0, 40, 30));
        EXPECT_DOUBLE_EQ(generator.ParseClipper_MeshV({outline}, v, 0.0f), c.returned);
        const std::map<double, double> outermost = outermostByHeight(*generator.pathHelper);
        ASSERT_EQ(outermost.size(), c.outermost.size());
        for (const auto& [height, inset] : c.outermost) {
            ASSERT_TRUE(outermost.count(height)) << height;
            EXPECT_NEAR(outermost.at(height), inset, 0.01) << height;
        }
        // The outlines come back as the regions after the run.
        ASSERT_EQ(generator.regions.size(), 1u);
        EXPECT_EQ(generator.regions[0].points.front(), glm::dvec2(0, 0));
    }

    // Any other cutter has no inset: every layer starts where the first did.
    VcarveScene s;
    VcarveGenerator generator(&s.scene);
    VcarveParam v = vcarvetest::vBit();
    v.stepDown = 2.0f;
    v.endDepth = 4.0f;
    v.toolType = 1;
    v.singleRing = true;
    Mesh* outline = s.select(rectangleOutline(0, 0, 40, 30));
    EXPECT_EQ(generator.ParseClipper_MeshV({outline}, v, 0.0f), 0.0);
    const std::map<double, double> flat = outermostByHeight(*generator.pathHelper);
    ASSERT_EQ(flat.size(), 2u);
    EXPECT_EQ(flat.begin()->second, flat.rbegin()->second);
}

TEST(VcarveClipperParsing, TheFinalLayerIgnoresHeightsOtherRunsLeft)
{
    // Depth 1 in steps of 2 makes no full layer, only the final one; an
    // earlier run that ended at this depth must not cancel it.
    VcarveScene s;
    VcarveGenerator generator(&s.scene);
    VcarveParam v = vcarvetest::vBit();
    v.stepDown = 2.0f;
    v.endDepth = 1.0f;
    Mesh* outline = s.select(rectangleOutline(0, 0, 40, 30));
    PathContant::working_height = -1.0;
    generator.ParseClipper_MeshV({outline}, v, 0.0f);
    EXPECT_EQ(heightsOf(*generator.pathHelper), (std::set<double>{-1.0}));
    EXPECT_EQ(generator.meshIds.size(), 1u);
}

TEST(VcarveClipperParsing, AClearingLayerKeepsInsideTheVLayerReachingItsDepth)
{
    // (clearing depth reached, V step) -> V layer index, the inset being
    // (index + 1) x the V inset.
    struct Case
    {
        double depth, vStep;
        int index;
    };
    const Case cases[] = {
        // Flat steps of 0.5 under V steps of 0.5: layer k at k x the inset.
        {0.5, 0.5, 0},
        {1.0, 0.5, 1},
        {1.5, 0.5, 2},
        // Under V steps of 1: 1, 1, 2, 2 x the inset.
        {0.5, 1.0, 0},
        {1.0, 1.0, 0},
        {1.5, 1.0, 1},
        {2.0, 1.0, 1},
        // No V layers.
        {1.0, 0.0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VcarveRules::vLayerIndex(c.depth, c.vStep), c.index) << c.depth << " " << c.vStep;

    // A clearing run with a zero step-over makes no passes for its stage.
    VcarveScene s;
    VcarveGenerator generator(&s.scene);
    Mesh* outline = s.select(rectangleOutline(0, 0, 40, 30));
    ClearParamF clear;
    clear.endDepth = 2.0f;
    clear.stepOver = 0.0;
    generator.ParseClipper_MeshC(-1.0, -1.0, 1.0, {outline}, clear, 0.0f);
    EXPECT_TRUE(generator.pathHelper->vertices.empty());
    EXPECT_TRUE(generator.meshIds.empty());
}

} // namespace
