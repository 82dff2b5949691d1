// The bucketed point classifier and the relation of large contours against
// the plain point-in-polygon test they stand in for: the same class for
// every point, on vertices, edges, horizontal runs and bucket borders, and
// the same relation code for nested, apart, touching and crossing rings.
#include "geometry/PointClassifier.h"
#include "geometry/ContourRelations.h"
#include "geometry/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PointD;
using Clipper2Lib::PointInPolygon;
using Clipper2Lib::PointInPolygonResult;
using Utility::contour::PointClassifier;

// Brute-force answers from Clipper2's PointInPolygon serve as the reference for the faster
// classifier and for the contour relation codes. The generators build round, spiked and toothed
// polygons, probes() derives sample points from each one, and the first test counts the points on
// which the two classifiers differ. The second test feeds pairs of rings to positionalRelationship
// and to plainRelation, which repeats the decision vertex by vertex. Expected values are computed
// rather than written down, so a new case needs just its polygons.
PathD circle(double cx, double cy, double r, int points, double turn = 0.0)
{
    PathD path;
    for (int k = 0; k < points; ++k) {
        const double a = turn + 2.0 * Math::kPi * k / points;
        path.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return path;
}

PathD star(int tips)
{
    PathD path;
    for (int k = 0; k < 2 * tips; ++k) {
        // Even steps are tips at radius 10 and odd steps are notches at radius 3, so star(7) has
        // 14 vertices and a horizontal line can cross it many times.
        const double a = Math::kPi * k / tips;
        const double r = k % 2 == 0 ? 10.0 : 3.0;
        path.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return path;
}

// Teeth with flat tops and floors, repeated and collinear points.
PathD comb()
{
    // The doubled (20, 0) makes an edge of zero length.
    PathD path{{0, 0}, {20, 0}, {20, 0}, {20, 5}};
    // Teeth run from right to left to keep the ring's direction. For t = 9 the first point repeats
    // (20, 5), and the tooth spans x from 19.5 down to 18.5 with a collinear point at 19 on its
    // top.
    for (int t = 9; t >= 0; --t) {
        path.push_back({2.0 * t + 2.0, 5});
        path.push_back({2.0 * t + 1.5, 5});
        path.push_back({2.0 * t + 1.5, 9});
        path.push_back({2.0 * t + 1.0, 9});
        path.push_back({2.0 * t + 0.5, 9});
        path.push_back({2.0 * t + 0.5, 5});
    }
    path.push_back({0, 5});
    return path;
}

// The points a classifier must agree on: the vertices, edge midpoints,
// a grid across the box (its rows on every vertex height too) and random
// points around it.
std::vector<PointD> probes(const PathD& polygon)
{
    std::vector<PointD> points;
    // The polygon must have at least one point, since front() is read before the loop.
    double lowX = polygon.front().x, highX = lowX, lowY = polygon.front().y, highY = lowY;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const PointD& p = polygon[i];
        const PointD& q = polygon[(i + 1) % polygon.size()];
        points.push_back(p);
        points.push_back({(p.x + q.x) / 2, (p.y + q.y) / 2});
        // The running bound has to be the first argument: comparisons with NaN are false, so
        // std::min and std::max then return the bound and the box stays finite for the polygon
        // with a NaN vertex.
        lowX = std::min(lowX, p.x);
        highX = std::max(highX, p.x);
        lowY = std::min(lowY, p.y);
        highY = std::max(highY, p.y);
    }
    std::vector<double> rows;
    // Steps -1 and 41 lie one fortieth of the height outside the box, so rows just beyond each
    // border are probed too.
    for (int k = -1; k <= 41; ++k)
        rows.push_back(lowY + (highY - lowY) * k / 40.0);
    for (const PointD& p : polygon)
        rows.push_back(p.y);
    for (const double y : rows)
        for (int k = -1; k <= 41; ++k)
            points.push_back({lowX + (highX - lowX) * k / 40.0, y});
    // A fixed seed repeats the same points on each run, so a failure can be reproduced.
    std::mt19937 random(11);
    std::uniform_real_distribution<double> x(lowX - 1, highX + 1), y(lowY - 1, highY + 1);
    for (int k = 0; k < 500; ++k)
        points.push_back({x(random), y(random)});
    // A point with a NaN coordinate must get the same class from both tests as well.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    points.push_back({nan, lowY});
    points.push_back({lowX, nan});
    return points;
}

TEST(PointClassifier, GivesThePlainTestsClassForEveryPoint)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The height 1e-310 is subnormal and its reciprocal overflows to infinity, so a scale computed
    // as one over the height would be unusable. The square turned by a quarter of pi has sides
    // parallel to the axes.
    const struct
    {
        const char* name;
        PathD polygon;
    } cases[] = {
        {"star", star(7)},
        {"comb", comb()},
        {"turned square", circle(3, -2, 5, 4, Math::kPi / 4)},
        {"fine circle", circle(100, 50, 30, 500)},
        {"flat sliver", PathD{{0, 0}, {10, 0}, {10, 1e-9}, {0, 1e-9}}},
        {"sliver thinner than a bucket's reciprocal holds",
         PathD{{0, 0}, {10, 0}, {10, 1e-310}, {5, 2e-310}, {0, 1e-310}}},
        {"two points", PathD{{0, 0}, {4, 4}}},
        {"a coordinate no number", PathD{{0, 0}, {4, 0}, {nan, 2}, {0, 4}}},
    };
    for (const auto& c : cases) {
        const PointClassifier classifier(c.polygon);
        // Counting gives one failure per polygon. The fine circle alone has 543 rows of 43 grid
        // points, which would flood the log if each were reported.
        int differing = 0;
        // Two points span no area to probe, so that case borrows the points around an octagon.
        for (const PointD& p : probes(c.polygon.size() >= 3 ? c.polygon : circle(0, 0, 5, 8)))
            if (classifier.classify(p) != PointInPolygon(p, c.polygon))
                ++differing;
        EXPECT_EQ(differing, 0) << c.name;
    }
}

