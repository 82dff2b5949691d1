// The fitted pocket rings (the offsets of a region, then each ring fitted
// into lines and arcs on its own thread) are the same, to the bit, on one
// thread and on every core: a small pocket with few rings and a large
// plate whose rings keep a team busy.
#include "toolpath/engine/FitHelper.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PolygonPasses.h"

#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A rectangle, counter-clockwise, with round islands (clockwise) on a
// grid of `columns` x `rows`.
std::vector<glm::polygon> plate(double width, double height, int columns, int rows,
                                double islandRadius)
{
    std::vector<glm::polygon> region;
    region.emplace_back(std::vector<glm::dvec2>{{0, 0}, {width, 0}, {width, height}, {0, height}});
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const glm::dvec2 centre(width * (column + 0.5) / columns, height * (row + 0.5) / rows);
            std::vector<glm::dvec2> points;
            for (int i = 0; i < 160; ++i) {
                const double a = -2.0 * 3.14159265358979323846 * i / 160;
                points.emplace_back(centre.x + islandRadius * std::cos(a),
                                    centre.y + islandRadius * std::sin(a));
            }
            region.emplace_back(points);
        }
    return region;
}

std::vector<PathVertex> fittedRings(const std::vector<glm::polygon>& region, int threads)
{
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    const std::vector<PathVertex> passes = OffsetEngine::fittedRingPasses(
        OffsetEngine::offsetRegionRings(region, -1.0, -1.0, OffsetEngine::kMaxPocketRings));
    omp_set_num_threads(saved);
    return passes;
}

bool sameBits(const PathVertex& a, const PathVertex& b)
{
    return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof a.z) == 0 && a.moveKind == b.moveKind &&
           std::memcmp(&a.spindleAngle, &b.spindleAngle, sizeof a.spindleAngle) == 0 &&
           a.flag == b.flag && a.attribute == b.attribute;
}

} // namespace

TEST(PocketRingThreads, SameResultAnyThreads)
{
    const double savedHeight = PathContant::working_height;
    PathContant::working_height = -1.0;
    struct Case
    {
        const char* name;
        std::vector<glm::polygon> region;
    };
    const Case cases[] = {
        {"small pocket, one island", plate(30, 20, 1, 1, 4)},
        {"plate, twelve islands", plate(160, 120, 4, 3, 6)},
    };
    // At least four threads, so that the rings are shared even on a
    // machine with fewer cores.
    const int all = std::max(4, omp_get_num_procs());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PathVertex> one = fittedRings(c.region, 1);
        const std::vector<PathVertex> many = fittedRings(c.region, all);
        ASSERT_FALSE(one.empty());
        ASSERT_EQ(one.size(), many.size());
        for (std::size_t i = 0; i < one.size(); ++i)
            ASSERT_TRUE(sameBits(one[i], many[i])) << "vertex " << i;
    }
    PathContant::working_height = savedHeight;
}

// The pocket's passes skip the fitter's G-code text: their vertices are
// still, to the bit, those of the fitter that writes it.
TEST(PocketRingThreads, PassesAreTheVerticesOfTheFitterThatWritesGcode)
{
    const double savedHeight = PathContant::working_height;
    PathContant::working_height = -1.0;
    for (const std::vector<glm::polygon>& region :
         {plate(30, 20, 1, 1, 4), plate(160, 120, 4, 3, 6), plate(90, 40, 2, 1, 15)}) {
        const std::vector<glm::polygon> rings =
            OffsetEngine::offsetRegionRings(region, -1.0, -1.0, OffsetEngine::kMaxPocketRings);
        std::vector<PathVertex> written;
        for (const glm::polygon& ring : rings) {
            PointList points = ring.points;
            const auto [lines, pass] = OffsetEngine::fitClosedRing(points);
            EXPECT_FALSE(lines.empty());
            written.insert(written.end(), pass.begin(), pass.end());
        }
        const std::vector<PathVertex> passes = OffsetEngine::fittedRingPasses(rings);
        ASSERT_EQ(passes.size(), written.size());
        for (std::size_t i = 0; i < passes.size(); ++i)
            ASSERT_TRUE(sameBits(passes[i], written[i])) << "vertex " << i;
    }
    PathContant::working_height = savedHeight;
}

