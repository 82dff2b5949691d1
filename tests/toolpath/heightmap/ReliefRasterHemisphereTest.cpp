// End to end: relief stages over the hemisphere through genToScene with the
// engine's own remain box, rows along X and along Y: a roughing stage from
// a stock top 5 mm above the dome with ramps, then finishing over the
// material and inside a circle of radius 12 with its boundary pass. Every
// cutting move stays above the analytic drop-cutter surface, finishing
// leaves scallops within their height, roughing levels lie at most one step
// down apart and ramps never go below the pass they enter. Built twice:
// with the OpenCL platform and with none.
#include "geometry/MathConstants.h"
#include "tests/toolpath/heightmap/HemisphereFixture.h"
#include "tests/toolpath/heightmap/RasterPasses.h"
#include "toolpath/heightmap/engine/Fbvh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#ifndef RELIEF_RASTER_SUITE
#define RELIEF_RASTER_SUITE ReliefRasterHemisphere
#endif

using fbvh::FBVH;
using heightmaptest::splitPasses;
using namespace heightmaptest::hemisphere;

namespace {

#ifdef BRENWICK_EMPTY_ICD_DIR
const bool reliefHidesOpencl = [] {
    std::filesystem::create_directories(BRENWICK_EMPTY_ICD_DIR);
    ::setenv("OCL_ICD_VENDORS", BRENWICK_EMPTY_ICD_DIR, 1);
    return true;
}();
#endif

constexpr float kStockTop = 15.0f; // 5 mm above the dome
constexpr float kStepDown = 2.0f;
constexpr float kRampDistance = 5.0f;
constexpr float kSampleStep = 0.05f;

struct ReliefStages : heightmaptest::HeightmapScene
{
    ReliefStages()
    {
        addStock(glm::vec3(-15, -15, -5), glm::vec3(15, 15, kStockTop));
        Mesh* model = own(hemisphereOnPlate());
        engine.cellSize = kCell;
        engine.safeHeight = 30.0f;
        engine.toolDiameter = 2 * kCutter;
        engine.setTrianglesFromMeshes(&scene, {model});
        engine.generateHeightMap(std::vector<Mesh*>{model});
        engine.genKnifeHeightMap(2, 2 * kCutter, 2 * kCutter, 0.0f, 0.0f, 0.0f, 10.0f);
        engine.compareTolerance = 0.02f;
        engine.boundType = 1; // the material boundary
        engine.stepDown = kStepDown;
        // Ramp kind 1: a leg of the full distance descends half a step.
        engine.rampingDistance = kRampDistance;
        engine.rampingAngle = std::asin(kStepDown * 0.5f / kRampDistance);
        engine.rampingAngle2 = engine.rampingAngle;
        engine.rampingZ = 0.0f;
        engine.useRamping = true;
    }

    std::vector<glm::vec4> stage(int direction, bool finishing)
    {
        testing::internal::CaptureStdout();
        engine.genToScene(engine.getRemainBox(), direction, finishing, 0);
        testing::internal::GetCapturedStdout();
        return engine.getPathVertex();
    }

    FBVH engine;
};

float allowance(float x, float y)
{
    return 0.02f + ballSampling(x, y);
}

// Every cutting move (from a vertex not marking a pass end), sampled every
// kSampleStep in plan, with its end points.
template <typename Visit> void forEachCutPoint(const std::vector<glm::vec4>& path, Visit visit)
{
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const glm::vec4& a = path[i];
        const glm::vec4& b = path[i + 1];
        visit(glm::vec3(a));
        if (a.w > 0.5f)
            continue;
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        const int steps = int(length / kSampleStep);
        for (int k = 1; k <= steps; ++k)
            visit(glm::mix(glm::vec3(a), glm::vec3(b), float(k) * kSampleStep / length));
    }
    if (!path.empty())
        visit(glm::vec3(path.back()));
}

void expectNoGouge(const std::vector<glm::vec4>& path)
{
    int faults = 0;
    forEachCutPoint(path, [&](const glm::vec3& p) {
        if (faults < 5 && p.z < ballTip(p.x, p.y) - allowance(p.x, p.y)) {
            ADD_FAILURE() << "gouge at " << p.x << ", " << p.y << ": " << p.z << " under "
                          << ballTip(p.x, p.y);
            ++faults;
        }
    });
}

