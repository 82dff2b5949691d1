// The layered V-bit planner: layers and their depths, medial toolpaths,
// the inner region's boundary and its clearing rings, and the options that
// could never end.
#include "tests/toolpath/special/vcarve/VCarveShapes.h"
#include "toolpath/special/vcarve/ToolPathPlanner.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vcarve_test;
using Layers = std::vector<ToolPathPlanner::Layer>;

namespace {

ContourParam vbit(double tipRadius = 0.5, double stepOver = 50)
{
    ContourParam p;
    p.toolType = 2;
    p.toolAngle = 90;
    p.tipRadius = static_cast<float>(tipRadius);
    p.stepOver = stepOver;
    p.toolName = "V 90";
    return p;
}

ContourParam flat(double radius = 3)
{
    ContourParam p;
    p.toolType = 1;
    p.toolRadius = static_cast<float>(radius);
    p.stepOver = 50;
    p.toolName = "Flat 6";
    return p;
}

ToolPathPlanner::LayerOptions layerOptions(double step, double limit = 1e6)
{
    ToolPathPlanner::LayerOptions o;
    o.included_angle = 90;
    o.start_depth = 0;
    o.layer_step = step;
    o.depth_limit = limit;
    o.radius_offset = 0;
    o.tolerance = 1e-6;
    return o;
}

Layers plan(const PathsD& contours, const ToolPathPlanner::LayerOptions& o,
            const std::vector<ContourParam>& params,
            const ToolPathPlanner::Options& chains = ToolPathPlanner::Options{})
{
    return ToolPathPlanner::generateLayerToolpaths(contours, o, params, segment_voronoi::Options{},
                                                   chains);
}

// An annulus between two tessellated circles: its medial axis is one loop.
PathsD annulus(double holeX)
{
    return {regular(72, 10), reversed(regular(72, 4, holeX, 0))};
}

} // namespace

TEST(VBitPlanner, NoPathNoLayer)
{
    EXPECT_TRUE(plan({}, layerOptions(1), {vbit()}).empty());
}

TEST(VBitPlanner, ShallowOutlineGivesOneLayer)
{
    const PathsD square = {rect(0, 0, 10, 10)};
    const Layers layers = plan(square, layerOptions(10), {vbit()});
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0].regions.size(), 1u);
    EXPECT_NEAR(layers[0].bottom_depth, 5, 1e-6);
    EXPECT_EQ(layers[0].toolpaths.size(), 4u);
    float deepest = 0;
    for (const auto& tp : layers[0].toolpaths) {
        EXPECT_FALSE(tp.closed);
        EXPECT_EQ(tp.param_index, 0);
        for (const auto& v : tp.points) {
            deepest = std::min(deepest, v[2]);
            // Each vertex sinks to its clearance under a 90 degree bit.
            EXPECT_NEAR(-v[2], nearestEdgeDistance(v[0], v[1], square), 1e-3);
        }
    }
    EXPECT_NEAR(deepest, -5, 1e-4);
}

TEST(VBitPlanner, DepthLimitEndsTheLayers)
{
    const Layers layers = plan({rect(0, 0, 20, 20)}, layerOptions(1, 1.5), {vbit()});
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_DOUBLE_EQ(layers[0].top_depth, 0);
    EXPECT_DOUBLE_EQ(layers[0].bottom_depth, 1);
    EXPECT_DOUBLE_EQ(layers[1].top_depth, 1);
    EXPECT_DOUBLE_EQ(layers[1].bottom_depth, 1.5);
    for (const auto& layer : layers)
        for (const auto& tp : layer.toolpaths)
            for (const auto& v : tp.points)
                EXPECT_GE(v[2], -layer.bottom_depth - 1e-5);
}

TEST(VBitPlanner, LayerWithoutReachIsEmpty)
{
    ToolPathPlanner::LayerOptions o = layerOptions(1);
    o.radius_offset = -1.5; // layer 0 reaches -0.5
    const Layers layers = plan({rect(0, 0, 10, 10)}, o, {vbit()});
    ASSERT_GE(layers.size(), 2u);
    EXPECT_TRUE(layers[0].regions.empty());
    EXPECT_TRUE(layers[0].toolpaths.empty());
    EXPECT_EQ(layers[1].index, 1u);
    EXPECT_FALSE(layers[1].toolpaths.empty());
}

