// Rotary roughing end to end: a stepped shaft (radius 10 over 30 mm, 6
// over 20 mm) on the A axis in a square stock, a 3 mm ball, rings and
// lines with ramps: the cylinder map, the footprint filter, the layers,
// the partition and the entry ramp; its program played over a voxel
// stock, and the same program bytes on one thread and on four. Built once
// with the OpenCL platform and once with none.
#include "tests/toolpath/heightmap/rotary/RotaryScene.h"
#include "toolpath/heightmap/rotary/RotaryPasses.h"

#include "scene/GCodeGeometry.h"
#include "tests/support/fouraxis/StandingStock.h"
#include "toolpath/gcode/GCodeGenerator.h"
#include "toolpath/heightmap/relief/PreviewSegments.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#ifndef ROTARY_SHAFT_SUITE
#define ROTARY_SHAFT_SUITE RotaryRoughShaft
#endif

namespace {

#ifdef BRENWICK_EMPTY_ICD_DIR
[[maybe_unused]] const bool hiddenPlatforms = [] {
    std::filesystem::create_directories(BRENWICK_EMPTY_ICD_DIR);
    ::setenv("OCL_ICD_VENDORS", BRENWICK_EMPTY_ICD_DIR, 1);
    return true;
}();
#endif

constexpr float kBall = 1.5f; // cutter radius

struct ShaftRun : rotarytest::ShaftScene
{
    explicit ShaftRun(int horizontal)
        : ShaftScene(rotarytest::twoStepShaft(), glm::vec3(0, -12, -12), glm::vec3(50, 12, 12))
    {
        engine.cellSize = 0.25f;
        engine.stepDown = 2.0f;
        engine.stepOver = 1.0f;
        engine.safeHeight = 30.0f;
        engine.toolDiameter = 2.0f * kBall;
        engine.useRamping = true;
        engine.rampingDistance = 2.0f;
        engine.rampingAngle = 0.2f;
        engine.rampingZ = 1.0f;
        engine.genKnifeHeightMap(2, 2.0f * kBall, 2.0f * kBall, 0.0f, 0.0f, 0.0f, 10.0f);
        testing::internal::CaptureStdout();
        engine.generateCylinerMap2({shaft}, {}, horizontal, false);
        engine.genCylinderToScene2({shaft}, glm::AABB(), horizontal, false, 0, false);
        testing::internal::GetCapturedStdout();
        radius = float(engine.cylinderDiameter / 2.0);
    }
    // How far the ball whose tip is at axial x and radius r reaches into
    // the shaft: the shaft is round, so the nearest shaft point to the
    // ball's centre lies in the centre's own half-plane through the axis,
    // where every section is a rectangle.
    float penetration(float x, float r) const
    {
        const float cx = x;
        const float cr = r + kBall;
        float nearest = 1e9f;
        float from = shape.startX;
        for (const brenwick::test::ShaftSection& s : shape.sections) {
            const float dx = std::max({from - cx, 0.0f, cx - (from + s.length)});
            const float dr = std::max(cr - s.radius, 0.0f);
            nearest = std::min(nearest, std::hypot(dx, dr));
            from += s.length;
        }
        return kBall - nearest;
    }
    float radius = 0.0f;
};

float radiusOf(const glm::vec4& p)
{
    return std::hypot(p.y, p.z);
}

} // namespace

TEST(ROTARY_SHAFT_SUITE, NoVertexCutsIntoTheShaftAndLinksStayOutside)
{
    for (const int horizontal : {0, 1}) {
        SCOPED_TRACE(horizontal ? "lines" : "rings");
        ShaftRun run(horizontal);
        const auto& v = run.engine.pathVertex;
        ASSERT_GT(v.size(), 100u);
        ASSERT_EQ(run.engine.pathFlags.size(), v.size());
        int links = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            ASSERT_LE(run.penetration(v[i].x, radiusOf(v[i])), 0.02f)
                << i << ": " << v[i].x << " " << v[i].y << " " << v[i].z << " w " << v[i].w;
            if (i > 0 && v[i].w == 0.8f && v[i - 1].w == 0.8f) {
                ++links;
                ASSERT_GE(radiusOf(v[i]), run.radius - 1e-3f) << i;
            }
        }
        EXPECT_GT(links, 0);
        // The path starts with its entry ramp.
        EXPECT_EQ(v.front().w, 0.0f);
    }
}

