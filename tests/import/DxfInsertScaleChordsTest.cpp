// Curves inside a block keep the chord error in the drawing's units once an
// INSERT scales them (25.4 for a block drawn in inches, 1000 for one in
// metres): every chord's middle lies within kArcChordError of the curve as
// placed, for bulges, splines, ellipses and circles made ellipses by an
// uneven scale.
#include "tests/import/DxfFiles.h"

#include "import/dxf/DxfGeometry2D.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>

namespace importtest {
namespace {

using namespace dxfwrap;
using DxfInsertScaleChords = DxfReaderFixture;

// The distance of `p` from the curve x -> (x, f(x)) near p.x, by a
// golden-section search over a window around it.
double distanceToGraph(const glm::dvec2& p, const std::function<double(double)>& f, double window)
{
    double lo = p.x - window, hi = p.x + window;
    const auto d2 = [&](double x) {
        const double dy = f(x) - p.y, dx = x - p.x;
        return dx * dx + dy * dy;
    };
    for (int k = 0; k < 200; ++k) {
        const double a = lo + (hi - lo) * 0.381966, b = hi - (hi - lo) * 0.381966;
        if (d2(a) < d2(b))
            hi = b;
        else
            lo = a;
    }
    return std::sqrt(d2((lo + hi) / 2.0));
}

// The largest distance of a chord's middle from the curve.
double worstChord(const std::vector<glm::vec2>& points,
                  const std::function<double(const glm::dvec2&)>& distance)
{
    double worst = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const glm::dvec2 middle = (glm::dvec2(points[i - 1]) + glm::dvec2(points[i])) / 2.0;
        worst = std::max(worst, distance(middle));
    }
    return worst;
}

std::string scaled(const char* sx, const char* sy)
{
    return codes({{0, "INSERT"},
                  {8, "0"},
                  {2, "B"},
                  {10, "0"},
                  {20, "0"},
                  {30, "0"},
                  {41, sx},
                  {42, sy},
                  {50, "0"}});
}

std::vector<glm::vec2> placedPoints(const dimeDXFReader& reader)
{
    std::vector<glm::vec2> all;
    for (const auto& record : reader.geometries)
        if (const std::vector<glm::vec2>* points = outlinePoints(*record))
            all.insert(all.end(), points->begin(), points->end());
    return all;
}

// The chord error, and the rounding of float points `extent` out (a tenth
// of a micrometre two metres out).
double allowed(double extent)
{
    return double(kArcChordError) + 2.0 * double(std::numeric_limits<float>::epsilon()) * extent;
}

TEST_F(DxfInsertScaleChords, BulgesAndSplinesKeepTheChordErrorOnceScaled)
{
    // A half circle of radius 1 from (0, 0) to (2, 0) below the chord, and
    // the quadratic spline y = 2 x (1 - x) over [0, 1].
    const std::string bulge = codes({{0, "LWPOLYLINE"},
                                     {8, "0"},
                                     {90, "2"},
                                     {70, "0"},
                                     {10, "0"},
                                     {20, "0"},
                                     {42, "1"},
                                     {10, "2"},
                                     {20, "0"}});
    const std::string spline =
        codes({{0, "SPLINE"}, {8, "0"},    {70, "8"}, {71, "2"}, {72, "6"}, {73, "3"}, {40, "0"},
               {40, "0"},     {40, "0"},   {40, "1"}, {40, "1"}, {40, "1"}, {10, "0"}, {20, "0"},
               {30, "0"},     {10, "0.5"}, {20, "1"}, {30, "0"}, {10, "1"}, {20, "0"}, {30, "0"}});
    // The scale as the file writes it and as a number, apart: reading the
    // text back would follow the locale the suite runs under.
    const std::pair<const char*, double> scales[] = {{"1", 1.0}, {"25.4", 25.4}, {"1000", 1000.0}};
    // Not a structured binding: the lambdas below take the size, which
    // C++17 allows of variables only.
    for (const std::pair<const char*, double>& entry : scales) {
        const char* const scale = entry.first;
        const double s = entry.second;
        SCOPED_TRACE(scale);
        const auto bulged = read(drawing(section("BLOCKS", block("B", bulge)) +
                                         section("ENTITIES", scaled(scale, scale))));
        const std::vector<glm::vec2> arc = placedPoints(*bulged);
        ASSERT_GT(arc.size(), 2u);
        const glm::dvec2 centre(s, 0.0);
        EXPECT_LE(
            worstChord(arc,
                       [&](const glm::dvec2& p) { return std::fabs(glm::length(p - centre) - s); }),
            allowed(2 * s));
        // Ends where the scaled vertices are.
        EXPECT_LT(glm::length(glm::dvec2(arc.front())), 1e-3);
        EXPECT_LT(glm::length(glm::dvec2(arc.back()) - glm::dvec2(2 * s, 0)), 1e-3 * s);

        const auto curved = read(drawing(section("BLOCKS", block("B", spline)) +
                                         section("ENTITIES", scaled(scale, scale))));
        const std::vector<glm::vec2> parabola = placedPoints(*curved);
        ASSERT_GT(parabola.size(), 2u);
        const auto graph = [s](double x) { return 2.0 * x * (1.0 - x / s); };
        EXPECT_LE(
            worstChord(parabola,
                       [&](const glm::dvec2& p) { return distanceToGraph(p, graph, 0.05 * s); }),
            allowed(s));
    }
}

TEST_F(DxfInsertScaleChords, EllipsesAndUnevenlyScaledCirclesKeepIt)
{
    // An ELLIPSE of half axes 1 and 0.5, and a CIRCLE of radius 1 placed
    // 1000 by 400: both are ellipses x^2 / a^2 + y^2 / b^2 = 1 in the
    // drawing, measured by the first-order distance |F| / |grad F|.
    struct Case
    {
        const char* what;
        std::string entity;
        const char* sx;
        const char* sy;
        double a, b;
    };
    const Case cases[] = {
        {"ellipse x1000",
         codes({{0, "ELLIPSE"},
                {8, "0"},
                {10, "0"},
                {20, "0"},
                {30, "0"},
                {11, "1"},
                {21, "0"},
                {31, "0"},
                {40, "0.5"},
                {41, "0"},
                {42, "6.283185307179586"}}),
         "1000", "1000", 1000.0, 500.0},
        {"circle x1000 by x400",
         codes({{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}}), "1000",
         "400", 1000.0, 400.0},
        {"arc x25.4 by x100",
         codes({{0, "ARC"},
                {8, "0"},
                {10, "0"},
                {20, "0"},
                {30, "0"},
                {40, "1"},
                {50, "10"},
                {51, "200"}}),
         "25.4", "100", 25.4, 100.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto reader = read(drawing(section("BLOCKS", block("B", c.entity)) +
                                         section("ENTITIES", scaled(c.sx, c.sy))));
        const std::vector<glm::vec2> points = placedPoints(*reader);
        ASSERT_GT(points.size(), 2u);
        EXPECT_LE(
            worstChord(points,
                       [&](const glm::dvec2& p) {
                           const double f = p.x * p.x / (c.a * c.a) + p.y * p.y / (c.b * c.b) - 1.0;
                           const glm::dvec2 grad(2 * p.x / (c.a * c.a), 2 * p.y / (c.b * c.b));
                           return std::fabs(f) / glm::length(grad);
                       }),
            allowed(std::max(c.a, c.b)));
    }
}

} // namespace
} // namespace importtest
