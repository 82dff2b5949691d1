// The layer plan of one group of outlines: depth layers and finishing layer,
// effective cutter radius, signed offsets, pocket ring order, tab bands,
// and the passes parseClipper_YK leaves at those heights and offsets.
#include "geometry/MathConstants.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/Sigs.h"
#include "tests/support/EngineScene.h"
#include "tests/toolpath/engine/EngineMeshes.h"
#include "tests/toolpath/engine/LayerCallLog.h"
#include "tests/toolpath/engine/PipelineScene.h"
#include "toolpath/engine/CuboidSupport.h"
#include "toolpath/engine/LayerRules.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/TriangleSupport.h"

#include <boost/signals2/shared_connection_block.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using enginetest::rectangleMesh;

ContourParam layerRecord(float start, float end, float stepDown, bool finishing = false,
                         float finishThickness = 0.0f)
{
    ContourParam p;
    p.startDepth = start;
    p.endDepth = end;
    p.stepDown = stepDown;
    p.enableLastLayer = finishing;
    p.finishStepDown = finishThickness;
    return p;
}

TEST(LayerRuleDepth, LayersAndFinishingLayer)
{
    struct Case
    {
        ContourParam param;
        float step;
        int count;
    };
    const Case cases[] = {
        {layerRecord(0, 3, 1), 1.0f, 3},
        {layerRecord(0, 3, 1, true, 0.5f), 2.5f / 3.0f, 3},
        {layerRecord(0, 3, 1, true, 4.0f), 3.0f, 1},
        {layerRecord(0, 3, -1), 1.0f, 3}, // the step-down's sign does not matter
        {layerRecord(1, 3.5f, 1), 2.5f / 3.0f, 3},
        {layerRecord(2, 2, 1), 0.0f, 0},
        {layerRecord(2, 2, 1, true, 0.0f), 0.0f, 1},
    };
    for (const Case& c : cases) {
        float step = -7.0f;
        int count = -7;
        ASSERT_TRUE(LayerRules::depthLayers(c.param, step, count));
        EXPECT_NEAR(step, c.step, 1e-6f);
        EXPECT_EQ(count, c.count);
    }
}

TEST(LayerRuleDepth, TinyStepDownMakesNoPlanAndNegativeFinishingIsRefused)
{
    float step = -7.0f;
    int count = -7;
    EXPECT_FALSE(LayerRules::depthLayers(layerRecord(0, 3, 1e-7f), step, count));
    EXPECT_EQ(step, -7.0f);
    EXPECT_EQ(count, -7);
    // A negative finishing thickness would push the layers below the end
    // depth.
    EXPECT_THROW(LayerRules::depthLayers(layerRecord(0, 3, 1, true, -0.5f), step, count),
                 std::invalid_argument);
}

ContourParam toolRecord(int toolType, int contourType, float radius, float depth)
{
    ContourParam p = layerRecord(0, depth, 1);
    p.toolType = toolType;
    p.contourType = contourType;
    p.toolRadius = radius;
    p.positionOffset = 0.0f;
    return p;
}