// The ball's swept surface over the cut points, bucketed by 0.5 mm.
struct Swept
{
    explicit Swept(const std::vector<glm::vec4>& path)
    {
        forEachCutPoint(path, [&](const glm::vec3& p) { buckets[keyOf(p.x, p.y)].push_back(p); });
    }
    static std::pair<int, int> keyOf(float x, float y)
    {
        return {int(std::floor(x * 2.0f)), int(std::floor(y * 2.0f))};
    }
    float at(float x, float y) const
    {
        float lowest = 1e9f;
        const auto [kx, ky] = keyOf(x, y);
        for (int dx = -5; dx <= 5; ++dx)
            for (int dy = -5; dy <= 5; ++dy) {
                const auto found = buckets.find({kx + dx, ky + dy});
                if (found == buckets.end())
                    continue;
                for (const glm::vec3& c : found->second) {
                    const float d2 = (c.x - x) * (c.x - x) + (c.y - y) * (c.y - y);
                    if (d2 < kCutter * kCutter)
                        lowest =
                            std::min(lowest, c.z + kCutter - std::sqrt(kCutter * kCutter - d2));
                }
            }
        return lowest;
    }
    std::map<std::pair<int, int>, std::vector<glm::vec3>> buckets;
};

// Scallops on the dome below 60 degrees of slope (and on the plate when
// `plate`), within their height for rows kRowStep apart.
void expectScallops(const std::vector<glm::vec4>& path, bool plate)
{
    const Swept swept(path);
    int onSphere = 0;
    int onPlate = 0;
    int faults = 0;
    for (float y = -13.0f; y <= 13.0f; y += 0.2f)
        for (float x = -13.0f; x <= 13.0f; x += 0.2f) {
            const float rho = std::hypot(x, y);
            const bool sphere = rho < kSphere * std::sin(1.0471975f);
            if (!sphere && !(plate && rho > kSphere + kCutter + 0.5f))
                continue;
            const float height = swept.at(x, y);
            if (height > 1e8f)
                continue;
            ++(sphere ? onSphere : onPlate);
            const float slope = rho < kSphere ? std::asin(rho / kSphere) : 0.0f;
            const float left = (height - surface(x, y)) * std::cos(slope);
            const float step = kRowStep / std::cos(slope);
            const float limit = step * step / (8 * kCutter) + 0.02f;
            if (faults < 5 && (left < -0.02f || left > limit)) {
                ADD_FAILURE() << "scallop of " << left << " at " << x << ", " << y;
                ++faults;
            }
        }
    EXPECT_GT(onSphere, 1000);
    if (plate) {
        EXPECT_GT(onPlate, 100);
    }
}

// The heights of the closing rectangles around the sample box.
std::vector<float> rectangleLevels(const std::vector<glm::vec4>& path, const glm::AABB& box)
{
    std::vector<float> levels;
    for (const auto& pass : splitPasses(path)) {
        if (pass.size() < 5)
            continue;
        const glm::vec4* r = &pass[pass.size() - 5];
        bool rectangle =
            r[0].x == box.min.x && r[0].y == box.min.y && r[4].x == r[0].x && r[4].y == r[0].y;
        for (int k = 1; k < 5; ++k)
            rectangle = rectangle && r[k].z == r[0].z;
        if (rectangle)
            levels.push_back(r[0].z);
    }
    return levels;
}

