// Pockets cut by a sequence of tools: each further tool machines only the
// regions the tools before it left, its passes built with the next tool's
// effective radius, and progress reports its stages.
#include "geometry/MathConstants.h"
#include "tests/toolpath/engine/LayerCallLog.h"
#include "tests/toolpath/engine/PipelineScene.h"
#include "tests/toolpath/engine/ProgressLog.h"

#include "scene/Sigs.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using enginetest::ProgressLog;

ContourParam pocketTool(float radius, float depth = 2.0f, float stepDown = 1.0f)
{
    ContourParam p;
    p.contourType = 4;
    p.toolRadius = radius;
    p.tipRadius = radius;
    p.startDepth = 0.0f;
    p.endDepth = depth;
    p.stepDown = stepDown;
    p.stepOver = 40.0;
    return p;
}

struct RestMachining : ::testing::Test, enginetest::PipelineScene
{
    // The cut vertices of the preview records made with `tool`.
    size_t previewsBy(float radius) const
    {
        size_t count = 0;
        for (const ContourParam& p : generator.generatedParams)
            count += p.toolRadius == radius ? 1 : 0;
        return count;
    }
};

TEST_F(RestMachining, SecondToolMachinesWhatTheFirstLeft)
{
    // A narrow slot beside a wide room: a 6 mm tool clears the room but
    // cannot enter the 4 mm slot.
    Mesh* shape =
        outline({{0, 0}, {40, 0}, {40, 20}, {24, 20}, {24, 50}, {20, 50}, {20, 20}, {0, 20}});
    generator.selectedMeshes = {shape};
    generator.contourParams = {pocketTool(1.0f)};
    ProgressLog log;
    EXPECT_EQ(generator.parseSelected_YK(pocketTool(3.0f), false), 0);
    EXPECT_EQ(log.stages, (std::vector<std::string>{"1/2"}));
    EXPECT_EQ(log.totals, (std::vector<int>{2}));
    EXPECT_EQ(log.visible, (std::vector<bool>{true}));
    EXPECT_EQ(previewsBy(3.0f), 1u);
    ASSERT_GE(previewsBy(1.0f), 1u);
    EXPECT_EQ(generator.iteration, 1);
    // The last preview is the second tool's: it reaches into the slot.
    double highest = -1e9;
    for (const PathVertex& v : generator.pathHelper->vertices)
        if (v.moveKind != PathVertex::kRapid)
            highest = std::max(highest, v.y);
    EXPECT_GT(highest, 40.0);
    // The rest round's meshes are freed and forgotten.
    EXPECT_TRUE(generator.tempMeshes.empty());
    EXPECT_TRUE(generator.workMeshes.empty());
    // Steps count from 1, one per layer call.
    ASSERT_FALSE(log.steps.empty());
    EXPECT_EQ(log.steps.front(), 1);
    for (size_t i = 1; i < log.steps.size(); ++i)
        EXPECT_EQ(log.steps[i], log.steps[i - 1] + 1);
}

TEST_F(RestMachining, NoRegionLeftEndsTheSequenceAsDone)
{
    // The first tool's step-down makes no layer, so it records no region
    // and the further tools have nothing to machine: both pipelines report
    // success, not a failed calculation.
    generator.selectedMeshes = {square(0, 0, 30)};
    generator.contourParams = {pocketTool(1.0f), pocketTool(0.5f)};
    ContourParam first = pocketTool(3.0f);
    first.stepDown = 1e-7f;
    EXPECT_EQ(generator.parseSelected_YK(first, false), 0);
    EXPECT_EQ(generator.parseSelected_2D(first), 0);
    EXPECT_TRUE(generator.generatedParams.empty());
    EXPECT_TRUE(generator.tempMeshes.empty());
}

