// One relief stage through genToScene on maps made in code. A footprint of
// one zero cell leaves the map as it is, so the stage's samples are the
// map's own cells.
#include "tests/toolpath/heightmap/RasterPasses.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <set>

using fbvh::FBVH;
using heightmaptest::mapOf;

namespace {

// Holds one engine set up for a single stage. Cells, line step and step down are all 1, so a
// sample's x and y equal its cell indices and each map row or column gives one line.
struct Stage
{
    explicit Stage(fbvh::HeightMap<glm::vec3> map)
    {
        engine.cellSize = 1.0f;
        engine.stepOver = 1.0f;
        engine.stepDown = 1.0f;
        // Boundary type 1 selects the straight raster lines; the contour test below switches it to
        // 0.
        engine.boundType = 1;
        engine.heightMap = std::make_unique<fbvh::HeightMap<glm::vec3>>(std::move(map));
        engine.knifeHeightMap = std::make_unique<fbvh::HeightMap<float>>(1, 1);
    }
    // Returns a reference to the engine's own path, which the next run replaces. A test that
    // compares two runs must copy the first result.
    const std::vector<glm::vec4>& run(bool finishing, int direction = 0,
                                      glm::AABB box = glm::AABB())
    {
        testing::internal::CaptureStdout();
        engine.genToScene(box, direction, finishing, 0);
        testing::internal::GetCapturedStdout();
        return engine.pathVertex;
    }
    // Makes a finishing run of its own, so it also overwrites the engine's path. The result is a
    // copy without w.
    std::vector<glm::vec3> samples()
    {
        std::vector<glm::vec3> out;
        for (const glm::vec4& v : run(true))
            out.emplace_back(v);
        return out;
    }
    FBVH engine;
};

std::function<float(float, float)> flatAt(float z)
{
    return [z](float, float) { return z; };
}

} // namespace

TEST(RasterDriver, FlatMapGivesFirstAndLastSampleOfEveryLineInZigzag)
{
    Stage s(mapOf(10, 3, 1.0f, flatAt(2.0f)));
    // Odd lines run backwards: the line at y 1 starts at x 9, where the line at y 0 ended.
    const std::vector<glm::vec4> expected = {{0, 0, 2, 0}, {9, 0, 2, 0}, {9, 1, 2, 0},
                                             {0, 1, 2, 0}, {0, 2, 2, 0}, {9, 2, 2, 0}};
    EXPECT_EQ(s.run(true), expected);
    // Lines along Y run over the columns.
    Stage columns(mapOf(3, 10, 1.0f, flatAt(2.0f)));
    const auto& path = columns.run(true, 1);
    ASSERT_EQ(path.size(), 6u);
    EXPECT_EQ(path[1], glm::vec4(0, 9, 2, 0));
    EXPECT_EQ(path[2], glm::vec4(1, 9, 2, 0));
}

