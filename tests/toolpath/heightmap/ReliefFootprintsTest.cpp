// The cutter footprints of relief stages: one table for every stage, so a
// further cutter kind without its own row is the flat cutter of its
// diameter rather than the previous stage's shape; and the older model
// branch's flat grid built in place.
#include "toolpath/heightmap/relief/ReliefFootprints.h"

#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

float cell(const fbvh::HeightMap<float>& map, int row, int column)
{
    return map.data[std::size_t(row) * std::size_t(map.width) + std::size_t(column)];
}

TEST(LegacyReliefFootprint, FlatGridInPlaceOf41CellsForRadiusOne)
{
    fbvh::FBVH engine;
    engine.cellSize = 0.05f;
    engine.knifeHeight = 3.0f;
    ContourParam r;
    r.toolRadius = 1.0f;
    r.axialAllowance = 0.25f;
    ReliefFootprints::flatGridInPlace(engine, r);
    ASSERT_TRUE(engine.knifeHeightMap);
    const fbvh::HeightMap<float>& map = *engine.knifeHeightMap;
    EXPECT_EQ(map.width, 41);
    EXPECT_EQ(map.height, 41);
    EXPECT_EQ(cell(map, 20, 20), 0.25f);
    for (int row : {0, 40})
        for (int column : {0, 40})
            EXPECT_EQ(cell(map, row, column), -1.0f);
    EXPECT_EQ(engine.knifeHeight, 0.0f);
}

TEST(LegacyReliefFootprint, FlatGridRefusesWhatCannotBeAGrid)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float cellSize;
        float radius;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{-0.1f, 1.0f}, Case{nan, 1.0f}, Case{0.05f, nan},
                          Case{0.05f, -1.0f}, Case{1e-6f, 1000.0f}}) {
        fbvh::FBVH engine;
        engine.cellSize = 0.1f;
        engine.genKnifeHeightMap(0, 2.0f, 2.0f, 0.0f, 0.0f, 0.0f, 10.0f);
        engine.cellSize = c.cellSize;
        const std::vector<float> before = engine.knifeHeightMap->data;
        ContourParam r;
        r.toolRadius = c.radius;
        EXPECT_ANY_THROW(ReliefFootprints::flatGridInPlace(engine, r))
            << c.cellSize << " " << c.radius;
        EXPECT_EQ(engine.knifeHeightMap->data, before);
    }
}

TEST(ReliefPipelinesFootprint, EveryStageTakesItsOwnCutterShape)
{
    // A ball first, then a kind without a row of its own: the second stage
    // gets the flat cutter of its own diameter, not the ball's footprint.
    fbvh::FBVH engine;
    engine.cellSize = 0.1f;
    ContourParam ball;
    ball.toolType = 0;
    ball.toolRadius = 2.0f;
    ball.tipRadius = 2.0f;
    ReliefFootprints::stageFootprint(engine, ball, 4.0f, 0.0f);
    const fbvh::HeightMap<float> ballMap = *engine.knifeHeightMap;

    ContourParam other = ball;
    other.toolType = 2;
    other.toolRadius = 1.0f;
    ReliefFootprints::stageFootprint(engine, other, 2.0f, 0.0f);
    const fbvh::HeightMap<float>& flat = *engine.knifeHeightMap;
    EXPECT_EQ(flat.width, 21);
    EXPECT_NE(flat.width, ballMap.width);
    // Flat: the same height at the centre and near the rim.
    EXPECT_EQ(cell(flat, 10, 10), cell(flat, 10, 2));
}

TEST(ReliefPipelinesFootprint, RunSettingsTakeTheLastFinishingCutter)
{
    fbvh::FBVH engine;
    ContourParam main;
    main.toolRadius = 1.0f;
    main.enableLastLayer = true;
    main.finishStepDown = 3.0f;
    main.boundType = 2;
    std::vector<ContourParam> further(3, main);
    further[0].finishing = true;
    further[0].toolRadius = 5.0f;
    further[1].finishing = true;
    further[1].toolRadius = 2.0f;
    further[2].toolRadius = 9.0f; // not finishing
    ReliefFootprints::applyRunSettings(engine, main, further);
    EXPECT_EQ(engine.toolDiameter, 4.0f);
    EXPECT_TRUE(engine.limitDepth);
    EXPECT_EQ(engine.depthLimit, -3.0f);
    EXPECT_EQ(engine.boundType, 2);
    EXPECT_TRUE(engine.addBoundaryContour);
    ReliefFootprints::applyRunSettings(engine, main, {});
    EXPECT_EQ(engine.toolDiameter, 2.0f);
}

} // namespace
