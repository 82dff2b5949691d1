// The segment fitter's window search against the plain form it replaced:
// fitting every grown window with FitHelper::fitWindow and reading its
// sigma. Both must give the very same window lengths, so the fitted arcs
// and every pass point stay as they were.

#include "geometry/MathConstants.h"
#include "toolpath/engine/FitHelper.h"
#include "toolpath/engine/OnCircleWindows.h"
#include "toolpath/engine/PolygonPasses.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using Points = std::vector<glm::dvec2>;

// ---- the plain form ----

glm::dvec2 around(const Points& run, int i)
{
    const int n = static_cast<int>(run.size());
    return run[static_cast<size_t>(((i % n) + n) % n)];
}

std::vector<int> fitEveryWindow(const Points& run)
{
    const FitHelper fitter;
    const int n = static_cast<int>(run.size());
    std::vector<int> span(static_cast<size_t>(n), 0);
    for (int j = 0; n >= 2 && j <= n - 2; ++j) {
        int i = span[static_cast<size_t>(j)];
        double sigma = 0.0;
        for (;;) {
            if (i >= n)
                break;
            const int K = i + 1;
            span[static_cast<size_t>(j)] = K;
            if (i >= 2)
                sigma = fitter.fitWindow(run, j, std::min(K, n - j)).sigma;
            if (glm::distance(around(run, j + K - 1), around(run, j + K)) > kFitLongStep)
                break;
            if (sigma < kFitOnCircle)
                i = K;
            else
                break;
        }
        int& s = span[static_cast<size_t>(j)];
        s = s < 3 ? 0 : s - 2;
        span[static_cast<size_t>(j + 1)] = s - 1;
    }
    return span;
}

// ---- the shapes ----

struct Shape
{
    std::string name;
    Points run;
};

// A closed ring of `count` points about (cx, cy), its radius r(t) with t
// the turn's fraction, the last point repeating the first.
template <class Radius> Points ring(double cx, double cy, int count, Radius r, double turns = 1.0)
{
    Points run;
    for (int i = 0; i <= count; ++i) {
        const double t = static_cast<double>(i % count) / count;
        const double a = 2.0 * Math::kPi * turns * t;
        run.emplace_back(cx + r(t) * std::cos(a), cy + r(t) * std::sin(a));
    }
    return run;
}

Points roundedRectangle(double x0, double y0, double w, double h, double corner, double step)
{
    Points run;
    const double pts[4][2] = {{x0 + w - corner, y0 + corner},
                              {x0 + w - corner, y0 + h - corner},
                              {x0 + corner, y0 + h - corner},
                              {x0 + corner, y0 + corner}};
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k <= 30; ++k) {
            const double a = Math::kPi / 2.0 * (c - 1 + k / 30.0);
            run.emplace_back(pts[c][0] + corner * std::cos(a), pts[c][1] + corner * std::sin(a));
        }
        const glm::dvec2 from = run.back();
        const double b = Math::kPi / 2.0 * c;
        const glm::dvec2 to(pts[(c + 1) % 4][0] + corner * std::cos(b),
                            pts[(c + 1) % 4][1] + corner * std::sin(b));
        const int steps = static_cast<int>(glm::distance(from, to) / step);
        for (int k = 1; k < steps; ++k)
            run.push_back(from + (to - from) * (static_cast<double>(k) / steps));
    }
    run.push_back(run.front());
    return run;
}

