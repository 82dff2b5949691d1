// Linking scan-line stretches into one zigzag, and the small path helpers.
#include "tests/toolpath/engine/EngineTestSupport.h"
#include "toolpath/engine/PathHelper.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using enginetest::Points;
using enginetest::square;
using enginetest::squareClockwise;

constexpr int32_t R = PathVertex::kRapid;
constexpr int32_t C = PathVertex::kCut;

struct Move
{
    glm::dvec2 p;
    int32_t kind;
};

void expectMoves(const std::vector<PathVertex>& got, const std::vector<Move>& want, double z)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(glm::dvec2(got[i].x, got[i].y), want[i].p) << "vertex " << i;
        EXPECT_EQ(got[i].moveKind, want[i].kind) << "vertex " << i;
        EXPECT_EQ(got[i].z, z) << "vertex " << i;
        EXPECT_EQ(got[i].spindleAngle, 0.0);
        EXPECT_EQ(got[i].flag, 0);
        EXPECT_EQ(got[i].attribute, 0);
    }
}

TEST(PassLinking, StretchesLinkedInTheMaterialOrLifted)
{
    const enginetest::WorkingHeight height(-1.5);
    const PathHelper helper;
    const std::vector<glm::polygon> region{square(0, 0, 10)};
    const glm::dvec2 a0(1, 1), a1(9, 1), b0(1, 2), b1(9, 2);

    expectMoves(helper.getContinouseIntersectPts2Path({{a0, a1}}, region), {{a0, R}, {a1, C}},
                -1.5);
    // The second line is entered at its end and cut back without lifting.
    expectMoves(helper.getContinouseIntersectPts2Path({{a0, a1}, {b0, b1}}, region),
                {{a0, R}, {a1, C}, {b1, C}, {b0, C}}, -1.5);
    // An island across the link lifts the tool.
    const std::vector<glm::polygon> withIsland{square(0, 0, 10), squareClockwise(8.8, 1.3, 0.4)};
    expectMoves(helper.getContinouseIntersectPts2Path({{a0, a1}, {b0, b1}}, withIsland),
                {{a0, R}, {a1, C}, {b1, R}, {b0, C}}, -1.5);
    EXPECT_TRUE(helper.getContinouseIntersectPts2Path({}, region).empty());
}

TEST(PassLinking, LinesCrossedSeveralTimesAreClearedOverSeveralSweeps)
{
    const PathHelper helper;
    const std::vector<glm::polygon> region{square(0, 0, 10)};
    const glm::dvec2 p0(1, 1), p1(4, 1), p2(6, 1), p3(9, 1), q0(1, 2), q1(9, 2);
    expectMoves(helper.getContinouseIntersectPts2Path({{p0, p1, p2, p3}, {q0, q1}}, region),
                {{p0, R}, {p1, C}, {q1, C}, {q0, C}, {p2, C}, {p3, C}}, 0.0);
}

TEST(PassLinking, EqualDistancesTakeTheLaterStart)
{
    const PathHelper helper;
    const std::vector<glm::polygon> region{square(-1, -1, 12)};
    const glm::dvec2 a0(1, 0), a1(5, 0);
    // Odd line: starts 1 (4, 1) and 3 (6, 1) lie equally far from (5, 0).
    const ScanLine odd{{1, 1}, {4, 1}, {5, 1}, {6, 1}};
    const std::vector<PathVertex> oddPath =
        helper.getContinouseIntersectPts2Path({{a0, a1}, odd}, region);
    ASSERT_GE(oddPath.size(), 4u);
    EXPECT_EQ(glm::dvec2(oddPath[2].x, oddPath[2].y), glm::dvec2(6, 1));
    EXPECT_EQ(glm::dvec2(oddPath[3].x, oddPath[3].y), glm::dvec2(5, 1));

    // Even line after it: starts 0 (4, 2) and 2 (6, 2) lie equally far from (5, 1).
    const ScanLine even{{4, 2}, {4.5, 2}, {6, 2}, {7, 2}};
    const std::vector<PathVertex> evenPath =
        helper.getContinouseIntersectPts2Path({{a0, a1}, odd, even}, region);
    ASSERT_GE(evenPath.size(), 6u);
    EXPECT_EQ(glm::dvec2(evenPath[4].x, evenPath[4].y), glm::dvec2(6, 2));
    EXPECT_EQ(glm::dvec2(evenPath[5].x, evenPath[5].y), glm::dvec2(7, 2));
}