// The relation as it was worked out: every vertex of each against the other.
int plainRelation(const PathD& a, const PathD& b)
{
    // Succeeds when the whole path shares the class of its first vertex, which is left in out. A
    // ring lying on the other's boundary therefore succeeds with the class for "on".
    const auto common = [](const PathD& path, const PathD& other, PointInPolygonResult& out) {
        out = PointInPolygon(path.front(), other);
        for (const PointD& p : path)
            if (PointInPolygon(p, other) != out)
                return false;
        return true;
    };
    // If the first call fails, cb stays unset, but the function returns before reading it.
    PointInPolygonResult ca, cb;
    if (!common(a, b, ca) || !common(b, a, cb))
        return 3;
    using R = PointInPolygonResult;
    // Code 2 means a encloses b, 0 that they lie apart, and 1 that a lies within b. Mixed classes
    // and vertices on the boundary end in 3.
    if (ca == R::IsOutside && cb == R::IsInside)
        return 2;
    if (ca == R::IsOutside && cb == R::IsOutside)
        return 0;
    if (ca == R::IsInside && cb == R::IsOutside)
        return 1;
    return 3;
}

TEST(PointClassifier, RelationsOfLargeContoursMatchThePlainTest)
{
    const PathD plate = circle(0, 0, 100, 400);
    // The pairs sit close to the decision limits. Two radii of 7 touch at a centre distance of 14,
    // and one case adds just 1e-12 to it. In the height case the x ranges [-7, 7] and [-4, 10]
    // overlap, while y ends at 7 and starts again at 7.5.
    const struct
    {
        const char* name;
        PathD a;
        PathD b;
    } cases[] = {
        {"ring round an island inside the plate", circle(20, 10, 7, 200), plate},
        {"plate round the ring", plate, circle(-30, 5, 7, 200)},
        {"islands apart", circle(20, 10, 7, 200), circle(40, 10, 7, 200)},
        {"apart by a hair", circle(0, 0, 7, 200), circle(14.000000000001, 0, 7, 200)},
        {"apart in height only", circle(0, 0, 7, 200), circle(3, 14.5, 7, 200)},
        {"touching", circle(0, 0, 7, 200), circle(14, 0, 7, 200)},
        {"crossing", circle(0, 0, 7, 200), circle(10, 0, 7, 200)},
        {"ring on the plate's edge", circle(100, 0, 7, 200), plate},
        {"the same ring", plate, plate},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utility::contour::positionalRelationship(c.a, c.b), plainRelation(c.a, c.b))
            << c.name;
}

} // namespace
