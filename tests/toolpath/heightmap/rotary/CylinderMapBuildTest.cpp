// The cylinder map round the rotary axis: ray depths of a stepped shaft
// row by row, misses, the depth cap, the grid counts, both diameter rules,
// refused cell sizes and grids, and the developer variant's raw file.
#include "geometry/MathConstants.h"
#include "tests/toolpath/heightmap/rotary/RotaryScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <unistd.h>

using brenwick::test::ShaftShape;
using rotarytest::cellDepth;
using rotarytest::ShaftScene;

namespace {

// The two-step shaft in a square stock of 60 x 22 x 22 from x = -5, work
// origin moved to (2, 1, -1): R = 11 sqrt 2, 195 angles, 120 intervals.
struct CylinderFixture : ShaftScene
{
    CylinderFixture()
        : ShaftScene(rotarytest::twoStepShaft(), glm::vec3(-5, -11, -11), glm::vec3(55, 11, 11),
                     glm::vec3(2, 1, -1))
    {
        engine.cellSize = 0.5f;
    }
    static constexpr float kRadius = 15.556349f;
    static int rowAt(float worldX) { return int(std::lround((worldX + 5.0f) / 0.5f)); }
};

} // namespace

TEST(CylinderMapBuild, SteppedShaftDepthsFollowTheSectionsRowByRow)
{
    CylinderFixture f;
    f.engine.generateCylinerMap2({f.shaft}, {}, 1, false);
    const auto& map = *f.engine.heightMap;
    ASSERT_EQ(map.width, 195);
    ASSERT_EQ(map.height, 121);
    struct RowCase
    {
        float worldX;
        float sectionRadius;
    };
    for (const RowCase c : {RowCase{10.0f, 10.0f}, RowCase{29.0f, 10.0f}, RowCase{31.0f, 6.0f},
                            RowCase{45.0f, 6.0f}}) {
        SCOPED_TRACE(c.worldX);
        const int row = CylinderFixture::rowAt(c.worldX);
        for (int col = 0; col < map.width; ++col) {
            const glm::vec3& cell = map.data[std::size_t(row * map.width + col)];
            const double theta = 2.0 * Math::kPi * col / map.width;
            ASSERT_NEAR(cell.z, CylinderFixture::kRadius - c.sectionRadius, 2e-3) << col;
            // The ray's end in the work frame: on the section circle
            // about the world X axis.
            EXPECT_NEAR(cell.x, c.worldX - 2.0f, 1e-4);
            EXPECT_NEAR(cell.y, c.sectionRadius * std::sin(theta) - 1.0, 2e-3);
        }
    }
    // Beyond the shaft's ends the rays meet nothing.
    for (const float x : {-3.0f, 53.0f}) {
        const int row = CylinderFixture::rowAt(x);
        for (int col = 0; col < map.width; col += 13) {
            const glm::vec3& cell = map.data[std::size_t(row * map.width + col)];
            EXPECT_EQ(cell, glm::vec3(0.0f, 0.0f, 100000.0f)) << x << " " << col;
        }
    }
}

TEST(CylinderMapBuild, RecordsTheGridItWasBuiltOn)
{
    CylinderFixture f;
    f.engine.generateCylinerMap2({f.shaft}, {}, 0, false);
    const fbvh::FBVH& e = f.engine;
    EXPECT_EQ(e.cylinderColumns, 195);
    EXPECT_EQ(e.cylinderRows, 120); // one less than the map's rows
    EXPECT_EQ(e.heightMap->height, 121);
    ASSERT_EQ(e.cylinderRays.size(), std::size_t(195 * 121));
    EXPECT_NEAR(e.cylinderDiameter, 2.0 * CylinderFixture::kRadius, 1e-4);
    EXPECT_DOUBLE_EQ(e.degreesPerColumn2, 360.0 / 195.0);
    EXPECT_FALSE(e.cylinderMapVariant1);
    EXPECT_EQ(e.cylinderOrigin, glm::vec3(-2, -1, 1));
    EXPECT_EQ(e.cylinderStart, glm::vec3(-7, -12, -10));
    EXPECT_EQ(e.cylinderSize, glm::vec3(60, 22, 22));
    EXPECT_EQ(e.localStockBox.min, glm::vec3(-7, -12, -10));
    EXPECT_EQ(e.localStockBox.max, glm::vec3(53, 10, 12));
    EXPECT_NEAR(e.cylinderMeshBox.max.x, 50.0f, 1e-5);
    EXPECT_EQ(e.cylinderBox.min, glm::vec3(-5, -11, -11));
    EXPECT_EQ(e.remainBox.max, glm::vec3(55, 11, 11));
    // Samples: axial offset, the point on the cylinder, the angle.
    const glm::vec4 s = e.cylinderRays[std::size_t(7 * 195 + 39)];
    EXPECT_FLOAT_EQ(s.x, 3.5f);
    EXPECT_FLOAT_EQ(s.w, float(39 * 360.0 / 195));
    EXPECT_NEAR(s.y, CylinderFixture::kRadius * std::sin(2 * Math::kPi * 39 / 195), 1e-4);
    EXPECT_NEAR(s.z, CylinderFixture::kRadius * std::cos(2 * Math::kPi * 39 / 195), 1e-4);
}

