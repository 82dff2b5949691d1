// Polyline outlines and their XY simplification: cleaning, closing, the
// chord distance rules, and an iterative simplification that matches the
// recursive definition on any input and survives runs of any length.
#include "scene/DouglasPeuckerXY.h"
#include "scene/LineGeometry.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

using Points = std::vector<glm::vec3>;

// The recursive definition, kept here as the reference the iterative
// version must reproduce point for point: appends the result for
// p[first..last] without its last point.
void referenceRun(const Points& p, std::size_t first, std::size_t last, double eps, Points& out)
{
    const glm::vec3 a = p[first], b = p[last];
    const float dx = a.x - b.x, dy = a.y - b.y;
    const bool closed = std::fabs(dx) < 1e-7f && std::fabs(dy) < 1e-7f;
    const float k = std::fabs(dx) < 1e-7f ? 0.0f : dy / dx;
    const double c = double(a.y) - double(k) * a.x;
    std::size_t best = first;
    double bestD = 0.0;
    for (std::size_t i = first + 1; i < last; ++i) {
        const double x = p[i].x, y = p[i].y;
        double d;
        if (closed)
            d = (x - a.x) * (x - a.x) + (y - a.y) * (y - a.y);
        else if (std::fabs(dx) < 1e-7f)
            d = (x - a.x) * (x - a.x);
        else
            d = (k * x - y + c) * (k * x - y + c) / (double(k) * k + 1.0);
        if (d > bestD) {
            bestD = d;
            best = i;
        }
    }
    if (!(bestD > eps * eps)) {
        out.push_back(a);
        return;
    }
    referenceRun(p, first, best, eps, out);
    referenceRun(p, best, last, eps, out);
}

Points referenceSimplify(const Points& p, double eps)
{
    if (p.size() < 3)
        return {p.front(), p.back()};
    Points out;
    referenceRun(p, 0, p.size() - 1, eps, out);
    out.push_back(p.back());
    return out;
}

Points positions(const LineGeometry& g)
{
    return g.position.data;
}

// Points whose farthest point from each chord is always the next one, so the
// split peels one point at a time: the deepest possible recursion.
Points peelingRun(std::size_t n)
{
    Points p;
    for (std::size_t i = 0; i < n; ++i) {
        const float amplitude = std::pow(0.9999f, float(i));
        p.emplace_back(float(i), (i % 2 ? -1.0f : 1.0f) * amplitude, float(i));
    }
    return p;
}

struct DeepRun
{
    Points input;
    Points output;
};

void* simplifyOnThread(void* arg)
{
    auto* run = static_cast<DeepRun*>(arg);
    run->output = douglasPeuckerXY(run->input, 0.01);
    return nullptr;
}

} // namespace

TEST(OutlinePolyline, TwoDimensionalRunsAreCleanedSimplifiedAndClosed)
{
    struct Case
    {
        const char* what;
        std::vector<glm::vec2> input;
        Points expected; // at height 0
    };
    const Case cases[] = {
        {"repeated point dropped", {{0, 0}, {0, 0}, {10, 0}}, {{0, 0, 0}, {10, 0, 0}}},
        {"single point", {{3, 4}}, {{3, 4, 0}, {3, 4, 0}}},
        {"near-straight middle removed", {{0, 0}, {5, 0.004f}, {10, 0}}, {{0, 0, 0}, {10, 0, 0}}},
        {"bent middle kept",
         {{0, 0}, {5, 0.02f}, {10, 0}},
         {{0, 0, 0}, {5, 0.02f, 0}, {5, 0.02f, 0}, {10, 0, 0}}},
        {"ends near start: closing segment",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.0005f}},
         {{0, 0, 0},
          {10, 0, 0},
          {10, 0, 0},
          {10, 10, 0},
          {10, 10, 0},
          {0, 10, 0},
          {0, 10, 0},
          {0, 0.0005f, 0},
          {0, 0.0005f, 0},
          {0, 0, 0}}},
        {"ends on start: no extra segment",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         {{0, 0, 0},
          {10, 0, 0},
          {10, 0, 0},
          {10, 10, 0},
          {10, 10, 0},
          {0, 10, 0},
          {0, 10, 0},
          {0, 0, 0}}},
        {"ends farther away: stays open",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0.002f}},
         {{0, 0, 0},
          {10, 0, 0},
          {10, 0, 0},
          {10, 10, 0},
          {10, 10, 0},
          {0, 10, 0},
          {0, 10, 0},
          {0, 0.002f, 0}}},
    };
    for (const Case& c : cases) {
        LineGeometry g;
        g.setPos(c.input, 0.0f);
        EXPECT_EQ(positions(g), c.expected) << c.what;
        EXPECT_EQ(g.indices.data.size(), c.expected.size()) << c.what;
        EXPECT_EQ(g.drawMode, Geometry::kLines) << c.what;
    }
}