TEST(LayerRulePathParams, VBitEngravingAndPlainTools)
{
    // A sharp V-bit of 90 degrees on a depth of 2: the cone is 2 wide there.
    ContourParam vbit = toolRecord(2, 0, 3.0f, 2.0f);
    vbit.toolAngle = 90.0f;
    vbit.tipRadius = 0.0f;
    vbit.stepOver = 50.0;
    EXPECT_NEAR(LayerRules::effectiveRadius(vbit), 2.0f, 1e-5f);
    PathMode mode = ParallelOneWay;
    float offset = 9.0f, stepover = 9.0f;
    LayerRules::pathParams(vbit, mode, offset, stepover);
    EXPECT_EQ(mode, Contour);
    EXPECT_NEAR(offset, -2.0f, 1e-5f);
    EXPECT_EQ(stepover, 9.0f); // a contour leaves the spacing alone

    // The same tool in an offset pocket keeps its cone inside the outline
    // at the face: its centre stays the cone's radius there from the wall,
    // and its spacing comes from the tool radius.
    vbit.contourType = 4;
    EXPECT_NEAR(LayerRules::effectiveRadius(vbit), 2.0f, 1e-5f);
    LayerRules::pathParams(vbit, mode, offset, stepover);
    EXPECT_EQ(mode, OffsetPocket);
    EXPECT_NEAR(offset, -2.0f, 1e-5f);
    EXPECT_NEAR(stepover, 3.0f, 1e-6f);

    // An engraving tool: cone plus tip, spacing from the tip.
    ContourParam engraving = toolRecord(3, 3, 1.5f, 2.0f);
    engraving.toolHalfAngle = 15.0f;
    engraving.tipRadius = 0.1f;
    engraving.stepOver = 40.0;
    const float expected = std::tan(15.0f * Math::kPiF / 180.0f) * 2.0f + 0.1f;
    EXPECT_NEAR(LayerRules::effectiveRadius(engraving), expected, 1e-5f);
    LayerRules::pathParams(engraving, mode, offset, stepover);
    EXPECT_EQ(mode, ParallelZigzag);
    EXPECT_NEAR(offset, -expected, 1e-5f);
    EXPECT_NEAR(stepover, 0.08f, 1e-6f);
}

// A pointed cutter keeps its centre the cone's radius at the face from the
// wall, in a contour as in a pocket: its flat tip plus the cone over the
// cut's depth, never more than its body, the included angle or the half
// angle, whichever the record holds.
TEST(LayerRulePathParams, PointedCuttersOffsetByTheirRadiusAtTheCutsDepth)
{
    struct Case
    {
        const char* what;
        int toolType;
        int contourType;
        float depth;
        float tipRadius;
        float angle;
        float halfAngle;
        float expected;
    };
    const float t30 = std::tan(30.0f * Math::kPiF / 180.0f);
    const Case cases[] = {
        {"V-bit 0.2 tip, 60 deg, 0.05 deep, pocket", 2, 4, 0.05f, 0.1f, 60.0f, 0.0f,
         0.1f + 0.05f * t30},
        {"the same in a scan-line pocket", 2, 3, 0.05f, 0.1f, 60.0f, 0.0f, 0.1f + 0.05f * t30},
        {"the same on a contour", 2, 1, 0.05f, 0.1f, 60.0f, 0.0f, 0.1f + 0.05f * t30},
        {"V-bit with only its half angle", 2, 4, 0.05f, 0.1f, 0.0f, 30.0f, 0.1f + 0.05f * t30},
        {"V-bit deeper than its cone: its body", 2, 4, 10.0f, 0.1f, 60.0f, 0.0f, 1.5f},
        {"engraving with only its included angle", 3, 4, 0.05f, 0.05f, 60.0f, 0.0f,
         0.05f + 0.05f * t30},
    };
    for (const Case& c : cases) {
        ContourParam p = toolRecord(c.toolType, c.contourType, 1.5f, c.depth);
        p.tipRadius = c.tipRadius;
        p.toolAngle = c.angle;
        p.toolHalfAngle = c.halfAngle;
        p.stepOver = 50.0;
        EXPECT_NEAR(LayerRules::effectiveRadius(p), c.expected, 1e-5f) << c.what;
        PathMode mode = ParallelOneWay;
        float offset = 0.0f, stepover = 0.0f;
        LayerRules::pathParams(p, mode, offset, stepover);
        EXPECT_NEAR(std::fabs(offset), c.expected, 1e-5f) << c.what;
    }
}

TEST(LayerRulePathParams, SignedOffsetsByMachiningType)
{
    struct Case
    {
        int contourType;
        bool chamfer;
        PathMode mode;
        float offset;
    };
    const Case cases[] = {
        {0, false, Contour, -1.7f},       {1, false, Contour, 1.7f},
        {6, false, Contour, 0.0f},        {0, true, Contour, -0.2f},
        {1, true, Contour, 0.2f},         {2, false, ParallelOneWay, 5.0f},
        {5, false, ParallelZigzag, 5.0f}, {9, false, ParallelZigzag, 5.0f},
    };
    for (const Case& c : cases) {
        ContourParam p = toolRecord(0, c.contourType, 1.5f, 3.0f);
        p.positionOffset = 0.2f;
        p.chamferMode = c.chamfer;
        // Types that set nothing keep what the caller had.
        PathMode mode = ParallelZigzag;
        float offset = 5.0f, stepover = 5.0f;
        LayerRules::pathParams(p, mode, offset, stepover);
        EXPECT_EQ(mode, c.mode) << c.contourType;
        EXPECT_NEAR(offset, c.offset, 1e-6f) << c.contourType;
    }
}

