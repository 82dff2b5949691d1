// The rotary roughing passes over a synthetic cylinder map (radius 10
// about the X axis, 0.5 mm cells along it): the classification of a cell
// per layer, the steps, the layer count, the closing points of rings and
// lines, the line directions, the square-stock test, the thinning and the
// entry ramp of the finished path.
#include "geometry/MathConstants.h"
#include "toolpath/heightmap/engine/Fbvh.h"
#include "toolpath/heightmap/rotary/RotaryPasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>

using fbvh::FBVH;
using fbvh::HeightMap;
using fbvh::LocationIndex;

namespace {

struct SyntheticShaft
{
    // `width` angles by 11 rows 0.5 mm apart, every tool-map cell `depth`
    // deep (100000: no surface); two layers of 5.
    SyntheticShaft(int width, float depth) : tool(width, 11)
    {
        e.heightMap = std::make_unique<HeightMap<glm::vec3>>(width, 11);
        for (int r = 0; r < 11; ++r)
            for (int c = 0; c < width; ++c) {
                const double a = 2.0 * Math::kPi * c / width;
                e.cylinderRays.emplace_back(float(r) * 0.5f, float(10.0 * std::sin(a)),
                                            float(10.0 * std::cos(a)),
                                            float(double(c) * 360.0 / width));
            }
        for (glm::vec3& cell : tool.data)
            cell.z = depth;
        e.heightMap->data = tool.data;
        e.cylinderDiameter = 20.0;
        e.cellSize = 0.5f;
        e.stepDown = 5.0f;
        e.stepOver = 1.0f; // two cells
        e.checkStockBox = false;
        e.localStockBox = glm::AABB(glm::vec3(-100.0f), glm::vec3(100.0f));
        e.cylinderMeshBox = glm::AABB(glm::vec3(0, -10, -10), glm::vec3(5, 10, 10));
        // A tree for the extent search, its one triangle far from the rays.
        e.triangles.emplace_back(glm::vec3(900, 0, 0), glm::vec3(901, 0, 0), glm::vec3(900, 1, 0));
        e.buildBvh();
    }
    void record(int horizontal) { fbvh::recordRotaryPasses(e, tool, horizontal); }
    int flagOf(const LocationIndex& l) const { return e.pathFlags[std::size_t(l.vertexIndex)]; }

    FBVH e;
    HeightMap<glm::vec3> tool;
};

int highestLayer(const FBVH& e)
{
    int top = 0;
    for (const LocationIndex& l : e.locationIndexes)
        top = std::max(top, l.layer);
    return top;
}

enum class At { Axis, Layer, Surface, None };

} // namespace

TEST(RotaryRoughPasses, ClassificationTableRowByRow)
{
    // Four layers of 2.5 on the cell at angle 0 (its start at z = 10).
    SyntheticShaft f(40, 0.0f);
    struct Row
    {
        float depth;
        int layer;
        At at;
        unsigned zFlag;
        int cutting;
    };
    const Row table[] = {
        {100000.0f, 5, At::Axis, 0, 0},  // no surface, past the axis
        {100000.0f, 4, At::Axis, 0, 1},  // no surface, the axis layer
        {100000.0f, 2, At::Layer, 0, 1}, // no surface, above the axis
        {-1.0f, 1, At::Surface, 0, 0},   // above the cylinder, first layer
        {-1.0f, 2, At::None, 0, 0},      // above the cylinder, later layers
        {6.0f, 2, At::Layer, 0, 1},      // layer above the surface
        {12.6f, 5, At::Layer, 1, 1},     // ... beyond the axis
        {4.0f, 2, At::Surface, 0, 1},    // surface within one layer
        {12.0f, 5, At::Surface, 1, 1},   // ... beyond the axis
        {6.0f, 5, At::Surface, 0, 0},    // surface finished earlier
    };
    for (const Row& row : table) {
        SCOPED_TRACE(testing::Message() << row.depth << " layer " << row.layer);
        const fbvh::LayerCell cell = fbvh::layerCell(f.e, 3, 0, row.layer, 4);
        const fbvh::PassPoint p = fbvh::classifyCell(cell, row.depth, row.layer, 4, 10.0);
        EXPECT_EQ(p.append, row.at != At::None);
        if (row.at == At::None)
            continue;
        const float z = row.at == At::Axis    ? 0.0f
                        : row.at == At::Layer ? 10.0f - 2.5f * float(row.layer)
                                              : 10.0f - row.depth;
        EXPECT_NEAR(p.position.z, z, 1e-5);
        EXPECT_EQ(p.position.x, 1.5f);
        EXPECT_NEAR(p.position.y, 0.0f, 1e-6);
        EXPECT_EQ(p.zFlag, row.zFlag);
        EXPECT_EQ(p.cutting, row.cutting);
    }
}

