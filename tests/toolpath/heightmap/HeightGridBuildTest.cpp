// Model triangles, their tree and the top-down height map over the stock,
// and the two read-outs of the maps (window minimum, rotary extent).
#include "geometry/MathConstants.h"
#include "tests/toolpath/heightmap/HeightmapScene.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <stdexcept>

using fbvh::FBVH;
using heightmaptest::boxMesh;

namespace {

float cellZ(const fbvh::HeightMap<glm::vec3>& map, int c, int r)
{
    return map.data[std::size_t(r) * std::size_t(map.width) + std::size_t(c)].z;
}

// Stock 10 x 8 x 8 (top at z 0), a box model on it, the work origin moved
// to (1, 2, 0.5) so every grid position shows the shift.
struct GridFixture : heightmaptest::HeightmapScene
{
    GridFixture()
    {
        coordinateId = scene.addCoordinate(glm::vec3(1.0f, 2.0f, 0.5f), glm::vec3(0, 1, 0),
                                           glm::vec3(0, 0, 1), "Moved");
        scene.activateCoordinate(coordinateId);
        addStock(glm::vec3(0, 0, -8), glm::vec3(10, 8, 0));
        model = own(boxMesh(glm::vec3(2, 2, -8), glm::vec3(6, 5, -1)));
        engine.cellSize = 0.5f;
        engine.safeHeight = 20.0f;
        engine.toolDiameter = 2.0f;
        engine.boundOffset = 0.5f;
        engine.setTrianglesFromMeshes(&scene, {model});
    }
    Mesh* model = nullptr;
    FBVH engine;
};

} // namespace

TEST(HeightGridBuild, TrianglesComeFromModelMeshesInTheWorkFrame)
{
    GridFixture f;
    EXPECT_EQ(f.engine.triangles.size(), 12u);
    EXPECT_GT(f.engine.triangleBvh.node_count, 0u);
    // The corner (2, 2, -8) seen from the origin (1, 2, 0.5).
    bool found = false;
    for (const auto& t : f.engine.triangles)
        for (const glm::vec3& p : {t.p0, t.p1(), t.p2()})
            found = found || p == glm::vec3(1.0f, 0.0f, -8.5f);
    EXPECT_TRUE(found);

    // Curves and previews take no part; an empty list keeps what is there.
    Mesh* curve = f.own(heightmaptest::curveMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}));
    Mesh* step = f.own(boxMesh(glm::vec3(7, 1, -8), glm::vec3(9, 3, -2), MeshType::StepModel));
    f.engine.setTrianglesFromMeshes(&f.scene, {curve, f.model, step});
    EXPECT_EQ(f.engine.triangles.size(), 24u);
    f.engine.setTrianglesFromMeshes(&f.scene, {});
    EXPECT_EQ(f.engine.triangles.size(), 24u);
}

TEST(HeightGridBuild, MapCoversTheStockOrBeyondItByTheBound)
{
    struct Case
    {
        int boundType;
        int containment;
        float margin; // how far the grid reaches beyond the stock in x and y
    };
    const Case cases[] = {
        {0, 1, 0.0f},  // model bound: exactly the stock
        {1, 1, 1.5f},  // material, outside: D/2 + o
        {1, 2, 0.5f},  // material, on the line: o
        {1, 0, -0.5f}, // material, inside: D/2 - o within the stock
    };
    for (const Case& c : cases) {
        GridFixture f;
        f.engine.boundType = c.boundType;
        f.engine.toolContainment = c.containment;
        f.engine.generateHeightMap(std::vector<Mesh*>{f.model});
        ASSERT_TRUE(f.engine.heightMap);
        const auto& map = *f.engine.heightMap;
        const int expectColumns = int((10.0f + 2 * c.margin) / 0.5f) + 1;
        const int expectRows = int((8.0f + 2 * c.margin) / 0.5f) + 1;
        EXPECT_EQ(map.width, expectColumns) << c.boundType << " " << c.containment;
        EXPECT_EQ(map.height, expectRows) << c.boundType << " " << c.containment;
        // First cell at the grid corner moved by T = (-1, -2, -0.5).
        EXPECT_FLOAT_EQ(map.data[0].x, -c.margin - 1.0f);
        EXPECT_FLOAT_EQ(map.data[0].y, -c.margin - 2.0f);
        // The remain box is the stock in the work frame.
        EXPECT_EQ(f.engine.getRemainBox().min, glm::vec3(-1, -2, -8.5f));
        EXPECT_EQ(f.engine.getRemainBox().max, glm::vec3(9, 6, -0.5f));
    }
}

