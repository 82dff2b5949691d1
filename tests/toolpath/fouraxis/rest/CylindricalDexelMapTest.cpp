// The cylindrical dexel map's interval arithmetic, loading and ring
// tracing, on maps and interval lists made in code.

#include "toolpath/fouraxis/rest/CylindricalDexelMap.h"

#include "geometry/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace dexelMapTest {

using Path4d::CylindricalDexelMap;
using Path4d::RadialInterval;
using Intervals = CylindricalDexelMap::Intervals;

// Makes lists comparable and readable in a failure message. std::to_string prints six decimals, so
// differences below that do not show, and an empty list gives an empty string.
std::string text(const Intervals& list)
{
    std::string out;
    for (const RadialInterval& i : list)
        out += "[" + std::to_string(i.inner) + "," + std::to_string(i.outer) + "]";
    return out;
}

// The shoelace sum, positive for a counter-clockwise contour and negative for a clockwise one. The
// last vertex pairs with the first through the modulo. For the unit square (0,0), (1,0), (1,1),
// (0,1) the terms are 0, 1, 1 and 0, which gives an area of 1.
double signedArea(const CylindricalDexelMap::Contour& contour)
{
    double twice = 0.0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const glm::dvec2& a = contour[i];
        const glm::dvec2& b = contour[(i + 1) % contour.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return 0.5 * twice;
}

// One ring of 12 rays; each ray i gets lists[i % lists.size()] when
// filled, else the one ray 0 gets `single`.
CylindricalDexelMap ringWith(const std::vector<Intervals>& perRay)
{
    // Equal z bounds give a single ring. At radius 12 the circumference is 12 times 2 pi, so an
    // arc step of 2 pi yields 12 rays, 30 degrees apart.
    CylindricalDexelMap map(0, 0, 1, 12, Math::kTwoPiF);
    std::vector<Intervals> lists(map.rays.size());
    // Rays beyond the end of `perRay` keep an empty list: one entry fills ray 0 alone, and no
    // entries make an empty ring.
    for (std::size_t i = 0; i < lists.size() && i < perRay.size(); ++i)
        lists[i] = perRay[i];
    map.Assign(lists);
    return map;
}

CylindricalDexelMap everyRay(const Intervals& list)
{
    // The 12 has to match the ray count of the map in ringWith; with fewer lists the remaining
    // rays would stay empty and the ring would be open.
    return ringWith(std::vector<Intervals>(12, list));
}

// Inputs are deliberately unsorted in several calls, because callers need not order their lists.
// The tolerance works twice: it closes gaps, as 2 to 2.005 under 0.01, and drops intervals no
// longer than itself, as 1 to 1.005.
TEST(CylindricalDexelMap, IntervalArithmetic)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        Intervals in;
        float tolerance;
        std::string normalised;
    };
    const Case cases[] = {
        {{{1, 2}, {2.005f, 3}}, 0.01f, text({{1, 3}})},        // merged across the tolerance
        {{{1, 1.005f}}, 0.01f, ""},                            // not longer than it
        {{{0, inf}, {nan, 2}, {4, 5}}, 0.01f, text({{4, 5}})}, // non-finite bounds
        {{{6, 7}, {1, 2}, {3, 4}}, 0.0f, text({{1, 2}, {3, 4}, {6, 7}})}, // sorted
        {{{1, 5}, {2, 3}}, 0.0f, text({{1, 5}})},                         // swallowed
    };
    for (const Case& c : cases) {
        // Normalising works in place, so it gets a copy and the original list stays available for
        // the failure message.
        Intervals list = c.in;
        CylindricalDexelMap::NormalizeIntervals(list, c.tolerance);
        EXPECT_EQ(text(list), c.normalised) << text(c.in);
    }

    // With a tolerance of 0, intervals that merely touch still join: [0,1] and [1,2] become [0,2],
    // while [4,6] and [5,8] overlap into [4,8].
    EXPECT_EQ(text(CylindricalDexelMap::UnionIntervals({{4, 6}, {0, 1}}, {{1, 2}, {5, 8}}, 0)),
              text({{0, 2}, {4, 8}}));
    EXPECT_EQ(text(CylindricalDexelMap::DifferenceIntervals({{0, 10}}, {{5, 6}, {2, 3}}, 0)),
              text({{0, 2}, {3, 5}, {6, 10}}));
    // The remainders [0, 0.3] and [9.8, 10] lie within the tolerance.
    EXPECT_TRUE(CylindricalDexelMap::DifferenceIntervals({{0, 10}}, {{0.3f, 9.8f}}, 0.5f).empty());
    EXPECT_EQ(text(CylindricalDexelMap::DifferenceIntervals({{0, 4}}, {}, 0)), text({{0, 4}}));

    // A gap is empty space with material further out on the same ray. Below [8,9] that is 5 to 8,
    // and below [4,5] it is 0 to 4; the space beyond 9 is not covered and does not count.
    EXPECT_EQ(text(CylindricalDexelMap::RadialOcclusionGaps({{8, 9}, {4, 5}}, 0)),
              text({{0, 4}, {5, 8}}));
    // Without material nothing is covered, and material that reaches the axis leaves no space
    // beneath it, so both rays have no gaps.
    EXPECT_TRUE(CylindricalDexelMap::RadialOcclusionGaps({}, 0).empty());
    EXPECT_TRUE(CylindricalDexelMap::RadialOcclusionGaps({{0, 3}}, 0).empty());
    // The reversed interval {5, 4} adds nothing instead of taking 1 away: 2 + 0.5 = 2.5.
    EXPECT_FLOAT_EQ(CylindricalDexelMap::IntervalLength({{0, 2}, {3, 3.5f}, {5, 4}}), 2.5f);
}