TEST(LayerRuleOrder, PocketDirectionsMapAndContoursKeepOrder)
{
    const std::pair<int, PathOrders> table[] = {
        {0, OutsideToInside}, {1, InsideToOutside}, {2, BackToFront},
        {3, FrontToBack},     {7, KeepOrder},       {-1, KeepOrder},
    };
    PathGenerator generator(nullptr);
    for (const auto& [direction, order] : table) {
        PathOrders got = InsideToOutside;
        generator.SetPathOrder(direction, got);
        EXPECT_EQ(got, order) << direction;
        ContourParam p;
        p.offsetDirection = direction;
        EXPECT_EQ(LayerRules::pathOrderOf(OffsetPocket, p), order);
        EXPECT_EQ(LayerRules::pathOrderOf(ParallelZigzag, p), order);
        EXPECT_EQ(LayerRules::pathOrderOf(Contour, p), KeepOrder);
        EXPECT_EQ(LayerRules::pathOrderOf(ParallelOneWay, p), KeepOrder);
    }
}

TEST(LayerRuleSteps, TotalStepsAndHandedOnRadius)
{
    PathGenerator generator(nullptr);
    EXPECT_EQ(generator.CalcTotalSteps(2, layerRecord(0, 3, 1)), 6);
    EXPECT_EQ(generator.CalcTotalSteps(2, layerRecord(0, 3, 1, true, 0.5f)), 8);
    EXPECT_EQ(generator.CalcTotalSteps(2, layerRecord(0, 3, 1, true, 0.0f)), 6);
    EXPECT_EQ(generator.CalcTotalSteps(2, layerRecord(0, 3, 0.0f)), 0);

    ContourParam engraving = toolRecord(3, 4, 1.5f, 2.0f);
    engraving.toolAngle = 30.0f;
    engraving.tipRadius = 0.1f;
    EXPECT_NEAR(generator.CalcToolOffset(engraving), 0.636f, 1e-3f);
    engraving.toolType = 0;
    EXPECT_EQ(generator.CalcToolOffset(engraving), 1.5f);
}

// A generator over a scene with the outline meshes of one group.
struct LayerRulePasses : ::testing::Test
{
    Mesh* outline(double x, double y, double w, double h)
    {
        Mesh* mesh = rectangleMesh(x, y, w, h);
        world.scene.add(mesh);
        return mesh;
    }
    std::vector<PathVertex>& passes() { return generator.pathHelper->vertices; }
    std::set<double> cutHeights()
    {
        std::set<double> heights;
        for (const PathVertex& v : passes())
            if (v.moveKind != PathVertex::kRapid)
                heights.insert(std::round(v.z * 1e4) / 1e4);
        return heights;
    }

    enginetest::SavedEngineValues saved;
    brenwick::test::EngineScene world;
    PathGenerator generator{&world.scene};
};

TEST_F(LayerRulePasses, InsideContourAtEachLayerHeightAndOffset)
{
    ContourParam p = toolRecord(0, 0, 1.5f, 3.0f);
    p.positionOffset = 0.2f;
    generator.parseClipper_YK({outline(0, 0, 20, 10)}, p, 0.0f, false);
    ASSERT_FALSE(passes().empty());
    EXPECT_EQ(cutHeights(), (std::set<double>{-1.0, -2.0, -3.0}));
    EXPECT_EQ(PathContant::cengshu, 3);
    // The cuts run 1.7 inside the outline.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const PathVertex& v : passes())
        if (v.moveKind != PathVertex::kRapid) {
            minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
            minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        }
    EXPECT_NEAR(minX, 1.7, 1e-3);
    EXPECT_NEAR(maxX, 18.3, 1e-3);
    EXPECT_NEAR(minY, 1.7, 1e-3);
    EXPECT_NEAR(maxY, 8.3, 1e-3);
    // The run ends with a rapid up to the start height.
    EXPECT_EQ(passes().back().moveKind, PathVertex::kRapid);
    EXPECT_EQ(passes().back().z, p.startZ);
    EXPECT_EQ(generator.generatedParams.size(), 1u);
}