TEST(HeightGridBuild, CellsHoldTheModelTopOrTheFill)
{
    for (bool limit : {false, true}) {
        GridFixture f;
        f.engine.limitDepth = limit;
        f.engine.depthLimit = 5.0f;
        f.engine.generateHeightMap(std::vector<Mesh*>{f.model});
        const auto& map = *f.engine.heightMap;
        // Grid from world x 0, y 0: column c is world x 0.5 c.
        const float fill = limit ? -5.0f : -8.0f - 0.5f;
        EXPECT_FLOAT_EQ(cellZ(map, 0, 0), fill);
        EXPECT_FLOAT_EQ(cellZ(map, 8, 8), -1.5f);   // world (4, 4): the model top
        EXPECT_FLOAT_EQ(cellZ(map, 4, 4), -1.5f);   // world (2, 2): its corner counts
        EXPECT_FLOAT_EQ(cellZ(map, 12, 10), -1.5f); // world (6, 5): the far corner
        EXPECT_FLOAT_EQ(cellZ(map, 13, 10), fill);  // just beyond it
    }
}

TEST(HeightGridBuild, SingleMeshMapGrowsByOneAndAHalfDiameters)
{
    GridFixture f;
    f.engine.generateHeightMap(f.model);
    const auto& map = *f.engine.heightMap;
    // Model 2..6 x 2..5 grown by 1.5 D + o = 3.5, cut to the stock.
    EXPECT_FLOAT_EQ(map.data[0].x, 0.0f - 1.0f);
    EXPECT_FLOAT_EQ(map.data[0].y, 0.0f - 2.0f);
    EXPECT_EQ(map.width, int((9.5f - 0.0f) / 0.5f) + 1);
    EXPECT_EQ(map.height, int((8.0f - 0.0f) / 0.5f) + 1);

    const fbvh::HeightMap<glm::vec3>* before = f.engine.heightMap.get();
    f.engine.generateHeightMap(static_cast<Mesh*>(nullptr));
    EXPECT_EQ(f.engine.heightMap.get(), before);
}

TEST(HeightGridBuild, OversizedOrNonFiniteGridsFailBeforeAnythingIsReplaced)
{
    GridFixture f;
    f.engine.generateHeightMap(std::vector<Mesh*>{f.model});
    const fbvh::HeightMap<glm::vec3> kept = *f.engine.heightMap;
    const glm::AABB keptBox = f.engine.remainBox;
    const auto refused = [&](float cellSize, float safeHeight) {
        f.engine.cellSize = cellSize;
        f.engine.safeHeight = safeHeight;
        try {
            f.engine.generateHeightMap(std::vector<Mesh*>{f.model});
        } catch (const std::length_error& error) {
            EXPECT_STREQ(error.what(), "Height map exceeds the supported cell count.");
            return true;
        }
        return false;
    };
    EXPECT_TRUE(refused(1e-4f, 20.0f)); // 1e5 x 8e4 cells
    EXPECT_TRUE(refused(0.0f, 20.0f));  // a step that never ends the row
    EXPECT_TRUE(refused(-0.5f, 20.0f));
    EXPECT_TRUE(refused(0.5f, INFINITY)); // no finite ray start
    EXPECT_EQ(f.engine.heightMap->width, kept.width);
    EXPECT_EQ(f.engine.heightMap->data, kept.data);
    EXPECT_EQ(f.engine.remainBox.min, keptBox.min);
    EXPECT_FALSE(refused(0.5f, 20.0f));
}

