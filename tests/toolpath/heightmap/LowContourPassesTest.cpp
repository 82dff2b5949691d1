// Raster pieces inside a boundary, linked and cut once or level by level,
// on small filtered maps made in code (cell 1 mm, rows along X).
#include "tests/toolpath/heightmap/RasterPasses.h"
#include "tests/toolpath/heightmap/TouchedCorners.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <algorithm>

using fbvh::FBVH;
using heightmaptest::closedPolygon;
using heightmaptest::mapOf;
using heightmaptest::splitPasses;

namespace {

struct LowContour
{
    LowContour()
    {
        engine.cellSize = 1.0f;
        engine.stepOver = 1.0f;
        engine.stepDown = 1.0f;
    }
    std::vector<glm::vec4> run(const glm::polygon& boundary, bool finishing)
    {
        return engine.getLowContourPath(map, boundary, 0, finishing);
    }
    FBVH engine;
    fbvh::HeightMap<glm::vec3> map = mapOf(11, 11, 1.0f, [](float, float) { return 0.0f; });
};

glm::polygon rectangle(double x0, double y0, double x1, double y1)
{
    return closedPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

std::size_t markedCount(const std::vector<glm::vec4>& path)
{
    return std::size_t(
        std::count_if(path.begin(), path.end(), [](const glm::vec4& v) { return v.w > 0.5f; }));
}

} // namespace

TEST(LowContourPasses, LinesWithOneOrThreeCrossingsTakeNoPart)
{
    struct Case
    {
        const char* name;
        glm::polygon boundary;
        float skippedY;
        std::vector<glm::vec2> allowed; // boundary corners a link may pass
    };
    const Case cases[] = {
        // Rows 1 and 9 touch only a corner, which is no crossing at all.
        {"a corner only touched", closedPolygon({{5, 1}, {9, 5}, {5, 9}, {1, 5}}), 1.0f, {}},
        // Row 5 enters at x 1 and leaves past the map's last cell at x 10.
        {"one crossing",
         closedPolygon({{1, 0.5}, {9, 0.5}, {9, 4.5}, {12, 5}, {9, 5.5}, {9, 9.5}, {1, 9.5}}),
         5.0f,
         {}},
        // Row 5 runs along the edge the boundary steps through: both of its
        // ends count, beside the crossing of the right side.
        {"three crossings",
         closedPolygon({{1, 0.5}, {9, 0.5}, {9, 9.5}, {5, 9.5}, {5, 5}, {1, 5}}),
         5.0f,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LowContour lc;
        const auto path = lc.run(c.boundary, true);
        ASSERT_FALSE(path.empty());
        std::vector<bool> rowSeen(11, false);
        for (const glm::vec4& v : path) {
            const bool corner = std::any_of(c.allowed.begin(), c.allowed.end(),
                                            [&](const glm::vec2& a) { return a == glm::vec2(v); });
            if (v.y == c.skippedY) {
                EXPECT_TRUE(corner) << "vertex on a skipped row at x " << v.x;
            }
            if (v.y == std::floor(v.y))
                rowSeen[std::size_t(v.y)] = true;
        }
        // Every row that takes part keeps its own pieces: the numbering
        // counts only them.
        for (int row = 2; row <= 8; ++row) {
            if (float(row) != c.skippedY) {
                EXPECT_TRUE(rowSeen[std::size_t(row)]) << "row " << row;
            }
        }
        EXPECT_EQ(path.back().w, 1.0f);
    }
}

TEST(LowContourPasses, ATouchedCornerIsNoCrossing)
{
    for (const heightmaptest::TouchedCornerCase& c : heightmaptest::touchedCornerCases()) {
        SCOPED_TRACE(c.name);
        LowContour lc;
        heightmaptest::expectCuts(heightmaptest::cutsAlongRow(lc.run(c.boundary, true), c.row),
                                  c.cuts);
    }
}

TEST(LowContourPasses, PiecesStartAtTheCrossingWithTheHeightOfTheCellPastIt)
{
    // Heights rise one per cell, so a height tells which cell gave it.
    struct Case
    {
        const char* name;
        double left;
        double right;
        std::vector<glm::vec4> firstRow; // the finished chain's first vertices
    };
    const Case cases[] = {
        {"entry on a cell", 2.0, 7.3, {{2, 1, 2, 0}, {2, 1, 2, 0}, {3, 1, 3, 0}}},
        {"entry between cells", 2.3, 7.3, {{2.3f, 1, 3, 0}, {3, 1, 3, 0}, {4, 1, 4, 0}}},
        // Entry and exit between the same two cells: the exit point alone.
        {"exit only", 2.3, 2.7, {{2.7f, 1, 3, 0}, {2.7f, 2, 3, 0}, {2.7f, 3, 3, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LowContour lc;
        lc.map = mapOf(11, 5, 1.0f, [](float x, float) { return x; });
        const auto path = lc.run(rectangle(c.left, 0.5, c.right, 3.5), true);
        ASSERT_GE(path.size(), c.firstRow.size());
        for (std::size_t i = 0; i < c.firstRow.size(); ++i) {
            EXPECT_FLOAT_EQ(path[i].x, c.firstRow[i].x) << i;
            EXPECT_FLOAT_EQ(path[i].y, c.firstRow[i].y) << i;
            EXPECT_FLOAT_EQ(path[i].z, c.firstRow[i].z) << i;
            EXPECT_EQ(path[i].w, c.firstRow[i].w) << i;
        }
    }
}

TEST(LowContourPasses, RoughingLevelsAndBoundaryPasses)
{
    // A step from 0 to `top` at x 5 inside the rectangle; two rows joined
    // into one chain.
    struct Case
    {
        const char* name;
        float top;
        bool contour;
        std::vector<float> levels; // of the boundary passes
        std::size_t passes;
    };
    const Case cases[] = {
        {"exact multiple", 3.0f, true, {2.0f, 1.0f, 0.0f}, 6},
        {"under one step", 0.5f, true, {0.0f}, 2},
        {"no boundary contour", 3.0f, false, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LowContour lc;
        const float top = c.top;
        lc.map = mapOf(11, 4, 1.0f, [top](float x, float) { return x < 5.0f ? 0.0f : top; });
        lc.engine.addBoundaryContour = c.contour;
        const glm::polygon boundary = rectangle(1.5, 0.5, 8.5, 2.5);
        const auto path = lc.run(boundary, false);
        const auto passes = splitPasses(path);
        ASSERT_EQ(passes.size(), c.passes);
        EXPECT_EQ(markedCount(path), c.passes);
        std::vector<float> levels;
        for (const auto& pass : passes) {
            if (pass.size() != boundary.points.size())
                continue;
            levels.push_back(pass.front().z);
            for (std::size_t i = 0; i < pass.size(); ++i)
                EXPECT_EQ(glm::dvec2(pass[i].x, pass[i].y), boundary.points[i]);
        }
        EXPECT_EQ(levels, c.levels);
        // No vertex of a level lies below it.
        for (const auto& pass : passes)
            for (const glm::vec4& v : pass)
                EXPECT_GE(v.z, pass.back().z - 1e-6f);
    }
}

TEST(LowContourPasses, FinishingEndsEveryPassAndAddsTheBoundaryAtTheLowestHeight)
{
    LowContour lc;
    lc.map = mapOf(11, 5, 1.0f, [](float x, float) { return 1.0f + 0.1f * x; });
    lc.engine.addBoundaryContour = true;
    const glm::polygon boundary = rectangle(1.5, 0.5, 8.5, 3.5);
    const auto path = lc.run(boundary, true);
    const auto passes = splitPasses(path);
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(markedCount(path), 2u);
    ASSERT_EQ(passes[1].size(), boundary.points.size());
    for (const glm::vec4& v : passes[1])
        EXPECT_FLOAT_EQ(v.z, 1.2f); // the cell past the entry at 1.5
}

TEST(LowContourPasses, NoLineInsideGivesNoPasses)
{
    for (bool finishing : {true, false}) {
        LowContour lc;
        lc.engine.addBoundaryContour = true;
        EXPECT_TRUE(lc.run(rectangle(50, 50, 60, 60), finishing).empty()) << finishing;
    }
}
