// Roughing layers: the layered surface raster with the material boundary,
// and the flat layers that clear the stock above the model top.
#include "tests/toolpath/heightmap/RasterPasses.h"
#include "tests/toolpath/heightmap/TouchedCorners.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using fbvh::FBVH;
using heightmaptest::splitPasses;

namespace {

// The heights of the levels, read from their closing rectangles (every
// second pass).
std::vector<float> rectangleLevels(const std::vector<glm::vec4>& path)
{
    std::vector<float> levels;
    const auto passes = splitPasses(path);
    for (std::size_t i = 1; i < passes.size(); i += 2)
        levels.push_back(passes[i].front().z);
    return levels;
}

// A ridge from z 0 up to `top` and back along x.
std::vector<glm::vec3> ridge(float top)
{
    return {{0, 0, 0}, {1, 0, top}, {2, 0, 0}, {2, 1, 0}, {1, 1, top}, {0, 1, 0}};
}

} // namespace

TEST(LayeredRaster, LevelsRunFromOneStepBelowTheTopToTheLowestSample)
{
    struct Case
    {
        const char* name;
        float range;
        float stepDown;
        std::vector<float> levels;
    };
    const Case cases[] = {
        {"flat", 0.0f, 1.0f, {}},
        {"2.5 steps", 2.5f, 1.0f, {1.5f, 0.5f, 0.0f}},
        {"exactly 3 steps", 3.0f, 1.0f, {2.0f, 1.0f, 0.0f}},
        {"under one step", 0.5f, 1.0f, {0.0f}},
        {"no step down", 2.0f, 0.0f, {0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FBVH engine;
        engine.stepDown = c.stepDown;
        const auto path = engine.getLayeredRasterPath(ridge(c.range));
        EXPECT_EQ(rectangleLevels(path), c.levels);
    }
}

TEST(LayeredRaster, EachLevelIsTheClippedSurfaceThenTheClosingRectangle)
{
    FBVH engine;
    engine.stepDown = 2.0f;
    // 4 above to 0: the level at 2 crosses the first segment half-way.
    const std::vector<glm::vec3> surface = {{0, 0, 4}, {1, 0, 0}, {1, 3, 0}};
    const auto passes = splitPasses(engine.getLayeredRasterPath(surface));
    ASSERT_EQ(passes.size(), 4u);
    // Level 2: the first sample, the crossing, the sample below raised;
    // the last sample of the surface is never appended itself.
    const std::vector<glm::vec4> level2 = {{0, 0, 4, 0}, {0.5f, 0, 2, 0}, {1, 0, 2, 1}};
    EXPECT_EQ(passes[0], level2);
    const std::vector<glm::vec4> rectangle = {
        {0, 0, 2, 0}, {0, 3, 2, 0}, {1, 3, 2, 0}, {1, 0, 2, 0}, {0, 0, 2, 1}};
    EXPECT_EQ(passes[1], rectangle);
    // The lowest level: the surface without its last sample.
    const std::vector<glm::vec4> level0 = {{0, 0, 4, 0}, {1, 0, 0, 1}};
    EXPECT_EQ(passes[2], level0);
    for (const auto& pass : passes)
        EXPECT_EQ(
            std::count_if(pass.begin(), pass.end(), [](const glm::vec4& v) { return v.w == 1.0f; }),
            1);
}

TEST(LayeredRaster, SamplesOnTheLevelAreKeptOrRaisedWithoutACrossing)
{
    FBVH engine;
    engine.stepDown = 1.0f;
    struct Case
    {
        const char* name;
        std::vector<glm::vec3> surface;
        std::vector<glm::vec4> firstPass; // the level at 2
    };
    const Case cases[] = {
        {"down through the level",
         {{0, 0, 3}, {1, 0, 2}, {2, 0, 1}, {3, 0, 0}},
         {{0, 0, 3, 0}, {1, 0, 2, 0}, {2, 0, 2, 1}}},
        {"up onto the level",
         {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}},
         {{0, 0, 2, 0}, {1, 0, 2, 0}, {2, 0, 2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto passes = splitPasses(engine.getLayeredRasterPath(c.surface));
        ASSERT_FALSE(passes.empty());
        EXPECT_EQ(passes[0], c.firstPass);
    }
}

TEST(LayeredRaster, RampEntriesGoInFrontOfEveryPass)
{
    FBVH engine;
    engine.stepDown = 1.0f;
    engine.useRamping = true;
    engine.rampingDistance = 0.5f;
    engine.rampingAngle = 0.3f;
    const auto path = engine.getLayeredRasterPath(ridge(1.5f));
    engine.useRamping = false;
    const auto plain = splitPasses(engine.getLayeredRasterPath(ridge(1.5f)));
    // Each pass is its layer entry at its level, then the pass itself.
    std::vector<glm::vec4> expected;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const auto& pass = plain[i];
        const float level = plain[i | 1].front().z; // the level's rectangle
        const auto entry = engine.addRampEntry(pass, false, 0.5f, 0.3f, engine.rampingAngle2,
                                               engine.rampingZ, 1.0f, level);
        ASSERT_FALSE(entry.empty());
        expected.insert(expected.end(), entry.begin(), entry.end());
        expected.insert(expected.end(), pass.begin(), pass.end());
    }
    EXPECT_EQ(path, expected);
}

namespace {

struct Clearing
{
    FBVH engine;
    std::vector<float> lines{0.0f, 1.0f, 2.0f};
    glm::AABB surface{glm::vec3(0, 0, 0), glm::vec3(2, 4, 10)};

    std::vector<glm::vec4> run(float stockTop, const glm::polygon& boundary = {}, int direction = 1)
    {
        const glm::AABB stock(glm::vec3(-5, -5, 0), glm::vec3(5, 5, stockTop));
        return engine.getTopClearingPath(lines, surface, stock, boundary, direction);
    }
};

} // namespace

TEST(TopClearing, LayersStepDownFromTheStockTopAndEndAtTheModelTop)
{
    struct Case
    {
        const char* name;
        float stockTop;
        std::vector<float> levels;
    };
    const Case cases[] = {
        {"0.3 above", 10.3f, {10.0f}},
        {"exactly 3 steps", 13.0f, {12.0f, 11.0f, 10.0f}},
        {"2.5 steps", 12.5f, {11.5f, 10.5f, 10.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clearing clearing;
        clearing.engine.boundType = 1;
        EXPECT_EQ(rectangleLevels(clearing.run(c.stockTop)), c.levels);
    }
}

TEST(TopClearing, MaterialBoundaryRasterAlternatesAcrossLayersAndClosesTheRectangle)
{
    Clearing clearing;
    clearing.engine.boundType = 1;
    const auto passes = splitPasses(clearing.run(12.0f)); // layers at 11 and 10
    ASSERT_EQ(passes.size(), 4u);
    const std::vector<glm::vec4> first = {{0, 0, 11, 0}, {0, 4, 11, 0}, {1, 4, 11, 0},
                                          {1, 0, 11, 0}, {2, 0, 11, 0}, {2, 4, 11, 1}};
    EXPECT_EQ(passes[0], first);
    const std::vector<glm::vec4> rectangle = {
        {0, 0, 11, 0}, {2, 0, 11, 0}, {2, 4, 11, 0}, {0, 4, 11, 0}, {0, 0, 11, 1}};
    EXPECT_EQ(passes[1], rectangle);
    // Three lines: the second layer starts where the sense left off.
    const std::vector<glm::vec4> second = {{0, 4, 10, 0}, {0, 0, 10, 0}, {1, 0, 10, 0},
                                           {1, 4, 10, 0}, {2, 4, 10, 0}, {2, 0, 10, 1}};
    EXPECT_EQ(passes[2], second);
    // Lines along X run from the minimum x at the line's y.
    const auto alongX = splitPasses(clearing.run(10.5f, {}, 0));
    ASSERT_FALSE(alongX.empty());
    EXPECT_EQ(alongX[0][0], glm::vec4(0, 0, 10, 0));
    EXPECT_EQ(alongX[0][1], glm::vec4(2, 0, 10, 0));
    EXPECT_EQ(alongX[0][2], glm::vec4(2, 1, 10, 0));
}

TEST(TopClearing, RampModesFollowTheBoundaryKind)
{
    // With rampingZ 1 and step 1 a full-height entry starts 2 above its
    // level and a layer entry 1 above.
    struct Case
    {
        const char* name;
        int boundType;
        std::vector<float> startsAboveLevel;
    };
    const Case cases[] = {
        {"material boundary", 1, {2, 2, 1, 1, 1, 1}},
        {"other boundary", 0, {1, 1, 1, 1, 1, 1}},
    };
    const glm::polygon square =
        heightmaptest::closedPolygon({{-0.5, 0.5}, {2.5, 0.5}, {2.5, 3.5}, {-0.5, 3.5}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clearing clearing;
        clearing.engine.boundType = c.boundType;
        clearing.engine.stepOver = 1.0f;
        clearing.engine.useRamping = true;
        clearing.engine.rampingDistance = 0.5f;
        std::vector<float> starts;
        // Layers at 11.5, 10.5 and the model top 10; each has two passes.
        for (const auto& pass : splitPasses(clearing.run(12.5f, square)))
            starts.push_back(pass.front().z - pass.back().z);
        EXPECT_EQ(starts, c.startsAboveLevel);
    }
}

TEST(TopClearing, OtherBoundariesClearInsideAlongJoinedSpansAndDropGrazingLines)
{
    // A diamond: the line through its corner at -5 only grazes it. Odd lines
    // walk the boundary backward, so the corner between the two lines lies
    // one vertex back in both senses of travel round it.
    for (int direction : {1, 0}) {
        SCOPED_TRACE(direction);
        const glm::polygon diamond =
            direction ? heightmaptest::closedPolygon({{0, -5}, {5, 0}, {0, 5}, {-5, 0}})
                      : heightmaptest::closedPolygon({{0, -5}, {-5, 0}, {0, 5}, {5, 0}});
        Clearing clearing;
        clearing.engine.boundType = 0;
        clearing.engine.stepOver = 4.0f;
        clearing.lines = {-5.0f, -2.0f, 2.0f};
        clearing.surface = glm::AABB(glm::vec3(-6, -6, 0), glm::vec3(6, 6, 1));
        const auto passes = splitPasses(clearing.run(1.5f, diamond, direction));
        ASSERT_EQ(passes.size(), 2u); // one joined path, then the boundary
        const auto across = [direction](const glm::vec4& v) { return direction ? v.x : v.y; };
        const auto along = [direction](const glm::vec4& v) { return direction ? v.y : v.x; };
        // Up the line at -2, the corner between, down the line at 2.
        const std::vector<glm::vec4>& joined = passes[0];
        ASSERT_EQ(joined.size(), 5u);
        EXPECT_FLOAT_EQ(across(joined[0]), -2.0f);
        EXPECT_FLOAT_EQ(along(joined[0]), -3.0f);
        EXPECT_FLOAT_EQ(along(joined[1]), 3.0f);
        EXPECT_FLOAT_EQ(across(joined[2]), 0.0f);
        EXPECT_FLOAT_EQ(along(joined[2]), 5.0f);
        EXPECT_FLOAT_EQ(across(joined[4]), 2.0f);
        EXPECT_FLOAT_EQ(along(joined[4]), -3.0f);
        for (const glm::vec4& v : joined) {
            EXPECT_NE(across(v), -5.0f);
            EXPECT_EQ(v.z, 1.0f);
        }
        // The boundary pass: its points in stored order, none added.
        ASSERT_EQ(passes[1].size(), diamond.points.size());
        EXPECT_EQ(passes[1].back().w, 1.0f);
    }
}

TEST(TopClearing, ATouchedCornerIsNoCrossing)
{
    // Lines along Y see the boundaries mirrored in the diagonal (the point
    // order reversed to keep the sense); their passes are mirrored back.
    const auto mirrored = [](const glm::polygon& outline) {
        std::vector<glm::dvec2> points;
        for (auto p = outline.points.rbegin(); p != outline.points.rend(); ++p)
            points.emplace_back(p->y, p->x);
        return glm::polygon(points);
    };
    for (int direction : {0, 1}) {
        for (const heightmaptest::TouchedCornerCase& c : heightmaptest::touchedCornerCases()) {
            SCOPED_TRACE(std::string(c.name) + (direction ? ", lines along Y" : ", along X"));
            const glm::polygon boundary = direction ? mirrored(c.boundary) : c.boundary;
            Clearing clearing;
            clearing.engine.boundType = 0;
            clearing.engine.stepOver = 1.0f;
            clearing.lines = {1, 2, 3, 4, 5, 6, 7, 8, 9};
            clearing.surface = glm::AABB(glm::vec3(0, 0, 0), glm::vec3(10, 10, 1));
            std::vector<glm::vec4> path = clearing.run(1.5f, boundary, direction);
            if (direction)
                for (glm::vec4& v : path)
                    std::swap(v.x, v.y);
            heightmaptest::expectCuts(heightmaptest::cutsAlongRow(path, c.row), c.cuts);
        }
    }
}