TEST(HeightGridBuild, WindowMinimumReadsRowsOrWrapsAcrossColumns)
{
    FBVH e;
    // 6 columns x 5 rows, z = 10 r + c + 1.
    e.heightMap = std::make_unique<fbvh::HeightMap<glm::vec3>>(6, 5);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c)
            e.heightMap->data[std::size_t(r * 6 + c)] = glm::vec3(0, 0, float(10 * r + c + 1));
    auto& map = *e.heightMap;
    struct Case
    {
        int column, row, window, wrap;
        float expected;
    };
    const Case cases[] = {
        {2, 3, 1, 0, 33.0f}, // window 1: the cell itself
        {2, 3, 4, 0, 13.0f}, // k = 2: rows 1 .. 5, clamped to 4
        {2, 0, 4, 0, 3.0f},  // rows -2 .. 2 clamp to 0
        {7, 3, 4, 0, 0.0f},  // a column outside the map reads 0
        {0, 2, 4, 1, 21.0f}, // wrap: columns 4, 5, 0, 1, 2
        {5, 2, 3, 1, 21.0f}, // k = 1: columns 4, 5 and 6 -> 0 (modulo)
        {3, 9, 1, 0, 0.0f},  // outside the map: 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(e.safePathGetPixelInt(map, c.column, c.row, c.window, c.wrap),
                  glm::vec3(0, 0, c.expected))
            << c.column << " " << c.row << " " << c.window << " " << c.wrap;
    // Wrapping at column 0 reads the row's last columns.
    map.data[std::size_t(2 * 6 + 5)].z = -4.0f;
    EXPECT_EQ(e.safePathGetPixelInt(map, 0, 2, 4, 1).z, -4.0f);

    e.capHeights = true;
    e.cylinderDiameter = 20.0;
    e.heightCapMargin = 3.0f; // cap 13
    EXPECT_EQ(e.safePathGetPixelInt(map, 2, 3, 1, 0).z, 13.0f);
    EXPECT_EQ(e.safePathGetPixelInt(map, 2, 0, 1, 0).z, 3.0f);
}

TEST(HeightGridBuild, RotaryExtentWithoutAndWithHits)
{
    heightmaptest::HeightmapScene s;
    FBVH e;
    e.scene = &s.scene;
    e.cellSize = 0.5f;
    e.cylinderColumns = 4;
    e.heightMap = std::make_unique<fbvh::HeightMap<glm::vec3>>(4, 21);
    // Rays on a cylinder of radius 10 around the x axis, rows 0.5 apart.
    for (int row = 0; row < 21; ++row)
        for (int c = 0; c < 4; ++c) {
            const float a = float(c) * Math::kHalfPiF;
            e.cylinderRays.emplace_back(float(row) * 0.5f, 10.0f * std::cos(a), 10.0f * std::sin(a),
                                        float(c) * 90.0f);
        }
    e.localStockBox = glm::AABB(glm::vec3(1.0f, -5, -5), glm::vec3(8.2f, 5, 5));
    e.cylinderMeshBox = glm::AABB(glm::vec3(0.0f, -5, -5), glm::vec3(9.0f, 5, 5));

    int first = 0, last = 0;
    e.haveTailTop = true;
    e.getMaxAndMinX(first, last); // no triangles: the boxes alone
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 16);
    e.haveTailTop = false;
    e.getMaxAndMinX(first, last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 20); // the last row of the map

    // A bar around the axis from x 3 to 6: rows 6 .. 12 are hit.
    Mesh* bar = s.own(boxMesh(glm::vec3(3, -2, -2), glm::vec3(6, 2, 2)));
    e.setTrianglesFromMeshes(&s.scene, {bar});
    e.haveTailTop = true;
    e.getMaxAndMinX(first, last);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(last, 12);

    // A limiting mesh from x 4 to 5.5, and a cutter of 1.2: k = 2.
    Mesh* limiter = s.own(boxMesh(glm::vec3(4, -1, -1), glm::vec3(5.5f, 1, 1)));
    e.limitXByMesh = true;
    e.limitXMesh = limiter;
    e.toolDiameter = 1.2f;
    e.getMaxAndMinX(first, last);
    EXPECT_EQ(first, 8 + 2);
    EXPECT_EQ(last, 11 - 1);
}

TEST(HeightGridBuild, RotaryExtentCountsRowsFromTheGridStart)
{
    // The same rays, the grid starting 2 mm before the work origin: the
    // stock and limiting boxes are measured from there.
    heightmaptest::HeightmapScene s;
    FBVH e;
    e.scene = &s.scene;
    e.cellSize = 0.5f;
    e.cylinderColumns = 4;
    e.cylinderStart = glm::vec3(-2.0f, 0.0f, 0.0f);
    e.heightMap = std::make_unique<fbvh::HeightMap<glm::vec3>>(4, 25);
    for (int row = 0; row < 25; ++row)
        for (int c = 0; c < 4; ++c) {
            const float a = float(c) * Math::kHalfPiF;
            e.cylinderRays.emplace_back(float(row) * 0.5f, 10.0f * std::cos(a), 10.0f * std::sin(a),
                                        float(c) * 90.0f);
        }
    e.localStockBox = glm::AABB(glm::vec3(1.0f, -5, -5), glm::vec3(8.2f, 5, 5));
    e.cylinderMeshBox = glm::AABB(glm::vec3(0.0f, -5, -5), glm::vec3(9.0f, 5, 5));
    e.haveTailTop = true;
    int first = 0, last = 0;
    e.getMaxAndMinX(first, last);
    EXPECT_EQ(first, 6); // x 1 is 3 mm past the grid's start
    EXPECT_EQ(last, 20); // x 8.2 is 10.2 mm past it

    Mesh* limiter = s.own(boxMesh(glm::vec3(4, -1, -1), glm::vec3(5.5f, 1, 1)));
    e.limitXByMesh = true;
    e.limitXMesh = limiter;
    e.toolDiameter = 1.2f;
    e.getMaxAndMinX(first, last);
    EXPECT_EQ(first, 12 + 2);
    EXPECT_EQ(last, 15 - 1);
}