TEST(CylinderMapBuild, CapCutsDeepHitsBackAndFillsMissesOnlyWithoutAPositiveMargin)
{
    // A plate below the axis before the shaft's low end: rays from the top
    // pass the axis before they meet it, so hits deeper than the radius
    // exist.
    ShaftScene f(rotarytest::twoStepShaft(), glm::vec3(-5, -11, -11), glm::vec3(55, 11, 11));
    Mesh* plate = f.own(heightmaptest::boxMesh(glm::vec3(-5, -11, -11), glm::vec3(-1, 11, -10.5f)));
    f.engine.setTrianglesFromMeshes(&f.scene, {f.shaft, plate});
    f.engine.cellSize = 0.5f;
    f.engine.generateCylinerMap2({f.shaft}, {}, 0, false);
    const fbvh::HeightMap<glm::vec3> open = *f.engine.heightMap;
    // The plate's corners reach past the stock's circle: the rays start
    // clear of them.
    const auto r = float(f.engine.cylinderDiameter / 2.0);
    ASSERT_GT(r, CylinderFixture::kRadius);

    for (const float margin : {-(r - 7.0f), 0.0f, 1.0f}) {
        SCOPED_TRACE(margin);
        f.engine.capHeights = true;
        f.engine.heightCapMargin = margin;
        f.engine.generateCylinerMap2({f.shaft}, {}, 0, false);
        const auto& capped = *f.engine.heightMap;
        const float limit = r + margin;
        ASSERT_EQ(capped.data.size(), open.data.size());
        int deepHits = 0;
        for (std::size_t i = 0; i < open.data.size(); ++i) {
            const float t = open.data[i].z;
            const float z = capped.data[i].z;
            if (t >= 10000.0f) {
                ASSERT_EQ(z, margin > 0.0f ? 100000.0f : limit) << i;
            } else {
                ASSERT_NEAR(z, std::min(t, limit), 1e-3) << i;
                deepHits += t > limit;
            }
        }
        EXPECT_GT(deepHits, 0);
    }
}

TEST(CylinderMapBuild, TenMillimetreRadiusGivesTwelveHundredFiftySixAngles)
{
    // Square rule: the stock's cross-section 12 x 16 has a 20 mm diagonal.
    ShaftShape small;
    small.sections = {{10.0f, 5.0f}};
    ShaftScene f(small, glm::vec3(0, -6, -8), glm::vec3(10, 6, 8));
    f.engine.generateCylinerMap2({f.shaft}, {}, 0, false);
    EXPECT_DOUBLE_EQ(f.engine.cylinderDiameter, 20.0);
    EXPECT_EQ(f.engine.cylinderColumns, 1256);
    EXPECT_EQ(f.engine.heightMap->width, 1256);
    EXPECT_EQ(f.engine.cylinderRows, 200);
}

TEST(CylinderMapBuild, TooThinACylinderHasNoAngles)
{
    ShaftShape thread;
    thread.sections = {{10.0f, 0.004f}};
    thread.facets = 8;
    ShaftScene f(thread, glm::vec3(0, -0.005f, -0.005f), glm::vec3(10, 0.005f, 0.005f));
    f.engine.generateCylinerMap2({f.shaft}, {}, 0, false);
    EXPECT_TRUE(f.engine.cylinderRays.empty());
    EXPECT_EQ(f.engine.heightMap->width, 0);
    EXPECT_EQ(f.engine.cylinderColumns, 0);
}