TEST(OutlinePolyline, HeightAndArraysFollowTheInput)
{
    LineGeometry g;
    g.setPos(std::vector<glm::vec2>{{0, 0}, {10, 0}}, 2.5f);
    EXPECT_EQ(positions(g), (Points{{0, 0, 2.5f}, {10, 0, 2.5f}}));
    EXPECT_EQ(g.normal.data, (Points{{0, 1, 0}, {0, 1, 0}}));
    EXPECT_EQ(g.uv.data, (std::vector<glm::vec2>{{0, 0}, {0, 0}}));
    EXPECT_EQ(g.indices.data, (std::vector<uint32_t>{0, 1}));

    // An empty 2D run changes nothing; an empty 3D list raises.
    g.setPos(std::vector<glm::vec2>{}, 1.0f);
    EXPECT_EQ(g.position.data.size(), 2u);
    EXPECT_THROW(g.setPos(Points{}), std::out_of_range);

    const Points six = {{0, 0, 0}, {1, 0, 0}, {5, 5, 5}, {5, 5, 5}, {7, 1, 2}, {0, 0, 0}};
    LineGeometry raw;
    raw.setPos(six);
    EXPECT_EQ(positions(raw), six);

    std::unique_ptr<Geometry> copy(raw.clone());
    ASSERT_NE(dynamic_cast<LineGeometry*>(copy.get()), nullptr);
    EXPECT_EQ(copy->position.data, six);
}

TEST(OutlineDouglasPeucker, ChordRules)
{
    // A vertical chord measures x only: squared distance 1 here.
    const Points vertical = {{3, 0, 0}, {4, 5, 7}, {3, 10, 0}};
    EXPECT_EQ(douglasPeuckerXY(vertical, 0.99).size(), 3u);
    EXPECT_EQ(douglasPeuckerXY(vertical, 1.01).size(), 2u);
    // Kept points keep their own z.
    EXPECT_EQ(douglasPeuckerXY(vertical, 0.5)[1], glm::vec3(4, 5, 7));

    // Equal maxima: the split takes the first, then the second half still
    // keeps its own farthest point.
    const Points twin = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
    EXPECT_EQ(douglasPeuckerXY(twin, 0.1), twin);

    // A closed run (ends on its start) measures from the common point, so a
    // loop is not collapsed to its start.
    const Points loop = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}};
    EXPECT_EQ(douglasPeuckerXY(loop, 0.01), loop);
    const Points thin = {{0, 0, 0}, {0, 5, 0}, {0, 0, 0}};
    EXPECT_EQ(douglasPeuckerXY(thin, 0.01), thin);

    EXPECT_TRUE(douglasPeuckerXY({}, 0.01).empty());
    EXPECT_EQ(douglasPeuckerXY({{1, 2, 3}}, 0.01), (Points{{1, 2, 3}, {1, 2, 3}}));
}

TEST(OutlineDouglasPeucker, MatchesTheRecursiveDefinitionOnRandomRuns)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-5.0f, 5.0f);
    for (int run = 0; run < 200; ++run) {
        Points p(3 + random() % 60);
        for (glm::vec3& q : p)
            q = {coordinate(random), coordinate(random), coordinate(random)};
        if (run % 4 == 0)
            p.back() = p.front(); // closed runs too
        if (run % 5 == 0)
            p.back().x = p.front().x; // vertical chords too
        const double eps = run % 3 == 0 ? 0.01 : 1.5;
        ASSERT_EQ(douglasPeuckerXY(p, eps), referenceSimplify(p, eps)) << "run " << run;
    }
}

TEST(OutlineDouglasPeucker, DeepRunsNeedNoCallStack)
{
    // 20 000 nested splits on a thread with a 256 KiB stack: a recursive
    // version would need far more.
    DeepRun run{peelingRun(20000), {}};
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, simplifyOnThread, &run), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(run.output, run.input);
}

TEST(OutlineDouglasPeucker, MillionPointRuns)
{
    // A noisy run where most points matter matches the reference; the same
    // run flattened below the tolerance keeps only its ends.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> noise(0.0f, 1.0f);
    Points noisy(1000000);
    Points flat(noisy.size());
    for (std::size_t i = 0; i < noisy.size(); ++i) {
        noisy[i] = {float(i) * 0.01f, noise(random), 0.0f};
        flat[i] = {float(i), i % 2 ? 0.001f : 0.0f, 0.0f};
    }
    const Points simplified = douglasPeuckerXY(noisy, 0.01);
    EXPECT_GT(simplified.size(), noisy.size() / 2);
    EXPECT_EQ(simplified, referenceSimplify(noisy, 0.01));
    EXPECT_EQ(douglasPeuckerXY(flat, 0.01), (Points{flat.front(), flat.back()}));
}