TEST(RotaryRoughPasses, StepOverBelowTwoCellsStepsOneRow)
{
    struct StepCase
    {
        float stepOver;
        int step;
    };
    for (const StepCase c : {StepCase{0.9f, 1}, StepCase{1.0f, 2}, StepCase{1.6f, 3}}) {
        SyntheticShaft f(12, 3.0f);
        f.e.stepOver = c.stepOver;
        f.record(0);
        std::set<int> rows;
        for (const LocationIndex& l : f.e.locationIndexes) {
            ASSERT_EQ(l.step, c.step);
            rows.insert(l.row);
        }
        // Rings from the high-X end down, `step` rows apart.
        std::set<int> expected;
        for (int r = 10; r >= 0; r -= c.step)
            expected.insert(r);
        EXPECT_EQ(rows, expected) << c.stepOver;
    }
}

TEST(RotaryRoughPasses, LayersEndAtTheFirstWithoutCuttingAndAtTheAxis)
{
    struct LayerCase
    {
        float depth;
        int layers;
    };
    // N = 2. Depth 3 is finished by layer 1, and layer 2 finds nothing to
    // cut. No surface, depth 9 and depth 14 (past the axis) all end at the
    // axis layer: past it the cutter would come out on the far side.
    for (const LayerCase c :
         {LayerCase{100000.0f, 2}, LayerCase{3.0f, 2}, LayerCase{9.0f, 2}, LayerCase{14.0f, 2}}) {
        for (const int horizontal : {0, 1}) {
            SyntheticShaft f(12, c.depth);
            f.record(horizontal);
            EXPECT_EQ(highestLayer(f.e), c.layers) << c.depth << " " << horizontal;
        }
    }
}

TEST(RotaryRoughPasses, EveryRingClosesAtOneTurn)
{
    SyntheticShaft f(12, 3.0f);
    f.e.angleBase = 720000;
    f.record(0);
    const auto& l = f.e.locationIndexes;
    ASSERT_EQ(l.size() % 13, 0u);
    for (std::size_t ring = 0; ring < l.size(); ring += 13) {
        EXPECT_EQ(l[ring].column, 0);
        EXPECT_EQ(l[ring + 12].column, 0);
        EXPECT_EQ(l[ring + 12].row, l[ring].row);
        EXPECT_EQ(f.flagOf(l[ring + 12]), f.flagOf(l[ring]) + 360000);
        EXPECT_EQ(f.flagOf(l[ring]), 720000);
    }
}

TEST(RotaryRoughPasses, LinesCloseOnlyWhenTheLastColumnIsReached)
{
    // Step 2 in the first layer: column 39 of 40 is never a line, 40 of 41
    // is.
    for (const int width : {40, 41}) {
        SyntheticShaft f(width, 3.0f);
        f.record(1);
        bool closed = false;
        for (const LocationIndex& l : f.e.locationIndexes)
            if (l.layer == 1 && f.flagOf(l) >= 360000) {
                closed = true;
                EXPECT_EQ(l.column, 0);
            }
        EXPECT_EQ(closed, width == 41) << width;
    }
}

namespace {

// The lines of one layer: column and whether its rows ascend, in order;
// single points (one location for a column) as rows ascending = nullopt.
struct Line
{
    int column = 0;
    int points = 0;
    bool ascending = true;
};

std::vector<Line> linesOf(const FBVH& e, int layer)
{
    std::vector<Line> lines;
    for (std::size_t i = 0; i < e.locationIndexes.size(); ++i) {
        const LocationIndex& l = e.locationIndexes[i];
        if (l.layer != layer || e.pathFlags[std::size_t(l.vertexIndex)] >= 360000)
            continue;
        if (lines.empty() || lines.back().column != l.column) {
            lines.push_back({l.column, 0, true});
        } else if (lines.back().points == 1) {
            const LocationIndex& previous = e.locationIndexes[i - 1];
            lines.back().ascending = l.row > previous.row;
        }
        ++lines.back().points;
    }
    return lines;
}

} // namespace

TEST(RotaryRoughPasses, LineDirectionsAlternateAcrossLayersAndSkippedLinesKeepIt)
{
    SyntheticShaft f(40, 100000.0f);
    // Square stock reaching y 3: the first layer's points of the lines at
    // 54 to 126 degrees (radius 5, y = 5 sin) all lie outside it.
    f.e.checkStockBox = true;
    f.e.localStockBox = glm::AABB(glm::vec3(-100.0f), glm::vec3(100.0f, 3.0f, 100.0f));
    f.record(1);
    bool expected = true;
    int skipped = 0;
    for (const int layer : {1, 2}) {
        for (const Line& line : linesOf(f.e, layer)) {
            SCOPED_TRACE(testing::Message() << "layer " << layer << " column " << line.column);
            if (line.points == 1) {
                ++skipped;
                continue;
            }
            EXPECT_EQ(line.points, 11);
            EXPECT_EQ(line.ascending, expected);
            expected = !expected;
        }
    }
    EXPECT_GT(skipped, 0);
    // The single points lie outside the stock and cut nothing.
    for (const LocationIndex& l : f.e.locationIndexes) {
        const glm::vec4& p = f.e.pathVertex[std::size_t(l.vertexIndex)];
        if (p.y > 3.0f) {
            EXPECT_EQ(l.inside, 0) << l.column;
        }
    }
}