TEST_F(RestMachining, OlderPipelineAnnouncesEveryToolsStage)
{
    Mesh* shape =
        outline({{0, 0}, {40, 0}, {40, 20}, {24, 20}, {24, 50}, {20, 50}, {20, 20}, {0, 20}});
    generator.selectedMeshes = {shape};
    generator.contourParams = {pocketTool(1.0f), pocketTool(0.4f)};
    ProgressLog log;
    const int result = generator.parseSelected_2D(pocketTool(3.0f));
    EXPECT_EQ(result, 0);
    ASSERT_FALSE(log.stages.empty());
    EXPECT_EQ(log.stages.front(), "1/3");
    for (size_t i = 0; i < log.stages.size(); ++i)
        EXPECT_EQ(log.stages[i], std::to_string(i + 1) + "/3");
    for (int total : log.totals)
        EXPECT_EQ(total, 2);
    EXPECT_EQ(log.visible, (std::vector<bool>{true}));
}

TEST_F(RestMachining, EveryRoundHandsTheEngineTheNextToolsRadius)
{
    // Three tools in both pipelines: the first cuts with the effective
    // radius of the second (an engraving tool), the second with the third's,
    // the last with 0; the engine cuts with the engraving tool's tip.
    ContourParam engraving = pocketTool(1.5f);
    engraving.toolType = 3;
    engraving.toolAngle = 30.0f;
    engraving.toolHalfAngle = 15.0f;
    engraving.tipRadius = 0.1f;
    const float engravingRadius = generator.CalcToolOffset(engraving);
    ASSERT_NEAR(engravingRadius, 0.636f, 1e-3f);
    const float next[] = {engravingRadius, 0.4f, 0.0f};
    std::vector<enginetest::RequestedLayer> log;
    for (bool older : {false, true}) {
        SCOPED_TRACE(older ? "drill and chamfer pipeline" : "2D pipeline");
        Mesh* shape =
            outline({{0, 0}, {40, 0}, {40, 20}, {24, 20}, {24, 50}, {20, 50}, {20, 20}, {0, 20}});
        generator.selectedMeshes = {shape};
        generator.contourParams = {engraving, pocketTool(0.4f)};
        generator.iteration = 0;
        generator.pathHelper.reset();
        log.clear();
        enginetest::logLayerRequests(generator, log);
        const int result = older ? generator.parseSelected_2D(pocketTool(3.0f))
                                 : generator.parseSelected_YK(pocketTool(3.0f), false);
        EXPECT_EQ(result, 0);
        bool rounds[2] = {false, false};
        for (const auto& layer : log) {
            ASSERT_GE(layer.restRound, 0);
            ASSERT_LE(layer.restRound, 2);
            EXPECT_FLOAT_EQ(layer.call.secondRatio, next[layer.restRound])
                << "round " << layer.restRound;
            if (!older && layer.restRound == 1) {
                EXPECT_DOUBLE_EQ(layer.call.toolRadius, 0.1f);
            }
            if (layer.restRound < 2)
                rounds[layer.restRound] = true;
        }
        EXPECT_TRUE(rounds[0]);
        EXPECT_TRUE(rounds[1]);
    }
}

TEST(RestMachiningRadius, NextToolEffectiveRadius)
{
    PathGenerator generator(nullptr);
    ContourParam engraving = pocketTool(1.5f);
    engraving.toolType = 3;
    engraving.toolAngle = 30.0f;
    engraving.tipRadius = 0.1f;
    EXPECT_NEAR(generator.CalcToolOffset(engraving), 0.1 + 2.0 * std::tan(15.0 * Math::kPi / 180.0),
                1e-5);
    engraving.toolAngle = 60.0f;
    engraving.toolRadius = 3.0f;
    EXPECT_NEAR(generator.CalcToolOffset(engraving), 1.2547, 1e-4);
    engraving.toolRadius = 0.5f; // the radius when the cone is wider
    EXPECT_EQ(generator.CalcToolOffset(engraving), 0.5f);
}

} // namespace
