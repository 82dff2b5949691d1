// The older V-carve generator's layer builders: nearest-first chaining,
// ring emission, the clearing region's joined rings and the clearing passes.
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "toolpath/engine/PathContant.h"
#include "toolpath/engine/PathHelper.h"
#include "toolpath/engine/VcarvePasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using enginetest::Points;

glm::polygon ringThrough(const Points& points)
{
    return glm::polygon(points);
}

std::vector<glm::dvec2> firstPoints(const std::vector<glm::polygon>& rings)
{
    std::vector<glm::dvec2> firsts;
    for (const glm::polygon& ring : rings)
        firsts.push_back(ring.points.front());
    return firsts;
}

// How far inside the 20 x 20 square at the origin a point lies.
double insideBy(const PathVertex& v)
{
    return std::min({v.x, v.y, 20.0 - v.x, 20.0 - v.y});
}

struct WorkingHeight
{
    WorkingHeight(double z) : saved(PathContant::working_height)
    {
        PathContant::working_height = z;
    }
    ~WorkingHeight() { PathContant::working_height = saved; }
    double saved;
};

TEST(VcarvePassBuilders, ChainingTakesTheRingNearestWhereTheLastEnds)
{
    // Three rings as an offset made them: the third starts where the first
    // ends, so chaining puts it second.
    const std::vector<glm::polygon> made{ringThrough({{0, 0}, {5, 5}}),
                                         ringThrough({{50, 50}, {60, 60}}),
                                         ringThrough({{6, 6}, {7, 7}})};
    struct Case
    {
        const char* what;
        size_t rings;
        int order;
        std::vector<glm::dvec2> firsts;
    };
    const Case cases[] = {
        {"order 0 chains", 3, 0, {{0, 0}, {6, 6}, {50, 50}}},
        {"order 1 chains", 3, 1, {{0, 0}, {6, 6}, {50, 50}}},
        {"order 3 keeps the offset's order", 3, 3, {{0, 0}, {50, 50}, {6, 6}}},
        {"two rings are never reordered", 2, 0, {{0, 0}, {50, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<glm::polygon> rings(made.begin(), made.begin() + c.rings);
        OffsetEngine::chainRingsNearestFirst(rings, true, c.order);
        EXPECT_EQ(firstPoints(rings), c.firsts);
    }

    // Reversed rings run last to first: the next one is the ring whose last
    // point lies nearest the first point of the one before.
    std::vector<glm::polygon> reversed{ringThrough({{0, 0}, {5, 5}}),
                                       ringThrough({{60, 60}, {50, 50}}),
                                       ringThrough({{7, 7}, {1, 1}})};
    OffsetEngine::chainRingsNearestFirst(reversed, false, 0);
    EXPECT_EQ(firstPoints(reversed), (std::vector<glm::dvec2>{{0, 0}, {7, 7}, {60, 60}}));

    // An empty ring has no end to measure from: it is dropped.
    std::vector<glm::polygon> withEmpty{ringThrough({{0, 0}, {5, 5}}), glm::polygon(),
                                        ringThrough({{50, 50}, {60, 60}}),
                                        ringThrough({{6, 6}, {7, 7}})};
    OffsetEngine::chainRingsNearestFirst(withEmpty, true, 0);
    EXPECT_EQ(firstPoints(withEmpty), (std::vector<glm::dvec2>{{0, 0}, {6, 6}, {50, 50}}));
}

TEST(VcarvePassBuilders, ARingRunsFromARapidOrReversedAtTheWorkingHeight)
{
    const WorkingHeight height(-1.5);
    const glm::polygon ring = ringThrough({{0, 0}, {4, 0}, {4, 3}});
    std::vector<PathVertex> forward, backward;
    OffsetEngine::emitRing(ring, OffsetEngine::VcarveRingStyle{}, forward);
    OffsetEngine::VcarveRingStyle reverse;
    reverse.keepDirection = false;
    OffsetEngine::emitRing(ring, reverse, backward);

    ASSERT_EQ(forward.size(), 3u);
    ASSERT_EQ(backward.size(), 3u);
    EXPECT_EQ(forward[0].moveKind, PathVertex::kRapid);
    EXPECT_EQ(forward[2].moveKind, PathVertex::kCut);
    EXPECT_EQ(glm::dvec2(forward[0].x, forward[0].y), glm::dvec2(0, 0));
    EXPECT_EQ(backward[0].moveKind, PathVertex::kRapid);
    EXPECT_EQ(glm::dvec2(backward[0].x, backward[0].y), glm::dvec2(4, 3));
    EXPECT_EQ(glm::dvec2(backward[2].x, backward[2].y), glm::dvec2(0, 0));
    for (const PathVertex& v : forward)
        EXPECT_EQ(v.z, -1.5);
}

TEST(VcarvePassBuilders, APassesRingsAreJoinedEachClosedByItsLastAndFirstPoint)
{
    const glm::dvec2 a(0, 0), b(1, 0), c(1, 1), d(5, 5), e(6, 5);
    const glm::polygon joined = OffsetEngine::joinPassRings({{a, b, c}, {d, e}}, true, 3);
    EXPECT_EQ(joined.points, (Points{a, b, c, c, a, d, e, e, d}));

    // Order 0 turns every ring and, keeping the direction, their order too.
    EXPECT_EQ(OffsetEngine::joinPassRings({{a, b, c}, {d, e}}, true, 0).points,
              (Points{e, d, d, e, c, b, a, a, c}));
    // A ring below two points adds nothing.
    EXPECT_EQ(OffsetEngine::joinPassRings({{a}, {d, e}}, true, 3).points, (Points{d, e, e, d}));
}

TEST(VcarvePassBuilders, ClearingLinesLieInsideTheirRingsAndLinkAlongTheNextOnes)
{
    const WorkingHeight height(-2.0);
    PathHelper helper;
    const std::vector<glm::polygon> region{enginetest::square(0, 0, 20)};
    OffsetEngine::VcarveRingStyle style;
    const std::vector<PathVertex> passes =
        OffsetEngine::clearLayer(helper, region, 1, 0.0, 1.0, -2.0, 0.0f, style, 3);

    ASSERT_FALSE(passes.empty());
    EXPECT_EQ(helper.vertices.size(), passes.size());
    // Every line and link stays inside the rings at -2 and -1.98; linked
    // inside them, the lines are one cut: one rapid opens them, the next
    // opens the ring at the offset that closes the layer.
    std::vector<size_t> rapids;
    for (size_t k = 0; k < passes.size(); ++k) {
        const PathVertex& v = passes[k];
        EXPECT_GE(insideBy(v), 1.98 - 1e-6) << v.x << ", " << v.y;
        EXPECT_EQ(v.z, -2.0);
        if (v.moveKind == PathVertex::kRapid)
            rapids.push_back(k);
    }
    ASSERT_EQ(rapids.size(), 2u);
    EXPECT_EQ(rapids[0], 0u);
    for (size_t k = rapids[1]; k < passes.size(); ++k)
        EXPECT_NEAR(insideBy(passes[k]), 2.0, 1e-6);
    // The lines sweep the whole inset square, 1 apart.
    EXPECT_GE(rapids[1], 2u * 15u);

    // Offset rings: each ring 1 further in, the first at 2.
    PathHelper ringHelper;
    const std::vector<PathVertex> rings =
        OffsetEngine::clearLayer(ringHelper, region, 2, 0.0, 1.0, -2.0, 0.0f, style, 3);
    ASSERT_FALSE(rings.empty());
    double outermost = 20.0;
    for (const PathVertex& v : rings)
        outermost = std::min(outermost, insideBy(v));
    EXPECT_NEAR(outermost, 2.0, 1e-3);
}

TEST(VcarvePassBuilders, ASpacingOfZeroMakesNothing)
{
    PathHelper helper;
    const std::vector<glm::polygon> region{enginetest::square(0, 0, 20)};
    for (int strategy : {0, 1, 2}) {
        SCOPED_TRACE(strategy);
        EXPECT_TRUE(OffsetEngine::clearLayer(helper, region, strategy, 0.0, 0.0, -2.0, 0.0f,
                                             OffsetEngine::VcarveRingStyle{}, 3)
                        .empty());
    }
    EXPECT_TRUE(helper.vertices.empty());
    // No region: no pass.
    EXPECT_TRUE(PathHelper::genClearRegionPolygons({}, true, 3, 1.0, -1.0, 0.0).empty());
}

} // namespace