std::vector<Shape> shapes()
{
    std::vector<Shape> table;
    std::mt19937 random(152);
    auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };

    for (const double r : {0.5, 6.0, 40.0, 900.0})
        for (const int count : {12, 90, 400})
            table.push_back({"circle r" + std::to_string(r) + " n" + std::to_string(count),
                             ring(10.0, -4.0, count, [r](double) { return r; })});
    // Radial noise close to the limit, so that windows stop here and there
    // and the bound must give way to the measured deviation.
    for (const double noise : {0.003, 0.0045, 0.005, 0.0055, 0.007, 0.012}) {
        Points run = ring(0.0, 0.0, 600, [](double) { return 8.0; });
        for (glm::dvec2& p : run)
            p *= 1.0 + uniform(-noise, noise) / 8.0;
        run.back() = run.front();
        table.push_back({"noisy circle " + std::to_string(noise), run});
    }
    // Circles whose radius drifts: the fitted centre and radius move as the
    // window grows.
    table.push_back({"spiral", ring(
                                   3.0, 3.0, 700, [](double t) { return 5.0 + 3.0 * t; }, 2.5)});
    table.push_back(
        {"slow spiral", ring(
                            0.0, 0.0, 900, [](double t) { return 20.0 + 0.2 * t; }, 1.0)});
    table.push_back({"ellipse-like", ring(0.0, 0.0, 500, [](double t) {
                         return 10.0 + 0.05 * std::cos(4.0 * Math::kPi * t);
                     })});
    table.push_back({"wavy", ring(0.0, 0.0, 800, [](double t) {
                         return 10.0 + 0.02 * std::sin(40.0 * Math::kPi * t);
                     })});
    // Far from the origin, where single precision rounds coarsely.
    for (const double far : {5000.0, 60000.0, 3.0e6})
        table.push_back({"far circle " + std::to_string(far),
                         ring(far, -far / 2.0, 300, [](double) { return 12.0; })});
    // There, with noise close to the limit, the single-precision rounding
    // alone can decide a window.
    for (const double far : {4000.0, 9000.0, 17000.0, 33000.0})
        for (const double noise : {0.002, 0.004, 0.006}) {
            Points run = ring(far, far, 400, [](double t) { return 9.0 + 0.05 * t; });
            for (glm::dvec2& p : run)
                p += glm::dvec2(uniform(-noise, noise), uniform(-noise, noise));
            run.back() = run.front();
            table.push_back(
                {"far noisy circle " + std::to_string(far) + " " + std::to_string(noise), run});
        }
    table.push_back({"rounded rectangle", roundedRectangle(0, 0, 200, 150, 7.0, 1.5)});
    table.push_back({"rounded rectangle long steps", roundedRectangle(0, 0, 200, 150, 3.0, 12.0)});
    // Straight runs, corners and zigzags: no circle, or huge ones.
    {
        Points line;
        for (int i = 0; i < 200; ++i)
            line.emplace_back(i * 0.5, 2.0);
        table.push_back({"straight line", line});
        Points zig;
        for (int i = 0; i < 300; ++i)
            zig.emplace_back(i * 0.3, (i % 2) * 0.004);
        table.push_back({"fine zigzag", zig});
        Points bent;
        for (int i = 0; i < 300; ++i)
            bent.emplace_back(i * 0.2, 1e-6 * i * i);
        table.push_back({"barely bent", bent});
    }
    // Random walks of small and large steps, and runs of repeated points.
    for (const double step : {0.05, 0.8, 11.0}) {
        Points walk{{0.0, 0.0}};
        for (int i = 0; i < 400; ++i)
            walk.push_back(walk.back() + glm::dvec2(uniform(-step, step), uniform(-step, step)));
        table.push_back({"walk " + std::to_string(step), walk});
    }
    {
        Points repeated;
        for (int i = 0; i < 60; ++i)
            for (int k = 0; k < 3; ++k)
                repeated.emplace_back(std::cos(i * 0.1) * 5.0, std::sin(i * 0.1) * 5.0);
        table.push_back({"repeated points", repeated});
        table.push_back({"all one point", Points(50, glm::dvec2(1.0, 2.0))});
    }
    // Tiny and odd runs.
    table.push_back({"empty", {}});
    table.push_back({"one point", {{1.0, 1.0}}});
    table.push_back({"two points", {{0.0, 0.0}, {1.0, 0.0}}});
    table.push_back({"three points", {{0.0, 0.0}, {1.0, 0.1}, {2.0, 0.0}}});
    table.push_back({"four collinear", {{0.0, 0.0}, {1.0, 0.0}, {2.0, 0.0}, {3.0, 0.0}}});
    {
        Points holed = ring(0.0, 0.0, 60, [](double) { return 4.0; });
        holed[30].x = std::numeric_limits<double>::quiet_NaN();
        table.push_back({"not a number", holed});
        Points endless = ring(0.0, 0.0, 60, [](double) { return 4.0; });
        endless[10].y = std::numeric_limits<double>::infinity();
        table.push_back({"infinite point", endless});
    }

    // The pocket rings of a plate with round islands, as the pocket pass
    // fits them.
    std::vector<glm::polygon> region;
    region.emplace_back(std::vector<glm::dvec2>{{0, 0}, {90, 0}, {90, 70}, {0, 70}});
    for (int k = 0; k < 3; ++k) {
        std::vector<glm::dvec2> island;
        for (int i = 0; i < 200; ++i) {
            const double a = -2.0 * Math::kPi * i / 200;
            island.emplace_back(20.0 + 25.0 * k + 6.0 * std::cos(a), 35.0 + 6.0 * std::sin(a));
        }
        region.emplace_back(island);
    }
    const std::vector<glm::polygon> rings =
        OffsetEngine::offsetRegionRings(region, -1.0, -1.0, OffsetEngine::kMaxPocketRings);
    for (size_t k = 0; k < rings.size(); ++k) {
        Points run = rings[k].points;
        if (!run.empty() && run.back() != run.front())
            run.push_back(run.front());
        table.push_back({"pocket ring " + std::to_string(k), run});
    }
    return table;
}

