// The pass proximity query of the stage-4 region builder: its hierarchy and
// its cut-off distance.

#include "toolpath/fouraxis/rest/PassProximity.h"

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Path4d::RegionPass;
using Path4d::RegionSegment;

// Chains the points into segments, n points giving n - 1, and gathers their bounding box. The box
// starts inverted so that the first segment sets it.
RegionPass passThrough(const std::vector<glm::dvec3>& points, bool hierarchy = true)
{
    RegionPass pass;
    pass.BoundsMin = glm::dvec3(DBL_MAX);
    pass.BoundsMax = glm::dvec3(-DBL_MAX);
    for (std::size_t i = 1; i < points.size(); ++i) {
        RegionSegment s;
        s.Start = points[i - 1];
        s.End = points[i];
        pass.Segments.push_back(s);
        pass.BoundsMin = glm::min(pass.BoundsMin, glm::min(s.Start, s.End));
        pass.BoundsMax = glm::max(pass.BoundsMax, glm::max(s.Start, s.End));
    }
    // The hierarchy is built last, once the segments are complete. Passes of 8 segments or fewer
    // get none, and `hierarchy` = false leaves it out for longer ones, so that a plain scan can be
    // compared with it.
    if (hierarchy && pass.Segments.size() >= 9)
        Path4d::BuildSegmentHierarchy(pass);
    return pass;
}

// Returns segments + 1 evenly spaced points with both ends included; `segments` must be above zero
// because it is the divisor.
std::vector<glm::dvec3> line(glm::dvec3 from, glm::dvec3 to, int segments)
{
    std::vector<glm::dvec3> points;
    for (int i = 0; i <= segments; ++i)
        points.push_back(from + (double(i) / segments) * (to - from));
    return points;
}

// Nine unit segments split once, into 4 and 5, which makes a root and two leaves. The first leaf
// holds the lower half along the longer side, so it ends at 4.
TEST(PassProximity, HierarchyShape)
{
    RegionPass nine = passThrough(line({0, 0, 0}, {9, 0, 0}, 9));
    ASSERT_EQ(nine.Nodes.size(), 3u);
    EXPECT_EQ(nine.SegmentOrder.size(), 9u);
    EXPECT_EQ(nine.Nodes[0].Left, 1);
    EXPECT_EQ(nine.Nodes[0].Right, 2);
    EXPECT_EQ(nine.Nodes[1].End - nine.Nodes[1].First, 4u);
    EXPECT_EQ(nine.Nodes[2].End - nine.Nodes[2].First, 5u);
    EXPECT_EQ(nine.Nodes[1].BoundsMax.x, 4.0);
    // Split on y when the pass is taller than wide.
    RegionPass tall = passThrough(line({0, 9, 0}, {0, 0, 0}, 9));
    EXPECT_EQ(tall.Nodes[1].BoundsMax.y, 4.0);
    EXPECT_TRUE(passThrough(line({0, 0, 0}, {8, 0, 0}, 8)).Nodes.empty());
}

// The distance is exact only up to the cut-off; beyond it, any larger value will do. These passes
// have at most 4 segments and therefore no hierarchy. At the end, boxes 2 apart on x exceed the
// cut-off of 1, and infinity comes back.
TEST(PassProximity, CutOffDistances)
{
    struct Case
    {
        const char* name;
        std::vector<glm::dvec3> a, b;
        bool planOnly;
        double cutOff;
        double expected; // negative: anything above the cut-off
    };
    const Case cases[] = {
        {"parallel overlap 0.5 apart", line({0, 0, 0}, {4, 0, 0}, 4),
         line({1, 0.5, 0}, {5, 0.5, 0}, 4), false, 1.0, 0.5},
        {"crossing in plan, 50 apart in z, plan only", line({0, -1, 0}, {0, 1, 0}, 1),
         line({-1, 0, 50}, {1, 0, 50}, 1), true, 1.0, 0.0},
        {"the same in space", line({0, -1, 0}, {0, 1, 0}, 1), line({-1, 0, 50}, {1, 0, 50}, 1),
         false, 1.0, -1},
        {"a point 0.3 off a segment",
         {{2, 0.3, 0}, {2, 0.3, 0}},
         line({0, 0, 0}, {4, 0, 0}, 1),
         false,
         1.0,
         0.3},
        {"beyond the cut-off", line({0, 0, 0}, {1, 0, 0}, 1), line({0, 1.5, 0}, {1, 1.5, 0}, 1),
         false, 1.0, -1},
        {"skew in space", line({0, 0, 0}, {2, 0, 0}, 1), line({1, -1, 0.7}, {1, 1, 0.7}, 1), false,
         1.0, 0.7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double d =
            Path4d::PassDistance(passThrough(c.a), passThrough(c.b), c.planOnly, c.cutOff);
        if (c.expected < 0)
            EXPECT_GT(d, c.cutOff);
        else
            EXPECT_NEAR(d, c.expected, 1e-12);
    }
    // Bounds apart on x: +infinity at once.
    EXPECT_TRUE(
        std::isinf(Path4d::PassDistance(passThrough(line({0, 0, 0}, {1, 0, 0}, 1)),
                                        passThrough(line({3, 0, 0}, {4, 0, 0}, 1)), true, 1.0)));
}

TEST(PassProximity, TheHierarchyChangesNoAnswerWithinTheCutOff)
{
    // A fixed seed makes the runs repeatable with a given standard library.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> wobble(-0.4, 0.4);
    for (int trial = 0; trial < 50; ++trial) {
        std::vector<glm::dvec3> a, b;
        for (int i = 0; i < 30; ++i) {
            // In y, `a` stays within 0.4 of 0 and `b` within 0.4 of 1, so they lie 0.2 to 1.8
            // apart and can fall on either side of the cut-off. Thirty points give 29 segments,
            // enough for a hierarchy.
            a.push_back({0.3 * i, wobble(random), 0.1 * wobble(random)});
            b.push_back({0.3 * i + wobble(random), 1.0 + wobble(random), 0.1 * wobble(random)});
        }
        for (const bool planOnly : {false, true}) {
            const RegionPass pa = passThrough(a), with = passThrough(b),
                             without = passThrough(b, false);
            ASSERT_FALSE(with.Nodes.empty());
            const double tree = Path4d::PassDistance(pa, with, planOnly, 1.0);
            const double scan = Path4d::PassDistance(pa, without, planOnly, 1.0);
            // Within the cut-off the results must be identical, not merely close: skipping nodes
            // may save work but never lose the nearest pair. Beyond it the tree may stop early, so
            // the two values can differ.
            if (scan <= 1.0)
                EXPECT_EQ(tree, scan) << trial;
            else
                EXPECT_GT(tree, 1.0);
        }
    }
}

} // namespace
