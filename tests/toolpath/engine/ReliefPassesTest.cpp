// Relief passes: scan lines chained along the region's boundary, the newer
// member's unlinked zigzag with its scan lines and boundary, pocket rings.
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "toolpath/engine/PathHelper.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using enginetest::Points;
using enginetest::square;
using enginetest::squareClockwise;

struct ReliefCall
{
    int type = 1;
    double stepover = 1.0;
    double offset = -1.0;
    bool direction = true;
    PathOrders order = KeepOrder;
};

std::vector<PathVertex> relief(PathHelper& helper, const std::vector<glm::polygon>& region,
                               const ReliefCall& c)
{
    return helper.genReliefPathVertex(region, c.type, 0, false, 0.0, c.stepover, c.offset, 0.0,
                                      0.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.0f, c.direction, c.order);
}

std::vector<PathVertex> reliefNew(PathHelper& helper, std::vector<PointList>& lines,
                                  glm::polygon& boundary, const std::vector<glm::polygon>& region,
                                  const ReliefCall& c)
{
    return helper.genReliefPathVertexNew(lines, boundary, region, c.type, 0, false, 0.0, c.stepover,
                                         c.offset, 0.0, 0.0f, 1.0f, 0.5f, 0.5f, 1.0f, 0.0f,
                                         c.direction, c.order);
}

Points xy(const std::vector<PathVertex>& passes, size_t from, size_t to)
{
    Points points;
    for (size_t i = from; i < to; ++i)
        points.emplace_back(passes[i].x, passes[i].y);
    return points;
}

size_t rapidCount(const std::vector<PathVertex>& passes)
{
    return static_cast<size_t>(std::count_if(
        passes.begin(), passes.end(), [](auto& v) { return v.moveKind == PathVertex::kRapid; }));
}

// The zigzag over the lines y = 1 ... 9 of the square [1, 9] x [1, 9].
Points shrunkZigzag(bool fromTop)
{
    Points points;
    for (int k = 0; k < 9; ++k) {
        const double y = fromTop ? 9 - k : 1 + k;
        const bool rightward = k % 2 == 0;
        points.emplace_back(rightward ? 1 : 9, y);
        points.emplace_back(rightward ? 9 : 1, y);
    }
    return points;
}

const Points kShrunk{{9, 9}, {1, 9}, {1, 1}, {9, 1}};

TEST(ReliefPasses, SquareShrunkByOneIsOneChainThenItsContour)
{
    const enginetest::WorkingHeight height(-0.5);
    PathHelper helper;
    helper.vertices.push_back(PathVertex{});
    const std::vector<PathVertex> passes = relief(helper, {square(0, 0, 10)}, ReliefCall{});
    ASSERT_EQ(passes.size(), 18u + 10u);
    EXPECT_EQ(xy(passes, 0, 18), shrunkZigzag(false));
    for (size_t i = 0; i < passes.size(); ++i) {
        EXPECT_EQ(passes[i].moveKind, i == 0 || i == 18 ? PathVertex::kRapid : PathVertex::kCut)
            << i;
        EXPECT_EQ(passes[i].z, -0.5);
    }
    EXPECT_TRUE(enginetest::sameRing(xy(passes, 18, 28), kShrunk));
    ASSERT_EQ(helper.vertices.size(), passes.size() + 1);
    EXPECT_EQ(helper.vertices.back().x, passes.back().x);

    // Order 2 links from the last swept line; direction false turns the contour.
    ReliefCall back;
    back.order = BackToFront;
    back.direction = false;
    PathHelper other;
    const std::vector<PathVertex> fromTop = relief(other, {square(0, 0, 10)}, back);
    ASSERT_EQ(fromTop.size(), passes.size());
    EXPECT_EQ(xy(fromTop, 0, 18), shrunkZigzag(true));
    Points turned = xy(fromTop, 18, 28);
    std::reverse(turned.begin(), turned.end());
    EXPECT_TRUE(enginetest::sameRing(turned, kShrunk));
}

