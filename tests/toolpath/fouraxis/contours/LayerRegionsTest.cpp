/*
 * Checks how the contours of one layer become closed regions, and how the nearest points of two
 * polygons are found. The region tests pass closed contours at z = 2 through regionOf, which runs
 * BuildLayerRegions on a single layer, then judge the result by signed area, closing radius and
 * bridge list. They go from contours that need no joining, to squares merged by the closing, to
 * diamonds that also need a capsule. The last two tests call the polygon helpers directly, on
 * paths that do not repeat their first point, and compare the fast search with the walk over all
 * pairs.
 */
#include "toolpath/fouraxis/contours/LayerClosedRegions.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>
#include <random>

using namespace FourAxisContours;

namespace {

using Contour = std::vector<glm::vec3>;

// Reversing happens before the first point is repeated, so the clockwise square starts at (x0, y0
// + size) and still ends where it starts.
Contour regionSquare(float x0, float y0, float size, bool clockwise = false)
{
    Contour c{{x0, y0, 2}, {x0 + size, y0, 2}, {x0 + size, y0 + size, 2}, {x0, y0 + size, 2}};
    if (clockwise)
        std::reverse(c.begin(), c.end());
    c.push_back(c.front());
    return c;
}

// Runs counter-clockwise with two tips on the x axis. Half = 0.5 gives an area of 0.5, and centres
// 5 apart leave the tips 4 apart.
Contour diamond(float cx, float half)
{
    return {{cx + half, 0, 2}, {cx, half, 2}, {cx - half, 0, 2}, {cx, -half, 2}, {cx + half, 0, 2}};
}

// Shoelace sum: counter-clockwise contours count as positive and clockwise ones as negative. There
// is no wrap from the last point to the first, so each contour must repeat its first point.
double regionArea(const LayerRegion& region)
{
    double sum = 0.0;
    for (const Contour& c : region.contours)
        for (std::size_t i = 0; i + 1 < c.size(); ++i)
            sum += double(c[i].x) * c[i + 1].y - double(c[i + 1].x) * c[i].y;
    return 0.5 * sum;
}

LayerRegion regionOf(std::vector<Contour> contours, double width = 0.1)
{
    LayerContours map;
    map[3] = std::move(contours);
    // The entries point into map, which therefore has to outlive the BuildLayerRegions call. The
    // key 3 comes back as the layerIndex of a bridge.
    std::vector<const LayerContours::value_type*> entries{&*map.begin()};
    std::vector<LayerRegion> regions;
    BuildLayerRegions(entries, MakeLayerFrame(glm::vec3(0, 0, 1)), width, regions);
    EXPECT_EQ(regions.size(), 1u);
    // A wrong count fails the test but does not stop it, so the empty case is caught before
    // regions[0] is read.
    return regions.empty() ? LayerRegion{} : regions[0];
}

} // namespace

TEST(LayerRegions, OneContourEitherWayAndNestedHolesFilled)
{
    struct Case
    {
        const char* name;
        std::vector<Contour> contours;
        double area;
    } cases[] = {
        {"counter-clockwise", {regionSquare(0, 0, 10)}, 100.0},
        {"clockwise", {regionSquare(0, 0, 10, true)}, 100.0},
        {"a slice hole", {regionSquare(0, 0, 10), regionSquare(3, 3, 4, true)}, 100.0},
    };
    for (const Case& c : cases) {
        const LayerRegion region = regionOf(c.contours);
        ASSERT_EQ(region.contours.size(), 1u) << c.name;
        EXPECT_EQ(region.contours[0].front(), region.contours[0].back()) << c.name;
        // The area is signed, so 100 for the clockwise input shows that the result runs
        // counter-clockwise. With the 4 by 4 hole kept, the third area would be 84.
        EXPECT_NEAR(regionArea(region), c.area, 1e-6) << c.name;
        EXPECT_TRUE(region.bridges.empty()) << c.name;
        EXPECT_EQ(region.closingRadius, 0.0) << c.name;
        EXPECT_EQ(region.capsuleBridgeCount, 0u) << c.name;
        for (const glm::vec3& p : region.contours[0])
            EXPECT_FLOAT_EQ(p.z, 2.0f) << c.name;
    }
    // A line there and back encloses nothing: regionOf still expects one region, but it holds no
    // contours.
    EXPECT_TRUE(regionOf({{{0, 0, 2}, {1, 0, 2}, {0, 0, 2}}}).contours.empty());
}

TEST(LayerRegions, TwoSquaresApartAreClosedIntoOne)
{
    const LayerRegion region = regionOf({regionSquare(0, 0, 10), regionSquare(14, 0, 10)});
    // largest gap 4, so r = 2 and the closing starts (and ends) at ceil(2.001) = 3
    EXPECT_EQ(region.closingRadius, 3.0);
    ASSERT_EQ(region.contours.size(), 1u);
    // the gap is filled but for the closing's rounded notches at its two ends
    EXPECT_GT(regionArea(region), 230.0);
    // The squares have 200 and the 4 by 10 gap has 40, so 240 would be a gap filled completely.
    EXPECT_LT(regionArea(region), 240.0);
    ASSERT_EQ(region.bridges.size(), 1u);
    const RegionBridge& bridge = region.bridges[0];
    EXPECT_EQ(bridge.kind, 0);
    EXPECT_EQ(bridge.layerIndex, 3);
    // Twice the closing radius of 3.
    EXPECT_EQ(bridge.width, 6.0);
    EXPECT_FLOAT_EQ(bridge.from.x, 10.0f);
    EXPECT_FLOAT_EQ(bridge.to.x, 14.0f);
    EXPECT_FLOAT_EQ(bridge.from.z, 2.0f);
    EXPECT_EQ(region.capsuleBridgeCount, 0u);
}