namespace {

// A ring from `random`: a wobbly loop of arcs of any radius and turn (either
// way round), some straight stretches, far from the origin or not, or a
// run of a few points, an empty one or a single point.
glm::polygon seededRing(std::mt19937& random)
{
    auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    glm::polygon ring;
    const double pick = uniform(0.0, 1.0);
    if (pick < 0.05)
        return ring;
    const glm::dvec2 centre = uniform(0.0, 1.0) < 0.3
                                  ? glm::dvec2(uniform(-1e5, 1e5), uniform(-1e5, 1e5))
                                  : glm::dvec2(uniform(-50.0, 50.0), uniform(-50.0, 50.0));
    if (pick < 0.1) {
        const int count = std::uniform_int_distribution<int>(1, 4)(random);
        for (int i = 0; i < count; ++i)
            ring.points.emplace_back(centre.x + uniform(-5.0, 5.0), centre.y + uniform(-5.0, 5.0));
        return ring;
    }
    const double radius = std::exp(uniform(std::log(0.5), std::log(400.0)));
    const int count = std::uniform_int_distribution<int>(8, 900)(random);
    const double way = uniform(0.0, 1.0) < 0.5 ? 1.0 : -1.0;
    const double lobes = std::floor(uniform(0.0, 6.0));
    const double depth = uniform(0.0, 0.4);
    const double from = uniform(0.0, 6.3);
    for (int i = 0; i < count; ++i) {
        const double a = from + way * 2.0 * 3.14159265358979323846 * i / count;
        double r = radius * (1.0 + depth * std::sin(lobes * a));
        // A flat stretch now and then: points on the chord.
        if (std::fmod(a, 1.3) < 0.2)
            r *= std::cos(std::fmod(a, 1.3) - 0.1) / std::cos(0.1);
        ring.points.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
    }
    if (uniform(0.0, 1.0) < 0.5)
        ring.points.push_back(ring.points.front());
    return ring;
}

} // namespace

// The passes of rings of every kind, one thread or many, are those of each
// ring fitted alone and joined; and no ring makes more vertices than the
// fitter's room for them, which the passes place them in.
TEST(PocketRingThreads, PassesMatchEachRingFittedAloneOnSeededRings)
{
    const double savedHeight = PathContant::working_height;
    PathContant::working_height = -1.0;
    const int all = std::max(4, omp_get_num_procs());
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::mt19937 random(9100 + seed);
        std::vector<glm::polygon> rings(std::uniform_int_distribution<int>(1, 12)(random));
        for (glm::polygon& ring : rings)
            ring = seededRing(random);
        std::vector<PathVertex> alone;
        for (const glm::polygon& ring : rings) {
            PointList points = ring.points;
            if (!points.empty() && points.back() != points.front())
                points.push_back(points.front());
            FitHelper fitter;
            fitter.fitSegments(points);
            EXPECT_LE(fitter.vertices.size(), fitter.vertexRoom(points)) << "seed " << seed;
            alone.insert(alone.end(), fitter.vertices.begin(), fitter.vertices.end());
        }
        for (int threads : {1, all}) {
            const int saved = omp_get_max_threads();
            omp_set_num_threads(threads);
            const std::vector<PathVertex> passes = OffsetEngine::fittedRingPasses(rings);
            omp_set_num_threads(saved);
            ASSERT_EQ(passes.size(), alone.size()) << "seed " << seed << " threads " << threads;
            for (std::size_t i = 0; i < passes.size(); ++i)
                ASSERT_TRUE(sameBits(passes[i], alone[i]))
                    << "seed " << seed << " threads " << threads << " vertex " << i;
        }
    }
    PathContant::working_height = savedHeight;
}