TEST(ReliefPasses, AnIslandSplitsTheScanIntoTwoChains)
{
    PathHelper helper;
    const std::vector<PathVertex> passes =
        relief(helper, {square(0, 0, 10), squareClockwise(4, 4, 2)}, ReliefCall{});
    // Two chains and the contour pass of the outer ring, then of the island.
    EXPECT_EQ(rapidCount(passes), 4u);
    EXPECT_EQ(glm::dvec2(passes[0].x, passes[0].y), glm::dvec2(1, 1));
    const auto second = std::find_if(passes.begin() + 1, passes.end(),
                                     [](auto& v) { return v.moveKind == PathVertex::kRapid; });
    ASSERT_NE(second, passes.end());
    EXPECT_EQ(second->x, 1.0); // the left stretches beside the island, left over
    EXPECT_EQ(second->y, 4.0);
}

TEST(ReliefPasses, ChainsFollowTheBoundaryAndBreakAtAGap)
{
    // A boundary square [0, 4] x [0, 4] (counter-clockwise, closed) and lines
    // at y = 1, 2, 3, then one at y = 3.5 that is no neighbour.
    const glm::polygon boundary = square(0, 0, 4);
    std::vector<std::vector<int>> edges;
    const PathHelper helper;
    std::vector<ScanLine> lines = helper.genParallelLinesWithEdges(boundary, edges, 0.0, 1.0);
    ASSERT_EQ(lines.size(), 5u); // y = 0 ... 4, the edge lines included
    lines = {lines.begin() + 1, lines.begin() + 4};
    edges = {edges.begin() + 1, edges.begin() + 4};
    EXPECT_EQ(edges[0], (std::vector<int>{3, 1}));
    lines.push_back({{0, 3.5}, {4, 3.5}});
    edges.push_back({3, 1});
    const std::vector<PathVertex> chained =
        helper.getContinouseIntersectPts2PathRelief(lines, edges, boundary, 1.0);
    const std::vector<std::pair<glm::dvec2, int32_t>> want = {
        {{0, 1}, PathVertex::kRapid},   {{4, 1}, PathVertex::kCut},  {{4, 2}, PathVertex::kCut},
        {{0, 2}, PathVertex::kCut},     {{0, 3}, PathVertex::kCut},  {{4, 3}, PathVertex::kCut},
        {{0, 3.5}, PathVertex::kRapid}, {{4, 3.5}, PathVertex::kCut}};
    ASSERT_EQ(chained.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(glm::dvec2(chained[i].x, chained[i].y), want[i].first) << i;
        EXPECT_EQ(chained[i].moveKind, want[i].second) << i;
    }

    // Between hits on different edges the chain walks the boundary points.
    const glm::polygon wedge(Points{{0, 0}, {6, 0}, {6, 2.5}, {4, 5}, {0, 5}, {0, 0}});
    std::vector<std::vector<int>> wedgeEdges;
    const std::vector<ScanLine> wedgeLines =
        helper.genParallelLinesWithEdges(wedge, wedgeEdges, 0.0, 1.0);
    const std::vector<ScanLine> two{wedgeLines[2], wedgeLines[3]}; // y = 2 and y = 3
    const std::vector<std::vector<int>> twoEdges{wedgeEdges[2], wedgeEdges[3]};
    const std::vector<PathVertex> walked =
        helper.getContinouseIntersectPts2PathRelief(two, twoEdges, wedge, 1.0);
    ASSERT_EQ(walked.size(), 5u);
    EXPECT_EQ(glm::dvec2(walked[1].x, walked[1].y), glm::dvec2(6, 2));
    EXPECT_EQ(glm::dvec2(walked[2].x, walked[2].y), glm::dvec2(6, 2.5)); // the corner on the way
    EXPECT_NEAR(walked[3].x, 5.6, 1e-12);
    EXPECT_EQ(glm::dvec2(walked[4].x, walked[4].y), glm::dvec2(0, 3));

    // A line with a single crossing is swept but has nothing to cut.
    const std::vector<PathVertex> single = helper.getContinouseIntersectPts2PathRelief(
        {{{2, 0}}, {{0, 1}, {4, 1}}}, {{0}, {3, 1}}, boundary, 1.0);
    ASSERT_EQ(single.size(), 2u);
    EXPECT_EQ(single[0].moveKind, PathVertex::kRapid);
    EXPECT_TRUE(helper.getContinouseIntersectPts2PathRelief({}, {}, boundary, 1.0).empty());
}