TEST_F(LayerRulePasses, FinishingLayerSpreadsTheRestAndCutsTheBottom)
{
    ContourParam p = toolRecord(0, 1, 1.0f, 3.0f);
    p.enableLastLayer = true;
    p.finishStepDown = 0.5f;
    generator.parseClipper_YK({outline(0, 0, 10, 10)}, p, 0.0f, false);
    EXPECT_EQ(cutHeights(), (std::set<double>{-0.8333, -1.6667, -2.5, -3.0}));
    EXPECT_EQ(PathContant::cengshu, 4);

    generator.generatedParams.clear();
    p.finishStepDown = 4.0f;
    generator.parseClipper_YK({outline(30, 0, 10, 10)}, p, 0.0f, false);
    EXPECT_EQ(cutHeights(), (std::set<double>{-3.0}));
}

TEST_F(LayerRulePasses, TinyStepDownLeavesNoPassAndNoPreview)
{
    ContourParam p = toolRecord(0, 0, 1.0f, 3.0f);
    p.stepDown = 1e-7f;
    generator.parseClipper_YK({outline(0, 0, 10, 10)}, p, 0.0f, false);
    EXPECT_TRUE(passes().empty());
    EXPECT_TRUE(generator.generatedParams.empty());
    generator.parseClipper_YK({}, toolRecord(0, 0, 1.0f, 3.0f), 0.0f, false);
    EXPECT_TRUE(generator.generatedParams.empty());
}

TEST_F(LayerRulePasses, OffsetPocketLayersStayAboveTheEndDepth)
{
    ContourParam p = toolRecord(0, 4, 1.0f, 2.5f);
    p.stepOver = 50.0;
    generator.parseClipper_YK({outline(0, 0, 12, 12)}, p, 0.0f, false);
    ASSERT_FALSE(passes().empty());
    const std::set<double> heights = cutHeights();
    EXPECT_NEAR(*heights.begin(), -2.5, 1e-4);
    for (const PathVertex& v : passes())
        if (v.moveKind != PathVertex::kRapid) {
            EXPECT_GE(v.x, 1.0 - 1e-3);
            EXPECT_LE(v.x, 11.0 + 1e-3);
        }
    EXPECT_EQ(passes().back().z, p.startZ);
}

// The depth of each cut vertex, in cutting order, with the outline (left
// or right square) it belongs to.
std::vector<std::pair<bool, double>> cutsByOutline(const std::vector<PathVertex>& vertices)
{
    std::vector<std::pair<bool, double>> cuts;
    for (const PathVertex& v : vertices)
        if (v.moveKind != PathVertex::kRapid && v.z < -0.5)
            cuts.emplace_back(v.x > 15.0, std::round(v.z * 1e4) / 1e4);
    return cuts;
}