TEST(FitWindowEquivalence, WindowLengthsMatchFittingEveryWindow)
{
    const std::vector<Shape> table = shapes();
    for (const Shape& shape : table)
        EXPECT_EQ(onCircleWindows(shape.run), fitEveryWindow(shape.run)) << shape.name;
}

// Rings of lines and arcs of every size, as seeded families: long arcs
// whose windows reach the run's end, short corners between long or finely
// stepped sides, far from the origin and near it, some with noise about
// the limit. The window search fits several windows in one pass over
// their points; each must come out as if fitted alone.
TEST(FitWindowEquivalence, SeededLineAndArcRingsMatch)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        auto uniform = [&](double a, double b) {
            return std::uniform_real_distribution<double>(a, b)(random);
        };
        const double far = seed % 4 == 0 ? uniform(1000.0, 20000.0) : uniform(-50.0, 50.0);
        const double w = uniform(5.0, 300.0);
        const double h = uniform(5.0, 200.0);
        const double corner = uniform(0.3, std::min(w, h) / 2.0);
        Points run = roundedRectangle(far, -far, w, h, corner, uniform(0.05, 14.0));
        if (seed % 3 == 0) {
            const double noise = uniform(0.001, 0.008);
            for (glm::dvec2& p : run)
                p += glm::dvec2(uniform(-noise, noise), uniform(-noise, noise));
            run.back() = run.front();
        }
        // Now and then a whole circle of many points, or an open arc.
        if (seed % 5 == 0)
            run = ring(
                far, far, static_cast<int>(uniform(100.0, 900.0)),
                [r = uniform(1.0, 500.0)](double) { return r; }, uniform(0.2, 1.0));
        EXPECT_EQ(onCircleWindows(run), fitEveryWindow(run)) << "seed " << seed;
    }
}

// The pocket rings of seeded plates, stars and rounded outlines with
// islands of every size and point count: rings that merge, corners and
// long sides, so that the search stops at long steps and at points off
// the circle and moves on from start to start, as the window batches
// guess it will.
TEST(FitWindowEquivalence, SeededPocketRingsMatch)
{
    for (unsigned seed = 1; seed <= 8; ++seed) {
        std::mt19937 random(1000 + seed);
        auto uniform = [&](double a, double b) {
            return std::uniform_real_distribution<double>(a, b)(random);
        };
        const double w = uniform(20.0, 70.0);
        const double h = uniform(15.0, 50.0);
        std::vector<glm::polygon> region;
        if (seed % 3 == 0) {
            Points star;
            const int tips = 5 + static_cast<int>(seed);
            for (int i = 0; i < 2 * tips; ++i) {
                const double a = Math::kPi * i / tips;
                const double r = (i % 2 ? uniform(0.4, 0.8) : 1.0) * std::min(w, h) / 2.0;
                star.emplace_back(w / 2.0 + r * std::cos(a), h / 2.0 + r * std::sin(a));
            }
            region.emplace_back(star);
        } else {
            region.emplace_back(
                roundedRectangle(0.0, 0.0, w, h, uniform(0.5, 5.0), uniform(0.3, 8.0)));
        }
        const int islands = 1 + static_cast<int>(seed % 3);
        for (int k = 0; k < islands; ++k) {
            const glm::dvec2 centre(w * (k + 0.5) / islands, h / 2.0 + uniform(-2.0, 2.0));
            const double r = uniform(1.0, std::min(w / islands, h) / 5.0);
            const int count = static_cast<int>(uniform(6.0, 220.0));
            Points island;
            for (int i = 0; i < count; ++i) {
                const double a = -2.0 * Math::kPi * i / count;
                island.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
            }
            region.emplace_back(island);
        }
        const std::vector<glm::polygon> rings = OffsetEngine::offsetRegionRings(
            region, -uniform(0.4, 2.5), -uniform(0.3, 2.0), OffsetEngine::kMaxPocketRings);
        ASSERT_FALSE(rings.empty()) << "seed " << seed;
        for (size_t k = 0; k < rings.size(); ++k) {
            Points run = rings[k].points;
            if (!run.empty() && run.back() != run.front())
                run.push_back(run.front());
            EXPECT_EQ(onCircleWindows(run), fitEveryWindow(run))
                << "seed " << seed << " ring " << k;
        }
    }
}

