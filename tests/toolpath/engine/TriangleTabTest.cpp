// The triangle tab: the prism's solid and single-move tests, its wireframe
// and its two whole-path detours.
#include "tests/toolpath/engine/TabTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace tabtest;

// A 10 long, 4 thick, 1 high tab standing on the bottom at depth 2:
// foot -2, ridge -1.
std::unique_ptr<TriangleSupport> tabAt(double x, double y, glm::dvec2 direction = {1, 0})
{
    TabPlacement placement;
    placement.at = {x, y};
    placement.direction = direction;
    return makeTab<TriangleSupport>(placement);
}

struct Detour
{
    bool hit = false;
    std::vector<PathVertex> out;
    int nearest = -9, entry = -9, exit = -9;
};

Detour roofDetour(const TriangleSupport& tab, const std::vector<PathVertex>& path)
{
    Detour d;
    d.hit = tab.isIntersectYK(path, d.out, d.nearest, d.entry, d.exit, 3);
    return d;
}

TEST(TriangleTab, RoofDetourAtTheFootOfAStraightEdge)
{
    const Detour d = roofDetour(*tabAt(50, 0), squarePass(0, 0, 100, -2));
    ASSERT_TRUE(d.hit);
    EXPECT_EQ(d.nearest, 0);
    EXPECT_EQ(d.entry, 0); // the edge's two vertices
    EXPECT_EQ(d.exit, 1);
    expectPath(d.out, {{45, 0, -2, kCut}, {50, 0, -1, kCut}, {55, 0, -2, kCut}});
}

TEST(TriangleTab, RoofDetourAtHalfHeightMeetsThePassAtAQuarterLength)
{
    const Detour d = roofDetour(*tabAt(50, 0), squarePass(0, 0, 100, -1.5));
    ASSERT_TRUE(d.hit);
    expectPath(d.out, {{47.5, 0, -1.5, kCut}, {50, 0, -1, kCut}, {52.5, 0, -1.5, kCut}});
}

TEST(TriangleTab, RoofDetourAroundACorner)
{
    // 3 before the corner at (100, 0): the forward walk raises the corner
    // to the roof 3 from the ridge and meets the pass 2 up the next edge.
    const Detour d = roofDetour(*tabAt(97, 0), squarePass(0, 0, 100, -2));
    ASSERT_TRUE(d.hit);
    EXPECT_EQ(d.entry, 0);
    EXPECT_EQ(d.exit, 2);
    expectPath(d.out,
               {{92, 0, -2, kCut}, {97, 0, -1, kCut}, {100, 0, -1.6, kCut}, {100, 2, -2, kCut}});
}

TEST(TriangleTab, RoofDetourOnTheClosingSegmentStartsWithTheEntryVertex)
{
    const Detour d = roofDetour(*tabAt(0, 50, {0, -1}), squarePass(0, 0, 100, -2));
    ASSERT_TRUE(d.hit);
    EXPECT_EQ(d.nearest, 3);
    EXPECT_EQ(d.entry, 3);
    EXPECT_EQ(d.exit, 0);
    expectPath(d.out,
               {{0, 100, -2, kCut}, {0, 55, -2, kCut}, {0, 50, -1, kCut}, {0, 45, -2, kCut}});
}

TEST(TriangleTab, PassesAboveOrBesideTheTabAreLeftAlone)
{
    const std::vector<PathVertex> path = squarePass(0, 0, 100, -2);
    // Beside: 3 from the tab's centre line, more than half its thickness.
    const auto beside = tabAt(50, 3);
    EXPECT_FALSE(roofDetour(*beside, path).hit);
    std::vector<PathVertex> out;
    int a = 0, b = 0, c = 0;
    EXPECT_FALSE(beside->isIntersectNew(path, out, a, b, c));
    EXPECT_TRUE(out.empty());
    // Above the ridge.
    EXPECT_FALSE(roofDetour(*tabAt(50, 0), squarePass(0, 0, 100, -0.5)).hit);
}

TEST(TriangleTab, DirectionalDetourOnAStraightEdge)
{
    const auto tab = tabAt(50, 0);
    std::vector<PathVertex> out;
    int nearest = -9, entry = -9, exit = -9;
    ASSERT_TRUE(tab->isIntersectNew(squarePass(0, 0, 100, -2), out, nearest, entry, exit));
    EXPECT_EQ(nearest, 0);
    EXPECT_EQ(entry, 0);
    EXPECT_EQ(exit, 1);
    expectPath(out, {{45, 0, -2, kCut}, {50, 0, -1, kRapid}, {55, 0, -2, kCut}});
}

TEST(TriangleTab, InsideTheSolid)
{
    const auto tab = tabAt(50, 0);
    const double base = -2.001;
    EXPECT_TRUE(tab->inside({50, 0, base + 0.5}));
    EXPECT_TRUE(tab->inside({53, 1, base + 0.3}));
    EXPECT_FALSE(tab->inside({53, 0, base + 0.8})); // above the flank
    EXPECT_FALSE(tab->inside({50, 3, base + 0.5})); // beside the block
}

TEST(TriangleTab, SingleMoves)
{
    const auto tab = tabAt(50, 0);
    const double z = -2.001 + 0.2; // a fifth of the height: the flank is 4 from the ridge
    const double hw = 10.0 * (1.0 - 0.2 / 1.001) * 0.5;
    struct Case
    {
        const char* name;
        glm::dvec3 from, to;
        bool hit;
        std::vector<Point> out;
    };
    const std::vector<Case> cases = {
        {"wholly inside", {49, 0, z}, {51, 0, z}, true, {{49, 0, z, kRapid}, {51, 0, z, kRapid}}},
        {"crosses",
         {40, 0, z},
         {60, 0, z},
         true,
         {{40, 0, z, kCut}, {50 - hw, 0, z, kCut}, {50 + hw, 0, z, kRapid}, {60, 0, z, kCut}}},
        {"misses", {40, 10, z}, {60, 10, z}, false, {}},
        {"starts above", {49, 0, -0.9}, {51, 0, -0.9}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<PathVertex> out;
        EXPECT_EQ(tab->isIntersect(c.from, c.to, out), c.hit);
        expectPath(out, c.out);
    }
}

TEST(TriangleTab, OutlineAndVertices)
{
    const auto tab = tabAt(50, 0);
    EXPECT_EQ(tab->getOutlinePoints().size(), 18u);
    EXPECT_TRUE(tab->getVertices().empty());
    const glm::dvec3 d = TriangleSupport::getDir({0, 0, 5}, {3, 4, 9});
    EXPECT_NEAR(d.x, 0.6, 1e-12);
    EXPECT_NEAR(d.y, 0.8, 1e-12);
    EXPECT_EQ(d.z, 0.0);
}

} // namespace