TEST(CylinderMapBuild, SquareRuleSpansTheCombinedBoxRoundRuleOnlyTheStockAboutTheAxis)
{
    // The shaft (radius 10) reaches out of a stock of y -3 .. 4, z -6 .. 2.
    // The square rule's combined box holds it; the round rule's stock
    // circle (radius 7.2) does not, and the rays start 0.5 outside the
    // shaft instead: from inside it they would meet its far side first.
    struct RuleCase
    {
        bool square;
        glm::vec3 origin;
        double diameter;
    };
    const double square = std::sqrt(20.0 * 20.0 + 20.0 * 20.0);
    const double round = 2.0 * (10.0 + 0.5);
    for (const RuleCase c :
         {RuleCase{true, glm::vec3(0.0f), square}, RuleCase{true, glm::vec3(3, 2, 1), square},
          RuleCase{false, glm::vec3(0.0f), round}, RuleCase{false, glm::vec3(3, 2, 1), round}}) {
        SCOPED_TRACE(c.square);
        ShaftScene f(rotarytest::twoStepShaft(), glm::vec3(0, -3, -6), glm::vec3(50, 4, 2),
                     c.origin);
        f.engine.cellSize = 0.5f;
        f.engine.checkStockBox = c.square;
        f.engine.generateCylinerMap2({f.shaft}, {}, 0, false);
        EXPECT_NEAR(f.engine.cylinderDiameter, c.diameter, 1e-3);
    }
}

TEST(CylinderMapBuild, NoAxialExtentGivesOneRowAtTheBoxStart)
{
    ShaftScene f({}, glm::vec3(5, -4, -4), glm::vec3(5, 4, 4));
    f.engine.cellSize = 0.5f;
    f.engine.generateCylinerMap2({}, {}, 0, false);
    EXPECT_EQ(f.engine.cylinderRows, 0);
    ASSERT_EQ(f.engine.heightMap->height, 1);
    ASSERT_FALSE(f.engine.cylinderRays.empty());
    for (const glm::vec4& s : f.engine.cylinderRays) {
        ASSERT_EQ(s.x, 0.0f);
        ASSERT_TRUE(std::isfinite(s.y) && std::isfinite(s.z));
    }
}

TEST(CylinderMapBuild, RefusedCellSizesAndGridsKeepTheOldMap)
{
    CylinderFixture f;
    f.engine.generateCylinerMap2({f.shaft}, {}, 0, false);
    const auto* before = f.engine.heightMap.get();
    const std::size_t samples = f.engine.cylinderRays.size();
    for (const float bad : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(),
                            std::numeric_limits<float>::infinity()}) {
        f.engine.cellSize = bad;
        EXPECT_THROW(f.engine.generateCylinerMap2({f.shaft}, {}, 0, false), std::invalid_argument);
    }
    // 20000 angles by 15001 rows: far above the supported count.
    f.engine.cellSize = 0.004f;
    try {
        f.engine.generateCylinerMap2({f.shaft}, {}, 0, false);
        ADD_FAILURE() << "no length_error";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "Cylinder map exceeds the supported cell count.");
    }
    EXPECT_EQ(f.engine.heightMap.get(), before);
    EXPECT_EQ(f.engine.cylinderRays.size(), samples);
    EXPECT_EQ(f.engine.cylinderColumns, 195);
}

TEST(CylinderMapBuild, DeveloperVariantWritesTheRawDistancesInTheWorkingFolder)
{
    CylinderFixture f;
    f.scene.selectMesh(f.shaft, true);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("cylindermap-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    testing::internal::CaptureStdout();
    f.engine.genCylinderToScene();
    testing::internal::GetCapturedStdout();
    std::filesystem::current_path(previous);

    // Diameter from the work origin's (y, z) to the shaft box's farthest
    // corner: hypot(11, 11) each side; rays round the stock's centre line.
    const int n = 195;
    const int rows = 120;
    EXPECT_EQ(f.engine.heightMap->width, n);
    EXPECT_EQ(f.engine.heightMap->height, rows);
    EXPECT_TRUE(f.engine.cylinderMapVariant1);
    EXPECT_DOUBLE_EQ(f.engine.degreesPerColumn, 360.0 / n);
    for (const glm::vec3& cell : f.engine.heightMap->data)
        ASSERT_EQ(cell, glm::vec3(0.0f));

    const std::filesystem::path file = folder / "cylindermap.raw";
    ASSERT_EQ(std::filesystem::file_size(file), std::uintmax_t(n * rows * 4));
    std::vector<float> raw(std::size_t(n * rows));
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(raw.data()), std::streamsize(raw.size() * 4));
    EXPECT_NEAR(raw[std::size_t(CylinderFixture::rowAt(10.0f) * n + 17)],
                CylinderFixture::kRadius - 10.0f, 2e-3);
    EXPECT_EQ(raw[std::size_t(CylinderFixture::rowAt(-3.0f) * n + 17)], -1.0f);
    std::filesystem::remove_all(folder);
}