TEST(VBitPlanner, ClosedAndOpenedLoops)
{
    // A centred annulus 6 wide: its axis is a loop of clearance 3. Layer 0
    // (reach 2) keeps the loop inside its inner region; layer 1 reaches
    // across, cuts the loop closed at its own depth and is the last.
    const Layers centred = plan(annulus(0), layerOptions(2), {vbit()});
    ASSERT_EQ(centred.size(), 2u);
    const auto& last = centred[1];
    EXPECT_EQ(last.regions.size(), 1u);
    ASSERT_EQ(last.toolpaths.size(), 1u);
    const auto& loop = last.toolpaths[0];
    EXPECT_TRUE(loop.closed);
    EXPECT_EQ(loop.group, 0u);
    EXPECT_EQ(loop.points.front(), loop.points.back());
    EXPECT_NE(loop.points[loop.points.size() - 2], loop.points.back());
    for (const auto& v : loop.points)
        EXPECT_NEAR(v[2], -3, 5e-3); // the tessellation moves the walls
    EXPECT_NEAR(last.bottom_depth, 3, 5e-3);

    // Off centre the loop's clearance runs from 2 to 4: in the layer from 3
    // its narrow side is shallow, so the loop opens and both its ends lie on
    // the layer's top. The axis has pieces shorter than the default merge
    // distance here, which would cut it at every such piece.
    ToolPathPlanner::Options fineJoins;
    fineJoins.node_merge_tolerance = 1e-3;
    const Layers offset = plan(annulus(2), layerOptions(3), {vbit()}, fineJoins);
    ASSERT_EQ(offset.size(), 2u);
    ASSERT_EQ(offset[1].toolpaths.size(), 1u);
    const auto& opened = offset[1].toolpaths[0];
    EXPECT_FALSE(opened.closed);
    EXPECT_NEAR(opened.points.front()[2], -3, 1e-4);
    EXPECT_NEAR(opened.points.back()[2], -3, 1e-4);
    float deepest = 0;
    for (size_t k = 0; k < opened.points.size(); ++k) {
        deepest = std::min(deepest, opened.points[k][2]);
        if (k > 0) {
            EXPECT_NE(opened.points[k], opened.points[k - 1]);
        }
    }
    EXPECT_NEAR(deepest, -4, 0.01);
}

TEST(VBitPlanner, InnerBoundaryFirstThenRings)
{
    // A 20 mm square in layers of 2: the band is a frame round the inner
    // region, whose boundary is cut first, then cleared.
    struct Case
    {
        const char* name;
        std::vector<ContourParam> params;
        int32_t vbitIndex;
        int32_t clearIndex; // -1: the V-bit clears alone
    };
    const Case cases[] = {
        {"V-bit alone", {vbit()}, 0, -1},
        {"with a clearing tool", {flat(), vbit()}, 1, 0},
    };
    for (const Case& c : cases) {
        const Layers layers = plan({rect(0, 0, 20, 20)}, layerOptions(2), c.params);
        ASSERT_GE(layers.size(), 2u) << c.name;
        const auto& layer = layers[0];
        ASSERT_EQ(layer.regions.size(), 2u) << c.name;
        const auto& tps = layer.toolpaths;
        ASSERT_GE(tps.size(), 3u) << c.name;
        // The boundary: a closed ring at the bottom, 2 in from the outline,
        // its id above the medial toolpaths' behind it.
        EXPECT_TRUE(tps[0].closed) << c.name;
        EXPECT_EQ(static_cast<uint64_t>(tps[0].id), tps[0].group) << c.name;
        EXPECT_GT(tps[0].id, tps[1].id) << c.name;
        for (const auto& v : tps[0].points) {
            EXPECT_NEAR(v[2], -2, 1e-5);
            EXPECT_NEAR(nearestEdgeDistance(v[0], v[1], {rect(0, 0, 20, 20)}), 2, 0.01);
        }
        size_t clearing = 0, vbitRings = 0;
        bool vbitRingSeen = false;
        for (const auto& tp : tps) {
            if (tp.param_index == c.clearIndex && c.clearIndex >= 0) {
                EXPECT_FALSE(vbitRingSeen) << c.name << ": clearing rings come first";
                EXPECT_TRUE(tp.closed);
                ++clearing;
            } else {
                EXPECT_EQ(tp.param_index, c.vbitIndex) << c.name;
                if (tp.closed && &tp != &tps[0]) {
                    vbitRingSeen = true;
                    ++vbitRings;
                }
            }
        }
        EXPECT_GT(vbitRings, 0u) << c.name;
        if (c.clearIndex >= 0) {
            EXPECT_GT(clearing, 0u) << c.name;
        }
        // Ids run 0, 1, 2, ... across the call.
        std::vector<int64_t> ids;
        for (const auto& l : layers)
            for (const auto& tp : l.toolpaths)
                ids.push_back(tp.id);
        std::sort(ids.begin(), ids.end());
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(ids[i], static_cast<int64_t>(i)) << c.name;
    }
}

