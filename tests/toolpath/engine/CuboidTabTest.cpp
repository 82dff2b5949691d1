// The cuboid tab: the block's solid and single-move tests, its wireframe
// and its two whole-path detours.
#include "tests/toolpath/engine/TabTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace tabtest;

// A 10 long, 4 thick, 1 high block standing on the bottom at depth 2: top -1.
std::unique_ptr<CuboidSupport> tabAt(double x, double y, glm::dvec2 direction = {1, 0})
{
    // Only the place and the direction are set here; the block's size and depth come from the
    // defaults of TabPlacement and makeTab, and the expected numbers below rest on them.
    TabPlacement placement;
    placement.at = {x, y};
    placement.direction = direction;
    return makeTab<CuboidSupport>(placement);
}

// The indices start at -9, which is no vertex of a path, so an index that a call leaves unset
// cannot pass for a real one such as 0.
struct Detour
{
    bool hit = false;
    std::vector<PathVertex> out;
    int nearest = -9, entry = -9, exit = -9;
};

// Gives the detour that stays at the top between its two ends, without the vertical moves that
// lengthDetour adds.
Detour topDetour(const CuboidSupport& tab, const std::vector<PathVertex>& path)
{
    Detour d;
    d.hit = tab.isIntersectYK(path, d.out, d.nearest, d.entry, d.exit, 0);
    return d;
}

Detour lengthDetour(const CuboidSupport& tab, const std::vector<PathVertex>& path)
{
    Detour d;
    d.hit = tab.isIntersectNew(path, d.out, d.nearest, d.entry, d.exit);
    return d;
}

TEST(CuboidTab, TopDetourAtTheFootOfAStraightEdge)
{
    // The tab is a temporary that dies with this statement; the Detour holds its own vertices, so
    // it can be read afterwards. Half the length of 10 on each side of 50 gives the ends 45 and
    // 55.
    const Detour d = topDetour(*tabAt(50, 0), squarePass(0, 0, 100, -2));
    ASSERT_TRUE(d.hit);
    EXPECT_EQ(d.nearest, 0);
    EXPECT_EQ(d.entry, 0);
    EXPECT_EQ(d.exit, 1);
    expectPath(d.out, {{45, 0, -1, kCut}, {50, 0, -1, kCut}, {55, 0, -1, kCut}});
}

TEST(CuboidTab, TopDetourAroundACorner)
{
    // 3 after the corner at (100, 0): the backward walk lifts the corner
    // and places the entry 2 beyond it on the previous edge.
    const Detour d = topDetour(*tabAt(100, 3, {0, 1}), squarePass(0, 0, 100, -2));
    ASSERT_TRUE(d.hit);
    EXPECT_EQ(d.nearest, 1);
    EXPECT_EQ(d.entry, 0);
    // Vertex 1, the corner, lies between entry 0 and exit 2, so it belongs to the lifted stretch.
    // Forward from (100, 3) the other half of the tab ends at y 8.
    EXPECT_EQ(d.exit, 2);
    expectPath(d.out,
               {{98, 0, -1, kCut}, {100, 0, -1, kCut}, {100, 3, -1, kCut}, {100, 8, -1, kCut}});
}

TEST(CuboidTab, TopDetourOnTheClosingSegmentStartsWithTheEntryVertex)
{
    const Detour d = topDetour(*tabAt(0, 50, {0, -1}), squarePass(0, 0, 100, -2));
    ASSERT_TRUE(d.hit);
    EXPECT_EQ(d.nearest, 3);
    EXPECT_EQ(d.entry, 3);
    // The closing segment runs from vertex 3 to vertex 0, so the exit index wraps and is smaller
    // than the entry. The path goes down in y, which puts 55 before 45.
    EXPECT_EQ(d.exit, 0);
    expectPath(d.out,
               {{0, 100, -2, kCut}, {0, 55, -1, kCut}, {0, 50, -1, kCut}, {0, 45, -1, kCut}});
}

