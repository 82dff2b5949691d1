// The exact drop of each cutter's shape against triangles, over seeded
// triangles round the stand (level, tilted, upright), against a dense
// sampling of each triangle's points, s apart at most: the drop clears
// every sampled point (to the bisection's few micrometres), and it is no
// higher than what the points ask of the shape widened by s, plus s (each
// point of the triangle lies within s of a sampled one, across and up).
#include "simulation/PartDrop.h"
#include "simulation/CutterProfile.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

tridexel::MillingTool tool(int kind, double radius, double tip, double halfAngle)
{
    tridexel::MillingTool t;
    t.kind = kind;
    t.radius = radius;
    t.tipRadius = tip;
    t.halfAngle = halfAngle;
    t.fluteLength = 6.0;
    t.shoulderLength = 6.0;
    t.shankRadius = radius + 1.0; // a shank wider than the flute, above it
    return t;
}

// The highest the tip must stand over `at` for the shape widened by
// `margin` to clear the points of the triangle sampled `n` to a side.
double sampledDrop(const verdict::CutterProfile& cutter, double margin, const glm::dvec2& at,
                   const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, int n)
{
    double best = -std::numeric_limits<double>::infinity();
    for (int i = 0; i <= n; ++i)
        for (int j = 0; i + j <= n; ++j) {
            const double u = double(i) / n, v = double(j) / n;
            const glm::dvec3 p = a + (b - a) * u + (c - a) * v;
            const double in = std::max(0.0, glm::length(glm::dvec2(p) - at) - margin);
            const double lowest = std::min(cutter.cutBottom(in), cutter.bodyBottom(in));
            if (std::isfinite(lowest))
                best = std::max(best, p.z - lowest);
        }
    return best;
}

TEST(PartDrop, EachShapeClearsEveryPointOfTheTrianglesAndNoMore)
{
    struct Case
    {
        const char* name;
        tridexel::MillingTool tool;
        double margin;
    };
    const Case cases[] = {
        {"flat", tool(1, 1.5, 1.5, 0.0), 0.0},
        {"flat widened", tool(1, 1.5, 1.5, 0.0), 0.1},
        {"ball", tool(0, 1.0, 1.0, 0.0), 0.0},
        {"ball widened", tool(0, 1.0, 1.0, 0.0), 0.1},
        {"ball narrowed", tool(0, 1.0, 1.0, 0.0), -0.05},
        {"V-bit", tool(3, 2.0, 0.0, 30.0), 0.0},
        {"tapered ball", tool(2, 2.0, 0.5, 15.0), 0.05},
    };
    const int kSamples = 400;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const verdict::CutterProfile cutter(k.tool);
        std::mt19937 random(17);
        std::uniform_real_distribution<double> spread(-2.5, 2.5), height(-3.0, 3.0);
        for (int trial = 0; trial < 60; ++trial) {
            glm::dvec3 a(spread(random), spread(random), height(random));
            glm::dvec3 b(spread(random), spread(random), height(random));
            glm::dvec3 c(spread(random), spread(random), height(random));
            if (trial % 4 == 1) // level
                b.z = c.z = a.z;
            if (trial % 4 == 2) // upright: seen edge on from above
                c = glm::dvec3(glm::dvec2(a) + (glm::dvec2(b) - glm::dvec2(a)) * 0.3, c.z);
            const verdict::PartDrop part({a, b, c}, 100.0);
            const glm::dvec2 at(0.0, 0.0);
            const double floor = -50.0;
            const double exact = part.drop(cutter, k.margin, at, floor);
            const double s =
                std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)}) / kSamples;
            const double clears =
                std::max(floor, sampledDrop(cutter, k.margin, at, a, b, c, kSamples));
            const double widened =
                std::max(floor, sampledDrop(cutter, k.margin + s, at, a, b, c, kSamples));
            EXPECT_GE(exact, clears - 0.005) << "trial " << trial;
            EXPECT_LE(exact, widened + s + 1e-9) << "trial " << trial;
        }
    }
}

// Above the stock's top the part is air: no drop is higher than it.
TEST(PartDrop, NoDropStandsAboveTheTop)
{
    const verdict::CutterProfile flat(tool(1, 1.5, 1.5, 0.0));
    const verdict::PartDrop part({{-1.0, -1.0, 5.0}, {1.0, -1.0, 5.0}, {0.0, 1.0, 5.0}}, 2.0);
    EXPECT_DOUBLE_EQ(part.drop(flat, 0.0, {0.0, 0.0}, -10.0), 2.0);
    EXPECT_DOUBLE_EQ(part.drop(flat, 0.0, {5.0, 5.0}, -10.0), -10.0);
}

} // namespace