TEST(VBitPlanner, WithoutVBitRecordTheIndexIsMinusOne)
{
    const Layers layers = plan({rect(0, 0, 10, 10)}, layerOptions(10), {flat()});
    ASSERT_EQ(layers.size(), 1u);
    ASSERT_FALSE(layers[0].toolpaths.empty());
    for (const auto& tp : layers[0].toolpaths)
        EXPECT_EQ(tp.param_index, -1);
    // An inner region to clear needs the V-bit's record.
    try {
        plan({rect(0, 0, 20, 20)}, layerOptions(2), {flat()});
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "The V-bit record is missing.");
    }
}

TEST(VBitPlanner, OptionsThatCouldNeverEndAreRefused)
{
    struct Case
    {
        const char* name;
        void (*change)(ToolPathPlanner::LayerOptions&);
    };
    const Case cases[] = {
        {"layer step 0", [](ToolPathPlanner::LayerOptions& o) { o.layer_step = 0; }},
        {"layer step -1", [](ToolPathPlanner::LayerOptions& o) { o.layer_step = -1; }},
        {"layer step nan", [](ToolPathPlanner::LayerOptions& o) { o.layer_step = std::nan(""); }},
        {"angle 0", [](ToolPathPlanner::LayerOptions& o) { o.included_angle = 0; }},
        {"angle 180", [](ToolPathPlanner::LayerOptions& o) { o.included_angle = 180; }},
        {"start depth nan", [](ToolPathPlanner::LayerOptions& o) { o.start_depth = std::nan(""); }},
        {"tolerance -1", [](ToolPathPlanner::LayerOptions& o) { o.tolerance = -1; }},
        {"tolerance inf", [](ToolPathPlanner::LayerOptions& o) { o.tolerance = HUGE_VAL; }},
        {"a million layers",
         [](ToolPathPlanner::LayerOptions& o) {
             o.included_angle = 0.01;
             o.layer_step = 0.1;
         }},
    };
    for (const Case& c : cases) {
        ToolPathPlanner::LayerOptions o = layerOptions(1);
        c.change(o);
        EXPECT_THROW(plan({rect(0, 0, 10, 10)}, o, {vbit()}), std::invalid_argument) << c.name;
    }
    // No limit (a NaN or an infinite one) is accepted.
    for (double limit : {std::nan(""), HUGE_VAL})
        EXPECT_EQ(plan({rect(0, 0, 10, 10)}, layerOptions(2, limit), {vbit()}).size(), 3u);
}

TEST(VBitPlanner, SharpVBitClearsWithTheWidthOfOneLayer)
{
    // No flat tip: rings half of 2 x step x tan(45) = 2 mm apart, the 12 mm
    // bit's 50 % step-over (6 mm) being wider than its cone cuts.
    ContourParam sharp = vbit(0.0);
    sharp.toolRadius = 6.0f;
    const Layers layers = plan({rect(0, 0, 20, 20)}, layerOptions(2), {sharp});
    ASSERT_GE(layers.size(), 1u);
    std::vector<double> widths;
    for (const auto& tp : layers[0].toolpaths) {
        if (!tp.closed)
            continue;
        float minX = 1e9, maxX = -1e9;
        for (const auto& v : tp.points) {
            minX = std::min(minX, v[0]);
            maxX = std::max(maxX, v[0]);
        }
        widths.push_back(maxX - minX);
    }
    // The boundary (16 wide) and its first ring coincide; then 2 mm steps.
    ASSERT_GE(widths.size(), 4u);
    EXPECT_NEAR(widths[0], 16, 0.01);
    for (size_t i = 2; i < widths.size(); ++i)
        EXPECT_NEAR(widths[i - 1] - widths[i], 4, 0.05) << i;

    // Without a step-over the V-bit's rings would never advance.
    try {
        plan({rect(0, 0, 20, 20)}, layerOptions(2), {vbit(0.0, 0.0)});
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("V 90"), std::string::npos) << e.what();
    }
}