TEST(CuboidTab, LengthDetourLiftsBetweenTwoPairs)
{
    Detour d = lengthDetour(*tabAt(50, 0), squarePass(0, 0, 100, -2));
    ASSERT_TRUE(d.hit);
    EXPECT_EQ(d.nearest, 0);
    EXPECT_EQ(d.entry, 0);
    EXPECT_EQ(d.exit, 1);
    // Each end appears twice at the same x and y, at -2 and at -1, so the tool goes straight up
    // and straight down there.
    expectPath(d.out,
               {{45, 0, -2, kCut}, {45, 0, -1, kRapid}, {55, 0, -1, kRapid}, {55, 0, -2, kCut}});

    // A path vertex inside the stretch stands lifted between the pairs.
    std::vector<PathVertex> split = squarePass(0, 0, 100, -2);
    // The new vertex takes index 1 and moves the corner at (100, 0) to index 2, which is why the
    // exit becomes 2.
    split.insert(split.begin() + 1, PathVertex{52, 0, -2, kCut});
    d = lengthDetour(*tabAt(50, 0), split);
    ASSERT_TRUE(d.hit);
    EXPECT_EQ(d.exit, 2);
    expectPath(d.out, {{45, 0, -2, kCut},
                       {45, 0, -1, kRapid},
                       {52, 0, -1, kRapid},
                       {55, 0, -1, kRapid},
                       {55, 0, -2, kCut}});
}

TEST(CuboidTab, PassesAboveBesideOrShorterThanTheTab)
{
    // Beside: farther than T/2 from the tab centre, for both detours.
    const auto beside = tabAt(50, 3);
    const std::vector<PathVertex> path = squarePass(0, 0, 100, -2);
    EXPECT_FALSE(topDetour(*beside, path).hit);
    EXPECT_FALSE(lengthDetour(*beside, path).hit);
    // Above the top.
    EXPECT_FALSE(topDetour(*tabAt(50, 0), squarePass(0, 0, 100, -0.5)).hit);
    // A pass exactly at the top, -1, already counts as above the tab for this detour.
    EXPECT_FALSE(lengthDetour(*tabAt(50, 0), squarePass(0, 0, 100, -1)).hit);
    // A ring shorter than half the tab: no boundary on either side.
    const Detour shortRing = topDetour(*tabAt(0.5, 0), squarePass(0, 0, 1, -2));
    // The ring is 4 round, less than the 5 from the tab's centre to its end, so a walk along it
    // never gets that far.
    EXPECT_FALSE(shortRing.hit);
}

TEST(CuboidTab, InsideIsTheLowerHalfOfTheBlock)
{
    const auto tab = tabAt(50, 0);
    // Base plus H is the top, -1. A quarter of the height is z -1.75075, in the lower half, and
    // three quarters is z -1.25025, above it.
    const double base = -2.001;
    const double H = 1.001;
    EXPECT_TRUE(tab->inside({50, 0, base + 0.25 * H}));
    EXPECT_FALSE(tab->inside({50, 0, base + 0.75 * H}));
    // This point and the next keep the accepted height, so only their place refuses them: 56 is
    // past the end at 55, and 2.5 is past half the thickness, 2.
    EXPECT_FALSE(tab->inside({56, 0, base + 0.25 * H}));
    EXPECT_FALSE(tab->inside({50, 2.5, base + 0.25 * H}));
}

TEST(CuboidTab, SingleMoves)
{
    const auto tab = tabAt(50, 0);
    const double z = -2.001 + 0.2;
    struct Case
    {
        const char* name;
        glm::dvec3 from, to;
        bool hit;
        std::vector<Point> out;
    };
    // In the crossing case the move is cut at the end faces, 45 and 55, and only the point at 55,
    // which closes the stretch inside the block, is rapid.
    const std::vector<Case> cases = {
        {"wholly inside", {49, 0, z}, {51, 0, z}, true, {{49, 0, z, kRapid}, {51, 0, z, kRapid}}},
        {"crosses",
         {40, 0, z},
         {60, 0, z},
         true,
         {{40, 0, z, kCut}, {45, 0, z, kCut}, {55, 0, z, kRapid}, {60, 0, z, kCut}}},
        {"misses", {40, 10, z}, {60, 10, z}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case lets the miss be checked as leaving it empty.
        std::vector<PathVertex> out;
        EXPECT_EQ(tab->isIntersect(c.from, c.to, out), c.hit);
        expectPath(out, c.out);
    }
}

TEST(CuboidTab, OutlineAndVertices)
{
    const auto tab = tabAt(50, 0);
    const std::vector<glm::vec3> outline = tab->getOutlinePoints();
    // Twelve edges of a block with two ends each make 24 points. The first is a corner: 50 - 5 in
    // x and 0 + 2 in y.
    ASSERT_EQ(outline.size(), 24u);
    EXPECT_NEAR(outline[0].x, 45.0f, 1e-5f);
    EXPECT_NEAR(outline[0].y, 2.0f, 1e-5f);
    EXPECT_TRUE(tab->getVertices().empty());
}

} // namespace
