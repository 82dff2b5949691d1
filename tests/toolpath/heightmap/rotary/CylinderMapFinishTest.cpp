// The finishing cylinder map: the cell rule (beyond the axis, no material),
// the columns of the passes along the axis, the rings' angle codes against
// where their points lie, the depth limit, the sampled angles and the raw
// map's hit positions.
#include "geometry/MathConstants.h"
#include "tests/toolpath/heightmap/rotary/RotaryScene.h"
#include "toolpath/heightmap/rotary/FinishingPasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

using brenwick::test::ShaftShape;
using rotarytest::ShaftScene;

namespace {

// The footprint of a single cell: the tool map equals the raw map.
void pointCutter(fbvh::FBVH& e)
{
    e.knifeHeightMap = std::make_unique<fbvh::HeightMap<float>>(1, 1);
    e.knifeHeight = 0.0f;
}

ShaftShape plainShaft(float length, float radius)
{
    ShaftShape s;
    s.sections = {{length, radius}};
    return s;
}

// A shaft of radius 10 over x 0 .. 20 in a square stock 24 across.
struct FinishShaft : ShaftScene
{
    explicit FinishShaft(const ShaftShape& shape = plainShaft(20.0f, 10.0f))
        : ShaftScene(shape, glm::vec3(0, -12, -12), glm::vec3(20, 12, 12))
    {
        engine.cellSize = 0.5f;
        engine.stepOver = 2.0f;
        pointCutter(engine);
    }
    float halfDiameter() const { return float(engine.cylinderDiameter / 2.0); }
};

float fromAxis(const glm::vec4& p)
{
    return std::hypot(p.y, p.z);
}

} // namespace

TEST(CylinderMapFinish, RaysPastTheAxisStopAtItAndRaysWithoutMaterialToo)
{
    // A block wholly below the axis: rays from above cross the axis and
    // would meet its top beyond it, where the cutter would come out on the
    // part's far side; they stop on the axis. Rays from below meet its
    // underside, rays from the sides miss it and lie on the axis as well.
    heightmaptest::HeightmapScene s;
    s.addStock(glm::vec3(0, -10, -10), glm::vec3(30, 10, 10));
    Mesh* block = s.own(heightmaptest::boxMesh(glm::vec3(10, -3, -8), glm::vec3(20, 3, -4)));
    fbvh::FBVH e;
    e.scene = &s.scene;
    e.setTrianglesFromMeshes(&s.scene, {block});
    e.cellSize = 0.5f;
    e.stepOver = 5.0f;
    pointCutter(e);
    e.generateCylinerMap({block}, {}, 0, false);
    const double half = e.cylinderDiameter / 2.0;
    ASSERT_GT(e.pathVertex.size(), 3u);
    bool below = false;
    int onAxis = 0;
    for (std::size_t k = 1; k < e.pathVertex.size(); ++k) {
        const glm::vec4& p = e.pathVertex[k];
        const glm::vec3& start = e.rayPathVertex[k];
        // A point past the axis would lie on the far side from its start.
        EXPECT_GE(p.y * start.y + p.z * start.z, -1e-3f) << k;
        EXPECT_EQ(e.pathZFlags[k], 0u) << k;
        if (std::fabs(p.y) <= 3.0f && std::fabs(p.z + 8.0f) < 1e-3f)
            below = true;
        onAxis += fromAxis(p) < 1e-4f;
    }
    EXPECT_TRUE(below);
    // The rays from above as well as those that miss.
    EXPECT_GT(onAxis, int(e.pathVertex.size() / 4));
    EXPECT_GT(half, 8.0);
}