TEST_F(LayerRulePasses, PlainContourCutsLayerByLayerHelicalOutlineByOutline)
{
    ContourParam p = toolRecord(0, 1, 1.0f, 2.0f);
    generator.parseClipper_YK({outline(0, 0, 10, 10), outline(20, 0, 10, 10)}, p, 0.0f, false);
    auto cuts = cutsByOutline(passes());
    ASSERT_FALSE(cuts.empty());
    // Layer 1 of both outlines before layer 2.
    for (size_t i = 1; i < cuts.size(); ++i)
        EXPECT_LE(cuts[i].second, cuts[i - 1].second + 1e-9);
    EXPECT_TRUE(std::any_of(cuts.begin(), cuts.end(),
                            [](const auto& c) { return c.first && c.second == -1.0; }));

    p.useHelix = true;
    generator.parseClipper_YK({outline(0, 0, 10, 10), outline(40, 0, 10, 10)}, p, 0.0f, false);
    cuts = cutsByOutline(passes());
    ASSERT_FALSE(cuts.empty());
    // All of one outline, down to the bottom, before the other.
    size_t switches = 0;
    for (size_t i = 1; i < cuts.size(); ++i)
        switches += cuts[i].first != cuts[i - 1].first ? 1 : 0;
    EXPECT_EQ(switches, 1u);
    const auto firstOfSecond = std::find_if(
        cuts.begin(), cuts.end(), [&](const auto& c) { return c.first != cuts[0].first; });
    ASSERT_NE(firstOfSecond, cuts.end());
    // The first outline reaches the bottom before the second begins.
    const auto deepest =
        std::min_element(cuts.begin(), firstOfSecond,
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LT(deepest->second, -1.5);
}

// Two squares that lie apart, given as one group to an inside contour.
struct TwoOutlines : LayerRulePasses
{
    // The square of each run of cuts, in cutting order. Every cut lies in
    // one of the squares, the cutter's radius 1 inside its outline.
    std::vector<int> runsOverTwoSquares(bool helix)
    {
        ContourParam p = toolRecord(0, 0, 1.0f, 2.0f);
        p.useHelix = helix;
        generator.parseClipper_YK({outline(0, 0, 10, 10), outline(20, 0, 6, 6)}, p, 0.0f, false);
        struct Square
        {
            double x, y, side;
        };
        const Square squares[] = {{0, 0, 10}, {20, 0, 6}};
        std::vector<int> runs;
        for (const PathVertex& v : passes()) {
            if (v.moveKind == PathVertex::kRapid || v.z > -0.01)
                continue;
            int inside = -1;
            for (int k = 0; k < 2; ++k) {
                const Square& s = squares[k];
                const double depth =
                    std::min({v.x - s.x, s.x + s.side - v.x, v.y - s.y, s.y + s.side - v.y});
                if (depth > 0.0) {
                    inside = k;
                    EXPECT_NEAR(depth, 1.0, 1e-3) << "a cut at (" << v.x << ", " << v.y << ")";
                }
            }
            EXPECT_NE(inside, -1) << "a cut outside both squares at (" << v.x << ", " << v.y << ")";
            if (runs.empty() || runs.back() != inside)
                runs.push_back(inside);
        }
        return runs;
    }
};

struct HelicalTwoOutlines : TwoOutlines
{
};

TEST_F(HelicalTwoOutlines, EachOutlineGetsItsOwnHelixInsideIt)
{
    // One helical pass per square, all of one before the other.
    EXPECT_EQ(runsOverTwoSquares(true), (std::vector<int>{0, 1}));
}

TEST_F(TwoOutlines, PlainContourCutsEachOutlineOnEveryLayer)
{
    // Layer 1 of both squares, then layer 2 of both.
    EXPECT_EQ(runsOverTwoSquares(false), (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(LayerRulePasses, TabsCarryTheirBandAndSkipStrangers)
{
    Mesh* square = outline(0, 0, 20, 20);
    Mesh* other = outline(40, 0, 20, 20);
    auto place = [](Mesh* parent, int shape, glm::vec3 at) {
        Mesh* marker = MeshHelper::creatTriangle(at, 1.0f);
        parent->add(marker);
        support tab;
        tab.shape = shape;
        tab.length = 4.0f;
        tab.width = 1.0f;
        tab.position = at;
        tab.normal = glm::vec3(1.0f, 0.0f, 0.0f);
        tab.idmesh = marker->uuid;
        tab.mesh_uuid = parent->uuid;
        return tab;
    };
    ContourParam p = toolRecord(0, 1, 1.5f, 3.0f);
    p.supports = {place(square, 0, {10, 0, 0}), place(square, 1, {20, 10, 0}),
                  place(other, 0, {50, 0, 0})};
    p.supports.push_back(p.supports.front());
    p.supports.back().idmesh = "gone";

    generator.pathHelper = std::make_shared<PathHelper>();
    generator.ProcessSupports(p, {square}, -1.5f);
    auto& tabs = generator.pathHelper->supports;
    ASSERT_EQ(tabs.size(), 2u);
    auto* triangle = dynamic_cast<TriangleSupport*>(tabs[0].get());
    auto* cuboid = dynamic_cast<CuboidSupport*>(tabs[1].get());
    ASSERT_NE(triangle, nullptr);
    ASSERT_NE(cuboid, nullptr);
    EXPECT_FLOAT_EQ(triangle->size.y, 6.0f);
    // Length plus the path's offset on both sides: 4 + |2 x (0 - 1.5)|.
    EXPECT_FLOAT_EQ(triangle->size.x, 7.0f);
    EXPECT_FLOAT_EQ(triangle->topHeight, -2.0f);
    EXPECT_FLOAT_EQ(cuboid->footHeight, -3.0f);
    EXPECT_DOUBLE_EQ(PathContant::tab_thickness, -2.0);

    generator.clear();
    generator.ProcessSupports(p, {square}, 0.0f);
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_FLOAT_EQ(dynamic_cast<TriangleSupport*>(tabs[0].get())->size.y, 2.0f);

    // A chamfer builds no tabs, and neither does an empty list.
    p.chamferMode = true;
    generator.parseClipper_YK({square}, p, 0.0f, false);
    EXPECT_TRUE(generator.pathHelper->supports.empty());
    p.chamferMode = false;
    p.supports.clear();
    generator.parseClipper_YK({square}, p, 0.0f, false);
    EXPECT_TRUE(generator.pathHelper->supports.empty());
}

TEST_F(LayerRulePasses, ProgressStepPerLayerCallUnlessBlocked)
{
    std::vector<int> steps;
    auto connection = Sigs::get()->sigProgress.connect([&](int step) { steps.push_back(step); });
    ContourParam p = toolRecord(0, 0, 1.0f, 3.0f);
    generator.progressStep = 1;
    generator.parseClipper_YK({outline(0, 0, 10, 10)}, p, 0.0f, false);
    EXPECT_EQ(steps, (std::vector<int>{2, 3, 4}));
    {
        boost::signals2::shared_connection_block block(connection);
        generator.parseClipper_YK({outline(20, 0, 10, 10)}, p, 0.0f, false);
    }
    EXPECT_EQ(steps.size(), 3u);
    EXPECT_EQ(generator.progressStep, 7);
    connection.disconnect();
}

TEST_F(LayerRulePasses, CuttingAndNextRadiusReachTheEngine)
{
    // The engine cuts with the tip of an engraving tool and the full radius
    // of any other, in contours and pockets alike; the next tool's radius
    // goes with every layer.
    struct Case
    {
        int toolType;
        int contourType;
        float cutting;
    };
    const Case cases[] = {
        {0, 0, 1.5}, {2, 0, 1.5}, {3, 0, 0.1}, {0, 4, 1.5}, {3, 4, 0.1}, {2, 4, 1.5},
    };
    std::vector<enginetest::RequestedLayer> log;
    enginetest::logLayerRequests(generator, log);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tool " << c.toolType << " type " << c.contourType);
        ContourParam p = toolRecord(c.toolType, c.contourType, 1.5f, 2.0f);
        p.tipRadius = 0.1f;
        p.toolAngle = 90.0f;
        p.toolHalfAngle = 30.0f;
        p.stepOver = 40.0;
        log.clear();
        generator.parseClipper_YK({outline(0, 0, 20, 20)}, p, 0.7f, false);
        ASSERT_FALSE(log.empty());
        for (const auto& layer : log) {
            EXPECT_DOUBLE_EQ(layer.call.toolRadius, c.cutting);
            EXPECT_FLOAT_EQ(layer.call.secondRatio, 0.7f);
        }
    }
}

// One engine call as a layer loop should make it.
struct ExpectedLayer
{
    double z;
    float step;
    bool first;
    bool finishing;
    bool retract;
};

// The log holds whole repeats of `pattern` (one per region of the group),
// and at least one.
void expectRepeats(const std::vector<enginetest::RequestedLayer>& log,
                   const std::vector<ExpectedLayer>& pattern)
{
    ASSERT_FALSE(log.empty());
    ASSERT_EQ(log.size() % pattern.size(), 0u) << log.size() << " calls";
    for (size_t i = 0; i < log.size(); ++i) {
        const ExpectedLayer& e = pattern[i % pattern.size()];
        const OffsetEngine::LayerCall& call = log[i].call;
        SCOPED_TRACE(::testing::Message() << "call " << i);
        EXPECT_NEAR(log[i].workingHeight, e.z, 1e-4);
        EXPECT_NEAR(call.layerStep, e.step, 1e-4);
        EXPECT_EQ(call.firstLayer, e.first);
        EXPECT_EQ(call.finishing, e.finishing);
        EXPECT_EQ(call.retract, e.retract);
    }
}

TEST_F(LayerRulePasses, EachBranchCallsTheEngineLayerByLayer)
{
    // Depth 3 in steps of 1 with a finishing layer of 0.5: three layers of
    // 0.8333, then the finishing call at the bottom.
    const double a = -2.5 / 3.0, b = -5.0 / 3.0;
    const float step = 2.5f / 3.0f;
    std::vector<enginetest::RequestedLayer> log;
    enginetest::logLayerRequests(generator, log);
    ContourParam p = toolRecord(0, 0, 1.0f, 3.0f);
    p.enableLastLayer = true;
    p.finishStepDown = 0.5f;
    p.stepOver = 40.0;

    // All outlines at one depth before the next.
    generator.parseClipper_YK({outline(0, 0, 20, 20)}, p, 0.0f, false);
    expectRepeats(log, {{a, step, true, false, false},
                        {b, step, false, false, false},
                        {-2.5, step, false, false, false},
                        {-3.0, 0.5f, false, true, false}});

    // An offset pocket runs the same layers ring by ring.
    log.clear();
    p.contourType = 4;
    generator.parseClipper_YK({outline(0, 0, 20, 20)}, p, 0.0f, false);
    expectRepeats(log, {{a, step, true, false, false},
                        {b, step, false, false, false},
                        {-2.5, step, false, false, false},
                        {-3.0, 0.5f, false, true, false}});

    // A helical contour: its finishing call keeps the layer step, and the
    // retract follows at the bottom with the retract depth as its step.
    log.clear();
    p.contourType = 1;
    p.useHelix = true;
    p.useHelixRetract = true;
    p.retractLayerDepth = 1.0;
    generator.parseClipper_YK({outline(0, 0, 20, 20)}, p, 0.0f, false);
    expectRepeats(log, {{a, step, true, false, false},
                        {b, step, false, false, false},
                        {-2.5, step, false, false, false},
                        {-3.0, step, false, true, false},
                        {-3.0, 1.0f, false, false, true}});
    EXPECT_EQ(log.back().call.secondRatio, 0.0f);
}

TEST_F(LayerRulePasses, OlderPipelinesCallTheEngineLayerByLayer)
{
    // Depth 5 in steps of 2 with a finishing layer of 1: three layers of
    // 4/3, then the finishing call at the bottom, in both older builders.
    const float step = 4.0f / 3.0f;
    const std::vector<ExpectedLayer> pattern{{-4.0 / 3.0, step, true, false, false},
                                             {-8.0 / 3.0, step, false, false, false},
                                             {-4.0, step, false, false, false},
                                             {-5.0, 1.0f, false, false, false}};
    std::vector<enginetest::RequestedLayer> log;
    enginetest::logLayerRequests(generator, log);
    ContourParam p = toolRecord(0, 1, 1.0f, 5.0f);
    p.stepDown = 2.0f;
    p.enableLastLayer = true;
    p.finishStepDown = 1.0f;

    generator.parseClipper({outline(0, 0, 20, 20)}, p, 0.25f);
    expectRepeats(log, pattern);
    EXPECT_FLOAT_EQ(log.front().call.secondRatio, 0.25f);

    log.clear();
    std::vector<std::string> meshIds;
    std::vector<ContourParam> params;
    std::map<int, std::vector<std::string>> uuids;
    std::vector<std::vector<glm::vec4>> colours;
    generator.parseClipperNew({outline(0, 0, 20, 20)}, p, 0.25f, meshIds, params, nullptr, uuids,
                              colours);
    expectRepeats(log, pattern);
    EXPECT_FLOAT_EQ(log.front().call.secondRatio, 0.25f);
}

} // namespace
