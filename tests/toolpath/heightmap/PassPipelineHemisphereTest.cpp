// End to end on the relief road: the hemisphere of radius 10 on its 30 x 30
// mm plate as a scene model, its region from the relief outline, boundary
// passes from offset rings and from raster lines 0.8 mm apart, dropped by a
// 4 mm ball and laid out as one pass and as linked layers; and a thin ridge
// under a V-bit whose short links must not cut through it. Built twice:
// with the OpenCL platform and with none.
#include "tests/toolpath/heightmap/BallEngine.h"
#include "tests/toolpath/heightmap/HeightmapScene.h"
#include "tests/toolpath/heightmap/HemisphereFixture.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/heightmap/ReliefGenerator.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#ifndef PASS_PIPELINE_SUITE
#define PASS_PIPELINE_SUITE PassPipelineHemisphere
#endif

namespace passpipelinetest {

#ifdef BRENWICK_EMPTY_ICD_DIR
const bool hideOpencl = [] {
    std::filesystem::create_directories(BRENWICK_EMPTY_ICD_DIR);
    ::setenv("OCL_ICD_VENDORS", BRENWICK_EMPTY_ICD_DIR, 1);
    return true;
}();
#endif

using namespace heightmaptest::hemisphere;
using Lines = std::vector<std::vector<glm::dvec2>>;
using Path = std::vector<glm::vec4>;

struct Pipeline : heightmaptest::HeightmapScene
{
    Pipeline()
    {
        addStock(glm::vec3(-15, -15, -5), glm::vec3(15, 15, 12));
        model = own(heightmaptest::hemisphere::hemisphereOnPlate());
        heightmaptest::setUpBallEngine(engine, scene, {model}, kCutter);
    }

    // Runs the relief entry quietly (the footprint query reports where it
    // falls back to the processor).
    Path run(glm::polygon boundary, Lines lines, bool singlePass, bool pairedLines)
    {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        engine.genToSceneNew({}, boundary, lines, singlePass, false, 0, pairedLines);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        return engine.pathVertex;
    }

    Mesh* model = nullptr;
    fbvh::FBVH engine;
    ReliefGenerator generator{&scene};
};

// Raster lines across [-13, 13] every 0.8 mm, as point pairs.
Lines rasterPairs()
{
    Lines lines(1);
    for (float y = -13.0f; y <= 13.0f; y += kRowStep) {
        lines[0].emplace_back(-13.0, double(y));
        lines[0].emplace_back(13.0, double(y));
    }
    return lines;
}

float gougeAllowance(float x, float y)
{
    return 0.02f + ballSampling(x, y);
}

// Every cutting move, walked every 0.05 mm, keeps the ball on or above the
// analytic surface within the sampling allowance.
void expectNoGouge(const Path& path, const char* what)
{
    ASSERT_FALSE(path.empty()) << what;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const glm::vec4& a = path[i];
        ASSERT_GE(a.z, ballTip(a.x, a.y) - gougeAllowance(a.x, a.y))
            << what << " vertex " << i << " at " << a.x << ", " << a.y;
        if (a.w > 0.5f || i + 1 == path.size())
            continue;
        const glm::vec4& b = path[i + 1];
        const float length = glm::length(glm::vec2(b) - glm::vec2(a));
        const int steps = int(length / 0.05f);
        for (int k = 1; k < steps; ++k) {
            const glm::vec4 p = a + (b - a) * (float(k) / float(steps));
            ASSERT_GE(p.z, ballTip(p.x, p.y) - gougeAllowance(p.x, p.y))
                << what << " move " << i << " at " << p.x << ", " << p.y;
        }
    }
}

} // namespace passpipelinetest

using namespace passpipelinetest;

TEST(PASS_PIPELINE_SUITE, TheRegionIsThePlatesSquare)
{
    Pipeline p;
    glm::AABB box;
    const std::vector<glm::polygon> region =
        p.generator.getSelectedMeshesPolygonNew({p.model}, box);
    ASSERT_EQ(region.size(), 1u);
    EXPECT_NEAR(region[0].bounds.min.x, -15.0f, 0.01f);
    EXPECT_NEAR(region[0].bounds.min.y, -15.0f, 0.01f);
    EXPECT_NEAR(region[0].bounds.max.x, 15.0f, 0.01f);
    EXPECT_NEAR(region[0].bounds.max.y, 15.0f, 0.01f);
    EXPECT_NEAR(box.max.z, kSphere, 0.01f);
}