TEST(CylindricalDexelMap, RingsRaysAndWrapping)
{
    // Rings lie on both ends of the z range, so 0 to 10 in steps of 1 makes 11. The circumference
    // at radius 10 is about 62.8, and rounding up gives 63 rays, which keeps the arc step at or
    // below 1.
    const CylindricalDexelMap map(0, 10, 1, 10, 1);
    EXPECT_EQ(map.z_count, 11);
    EXPECT_EQ(map.angle_count, 63);
    EXPECT_EQ(map.ZAt(10), 10.0f);
    EXPECT_EQ(map.WrapAngle(-1), map.angle_count - 1);
    EXPECT_EQ(map.WrapAngle(2 * map.angle_count + 5), 5);
    EXPECT_EQ(map.RayIndex(0, map.angle_count), map.RayIndex(0, 0));
    // Rings are stored one after the other and ray -1 is the last of its ring: 2 * 63 + 62 = 188,
    // the same as 3 * 63 - 1.
    EXPECT_EQ(map.RayIndex(2, -1), std::size_t(3 * map.angle_count - 1));
    EXPECT_FLOAT_EQ(map.AngleAt(-1), float(map.angle_count - 1) * map.angle_step);
    // A circumference of about 6.3 with a step of 10 would give one ray; the count is raised to 3,
    // the fewest that can bound an area.
    EXPECT_EQ(CylindricalDexelMap(0, 1, 1, 1, 10).angle_count, 3);

    // The rings -1 and 11 lie just outside 0 to 10. Ray indices wrap round the circle but ring
    // indices do not, so a bad ring is refused whatever the ray, even for a ray that would be
    // valid.
    for (const int ring : {-1, 11})
        for (const int ray : {-5, 0, 100}) {
            EXPECT_THROW(map.RayIndex(ring, ray), std::out_of_range);
            EXPECT_THROW(map.RayIntervals(ring, ray), std::out_of_range);
            EXPECT_THROW(map.CopyRayIntervals(ring, ray), std::out_of_range);
            try {
                map.LayerContours(ring, 0);
                ADD_FAILURE() << ring;
            } catch (const std::out_of_range& e) {
                EXPECT_STREQ(e.what(), "Dexel contour Z index is out of range");
            }
        }
}

// The map has 2 rings of 12 rays. Loading replaces all the rays at once, with the lists in
// RayIndex order.
TEST(CylindricalDexelMap, AssignLoadsNormalisedRaysAndRefusesBadInput)
{
    CylindricalDexelMap map(0, 1, 1, 12, Math::kTwoPiF);
    const std::size_t rays = map.rays.size();
    map.Assign(std::vector<Intervals>(rays));
    for (int ring = 0; ring < map.z_count; ++ring)
        for (int ray = 0; ray < map.angle_count; ++ray) {
            EXPECT_EQ(map.RayRange(ring, ray).count, 0u);
            EXPECT_EQ(map.RayIntervals(ring, ray), nullptr);
        }

    std::vector<Intervals> lists(rays);
    // The last two overlap and join to [1,2.5], so this ray stores 2 intervals. Ray 0 is empty,
    // hence ray 1 begins at 0 and the last ray, the only other filled one, at 2; the total of 3 is
    // what `unchanged` expects.
    lists[1] = {{3, 4}, {1, 2}, {1.5f, 2.5f}};
    lists[rays - 1] = {{0, 5}};
    map.Assign(lists);
    EXPECT_EQ(text(map.CopyRayIntervals(0, 1)), text({{1, 2.5f}, {3, 4}}));
    EXPECT_EQ(map.RayRange(0, 1).first, 0u);
    EXPECT_EQ(map.RayRange(1, -1).first, 2u);
    ASSERT_NE(map.RayIntervals(1, -1), nullptr);
    EXPECT_EQ(map.RayIntervals(1, -1)->outer, 5.0f);
    EXPECT_EQ(map.StorageBytes() % 8, 0u);
    EXPECT_GE(map.StorageBytes(), rays * sizeof(Path4d::DexelRay));

    // Either refusal leaves the map as it was.
    const auto unchanged = [&] {
        EXPECT_EQ(map.intervals.size(), 3u);
        EXPECT_EQ(text(map.CopyRayIntervals(0, 1)), text({{1, 2.5f}, {3, 4}}));
    };
    try {
        map.Assign(std::vector<Intervals>(rays + 1, Intervals{{0, 1}}));
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Dexel ray assignment has the wrong size");
    }
    unchanged();
    try {
        // The second argument caps the number of intervals: 24 rays with one each exceed 23. The
        // same load with a cap of 24 passes below, so the cap itself is allowed.
        map.Assign(std::vector<Intervals>(rays, Intervals{{0, 1}}), rays - 1);
        ADD_FAILURE() << "accepted";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "Cylindrical Dexel map exceeds the supported interval count");
    }
    unchanged();
    map.Assign(std::vector<Intervals>(rays, Intervals{{0, 1}}), rays);
    EXPECT_EQ(map.intervals.size(), rays);

    // The real limit is what the rays' 32-bit index reaches.
    const std::uint64_t limit = CylindricalDexelMap::kMaximumIntervals;
    EXPECT_EQ(limit, std::uint64_t(std::numeric_limits<std::uint32_t>::max()));
    EXPECT_NO_THROW(CylindricalDexelMap::CheckIntervalCount(limit, limit));
    EXPECT_THROW(CylindricalDexelMap::CheckIntervalCount(limit + 1, limit), std::length_error);
    // A larger cap from the caller does not lift the fixed limit, since a 32-bit index could not
    // address the intervals beyond it.
    EXPECT_THROW(CylindricalDexelMap::CheckIntervalCount(limit + 1, ~std::uint64_t(0)),
                 std::length_error);
}

