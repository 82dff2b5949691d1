// The finishing stage of the finishing cylinder map: thinning of exactly
// straight runs, the safe-height limit in the y = 0 plane, the next turn's
// base, the entry ramps along and round the axis riding over a bump, and
// the two map readers.
#include "geometry/MathConstants.h"
#include "tests/toolpath/heightmap/rotary/RotaryScene.h"
#include "toolpath/heightmap/rotary/FinishingPasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using brenwick::test::ShaftShape;
using rotarytest::ShaftScene;

namespace {

// An engine holding `points` as its passes, each with its index as code,
// Z flag, ray start and speed, so that the kept companions can be told.
void loadPasses(fbvh::FBVH& e, const std::vector<glm::vec3>& points)
{
    e.clearData();
    for (std::size_t k = 0; k < points.size(); ++k)
        e.emplace_back_Data(0, points[k], 0.0, int(k), unsigned(k), glm::vec3(float(k)), double(k),
                            fbvh::LocationIndex{});
}

std::vector<glm::vec3> positions(const fbvh::FBVH& e)
{
    std::vector<glm::vec3> out;
    for (const glm::vec4& v : e.pathVertex)
        out.emplace_back(v);
    return out;
}

} // namespace

TEST(CylinderPassCleanup, StraightRunsLoseTheirInteriorPointsOnly)
{
    struct Case
    {
        const char* name;
        std::vector<glm::vec3> passes;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"collinear and even", {{0, 0, 5}, {1, 0, 5}, {2, 0, 5}}, {0, 2}},
        {"collinear, uneven", {{0, 0, 5}, {1, 0, 5}, {3, 0, 5}, {4, 0, 5}}, {0, 3}},
        {"a slight bend", {{0, 0, 5}, {1, 0, 5}, {2, 0, 5.001f}}, {0, 1, 2}},
        {"turning back", {{0, 0, 5}, {1, 0, 5}, {0, 0, 5}}, {0, 1, 2}},
        {"a repeated point", {{0, 0, 5}, {1, 0, 5}, {1, 0, 5}, {2, 0, 5}}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fbvh::FBVH e;
        loadPasses(e, c.passes);
        fbvh::finishing::finishPath(e, fbvh::HeightMap<glm::vec3>(), true);
        std::vector<glm::vec3> expected;
        for (int k : c.kept)
            expected.push_back(c.passes[std::size_t(k)]);
        EXPECT_EQ(positions(e), expected);
        // Every companion list follows its vertex.
        ASSERT_EQ(e.pathFlags.size(), c.kept.size());
        for (std::size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(e.pathFlags[i], c.kept[i]);
            EXPECT_EQ(e.pathZFlags[i], unsigned(c.kept[i]));
            EXPECT_EQ(e.rayPathVertex[i], glm::vec3(float(c.kept[i])));
            EXPECT_EQ(e.speeds[i], double(c.kept[i]));
        }
    }
}

TEST(CylinderPassCleanup, SafeHeightCapsOnlyThePlaneYZero)
{
    fbvh::FBVH e;
    e.safeHeight = 15.0f;
    e.cylinderOrigin = glm::vec3(0.0f, 0.0f, 0.0f);
    loadPasses(e, {{0, 0, 40}, {1, 1e-6f, 40}, {2, 0, 12}, {3, -1e-9f, 30}});
    fbvh::finishing::finishPath(e, fbvh::HeightMap<glm::vec3>(), true);
    EXPECT_EQ(positions(e),
              (std::vector<glm::vec3>{{0, 0, 15}, {1, 1e-6f, 40}, {2, 0, 12}, {3, -1e-9f, 15}}));
    EXPECT_EQ(e.rotaryAxisPoint, glm::vec3(0.0f));
}

TEST(CylinderPassCleanup, NextTurnBaseRoundsTheLastCodeUpToWholeTurns)
{
    struct Case
    {
        int last;
        uint32_t next;
    };
    for (const Case c : {Case{719999, 720000}, Case{720000, 720000}, Case{1, 360000}, Case{0, 0},
                         Case{360001, 720000}}) {
        fbvh::FBVH e;
        loadPasses(e, {{0, 1, 5}, {1, 2, 5}, {2, 1, 5}});
        e.pathFlags.back() = c.last;
        fbvh::finishing::finishPath(e, fbvh::HeightMap<glm::vec3>(), false);
        EXPECT_EQ(e.angleBaseNext, c.next) << c.last;
    }
}

TEST(CylinderPassCleanup, TooShortAPathOnlyLearnsTheAxis)
{
    fbvh::FBVH e;
    e.cylinderOrigin = glm::vec3(0.0f, -2.0f, 3.0f);
    e.angleBaseNext = 7;
    loadPasses(e, {{0, 0, 40}, {1, 0, 40}});
    fbvh::finishing::finishPath(e, fbvh::HeightMap<glm::vec3>(), true);
    EXPECT_EQ(e.rotaryAxisPoint, glm::vec3(0.0f, -2.0f, 3.0f));
    EXPECT_EQ(e.angleBaseNext, 7u);
    EXPECT_EQ(positions(e), (std::vector<glm::vec3>{{0, 0, 40}, {1, 0, 40}}));
}