TEST(PASS_PIPELINE_SUITE, OffsetRingsFollowTheSurfaceWithoutGouging)
{
    Pipeline p;
    glm::AABB box;
    const std::vector<glm::polygon> region =
        p.generator.getSelectedMeshesPolygonNew({p.model}, box);
    ASSERT_EQ(region.size(), 1u);
    ContourParam param;
    param.contourType = 4;
    param.toolType = 0;
    param.toolRadius = kCutter;
    param.stepOver = 20.0; // percent of the diameter: 0.8 mm
    param.stepDown = 2.0f;
    param.nToolContainment = 0;
    PathGenerator generator(&p.scene);
    glm::polygon boundary;
    testing::internal::CaptureStdout();
    Lines rings = generator.parseClipperRelief3DNew(region[0], param, boundary);
    testing::internal::GetCapturedStdout();
    ASSERT_FALSE(rings.empty());
    expectNoGouge(p.run(boundary, rings, true, false), "rings");
}

TEST(PASS_PIPELINE_SUITE, ASinglePassKeepsTheGougeAndScallopLimits)
{
    Pipeline p;
    const Path path = p.run(glm::polygon(), rasterPairs(), true, true);
    expectNoGouge(path, "single pass");

    // Rows of the path by their y; the thinning drops only samples on
    // straight stretches within 0.02, so the moves between kept vertices
    // stand for the dropped ones.
    std::map<float, std::vector<glm::vec3>> rows;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec4 a = path[i], b = path[i + 1];
        if (a.w > 0.5f)
            continue;
        const int steps = std::max(1, int(glm::length(glm::vec2(b) - glm::vec2(a)) / kCell));
        for (int k = 0; k <= steps; ++k)
            rows[a.y].push_back(glm::vec3(a + (b - a) * (float(k) / float(steps))));
    }
    bool onSphere = false;
    for (float y = -10.0f; y <= 10.0f; y += 0.1f)
        for (float x = -10.0f; x <= 10.0f; x += 0.1f) {
            const float rho = std::hypot(x, y);
            if (rho >= kSphere * std::sin(1.0471975f))
                continue; // steeper than 60 degrees
            const float slope = std::asin(rho / kSphere);
            float swept = 1e9f;
            for (auto it = rows.lower_bound(y - kCutter);
                 it != rows.end() && it->first < y + kCutter; ++it)
                for (const glm::vec3& c : it->second) {
                    const float d2 = (c.x - x) * (c.x - x) + (c.y - y) * (c.y - y);
                    if (d2 < kCutter * kCutter)
                        swept = std::min(swept, c.z + kCutter - std::sqrt(kCutter * kCutter - d2));
                }
            ASSERT_LT(swept, 1e8f) << x << ", " << y;
            onSphere = true;
            const float left = (swept - surface(x, y)) * std::cos(slope);
            const float step = kRowStep / std::cos(slope);
            ASSERT_LE(left, step * step / (8 * kCutter) + 0.03f) << "scallop at " << x << ", " << y;
        }
    EXPECT_TRUE(onSphere);
}

TEST(PASS_PIPELINE_SUITE, LayersStayOnTheirLevelsOrOnTheSurface)
{
    Pipeline p;
    p.engine.startDepth = kSphere;
    p.engine.depthLimit = 0.0f;
    p.engine.stepDown = 2.0f;
    p.engine.useRamping = true;
    p.engine.rampingDistance = 1.0f;
    p.engine.rampingAngle = 0.2f;
    p.engine.rampingAngle2 = 0.2f;
    p.engine.rampingZ = 1.0f;
    const Path path = p.run(glm::polygon(), rasterPairs(), false, true);
    expectNoGouge(path, "layers");
    // The entry ramp leads down to the first level; after it every vertex
    // stands on a level (8, 6, ..., 0) or on the cutter height of its point,
    // or above it as one end of a step straight up or down (where the
    // surface between two samples rose above the straight move), never
    // below the lowest level.
    std::size_t start = 0;
    while (start < path.size() && path[start].z > 8.0f + 1e-4f)
        ++start;
    ASSERT_LT(start, path.size());
    for (std::size_t i = start; i < path.size(); ++i) {
        const glm::vec4& v = path[i];
        const float level = 2.0f * std::round(v.z / 2.0f);
        const bool onLevel = std::fabs(v.z - level) < 1e-4f && level >= 0.0f && level <= 8.0f;
        const bool onSurface =
            std::fabs(v.z - ballTip(v.x, v.y)) < gougeAllowance(v.x, v.y) + 0.01f;
        const auto samePlace = [&](std::size_t j) {
            return j < path.size() && j >= start && path[j].x == v.x && path[j].y == v.y;
        };
        const bool aStep = (samePlace(i - 1) || samePlace(i + 1)) &&
                           v.z >= ballTip(v.x, v.y) - gougeAllowance(v.x, v.y);
        ASSERT_TRUE(onLevel || onSurface || aStep)
            << i << " at " << v.x << ", " << v.y << ", " << v.z;
        ASSERT_GE(v.z, -1e-4f) << i;
    }
}