TEST(ReliefPasses, NewerMemberHandsBackItsLinesAndBoundary)
{
    const enginetest::WorkingHeight height(-0.5);
    PathHelper helper;
    std::vector<PointList> lines{{{99, 99}}};
    glm::polygon boundary = square(50, 50, 1);
    const std::vector<PathVertex> passes =
        reliefNew(helper, lines, boundary, {square(0, 0, 10)}, ReliefCall{});
    ASSERT_EQ(lines.size(), 9u);
    for (size_t k = 0; k < 9; ++k)
        EXPECT_EQ(lines[k], (Points{{1, 1.0 + k}, {9, 1.0 + k}})); // swept order
    EXPECT_TRUE(enginetest::sameRing(boundary.points, kShrunk));
    EXPECT_EQ(boundary.flags.front(), 1);
    EXPECT_EQ(std::count(boundary.flags.begin(), boundary.flags.end(), 1), 1); // one run

    // Every hit in one cut at z 0, lines alternately; then the contour.
    ASSERT_EQ(passes.size(), 18u + 10u);
    EXPECT_EQ(xy(passes, 0, 18), shrunkZigzag(false));
    for (size_t i = 0; i < 18; ++i) {
        EXPECT_EQ(passes[i].moveKind, PathVertex::kCut);
        EXPECT_EQ(passes[i].z, 0.0);
    }
    EXPECT_EQ(passes[18].moveKind, PathVertex::kRapid);
    EXPECT_EQ(passes[18].z, -0.5);

    ReliefCall back;
    back.order = BackToFront;
    PathHelper other;
    const std::vector<PathVertex> fromTop =
        reliefNew(other, lines, boundary, {square(0, 0, 10)}, back);
    EXPECT_EQ(xy(fromTop, 0, 18), shrunkZigzag(true));
    EXPECT_EQ(lines.front(), (Points{{1, 1}, {9, 1}})); // still in swept order

    // An island's line holds four hits in a row: the cut runs across it.
    PathHelper island;
    const std::vector<PathVertex> across = reliefNew(
        island, lines, boundary, {square(0, 0, 10), squareClockwise(4, 4, 2)}, ReliefCall{});
    const auto four =
        std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.size() == 4; });
    ASSERT_NE(four, lines.end());
    EXPECT_EQ(rapidCount(across), 2u); // only the contour passes of the two rings
}

TEST(ReliefPasses, PocketRingsAndTheirOutputs)
{
    ReliefCall c;
    c.type = 2;
    c.stepover = 2.0;
    PathHelper helper;
    helper.vertices.push_back(PathVertex{7, 7, 0, PathVertex::kCut});
    std::vector<PointList> lines;
    glm::polygon boundary;
    const std::vector<PathVertex> passes =
        reliefNew(helper, lines, boundary, {square(0, 0, 10)}, c);
    ASSERT_FALSE(passes.empty());
    EXPECT_EQ(passes.front().moveKind, PathVertex::kRapid);
    EXPECT_EQ(std::count_if(passes.begin(), passes.end(),
                            [](auto& v) { return v.moveKind == PathVertex::kRapid; }),
              1); // the square's rings form one group
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), passes.size() + 1); // every vertex held, earlier ones too
    EXPECT_EQ(lines[0][0], glm::dvec2(7, 7));
    EXPECT_EQ(boundary.points.size(), passes.size());

    PathHelper older;
    EXPECT_EQ(relief(older, {square(0, 0, 10)}, c).size(), passes.size());
}

TEST(ReliefPasses, AStepOverThatCannotSweepGivesNoPasses)
{
    // The relief entries pass 0 for most operation types.
    for (const int type : {0, 1, 2}) {
        for (const double offset : {0.0, -1.0}) {
            ReliefCall c;
            c.type = type;
            c.stepover = 0.0;
            c.offset = offset;
            PathHelper helper;
            EXPECT_TRUE(relief(helper, {square(0, 0, 10)}, c).empty()) << type << " " << offset;
            std::vector<PointList> lines{{{1, 1}}};
            glm::polygon boundary;
            EXPECT_TRUE(reliefNew(helper, lines, boundary, {square(0, 0, 10)}, c).empty());
            EXPECT_TRUE(helper.vertices.empty());
            if (type != 2) {
                EXPECT_TRUE(lines.empty());
                EXPECT_FALSE(boundary.points.empty());
            }
        }
    }
    // A region too small for any line gives no passes, not even its contour.
    PathHelper tiny;
    EXPECT_TRUE(relief(tiny, {square(0.1, 0.1, 0.5)}, ReliefCall{}).empty());
}

} // namespace