TEST(CylinderMapFinish, PassColumnsCloseAtTheSeamWhenHalfAStrideIsLeft)
{
    struct Case
    {
        int columns;
        int stride;
        std::vector<int> passes;
    };
    const Case cases[] = {{11, 3, {0, 3, 6, 9, 10}},
                          {10, 3, {0, 3, 6, 9}},
                          {14, 6, {0, 6, 12}},
                          {16, 6, {0, 6, 12, 15}},
                          {5, 1, {0, 1, 2, 3, 4}},
                          {1, 4, {0}},
                          {0, 3, {}},
                          {7, 0, {0, 1, 2, 3, 4, 5, 6}}};
    for (const Case& c : cases)
        EXPECT_EQ(fbvh::finishing::passColumns(c.columns, c.stride), c.passes)
            << c.columns << " columns, stride " << c.stride;
}

TEST(CylinderMapFinish, AlongTheAxisPassesSitOnTheShaftAtTheirColumnsAngle)
{
    FinishShaft f;
    f.engine.generateCylinerMap({f.shaft}, {}, 1, false);
    const fbvh::FBVH& e = f.engine;
    ASSERT_GT(e.pathVertex.size(), 4u);
    const double step = e.degreesPerColumn;
    for (std::size_t k = 1; k < e.pathVertex.size(); ++k) {
        const glm::vec4& p = e.pathVertex[k];
        EXPECT_NEAR(fromAxis(p), 10.0f, 0.01f) << k;
        // The code is the angle the point sits at, a whole column.
        const double degrees = e.pathFlags[k] / 1000.0;
        double at = std::atan2(p.y, p.z) * 180.0 / Math::kPi;
        if (at < -1e-3)
            at += 360.0;
        EXPECT_NEAR(at, degrees, 0.01) << k;
        const double column = degrees / step;
        EXPECT_NEAR(column, std::round(column), 1e-3);
        EXPECT_EQ(e.speeds[k], e.pathFlags[k] == 0 ? 0.3 : 1.0);
    }
    // The angle steps by at most one stride between neighbouring passes.
    for (std::size_t k = 2; k < e.pathVertex.size(); ++k)
        EXPECT_LE(e.pathFlags[k] - e.pathFlags[k - 1], int(4 * step * 1000.0 + 1.0));
}

TEST(CylinderMapFinish, RingsTurnOneWayAndCloseAWholeTurnLater)
{
    FinishShaft f;
    f.engine.angleBase = 1000;
    f.engine.generateCylinerMap({f.shaft}, {}, 0, false);
    const fbvh::FBVH& e = f.engine;
    ASSERT_GT(e.pathVertex.size(), 4u);
    int rings = 0;
    for (std::size_t k = 1; k < e.pathVertex.size(); ++k) {
        ASSERT_GE(e.pathFlags[k], e.pathFlags[k - 1]) << k;
        const glm::vec4& p = e.pathVertex[k];
        const int withinTurn = (e.pathFlags[k] - 1000) % 360000;
        double at = std::atan2(p.y, p.z) * 180.0 / Math::kPi;
        if (at < -1e-3)
            at += 360.0;
        EXPECT_NEAR(at, withinTurn / 1000.0, 0.01) << k;
        EXPECT_NEAR(fromAxis(p), 10.0f, 0.01f);
        if (withinTurn == 0 && e.pathFlags[k] > e.pathFlags[k - 1])
            ++rings;
    }
    // Ring p spans p x 360000 .. (p + 1) x 360000 past the base, and the
    // path ends where the last ring closed.
    EXPECT_GE(rings, 2);
    EXPECT_EQ(e.pathFlags.back(), 1000 + rings * 360000);
    EXPECT_EQ(e.angleBaseNext, uint32_t((rings + 1) * 360000));
    // Only the first ring runs at the reduced speed.
    for (std::size_t k = 1; k < e.pathVertex.size(); ++k) {
        if (e.pathFlags[k] != 1000 + 360000) {
            EXPECT_EQ(e.speeds[k], e.pathFlags[k] < 1000 + 360000 ? 0.3 : 1.0) << k;
        }
    }
}