TEST(PASS_PIPELINE_SUITE, AShortLinkNeverCutsThroughARidge)
{
    heightmaptest::HeightmapScene s;
    // A plate with a ridge 0.5 mm wide and 2 mm high along y at x = 0.
    Mesh* ridge = s.own(heightmaptest::meshOf(
        {{-10, -5, 0},
         {10, -5, 0},
         {10, 5, 0},
         {-10, 5, 0},
         {-0.25f, -5, 0},
         {0, -5, 2},
         {0.25f, -5, 0},
         {-0.25f, 5, 0},
         {0, 5, 2},
         {0.25f, 5, 0}},
        {0, 1, 2, 0, 2, 3, 4, 5, 8, 4, 8, 7, 5, 6, 9, 5, 9, 8}, MeshType::Model));
    fbvh::FBVH e;
    e.cellSize = kCell;
    e.safeHeight = 20.0f;
    e.toolDiameter = 4.0f;
    e.compareTolerance = 0.02f;
    e.setMesh3DPocket(&s.scene, ridge);
    e.genKnifeHeightMap(1, 4.0f, 4.0f, 30.0f, 0.0f, 0.0f, 10.0f); // 60 degree V-bit
    // Levels 1.6 and 0: at the lower one the cutter heights above 1.6 over
    // the ridge are left out, a gap of about 0.5 mm between two runs.
    e.startDepth = 3.2f;
    e.depthLimit = 0.0f;
    e.stepDown = 1.6f;
    Lines lines(1);
    for (float y = -4.0f; y <= 4.0f; y += kRowStep) {
        lines[0].emplace_back(-4.0, double(y));
        lines[0].emplace_back(4.0, double(y));
    }
    glm::polygon none;
    testing::internal::CaptureStderr();
    e.genToSceneNew({}, none, lines, false, false, 0, true);
    const Path path = e.pathVertex;
    ASSERT_FALSE(path.empty());

    // The cutter heights under every cutting move, from the same query.
    std::vector<std::vector<glm::vec3>> probes;
    std::vector<std::size_t> from;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        if (path[i].w > 0.5f)
            continue;
        std::vector<glm::vec3> probe;
        const glm::vec4 a = path[i], b = path[i + 1];
        const int steps = std::max(1, int(glm::length(glm::vec2(b) - glm::vec2(a)) / 0.05f));
        for (int k = 0; k <= steps; ++k)
            probe.push_back(glm::vec3(a + (b - a) * (float(k) / float(steps))));
        probes.push_back(probe);
        from.push_back(i);
    }
    const auto heights = e.getSafeHeightPathVertexNew2(probes);
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(heights.size(), probes.size());
    bool crossedNearRidge = false;
    for (std::size_t m = 0; m < probes.size(); ++m)
        for (std::size_t k = 0; k < probes[m].size(); ++k) {
            crossedNearRidge = crossedNearRidge || std::fabs(probes[m][k].x) < 0.3f;
            // The footprint's cells quantise the cone: between samples the
            // query may stand up to half a cell times its slope higher.
            ASSERT_LE(heights[m][k].z, probes[m][k].z + 0.15f)
                << "move " << from[m] << " at " << probes[m][k].x << ", " << probes[m][k].y;
        }
    EXPECT_TRUE(crossedNearRidge); // the upper level cuts over the ridge
}