// Near the limit the bound must never stand in for a measurement: a point
// pushed out to just under or just over 0.01, at many phases, on circles
// whose radius stays or drifts, so that later circles move towards or away
// from the pushed point.
TEST(FitWindowEquivalence, WindowsEndingAtTheLimitMatch)
{
    const glm::dvec2 centre(-2.0, 7.0);
    for (const double drift : {0.0, 0.01, -0.03, 0.08})
        for (const double amplitude : {0.008, 0.009, 0.0095, 0.0099, 0.01, 0.01001, 0.0101})
            for (int at = 3; at < 160; at += 11) {
                Points run =
                    ring(centre.x, centre.y, 240, [drift](double t) { return 15.0 + drift * t; });
                glm::dvec2& p = run[static_cast<size_t>(at)];
                p += glm::normalize(p - centre) * amplitude;
                EXPECT_EQ(onCircleWindows(run), fitEveryWindow(run))
                    << "drift " << drift << " amplitude " << amplitude << " at " << at;
            }
}

// ---- the running sums' decisions against the exact ones ----

// A run from one of the families below, drawn from `random`: arcs of every
// radius and extent, lines, arcs so flat their radius lies about the
// 20000 limit (some of them to its last bits), arcs with noise about the
// 0.01 limit, any of them far from
// the origin, runs of a handful of points and circles of thousands, closed
// or open.
Points seededRun(std::mt19937& random, int family)
{
    auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    auto logUniform = [&](double a, double b) {
        return std::exp(uniform(std::log(a), std::log(b)));
    };
    const bool farAway = uniform(0.0, 1.0) < 0.3;
    const glm::dvec2 centre = farAway ? glm::dvec2(uniform(-1e6, 1e6), uniform(-1e6, 1e6))
                                      : glm::dvec2(uniform(-100.0, 100.0), uniform(-100.0, 100.0));
    auto arc = [&](double r, double extent, int count, double noise) {
        Points run;
        const double from = uniform(0.0, 2.0 * Math::kPi);
        for (int i = 0; i < count; ++i) {
            const double a = from + extent * i / std::max(1, count - 1);
            const double radial = r + (noise > 0.0 ? uniform(-noise, noise) : 0.0);
            run.emplace_back(centre.x + radial * std::cos(a), centre.y + radial * std::sin(a));
        }
        return run;
    };
    Points run;
    switch (family) {
    case 0: // an arc of any radius and extent
        run = arc(logUniform(0.2, 15000.0), uniform(0.05, 2.0 * Math::kPi),
                  static_cast<int>(uniform(3.0, 600.0)), 0.0);
        break;
    case 1: { // a line, evenly or unevenly stepped
        const double angle = uniform(0.0, 2.0 * Math::kPi);
        const glm::dvec2 along(std::cos(angle), std::sin(angle));
        const int count = static_cast<int>(uniform(3.0, 300.0));
        double at = 0.0;
        for (int i = 0; i < count; ++i) {
            run.push_back(centre + along * at);
            at += uniform(0.01, 3.0);
        }
        break;
    }
    case 2: { // so flat its radius lies about the limit
        const double r = uniform(15000.0, 26000.0);
        const double length = uniform(2.0, 200.0);
        run = arc(r, length / r, static_cast<int>(uniform(3.0, 400.0)), 0.0);
        break;
    }
    case 3: // noise about the deviation limit
        run = arc(logUniform(0.5, 2000.0), uniform(0.3, 2.0 * Math::kPi),
                  static_cast<int>(uniform(20.0, 700.0)), uniform(0.004, 0.013));
        break;
    case 4: // a handful of points
        for (int i = 0, count = static_cast<int>(uniform(3.0, 9.0)); i < count; ++i)
            run.push_back(centre + glm::dvec2(uniform(-2.0, 2.0), uniform(-2.0, 2.0)));
        break;
    case 5: // a long, finely stepped whole circle
        run = arc(logUniform(5.0, 500.0), 2.0 * Math::kPi,
                  static_cast<int>(uniform(1500.0, 3000.0)), 0.0);
        break;
    case 8: { // a few points on a circle whose radius is 20000 to a few parts in 10^10
        const double r = 20000.0 * (1.0 + uniform(-4e-10, 4e-10));
        run = arc(r, uniform(2.0, 60.0) / r, static_cast<int>(uniform(3.0, 7.0)), 0.0);
        break;
    }
    case 6: // a drifting spiral, its circle moving as the window grows
        for (int i = 0, count = static_cast<int>(uniform(100.0, 800.0)); i < count; ++i) {
            const double t = static_cast<double>(i) / count;
            const double r = 5.0 + uniform(0.0, 0.02) + 4.0 * t;
            const double a = 5.0 * Math::kPi * t;
            run.emplace_back(centre.x + r * std::cos(a), centre.y + r * std::sin(a));
        }
        break;
    default: // lines and round corners, stepped finely or coarsely
        run = roundedRectangle(centre.x, centre.y, uniform(5.0, 300.0), uniform(5.0, 200.0),
                               uniform(0.3, 2.5), uniform(0.05, 14.0));
        break;
    }
    // Closed runs repeat their first point; open ones stop where they end.
    if (uniform(0.0, 1.0) < 0.5 && !run.empty())
        run.push_back(run.front());
    return run;
}