TEST(PassLinking, AnOddCrossingCountDropsThePointWithoutPartner)
{
    // A line touching an outline vertex has three crossings; its last one
    // is left alone and dropped, where it used to stop the whole pocket.
    const PathHelper helper;
    const std::vector<glm::polygon> region{square(-1, -1, 12)};
    const glm::dvec2 a0(0, 4), a1(5, 4), a2(10, 4), b0(0, 5), b1(10, 5);
    expectMoves(helper.getContinouseIntersectPts2Path({{a0, a1, a2}, {b0, b1}}, region),
                {{a0, R}, {a1, C}, {b1, C}, {b0, C}}, 0.0);
    expectMoves(helper.getContinouseIntersectPts2Path({{a2}, {b0, b1}}, region), {{b0, R}, {b1, C}},
                0.0);
    EXPECT_THROW(helper.getContinouseIntersectPts2Path({{b0, b1}, {}}, region), std::out_of_range);

    // A square notched from the top, its tip (5, 4) touched by the line y = 4:
    // the sweep counts the tip twice, so that line is one full stretch.
    const glm::polygon notched(
        Points{{0, 0}, {10, 0}, {10, 10}, {6, 10}, {5, 4}, {4, 10}, {0, 10}, {0, 0}});
    const std::vector<ScanLine> lines = helper.genParallelLines(notched, 0.0, 1.0);
    ASSERT_EQ(lines[4], (Points{{0, 4}, {10, 4}}));
    std::vector<PathVertex> linked;
    EXPECT_NO_THROW(linked = helper.getContinouseIntersectPts2Path(lines, {notched}));
    EXPECT_FALSE(linked.empty());
    EXPECT_THROW(helper.getContinouseIntersectPts2Path({{}, {b0, b1}}, region), std::out_of_range);
}

TEST(PassLinking, TolerantRulesOfTheNewestMember)
{
    const PathHelper helper;
    const std::vector<glm::polygon> region{square(-10, -10, 40)};
    const glm::dvec2 a0(0, 0), a1(4, 0), b0(0, 1), b1(4, 1);
    // Third line (even) of three points whose last point is nearest: p2 alone.
    const glm::dvec2 c0(-5, 2), c1(-4, 2), c2(3, 2);
    const glm::dvec2 d0(0, 3), d1(4, 3);
    expectMoves(helper.getContinouseIntersectPts2PathNew(
                    {{a0, a1}, {b0, b1}, {c0, c1, c2}, {d0, d1}}, region),
                {{a0, R}, {a1, C}, {b1, C}, {b0, C}, {c2, C}, {d1, C}, {d0, C}, {c0, C}, {c1, C}},
                0.0);
    // A single point between two lines is skipped; the next keeps its index.
    const glm::dvec2 e0(0, 2), e1(4, 2);
    expectMoves(
        helper.getContinouseIntersectPts2PathNew({{a0, a1}, {glm::dvec2(9, 9)}, {e0, e1}}, region),
        {{a0, R}, {a1, C}, {e0, C}, {e1, C}}, 0.0);
    // A first line of three points leaves a point that is dropped quietly.
    expectMoves(helper.getContinouseIntersectPts2PathNew({{c0, c1, c2}}, region),
                {{c0, R}, {c1, C}}, 0.0);
    // An empty line is skipped before the first vertex, an error after it.
    expectMoves(helper.getContinouseIntersectPts2PathNew({{}, {a0, a1}}, region),
                {{a0, R}, {a1, C}}, 0.0);
    EXPECT_THROW(helper.getContinouseIntersectPts2PathNew({{a0, a1}, {}}, region),
                 std::out_of_range);
}

TEST(PassLinking, SplitAtRapidsAndAppendRuns)
{
    using enginetest::vertex;
    const std::vector<PathVertex> path{vertex(0, 0, -1, C), vertex(1, 0, -1, C),
                                       vertex(5, 5, -1, R), vertex(6, 5, -1, C)};
    EXPECT_EQ(PathHelper::splitPathAtRapids(path),
              (std::vector<PointList>{{{0, 0}, {1, 0}}, {{5, 5}, {6, 5}}}));
    const std::vector<PathVertex> cuts{vertex(0, 0, -1, C), vertex(1, 0, -1, C)};
    EXPECT_EQ(PathHelper::splitPathAtRapids(cuts), (std::vector<PointList>{{{0, 0}, {1, 0}}}));
    EXPECT_TRUE(PathHelper::splitPathAtRapids({}).empty());

    glm::polygon built = square(0, 0, 1);
    const glm::polygon before = built;
    PathHelper::appendPolyline(built, glm::polygon(), true);
    EXPECT_EQ(built.points, before.points);
    EXPECT_EQ(built.flags, before.flags);
    PathHelper::appendPolyline(built, glm::polygon(Points{{5, 5}, {6, 5}, {6, 6}}), true);
    PathHelper::appendPolyline(built, glm::polygon(Points{{8, 8}, {9, 8}}), false);
    EXPECT_EQ(built.flags, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0}));
    EXPECT_EQ(built.points.size(), 10u);
    EXPECT_EQ(built.points[8], glm::dvec2(8, 8));
    EXPECT_EQ(built.closed, before.closed); // box and closed flag stay as they were
    EXPECT_EQ(built.bounds.max, before.bounds.max);
}

} // namespace