// The sign of the area tells material from holes: contours keep the material on their left, so
// outer loops run counter-clockwise and holes clockwise.
TEST(CylindricalDexelMap, RingsTraceIntoClosedContours)
{
    // A full disc: one counter-clockwise polygon on the circle.
    {
        const CylindricalDexelMap map = everyRay({{0, 5}});
        const auto contours = map.LayerContours(0, 0);
        ASSERT_EQ(contours.size(), 1u);
        // Neighbouring rays with equal intervals share no boundary between their sectors, so only
        // the outer arcs remain, with one vertex for each ray.
        EXPECT_EQ(contours[0].size(), std::size_t(map.angle_count));
        EXPECT_GT(signedArea(contours[0]), 0.0);
        for (const glm::dvec2& p : contours[0])
            EXPECT_NEAR(std::hypot(p.x, p.y), 5.0, 1e-6);
    }
    // An annulus: the outer loop counter-clockwise, the hole clockwise.
    {
        const auto contours = everyRay({{2, 5}}).LayerContours(0, 0);
        ASSERT_EQ(contours.size(), 2u);
        EXPECT_GT(signedArea(contours[0]), 0.0);
        EXPECT_LT(signedArea(contours[1]), 0.0);
        EXPECT_NEAR(std::hypot(contours[0][0].x, contours[0][0].y), 5.0, 1e-6);
        EXPECT_NEAR(std::hypot(contours[1][0].x, contours[1][0].y), 2.0, 1e-6);
    }
    // One ray's sector: four corners off the axis, three through it.
    {
        // The interval [2,5] has two corners at radius 5 and two at radius 2. For [0,5] the inner
        // two fall together on the axis, which leaves 3 vertices.
        const auto sector = ringWith({{{2, 5}}}).LayerContours(0, 0);
        ASSERT_EQ(sector.size(), 1u);
        EXPECT_EQ(sector[0].size(), 4u);
        EXPECT_GT(signedArea(sector[0]), 0.0);
        const auto slice = ringWith({{{0, 5}}}).LayerContours(0, 0);
        ASSERT_EQ(slice.size(), 1u);
        ASSERT_EQ(slice[0].size(), 3u);
        // Compares with exactly 0.0, so the axis vertex must be the axis itself and not a point
        // near it, and it may appear only once.
        int onAxis = 0;
        for (const glm::dvec2& p : slice[0])
            onAxis += p.x == 0.0 && p.y == 0.0;
        EXPECT_EQ(onAxis, 1);
    }
    EXPECT_TRUE(ringWith({}).LayerContours(0, 0).empty());
}

TEST(CylindricalDexelMap, InnerRadiiWithinTheToleranceCloseThroughTheAxis)
{
    // 0.5 is not above the tolerance 1: the sector is traced to the axis,
    // where it used to stop at a vertex with no way on.
    const auto contours = ringWith({{{0.5f, 5}}}).LayerContours(0, 1);
    ASSERT_EQ(contours.size(), 1u);
    ASSERT_EQ(contours[0].size(), 3u);
    EXPECT_GT(signedArea(contours[0]), 0.0);
    int onAxis = 0;
    for (const glm::dvec2& p : contours[0])
        onAxis += p.x == 0.0 && p.y == 0.0;
    EXPECT_EQ(onAxis, 1);

    // A step between two rays smaller than the tolerance still leaves the
    // outer arcs without a radial edge between them: that stays refused.
    try {
        // The radii 5 and 5.5 differ by 0.5, which is within the tolerance of 1, so the arc that
        // ends at 5 finds no edge leading on to 5.5.
        ringWith({{{2, 5}}, {{2, 5.5f}}}).LayerContours(0, 1);
        ADD_FAILURE() << "traced";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Open boundary while tracing Dexel interval topology");
    }
}

} // namespace dexelMapTest