TEST(RasterDriver, LineSpacingIsTruncatedAtEveryStep)
{
    struct Case
    {
        const char* name;
        float stepOver;
        float cell;
        int lines; // map rows
        std::set<float> ys;
    };
    // The step in cells is cut to a whole number each time: 1.5 cells moves on by 1, giving rows 0
    // to 4, where summing the fractions first would give 0, 1, 3, 4. A step of 0.5 would truncate
    // to 0 and still advances one row.
    const Case cases[] = {
        {"engine defaults", 2.0f, 0.05f, 100, {0.0f, 40 * 0.05f, 80 * 0.05f}},
        {"a step of 1.5 cells", 1.5f, 1.0f, 5, {0, 1, 2, 3, 4}},
        {"under one cell", 0.5f, 1.0f, 3, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stage s(mapOf(4, c.lines, c.cell, flatAt(0.0f)));
        s.engine.cellSize = c.cell;
        s.engine.stepOver = c.stepOver;
        // Floats are compared exactly, so the expected values are written as row index times cell
        // size.
        std::set<float> ys;
        for (const glm::vec4& v : s.run(true))
            ys.insert(v.y);
        EXPECT_EQ(ys, c.ys);
    }
}

TEST(RasterDriver, LineSamplesKeepWhereTheHeightChanges)
{
    struct Case
    {
        const char* name;
        std::vector<float> heights;
        std::vector<float> keptX;
    };
    // A height change keeps the samples on both sides of it: with a rise between x 2 and x 3, both
    // stay beside the two ends. A straight slope is not merged to its ends; at 0.006 per cell each
    // sample remains.
    const Case cases[] = {
        // The rise at the second cell is kept there, the first cell once.
        {"rise at the second cell", {0, 1, 1, 1, 1}, {0, 1, 4}},
        {"rise later", {0, 0, 0, 1, 1}, {0, 2, 3, 4}},
        {"two cells", {0, 1}, {0, 1}},
        {"one cell", {5}, {0}},
        {"slope adding up", {0, 0.006f, 0.012f, 0.018f}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> h = c.heights;
        Stage s(mapOf(int(h.size()), 1, 1.0f, [&h](float x, float) { return h[std::size_t(x)]; }));
        std::vector<float> xs;
        for (const glm::vec4& v : s.run(true)) {
            xs.push_back(v.x);
            EXPECT_EQ(v.z, h[std::size_t(v.x)]);
        }
        EXPECT_EQ(xs, c.keptX);
    }
}

TEST(RasterDriver, FinishingKeepsTheRemainBoxAndRoughingLowersIt)
{
    const auto dome = [](float x, float y) { return 3.0f - 0.1f * ((x - 4) * (x - 4) + y); };
    Stage s(mapOf(9, 4, 1.0f, dome));
    const glm::AABB before(glm::vec3(-1, -1, -1), glm::vec3(20, 20, 20));
    s.engine.remainBox = before;
    // Leftovers of an earlier stage: the run must clear the ray path and both flag lists, but
    // leave the speeds alone.
    s.engine.rayPathVertex = {{1, 1, 1}};
    s.engine.pathFlags = {1};
    s.engine.pathZFlags = {2u};
    s.engine.speeds = {3.0};

    const std::vector<glm::vec3> samples = s.samples();
    EXPECT_TRUE(s.engine.remainBox.isSimilarTo(before, 0.0f));
    // Still the finishing path that samples() left behind; the roughing runs below replace it.
    for (const glm::vec4& v : s.engine.pathVertex)
        EXPECT_EQ(v.w, 0.0f);
    EXPECT_TRUE(s.engine.rayPathVertex.empty());
    EXPECT_TRUE(s.engine.pathFlags.empty());
    EXPECT_TRUE(s.engine.pathZFlags.empty());
    EXPECT_EQ(s.engine.speeds, std::vector<double>{3.0});

    glm::AABB sampleBox;
    for (const glm::vec3& p : samples)
        sampleBox.extend(p);
    // A box whose top is the samples' top: layers only, no clearing.
    const std::vector<glm::vec4> layers = s.engine.getLayeredRasterPath(samples);
    // Roughing without clearing must equal the layered path of the finishing samples, and the
    // remaining box shrinks to those samples.
    EXPECT_EQ(s.run(false, 0, sampleBox), layers);
    EXPECT_TRUE(s.engine.remainBox.isSimilarTo(sampleBox, 0.0f));
    // A box reaching 2.5 above: clearing layers from one step below its top
    // come first, then the same layers.
    glm::AABB stock = sampleBox;
    // The dome peaks at 3 (x 4, y 0), so the stock top is 5.5 and the first clearing layer lies at
    // 4.5.
    stock.max.z += 2.5f;
    const std::vector<glm::vec4> rough = s.run(false, 0, stock);
    // Must stay fatal: the comparison below steps back from the end by the size of the layers,
    // which would leave a shorter path.
    ASSERT_GT(rough.size(), layers.size());
    EXPECT_EQ(rough.front().z, stock.max.z - 1.0f);
    EXPECT_TRUE(
        std::equal(layers.begin(), layers.end(), rough.end() - std::ptrdiff_t(layers.size())));
    EXPECT_TRUE(s.engine.remainBox.isSimilarTo(sampleBox, 0.0f));
    EXPECT_EQ(s.engine.speeds, std::vector<double>{3.0});
}

TEST(RasterDriver, RampedFinishingEntersTheRasterFromFullHeight)
{
    Stage s(mapOf(10, 2, 1.0f, flatAt(1.0f)));
    s.engine.useRamping = true;
    s.engine.rampingDistance = 3.0f;
    const std::vector<glm::vec4> raster = s.run(true);
    s.engine.useRamping = false;
    const std::vector<glm::vec4> plain = s.run(true);
    // The last two arguments are the step down and the level, here the flat map's height of 1. The
    // angles and ramp height are the engine's defaults.
    const auto entry = s.engine.addRampEntry(plain, true, 3.0f, s.engine.rampingAngle,
                                             s.engine.rampingAngle2, s.engine.rampingZ, 1.0f, 1.0f);
    ASSERT_FALSE(entry.empty());
    std::vector<glm::vec4> expected = entry;
    expected.insert(expected.end(), plain.begin(), plain.end());
    EXPECT_EQ(raster, expected);
}

TEST(RasterDriver, OtherBoundariesUseTheLowContourPasses)
{
    Stage s(mapOf(10, 6, 1.0f, [](float x, float) { return 0.2f * x; }));
    s.engine.boundType = 0;
    s.engine.boundary =
        heightmaptest::closedPolygon({{1.5, 0.5}, {8.5, 0.5}, {8.5, 4.5}, {1.5, 4.5}});
    for (bool finishing : {true, false}) {
        SCOPED_TRACE(finishing);
        // The contour call gets a copy, so whatever it does to its map cannot reach the run
        // compared with it.
        fbvh::HeightMap<glm::vec3> map = *s.engine.heightMap;
        const auto expected = s.engine.getLowContourPath(map, s.engine.boundary, 0, finishing);
        ASSERT_FALSE(expected.empty());
        glm::AABB top;
        top.extend(glm::vec3(0.0f)); // below the map's top: no clearing
        EXPECT_EQ(s.run(finishing, 0, top), expected);
    }
}

TEST(RasterDriver, LinesWithoutCellsAddNothing)
{
    // No columns but five rows: the lines exist and hold no samples. Roughing with a box top at 1
    // adds no clearing layers either.
    Stage s(fbvh::HeightMap<glm::vec3>(0, 5));
    EXPECT_TRUE(s.run(true).empty());
    EXPECT_TRUE(s.run(false, 0, glm::AABB(glm::vec3(0), glm::vec3(1))).empty());
}

TEST(RasterDriver, MissingMapsAreRefused)
{
    FBVH engine;
    // Calls the engine directly, since an exception inside run() would skip the end of the stdout
    // capture and leave it active for later tests.
    EXPECT_THROW(engine.genToScene(glm::AABB(), 0, true, 0), std::invalid_argument);
}