namespace {

// 600 rows of 16 rays around a 300 mm stock of 10 mm diameter, half a
// millimetre apart: enough rows to be split between threads.
void setUpRotaryRows(FBVH& e, heightmaptest::HeightmapScene& s)
{
    e.scene = &s.scene;
    e.cellSize = 0.5f;
    e.cylinderColumns = 16;
    e.heightMap = std::make_unique<fbvh::HeightMap<glm::vec3>>(16, 600);
    for (int row = 0; row < 600; ++row)
        for (int c = 0; c < 16; ++c) {
            const float a = float(c) * Math::kHalfPiF / 4.0f;
            e.cylinderRays.emplace_back(float(row) * 0.5f, 10.0f * std::cos(a), 10.0f * std::sin(a),
                                        float(c) * 22.5f);
        }
    e.localStockBox = glm::AABB(glm::vec3(0.0f, -5, -5), glm::vec3(299.5f, 5, 5));
    e.cylinderMeshBox = e.localStockBox;
    e.haveTailTop = true;
}

} // namespace

// The outermost rows with a hit, where the search from both ends meets
// them: one row alone in the middle, and the very first and last rays.
TEST(HeightGridBuild, RotaryExtentFindsTheOuterRowsWithAHit)
{
    const struct
    {
        const char* label;
        glm::vec3 lo, hi;
        int first, last;
    } cases[] = {
        {"one row in the middle", glm::vec3(150.2f, -2, -2), glm::vec3(150.8f, 2, 2), 301, 301},
        {"every row", glm::vec3(-1, -2, -2), glm::vec3(301, 2, 2), 0, 599},
        {"the first rows only", glm::vec3(-1, -2, -2), glm::vec3(0.7f, 2, 2), 0, 1},
    };
    const int saved = omp_get_max_threads();
    for (const auto& c : cases) {
        heightmaptest::HeightmapScene s;
        FBVH e;
        setUpRotaryRows(e, s);
        e.setTrianglesFromMeshes(&s.scene, {s.own(boxMesh(c.lo, c.hi))});
        for (int threads : {1, 3, 8}) {
            omp_set_num_threads(threads);
            int first = 0, last = 0;
            e.getMaxAndMinX(first, last);
            EXPECT_EQ(first, c.first) << c.label << ", " << threads << " threads";
            EXPECT_EQ(last, c.last) << c.label << ", " << threads << " threads";
        }
    }
    omp_set_num_threads(saved);
}

TEST(HeightGridBuild, RotaryExtentIsTheSameOnOneAndManyThreads)
{
    // 600 rows of 16 rays, enough to be split between threads, over two
    // bars with a gap: the first row of the first bar and the last row of
    // the second one, whichever thread meets them.
    heightmaptest::HeightmapScene s;
    FBVH e;
    setUpRotaryRows(e, s);
    Mesh* left = s.own(boxMesh(glm::vec3(20.2f, -2, -2), glm::vec3(40, 2, 2)));
    Mesh* right = s.own(boxMesh(glm::vec3(180, -2, -2), glm::vec3(250.2f, 2, 2)));
    e.setTrianglesFromMeshes(&s.scene, {left, right});

    const int saved = omp_get_max_threads();
    for (int threads : {1, 3, 8}) {
        omp_set_num_threads(threads);
        int first = 0, last = 0;
        e.getMaxAndMinX(first, last);
        EXPECT_EQ(first, 41) << threads << " threads"; // x 20.5
        EXPECT_EQ(last, 500) << threads << " threads"; // x 250
    }
    omp_set_num_threads(saved);
}