TEST(RotaryRoughPasses, ThinningDropsOnlyExactlyStraightInteriorPoints)
{
    struct ThinCase
    {
        std::vector<glm::vec4> path;
        std::vector<std::size_t> kept;
    };
    const ThinCase cases[] = {
        {{{0, 0, 1, 0.1f}, {1, 0, 1, 0.1f}, {2, 0, 1, 0.1f}}, {0, 2}},
        {{{0, 0, 1, 0.1f}, {1, 0, 1, 0.1f}, {2, 0, 1, 0.1f}, {3, 0, 1, 0.1f}}, {0, 3}},
        {{{0, 0, 1, 0.1f}, {1, 0, 1, 0.1f}, {2, 0, 1.001f, 0.1f}, {3, 0, 1, 0.1f}}, {0, 1, 2, 3}},
        {{{0, 0, 1, 0.1f}, {1, 0, 1, 0.1f}, {1, 0, 1, 0.1f}, {2, 0, 1, 0.1f}}, {0, 1, 2, 3}},
        {{{0, 0, 1, 0.1f}, {3, 0, 1, 0.1f}}, {0, 1}},
    };
    for (const ThinCase& c : cases) {
        SyntheticShaft f(12, 3.0f);
        for (std::size_t i = 0; i < c.path.size(); ++i) {
            f.e.pathVertex.push_back(c.path[i]);
            f.e.pathFlags.push_back(int(i));
            f.e.pathZFlags.push_back(0);
            f.e.rayPathVertex.emplace_back(0.0f);
            f.e.speeds.push_back(1.0);
        }
        fbvh::finishRotaryPath(f.e, f.tool, 0);
        std::vector<std::size_t> kept;
        for (const int flag : f.e.pathFlags)
            kept.push_back(std::size_t(flag));
        EXPECT_EQ(kept, c.kept) << c.path.size();
        EXPECT_EQ(f.e.pathVertex.size(), kept.size());
    }
}

// Where a link's rapid gives way to a feed (or a cut to a link) the vertex
// stays on a straight run: dropped, the rapid would run on down the ray
// into the cut below the proven depth.
TEST(RotaryStandingStockRapids, ThinningKeepsWhereTheMoveKindChanges)
{
    struct ThinCase
    {
        const char* name;
        std::vector<glm::vec4> path;
        std::vector<std::size_t> kept;
    };
    const ThinCase cases[] = {
        {"rapid, fed descent, cut down one ray",
         {{1, 0, 30, 0.8f}, {1, 0, 20, 0.1f}, {1, 0, 13, 0.1f}, {1, 0, 11, 0.1f}, {2, 0, 11, 0.1f}},
         {0, 1, 3, 4}},
        {"cut, then a link along the same line",
         {{0, 0, 10, 0.1f}, {1, 0, 10, 0.8f}, {2, 0, 10, 0.8f}, {3, 0, 10, 0.8f}},
         {0, 1, 3}},
    };
    for (const ThinCase& c : cases) {
        SCOPED_TRACE(c.name);
        SyntheticShaft f(12, 3.0f);
        for (std::size_t i = 0; i < c.path.size(); ++i) {
            f.e.pathVertex.push_back(c.path[i]);
            f.e.pathFlags.push_back(int(i));
            f.e.pathZFlags.push_back(0);
            f.e.rayPathVertex.emplace_back(0.0f);
            f.e.speeds.push_back(1.0);
        }
        fbvh::finishRotaryPath(f.e, f.tool, 0);
        std::vector<std::size_t> kept;
        for (const int flag : f.e.pathFlags)
            kept.push_back(std::size_t(flag));
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(RotaryRoughPasses, EntryRampGoesFirstOnlyWhenRamping)
{
    for (const int horizontal : {0, 1}) {
        for (const bool ramping : {false, true}) {
            SCOPED_TRACE(testing::Message() << horizontal << " " << ramping);
            SyntheticShaft f(24, 3.0f);
            f.e.useRamping = ramping;
            f.e.rampingDistance = 2.0f;
            f.e.rampingAngle = 0.2f;
            testing::internal::CaptureStdout();
            f.e.genCylinderToScene3({}, glm::AABB(), horizontal, false, 0, false);
            testing::internal::GetCapturedStdout();
            const auto& v = f.e.pathVertex;
            ASSERT_FALSE(v.empty());
            EXPECT_EQ(v.front().w == 0.0f, ramping);
            const std::size_t n = v.size();
            EXPECT_EQ(f.e.pathFlags.size(), n);
            EXPECT_EQ(f.e.pathZFlags.size(), n);
            EXPECT_EQ(f.e.rayPathVertex.size(), n);
            EXPECT_EQ(f.e.speeds.size(), n);
            EXPECT_EQ(f.e.angleBaseNext % 360000u, 0u);
            EXPECT_GE(double(f.e.angleBaseNext), double(unsigned(f.e.pathFlags.back())));
        }
    }
}

TEST(RotaryRoughPasses, StepDownNotAboveZeroIsRefused)
{
    for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SyntheticShaft f(12, 3.0f);
        f.e.stepDown = bad;
        EXPECT_THROW(f.e.genCylinderToScene2({}, glm::AABB(), 0, false, 0, false),
                     std::invalid_argument);
    }
}