// A groove narrower than the rings' stride: the rings every stride pass
// over it at the shaft's radius, and one more ring goes down to its floor.
TEST(CylinderMapFinish, RingsGoIntoAGrooveNarrowerThanTheirStride)
{
    ShaftShape grooved;
    grooved.sections = {{8.0f, 10.0f}, {1.0f, 8.0f}, {11.0f, 10.0f}};
    FinishShaft f(grooved);
    f.engine.generateCylinerMap({f.shaft}, {}, 0, false);
    const fbvh::FBVH& e = f.engine;
    ASSERT_GT(e.pathVertex.size(), 4u);
    int onTheFloor = 0, onTheShaft = 0;
    for (std::size_t k = 1; k < e.pathVertex.size(); ++k) {
        const glm::vec4& p = e.pathVertex[k];
        if (p.x > 8.0f && p.x < 9.0f && std::fabs(fromAxis(p) - 8.0f) < 0.01f)
            ++onTheFloor;
        if (std::fabs(fromAxis(p) - 10.0f) < 0.01f)
            ++onTheShaft;
    }
    // A whole ring on the floor, and the rings every stride still there.
    EXPECT_GE(onTheFloor, e.cylinderColumns);
    EXPECT_GE(onTheShaft, 4 * e.cylinderColumns);
}

TEST(CylinderMapFinish, DepthLimitKeepsTheTipOffTheAxis)
{
    ShaftShape thin;
    thin.sections = {{8.0f, 10.0f}, {4.0f, 2.0f}, {8.0f, 10.0f}};
    for (const bool limited : {false, true}) {
        SCOPED_TRACE(limited);
        FinishShaft f(thin);
        f.engine.capHeights = limited;
        f.engine.heightCapMargin = -4.0f; // the tip stays 4 from the axis
        f.engine.generateCylinerMap({f.shaft}, {}, 1, false);
        const fbvh::FBVH& e = f.engine;
        float nearest = 1e9f;
        for (std::size_t k = 1; k < e.pathVertex.size(); ++k)
            nearest = std::min(nearest, fromAxis(e.pathVertex[k]));
        EXPECT_NEAR(nearest, limited ? 4.0f : 2.0f, 0.01f);
    }
}

TEST(CylinderMapFinish, SamplesStayBelowAWholeTurnAndRawCellsKeepTheirHits)
{
    FinishShaft f;
    f.engine.generateCylinerMap({f.shaft}, {}, 1, false);
    const fbvh::FBVH& e = f.engine;
    const int columns = e.cylinderColumns;
    ASSERT_GT(columns, 0);
    // Dm = 2 x the shaft's own reach (its facets' corners at radius 10),
    // not its box corner's 10 sqrt 2: a cell's width a column round it.
    EXPECT_EQ(columns, int(std::trunc(20.0f * Math::kPiF / 0.5f)));
    EXPECT_EQ(e.cylinderRows, 40);
    float largest = 0.0f;
    for (const glm::vec4& s : e.cylinderRays)
        largest = std::max(largest, s.w);
    EXPECT_FLOAT_EQ(largest, float(360.0 * (columns - 1) / columns));
    const auto& map = *e.heightMap;
    const float half = f.halfDiameter();
    for (int row : {5, 20, 35})
        for (int column = 0; column < columns; column += 17) {
            const glm::vec3& cell = map.data[std::size_t(row) * columns + column];
            const glm::vec4& s = e.cylinderRays[std::size_t(row) * columns + column];
            EXPECT_FLOAT_EQ(cell.x, s.x + e.cylinderStart.x);
            EXPECT_NEAR(cell.z, half - 10.0f, 0.01f);
            EXPECT_NEAR(cell.y, s.y * (10.0f / half), 0.01f);
        }
}

TEST(CylinderMapFinish, RefusesABadCellSizeBeforeReplacingAnything)
{
    FinishShaft f;
    f.engine.generateCylinerMap({f.shaft}, {}, 1, false);
    const std::vector<glm::vec4> kept = f.engine.pathVertex;
    for (const float cell : {0.0f, -1.0f, std::nanf("")}) {
        f.engine.cellSize = cell;
        EXPECT_THROW(f.engine.generateCylinerMap({f.shaft}, {}, 1, false), std::invalid_argument);
        EXPECT_EQ(f.engine.pathVertex, kept);
    }
}