TEST(LayerRegions, CapsulesJoinWhatTheClosingLeavesApart)
{
    // Diamonds tip to tip 4 apart: the closing's neck breaks again when it
    // is taken back, so a capsule of the bridge width joins them.
    const LayerRegion thin = regionOf({diamond(0, 0.5f), diamond(5, 0.5f)}, 0.1);
    const LayerRegion wide = regionOf({diamond(0, 0.5f), diamond(5, 0.5f)}, 0.2);
    ASSERT_EQ(thin.contours.size(), 1u);
    EXPECT_EQ(thin.closingRadius, 3.0);
    EXPECT_EQ(thin.capsuleBridgeCount, 1u);
    ASSERT_EQ(thin.bridges.size(), 2u);
    EXPECT_EQ(thin.bridges[0].kind, 0);
    EXPECT_EQ(thin.bridges[1].kind, 1);
    EXPECT_DOUBLE_EQ(thin.bridges[1].width, 0.1);
    const float length = glm::length(thin.bridges[1].to - thin.bridges[1].from);
    EXPECT_GT(length, 0.5f);
    // the capsule is as wide as the bridge: twice the width adds 0.1 × its length
    const double extra = regionArea(wide) - regionArea(thin);
    // Besides the straight part, the round ends grow from radius 0.05 to 0.1, which adds about
    // 0.024. Parts of the capsule inside the diamonds add no area, hence a tolerance that scales
    // with the length.
    EXPECT_NEAR(extra, 0.1 * length + 3.14159265 * (0.01 - 0.0025), 0.01 * length);
}

TEST(LayerRegions, ClosestPointsOfTwoPolygons)
{
    using Clipper2Lib::PathD;
    const PathD a{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const PathD b{{5, 1}, {7, 1}, {7, 3}, {5, 3}};
    const ClosestPolygonPoints c = ClosestPointsBetweenPolygons(a, b);
    EXPECT_DOUBLE_EQ(c.squaredDistance, 9.0);
    EXPECT_DOUBLE_EQ(c.onA.x, 2.0);
    EXPECT_DOUBLE_EQ(c.onB.x, 5.0);
    // The facing edges overlap for y from 1 to 2, so many pairs are equally near. Only equal
    // heights are required, not a particular one.
    EXPECT_DOUBLE_EQ(c.onA.y, c.onB.y);
    const ClosestPolygonPoints none = ClosestPointsBetweenPolygons(a, PathD{});
    EXPECT_EQ(none.squaredDistance, std::numeric_limits<double>::max());

    // The triangle runs clockwise, with signed area -2, and the last path has just two points.
    // Only the counter-clockwise square is kept.
    const Clipper2Lib::PathsD outer =
        KeepOuterPaths({a, PathD{{0, 0}, {0, 2}, {2, 2}}, PathD{{0, 0}, {1, 1}}});
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0], a);
}

TEST(LayerRegions, ClosestPointsEqualTheWalkOverAllEdgePairs)
{
    // Grid-aligned polygons have many equal candidates: the first must win.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> cell(-6, 6);
    std::uniform_real_distribution<double> any(-5.0, 5.0);
    for (int round = 0; round < 300; ++round) {
        Clipper2Lib::PathD a, b;
        // Even rounds use whole coordinates with b shifted by 13, which leaves at least 1 between
        // the polygons: x is at most 6 in a and at least 7 in b. In odd rounds x reaches 5 in a
        // and starts from -2 in b, so the two may overlap.
        const bool onGrid = round % 2 == 0;
        const int na = 3 + round % 5, nb = 3 + round % 7;
        for (int k = 0; k < na; ++k)
            a.push_back(onGrid ? Clipper2Lib::PointD{double(cell(random)), double(cell(random))}
                               : Clipper2Lib::PointD{any(random), any(random)});
        for (int k = 0; k < 40 + nb; ++k)
            b.push_back(onGrid
                            ? Clipper2Lib::PointD{double(cell(random)) + 13, double(cell(random))}
                            : Clipper2Lib::PointD{any(random) + 3, any(random)});
        const ClosestPolygonPoints fast = ClosestPointsBetweenPolygons(a, b);
        const ClosestPolygonPoints all = ClosestPointsBetweenPolygonsByAllPairs(a, b);
        // Compared without tolerance: both searches must pick the same pair, not merely an equally
        // near one.
        ASSERT_EQ(fast.squaredDistance, all.squaredDistance) << round;
        ASSERT_EQ(fast.onA, all.onA) << round;
        ASSERT_EQ(fast.onB, all.onB) << round;
    }
}