// The pass height under an entry point: the highest of the pass's first
// segments (as far as the entry can reach) passing within 1e-3 in plan.
bool passHeightUnder(const std::vector<glm::vec4>& pass, const glm::vec4& p, float& height)
{
    bool found = false;
    float travelled = 0.0f;
    for (std::size_t i = 0; i + 1 < pass.size() && travelled < kRampDistance + 1.0f; ++i) {
        const glm::vec2 a(pass[i]);
        const glm::vec2 b(pass[i + 1]);
        const glm::vec2 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t =
            len2 > 0 ? glm::clamp(glm::dot(glm::vec2(p) - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        if (glm::distance(a + t * ab, glm::vec2(p)) < 1e-3f) {
            const float z = pass[i].z + t * (pass[i + 1].z - pass[i].z);
            height = found ? std::max(height, z) : z;
            found = true;
        }
        travelled += std::sqrt(len2);
    }
    return found;
}

void expectRampsAbovePasses(const std::vector<glm::vec4>& ramped,
                            const std::vector<glm::vec4>& plain)
{
    const auto withEntries = splitPasses(ramped);
    const auto passes = splitPasses(plain);
    ASSERT_EQ(withEntries.size(), passes.size());
    int faults = 0;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        const auto& pass = passes[i];
        const auto& whole = withEntries[i];
        ASSERT_GT(whole.size(), pass.size()) << "pass " << i << " has no entry";
        ASSERT_TRUE(std::equal(pass.begin(), pass.end(), whole.end() - std::ptrdiff_t(pass.size())))
            << "pass " << i;
        for (std::size_t k = 0; k + pass.size() < whole.size(); ++k) {
            float height = 0.0f;
            if (!passHeightUnder(pass, whole[k], height)) {
                ADD_FAILURE() << "entry point off the pass " << i;
                return;
            }
            if (faults < 5 && whole[k].z < height - 1e-3f) {
                ADD_FAILURE() << "entry of pass " << i << " below it at " << whole[k].x << ", "
                              << whole[k].y;
                ++faults;
            }
        }
    }
}

} // namespace

TEST(RELIEF_RASTER_SUITE, RoughingThenFinishingStayOnTheSurface)
{
    for (int direction : {0, 1}) {
        SCOPED_TRACE(direction ? "rows along Y" : "rows along X");
        ReliefStages r;
        const glm::AABB stock = r.engine.getRemainBox();
        ASSERT_EQ(stock.max.z, kStockTop);

        // Roughing, 2 mm step over: clearing from the stock top, then the
        // layered surface, each pass entered on its ramp.
        r.engine.stepOver = 2.0f;
        const std::vector<glm::vec4> rough = r.stage(direction, false);
        const glm::AABB samples = r.engine.getRemainBox();
        // The line nearest the apex passes 1 mm beside it.
        EXPECT_NEAR(samples.max.z, ballTip(0.0f, 1.0f), 0.01f);
        EXPECT_NEAR(samples.min.z, 0.0f, 0.01f);
        expectNoGouge(rough);
        std::vector<float> levels = rectangleLevels(rough, samples);
        ASSERT_GE(levels.size(), 8u);
        float above = kStockTop;
        for (float level : levels) {
            EXPECT_LT(level, above);
            EXPECT_LE(above - level, kStepDown + 1e-4f);
            above = level;
        }
        EXPECT_EQ(levels.back(), samples.min.z);

        r.engine.remainBox = stock;
        r.engine.useRamping = false;
        const std::vector<glm::vec4> plain = r.stage(direction, false);
        expectRampsAbovePasses(rough, plain);
        r.engine.useRamping = true;

        // Finishing over the material, 0.8 mm step over: the remain box of
        // the roughing stays.
        r.engine.stepOver = kRowStep;
        const std::vector<glm::vec4> finish = r.stage(direction, true);
        EXPECT_TRUE(r.engine.getRemainBox().isSimilarTo(samples, 0.0f));
        expectNoGouge(finish);
        expectScallops(finish, true);

        // Finishing inside a circle of radius 12 with its boundary pass.
        std::vector<glm::dvec2> circle;
        for (int k = 0; k <= 256; ++k) {
            const double a = 2 * Math::kPi * k / 256;
            circle.emplace_back(12.0 * std::cos(a), 12.0 * std::sin(a));
        }
        r.engine.boundType = 0;
        r.engine.boundary = glm::polygon(circle);
        r.engine.addBoundaryContour = true;
        const std::vector<glm::vec4> inside = r.stage(direction, true);
        ASSERT_FALSE(inside.empty());
        EXPECT_EQ(inside.back().w, 1.0f);
        for (const glm::vec4& v : inside)
            EXPECT_LE(std::hypot(v.x, v.y), 12.0f + 1e-3f);
        const auto passes = splitPasses(inside);
        ASSERT_GE(passes.back().size(), circle.size());
        expectNoGouge(inside);
        expectScallops(inside, false);
        EXPECT_TRUE(r.engine.getRemainBox().isSimilarTo(samples, 0.0f));
    }
}