TEST(ROTARY_SHAFT_SUITE, LayersStepDownAtMostOneStepAndPassesLieOneStepApart)
{
    for (const int horizontal : {0, 1}) {
        SCOPED_TRACE(horizontal ? "lines" : "rings");
        ShaftRun run(horizontal);
        // The raw passes of the same run, before partitioning.
        fbvh::HeightMap<glm::vec3> tool;
        fbvh::cylinderFootprintFilter(*run.engine.heightMap, *run.engine.knifeHeightMap, tool,
                                      run.engine.knifeHeight);
        fbvh::recordRotaryPasses(run.engine, tool, horizontal);
        const fbvh::FBVH& e = run.engine;
        std::map<std::pair<int, int>, std::map<int, float>> depthByCell; // cell -> layer -> depth
        std::map<int, std::set<int>> passesByLayer;
        std::map<int, int> stepByLayer;
        for (const fbvh::LocationIndex& l : e.locationIndexes) {
            const glm::vec4& p = e.pathVertex[std::size_t(l.vertexIndex)];
            if (e.pathFlags[std::size_t(l.vertexIndex)] >= 360000)
                continue; // closing points repeat column 0
            depthByCell[{l.column, l.row}][l.layer] = run.radius - radiusOf(p);
            passesByLayer[l.layer].insert(horizontal ? l.column : l.row);
            stepByLayer[l.layer] = l.step;
        }
        ASSERT_GT(passesByLayer.size(), 2u);
        for (const auto& [cell, layers] : depthByCell) {
            float above = 0.0f;
            int previous = 0;
            for (const auto& [layer, depth] : layers) {
                if (layer == previous + 1) {
                    ASSERT_LE(depth - above, e.stepDown + 1e-3f)
                        << cell.first << "," << cell.second << " layer " << layer;
                }
                above = std::max(above, depth);
                previous = layer;
            }
        }
        for (const auto& [layer, passes] : passesByLayer) {
            const int step = stepByLayer[layer];
            for (auto it = std::next(passes.begin()); it != passes.end(); ++it)
                ASSERT_LE(*it - *std::prev(it), step) << "layer " << layer;
        }
    }
}

namespace {

// The program the four-axis writer makes of the engine's result path, as
// the generator's preview hands it over.
std::string shaftProgram(const fbvh::FBVH& e)
{
    const ReliefPreview::Segments segments = ReliefPreview::buildSegments(
        e.pathVertex, glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    const std::size_t n = e.pathVertex.size();
    GCodeGeometry g;
    g.position.data = segments.positions;
    g.color.data = segments.colours;
    g.vertexCodes = ReliefPreview::perEntry(e.pathFlags, segments, n, "flag");
    const std::vector<unsigned> zFlags = ReliefPreview::perEntry(e.pathZFlags, segments, n, "Z");
    g.vertexFlags.assign(zFlags.begin(), zFlags.end());
    g.vertexValues = ReliefPreview::perEntry(e.speeds, segments, n, "speed");
    ContourParam param;
    param.toolNumber = 1;
    param.safeZ = 30.0f;
    param.startZ = 30.0f;
    param.feedRate = 1000.0f;
    param.plungeFeedRate = 300.0f;
    GCodeGenerator writer;
    return writer.getGCodeForAaxis(&g, param, true,
                                   glm::AABB(glm::vec3(0, -12, -12), glm::vec3(50, 12, 12)));
}

} // namespace

// No rapid of the roughing program meets stock its earlier moves left
// standing, in the square stock box.
TEST(ROTARY_SHAFT_SUITE, NoRapidMeetsStandingStock)
{
    namespace judge = brenwick::test::fouraxis;
    for (const int horizontal : {0, 1}) {
        SCOPED_TRACE(horizontal ? "lines" : "rings");
        ShaftRun run(horizontal);
        const auto hits = judge::rapidsThroughStandingStock(
            shaftProgram(run.engine), judge::StockBox{{0, -12, -12}, {50, 12, 12}},
            judge::ballNose(2.0 * kBall), 0.25);
        EXPECT_TRUE(hits.empty()) << hits.size() << " rapids\n" << judge::describe(hits);
    }
}

// The whole roughing road, map, filter, layers, partition, ramps and the
// writer, gives the same program bytes on one thread and on four.
TEST(ROTARY_SHAFT_SUITE, TheProgramIsTheSameBytesOnOneAndFourThreads)
{
    const int threads = omp_get_max_threads();
    for (const int horizontal : {0, 1}) {
        SCOPED_TRACE(horizontal ? "lines" : "rings");
        omp_set_num_threads(1);
        const std::string one = shaftProgram(ShaftRun(horizontal).engine);
        omp_set_num_threads(4);
        const std::string four = shaftProgram(ShaftRun(horizontal).engine);
        omp_set_num_threads(threads);
        EXPECT_NE(one.find("\nG1 "), std::string::npos);
        EXPECT_EQ(one, four);
    }
}