namespace {

// A shaft of radius 8 over x 0 .. 20 in a square stock 24 across, with a
// bump: a ring of radius 10 over x 5 .. 7 along the axis, or a block on
// top near the high end round it. Ramps of 6 mm at a shallow angle.
struct RampScene : ShaftScene
{
    explicit RampScene(const ShaftShape& shape)
        : ShaftScene(shape, glm::vec3(0, -12, -12), glm::vec3(20, 12, 12))
    {
        engine.cellSize = 0.25f;
        engine.stepOver = 2.0f;
        engine.stepDown = 1.0f;
        engine.useRamping = true;
        engine.rampingDistance = 6.0f;
        engine.rampingAngle = 0.2f;
        engine.rampingZ = 1.0f;
        engine.knifeHeightMap = std::make_unique<fbvh::HeightMap<float>>(1, 1);
        engine.knifeHeight = 0.0f;
    }

    // The model's radius under a point: the raw map's nearest cell.
    float surfaceRadius(const glm::vec4& p) const
    {
        const auto& map = *engine.heightMap;
        const double pitch = double(engine.cylinderSize.x) / map.height;
        const int row = int(std::lround((p.x - engine.cylinderStart.x) / pitch));
        double a = std::atan2(p.y, p.z);
        if (a < 0)
            a += 2.0 * Math::kPi;
        const int column = int(std::lround(a / (2.0 * Math::kPi) * map.width)) % map.width;
        const float depth = map.data[std::size_t(row) * map.width + column].z;
        return depth > 10000.0f ? 0.0f : float(engine.cylinderDiameter / 2.0) - depth;
    }

    // The ramp: the w = 0 points after the first vertex.
    std::vector<glm::vec4> ramp() const
    {
        std::vector<glm::vec4> out;
        for (std::size_t k = 1; k < engine.pathVertex.size() && engine.pathVertex[k].w == 0.0f; ++k)
            out.push_back(engine.pathVertex[k]);
        return out;
    }
};

ShaftShape rampShaft(bool ring)
{
    ShaftShape s;
    s.sections = ring ? std::vector<brenwick::test::ShaftSection>{{5, 8}, {2, 10}, {13, 8}}
                      : std::vector<brenwick::test::ShaftSection>{{20, 8}};
    return s;
}

} // namespace

TEST(CylinderPassCleanup, RampsRideOverABumpAlongAndRoundTheAxis)
{
    for (const int alongAxis : {1, 0}) {
        SCOPED_TRACE(alongAxis);
        RampScene f(rampShaft(alongAxis != 0));
        std::vector<Mesh*> models{f.shaft};
        if (!alongAxis) {
            Mesh* block =
                f.own(heightmaptest::boxMesh(glm::vec3(15, 1, 0), glm::vec3(20.5f, 4, 9.5f)));
            models.push_back(block);
            f.engine.setTrianglesFromMeshes(&f.scene, models);
        }
        f.engine.generateCylinerMap(models, {}, alongAxis, false);
        const std::vector<glm::vec4> ramp = f.ramp();
        ASSERT_GT(ramp.size(), 10u);
        EXPECT_FLOAT_EQ(f.engine.rampingAngle2, 0.034907f);
        EXPECT_FLOAT_EQ(f.engine.depthLimit, -7.12f);
        float highest = 0.0f;
        for (const glm::vec4& p : ramp) {
            const float surface = f.surfaceRadius(p);
            EXPECT_GE(std::hypot(p.y, p.z), surface - 1e-3f) << p.x << " " << p.y << " " << p.z;
            highest = std::max(highest, surface);
        }
        // The ramp passed over the bump, and ends on the first cut.
        EXPECT_GT(highest, 9.0f);
        const glm::vec4& entry = f.engine.pathVertex[ramp.size() + 1];
        EXPECT_NEAR(glm::distance(glm::vec3(ramp.back()), glm::vec3(entry)), 0.0f, 1e-3f);
        if (!alongAxis)
            for (std::size_t k = 1; k <= ramp.size(); ++k) {
                EXPECT_GE(f.engine.pathFlags[k], 0);
                EXPECT_LE(f.engine.pathFlags[k], 360000);
            }
    }
}

TEST(CylinderPassCleanup, MapReadersTakeTheCellUnderAPositionOrAnAngle)
{
    // Four columns, three rows; depth 10 row + column, one cell without
    // material.
    fbvh::FBVH e;
    e.cellSize = 0.5f;
    e.localStockBox = glm::AABB(glm::vec3(1.0f, -5, -5), glm::vec3(3.0f, 5, 5));
    fbvh::HeightMap<glm::vec3> map(4, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            map.data[std::size_t(r * 4 + c)].z = float(10 * r + c);
    map.data[std::size_t(2 * 4 + 3)].z = 100000.0f;
    struct Case
    {
        const char* name;
        double position; // x for the first reader, an angle for the second
        double v;
        double first;
        double second;
    };
    const Case cases[] = {
        // x 2.1: column 2 past the stock's start; 2.1 rad: column 1.
        {"inside", 2.1, 0.6, 12.0, 11.0},
        {"no material reads 0", 2.6, 1.2, 0.0, 21.0},
        {"past the map reads 0", 9.0, 0.1, 0.0, 0.0},
        {"just past half a turn", M_PI + 0.1, 0.6, 0.0, 12.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(e.getCylinderHeightZ(map, c.position, c.v, 1, 1), c.first);
        EXPECT_EQ(e.getCylinderHeightZ2(map, c.position, c.v, 1, 0, 4), c.second);
    }
}
