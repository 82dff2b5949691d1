// End to end: a hemisphere of radius 10 on a 30 x 30 mm plate, made in
// code, mapped at 0.1 mm; ball and flat cutters of 4 mm dropped onto it by
// the max-height filter and by the footprint query, against the analytic
// drop-cutter heights, and the scallops a ball leaves between raster lines
// 0.8 mm apart. Built twice: with the OpenCL platform and with none, so
// both roads reach the same heights.
#include "tests/toolpath/heightmap/HeightmapScene.h"
#include "tests/toolpath/heightmap/HemisphereFixture.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#ifndef DROP_CUTTER_SUITE
#define DROP_CUTTER_SUITE DropCutterHemisphere
#endif

using fbvh::FBVH;

namespace {

#ifdef BRENWICK_EMPTY_ICD_DIR
const bool hideOpencl = [] {
    std::filesystem::create_directories(BRENWICK_EMPTY_ICD_DIR);
    ::setenv("OCL_ICD_VENDORS", BRENWICK_EMPTY_ICD_DIR, 1);
    return true;
}();
#endif

using namespace heightmaptest::hemisphere;

struct Hemisphere : heightmaptest::HeightmapScene
{
    Hemisphere()
    {
        addStock(glm::vec3(-15, -15, -5), glm::vec3(15, 15, 12));
        model = own(hemisphereOnPlate());
        engine.cellSize = kCell;
        engine.safeHeight = 20.0f; // above the dome: the footprint rays start there
        engine.toolDiameter = 2 * kCutter;
        engine.setTrianglesFromMeshes(&scene, {model});
        engine.generateHeightMap(std::vector<Mesh*>{model});
        engine.setMesh3DPocket(&scene, model);
    }

    // The filtered map the raster driver scans: the device's, or the twin's
    // whenever the device gives no map.
    fbvh::HeightMap<glm::vec3> filtered()
    {
        fbvh::HeightMap<glm::vec3> out;
        testing::internal::CaptureStdout();
        const int code = FBVH::runCLTest2(engine.heightMap.get(), engine.knifeHeightMap.get(), out,
                                          engine.knifeHeight);
        testing::internal::GetCapturedStdout();
        if (code != 0)
            fbvh::maxHeightFilter(*engine.heightMap, *engine.knifeHeightMap, out,
                                  engine.knifeHeight);
        return out;
    }

    Mesh* model = nullptr;
    FBVH engine;
};

// Rows of the map 0.8 mm apart, away from the stock's edge.
std::vector<int> rasterRows(const fbvh::HeightMap<glm::vec3>& map)
{
    std::vector<int> rows;
    for (int r = 20; r < map.height - 20; r += int(std::lround(kRowStep / kCell)))
        rows.push_back(r);
    return rows;
}

} // namespace

TEST(DROP_CUTTER_SUITE, BallAndFlatCuttersRestOnTheAnalyticHeights)
{
    Hemisphere h;
    // 0.1 added 300 times overshoots 15 in single precision: 300 columns.
    ASSERT_EQ(h.engine.heightMap->width, 300);
    struct Case
    {
        const char* name;
        int kind;
        float (*tip)(float, float);
        bool flat;
    };
    const Case cases[] = {{"ball", 2, ballTip, false}, {"flat", 0, flatTip, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        h.engine.genKnifeHeightMap(c.kind, 2 * kCutter, 2 * kCutter, 0.0f, 0.0f, 0.0f, 10.0f);
        const auto map = h.filtered();
        const auto allowance = [&](float x, float y) {
            return 0.02f + (c.flat ? flatReachLoss(x, y) : ballSampling(x, y));
        };
        std::vector<std::vector<glm::vec3>> lines;
        for (int r : rasterRows(map)) {
            std::vector<glm::vec3> line;
            for (int col = 20; col < map.width - 20; ++col) {
                const glm::vec3& cell = map.data[std::size_t(r * map.width + col)];
                const float expected = c.tip(cell.x, cell.y);
                ASSERT_GE(cell.z, expected - allowance(cell.x, cell.y))
                    << "filter at " << cell.x << ", " << cell.y;
                ASSERT_LE(cell.z, expected + 0.005f) << "filter at " << cell.x << ", " << cell.y;
                line.emplace_back(cell.x, cell.y, 0.0f);
            }
            lines.push_back(line);
        }
        testing::internal::CaptureStderr();
        const auto dropped = h.engine.getSafeHeightPathVertexNew2(lines);
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(dropped.size(), lines.size());
        for (const auto& line : dropped)
            for (const glm::vec3& p : line) {
                const float expected = c.tip(p.x, p.y);
                ASSERT_GE(p.z, expected - allowance(p.x, p.y)) << "query at " << p.x << ", " << p.y;
                ASSERT_LE(p.z, expected + 0.005f) << "query at " << p.x << ", " << p.y;
            }
    }
}

TEST(DROP_CUTTER_SUITE, BallScallopsStayWithinTheirHeight)
{
    Hemisphere h;
    h.engine.genKnifeHeightMap(2, 2 * kCutter, 2 * kCutter, 0.0f, 0.0f, 0.0f, 10.0f);
    const auto map = h.filtered();
    const std::vector<int> rows = rasterRows(map);
    const auto tipAt = [&](int r, int col) { return map.data[std::size_t(r * map.width + col)]; };
    // The swept surface: the lowest point of every ball position over a
    // probe point; probes on the hemisphere below 60 degrees of slope and on
    // the plate away from the concave foot.
    bool onSphere = false;
    bool onPlate = false;
    for (float y = -13.0f; y <= 13.0f; y += 0.1f)
        for (float x = -13.0f; x <= 13.0f; x += 0.1f) {
            const float rho = std::hypot(x, y);
            const float slope = rho < kSphere ? std::asin(rho / kSphere) : 0.0f;
            if (!(rho < kSphere * std::sin(1.0471975f) || rho > kSphere + kCutter + 0.5f))
                continue;
            float swept = 1e9f;
            for (int r : rows) {
                const float rowY = tipAt(r, 0).y;
                if (std::fabs(rowY - y) >= kCutter)
                    continue;
                const int c0 = std::max(0, int((x - 2.1f - tipAt(r, 0).x) / kCell));
                for (int col = c0; col < map.width && tipAt(r, col).x < x + kCutter; ++col) {
                    const glm::vec3 c = tipAt(r, col);
                    const float d2 = (c.x - x) * (c.x - x) + (c.y - y) * (c.y - y);
                    if (d2 >= kCutter * kCutter)
                        continue;
                    swept = std::min(swept, c.z + kCutter - std::sqrt(kCutter * kCutter - d2));
                }
            }
            if (swept > 1e8f)
                continue;
            (rho < kSphere ? onSphere : onPlate) = true;
            // The z-map leaves a scallop of normal height h as h / cos(slope)
            // in z; the bound is on the normal height.
            const float left = (swept - surface(x, y)) * std::cos(slope);
            const float step = kRowStep / std::cos(slope);
            const float limit = step * step / (8 * kCutter) + 0.02f;
            ASSERT_GE(left, -0.02f) << "gouge at " << x << ", " << y;
            ASSERT_LE(left, limit) << "scallop at " << x << ", " << y;
        }
    EXPECT_TRUE(onSphere && onPlate);
}