TEST(FitWindowEquivalence, FastDecisionsMatchExactOnSeededFamilies)
{
    WindowDecisionCounts counts;
    for (unsigned seed = 1; seed <= 540; ++seed) {
        std::mt19937 random(7000 + seed);
        const int family = static_cast<int>(seed % 9);
        const Points run = seededRun(random, family);
        const std::vector<int> fast = onCircleWindows(run, WindowDecisions::Fast, &counts);
        EXPECT_EQ(fast, onCircleWindows(run, WindowDecisions::Exact))
            << "seed " << seed << " family " << family;
        // The exact search itself against fitting every window, where that
        // is quick.
        if (run.size() <= 80) {
            EXPECT_EQ(fast, fitEveryWindow(run)) << "seed " << seed << " family " << family;
        }
    }
    // The running sums must have decided most windows, or this compared
    // the exact search with itself.
    EXPECT_LT(counts.fittedExactly * 2, counts.windows);
}

// The plate with 20 round islands whose rings the pocket benchmark fits.
TEST(FitWindowEquivalence, FastDecisionsMatchExactOnBenchmarkRings)
{
    std::vector<glm::polygon> region;
    region.emplace_back(std::vector<glm::dvec2>{{0, 0}, {200, 0}, {200, 150}, {0, 150}});
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 5; ++column) {
            const glm::dvec2 centre(20.0 + 40.0 * column, 20.0 + 36.0 * row);
            std::vector<glm::dvec2> points;
            for (int i = 0; i < 200; ++i) {
                const double a = -2.0 * Math::kPi * i / 200;
                points.emplace_back(centre.x + 6.0 * std::cos(a), centre.y + 6.0 * std::sin(a));
            }
            region.emplace_back(points);
        }
    const std::vector<glm::polygon> rings =
        OffsetEngine::offsetRegionRings(region, -1.0, -1.0, OffsetEngine::kMaxPocketRings);
    ASSERT_FALSE(rings.empty());
    WindowDecisionCounts counts;
    for (size_t k = 0; k < rings.size(); ++k) {
        Points run = rings[k].points;
        if (!run.empty() && run.back() != run.front())
            run.push_back(run.front());
        EXPECT_EQ(onCircleWindows(run, WindowDecisions::Fast, &counts),
                  onCircleWindows(run, WindowDecisions::Exact))
            << "ring " << k;
    }
    RecordProperty("windows", std::to_string(counts.windows));
    RecordProperty("fittedExactly", std::to_string(counts.fittedExactly));
}

} // namespace
