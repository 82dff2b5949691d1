// Pairing of research segment ends: the 2D crossing test, the contour-way
// mark, the pair cost, and the greedy matcher's contour rules, straight-line
// test and cheapest-first choice, on ends placed by hand.

#include "toolpath/fouraxis/research/EndpointPairing.h"

#include "tests/toolpath/fouraxis/research/ResearchLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace brenwick::test::fouraxis::research;
namespace research = FourAxisResearch;

// Every case is asked twice, with the two segments exchanged, so the answer may not depend on
// which one comes first. In the case of an end on the other's middle, the swap also exchanges
// which segment supplies the touching end.
TEST(EndpointPairing, SegmentsCross2dCountsTouchingAndOverlapAsCrossing)
{
    struct Case
    {
        const char* name;
        // Both segments are stored as x0, y0, x1, y1, the order in which the calls below pass them
        // on.
        float p[4];
        float q[4];
        bool crosses;
    };
    // The last case bounds how tolerant the touching test may be: a gap of 0.01 must already count
    // as apart, while a gap of 0 counts as crossing.
    const Case cases[] = {
        {"proper crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, true},
        {"end on the other's middle", {0, 0, 2, 0}, {1, 0, 1, 3}, true},
        {"shared end point", {0, 0, 1, 1}, {1, 1, 2, 0}, true},
        {"collinear overlap", {0, 0, 2, 0}, {1, 0, 3, 0}, true},
        {"collinear apart", {0, 0, 1, 0}, {2, 0, 3, 0}, false},
        {"parallel", {0, 0, 2, 0}, {0, 1, 2, 1}, false},
        {"short of the other", {0, 0, 2, 0}, {1, 0.01f, 1, 3}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(research::SegmentsCross2d(c.p[0], c.p[1], c.p[2], c.p[3], c.q[0], c.q[1], c.q[2],
                                            c.q[3]),
                  c.crosses)
            << c.name;
        EXPECT_EQ(research::SegmentsCross2d(c.q[0], c.q[1], c.q[2], c.q[3], c.p[0], c.p[1], c.p[2],
                                            c.p[3]),
                  c.crosses)
            << c.name << " swapped";
    }
}

TEST(EndpointPairing, ContourWayBlockedFollowsTheShorterWay)
{
    struct Case
    {
        // The atoms a and b are the two ends, and marked is the atom that gets filteredShort, or
        // -1 for none. Marks on the ends themselves (3 and 7 for the pair 3 to 7) do not block.
        // The mark on 1 lies on the six-step way back from 3 to 7, so the shorter way over 4, 5
        // and 6 stays open.
        int a, b, marked;
        bool blocked;
    };
    // Ten even atoms: 3 to 8 is five steps either way, so either mark
    // counts; 3 to 7 forward is four steps and decides alone.
    const Case cases[] = {
        {3, 8, 5, true},  {3, 8, 1, true},  {3, 7, 5, true},   {3, 7, 1, false},
        {3, 7, 3, false}, {3, 7, 7, false}, {3, 8, -1, false},
    };
    for (const Case& c : cases) {
        // The contours are built anew for each case, so that a mark does not carry over into the
        // next one. The second circle makes contour 1 a valid index for the different-contours
        // check, which leaves 2 as the first contour index outside the layer.
        std::vector<std::vector<FourAxisContours::ContourAtom>> contours = {circleAtoms(10, 5.0f),
                                                                            circleAtoms(10, 9.0f)};
        if (c.marked >= 0)
            contours[0][std::size_t(c.marked)].filteredShort = true;
        EXPECT_EQ(research::ContourWayBlocked(contours, 0, c.a, 0, c.b), c.blocked)
            << c.a << "-" << c.b << " mark " << c.marked;
        // Ends on different contours, or outside the layer, are never blocked.
        EXPECT_FALSE(research::ContourWayBlocked(contours, 0, c.a, 1, c.b));
        EXPECT_FALSE(research::ContourWayBlocked(contours, 2, c.a, 2, c.b));
        // Ten atoms have indices 0 to 9, so 10 is the first index past the end.
        EXPECT_FALSE(research::ContourWayBlocked(contours, 0, c.a, 0, 10));
    }
}

// The reachable set and the mean direction are set independently, so a case can make one agree and
// the other not. The default set gives two ends shared directions unless a case passes its own.
research::ComponentEndpoint endAt(int component, int contour, bool atStart, glm::vec2 point,
                                  float meanDeg, std::vector<int> reachable = {0, 1, 2})
{
    research::ComponentEndpoint e;
    e.component = component;
    e.contour = contour;
    e.at_start = atStart;
    e.atom = atStart ? 0 : 1;
    e.point = point;
    e.mean_direction = {std::cos(degrees(meanDeg)), std::sin(degrees(meanDeg))};
    for (int j : reachable)
        e.reachable.Set(j);
    return e;
}

// Forward poses of every component at its two ends, tools along the ends'
// mean directions.
std::vector<std::vector<FourAxisContours::MdsPose>>
posesAtEnds(const std::vector<research::ComponentEndpoint>& ends)
{
    // This needs exactly two ends per component, with components numbered from 0 without gaps;
    // otherwise the index below runs past the list. Poses are added in list order, so a
    // component's start must be listed before its end for front() to be the start's pose.
    std::vector<std::vector<FourAxisContours::MdsPose>> forward(ends.size() / 2);
    for (const research::ComponentEndpoint& e : ends) {
        const float angle = std::atan2(e.mean_direction.y, e.mean_direction.x);
        forward[std::size_t(e.component)].push_back(poseAt({e.point, 0.0f}, angle));
    }
    return forward;
}

// Holds everything a matching pass reads and changes. The state points at this object's own layer,
// poses and obstacles, so a test may still edit them after construction, but a copied or moved
// Matcher would keep pointing into the old object.
struct Matcher
{
    FourAxisContours::LayerAtoms layer;
    std::vector<std::vector<FourAxisContours::MdsPose>> forward;
    research::ObstacleList obstacles;
    research::EndpointMatching state;

    explicit Matcher(std::vector<research::ComponentEndpoint> ends)
    {
        forward = posesAtEnds(ends);
        state.layer = &layer;
        state.forward = &forward;
        state.obstacles = &obstacles;
        // The ends are moved only after the poses have been made from them, and the lists below
        // take their size from the moved-to vector.
        state.endpoints = std::move(ends);
        state.neighbours.assign(state.endpoints.size(), {});
        state.partner.assign(state.endpoints.size(), -1);
        state.matched.assign(state.endpoints.size(), false);
    }
    std::vector<std::int32_t> match(std::vector<std::int32_t> candidates, bool sameContour)
    {
        // The state is kept between calls, so a second call on the same Matcher starts with the
        // pairs already made by the first.
        research::MatchEndpoints(state, candidates, sameContour, false,
                                 FourAxisContours::MiddlePlanner(researchParameters()));
        return state.partner;
    }
};

TEST(EndpointPairing, PairCostAddsDistanceAndBothTurns)
{
    // Only ends 0 and 2 are compared; 1 and 3 complete the two components for posesAtEnds. The
    // points are a 3-4-5 triangle apart, which gives the distance 5.
    const std::vector<research::ComponentEndpoint> ends = {
        endAt(0, 0, true, {0, 0}, 0), endAt(0, 0, false, {0, 0}, 0), endAt(1, 0, true, {3, 4}, 90),
        endAt(1, 0, false, {9, 9}, 0)};
    std::vector<std::vector<FourAxisContours::MdsPose>> forward = posesAtEnds(ends);
    // Overwriting the pose angles separates the two turns, which posesAtEnds would make equal. The
    // mean directions still differ by 90 degrees and the poses now by 0.5, so the cost is 5 +
    // 0.2356 + 0.075 = 5.3106.
    forward[0].front().angle = 0.1f;
    forward[1].front().angle = 0.6f;
    EXPECT_NEAR(research::EndpointPairCost(forward, ends[0], ends[2]),
                5.0f + 0.15f * 1.5707964f + 0.15f * 0.5f, 1e-5f);
    // Across the seam the pose turn is the short one.
    forward[1].front().angle = 6.2831855f - 0.1f;
    // From 0.1 back over zero to 2 pi - 0.1 is a turn of 0.2, not of nearly a whole circle, so the
    // cost is 5 + 0.2356 + 0.03 = 5.2656.
    EXPECT_NEAR(research::EndpointPairCost(forward, ends[0], ends[2]),
                5.0f + 0.15f * 1.5707964f + 0.15f * 0.2f, 1e-5f);
}

TEST(EndpointPairing, ContourRulesDecideWhichEndsMayPair)
{
    using research::ComponentEndpoint;
    struct Case
    {
        const char* name;
        ComponentEndpoint second; // paired against endpoint 0 when admissible
        // The rule the matcher is asked to apply, not whether the ends really lie on one contour;
        // two cases set it against their contours to show that such ends are passed over.
        bool sameContour;
        bool paired;
    };
    // On one contour the shared directions decide, across contours the angle between mean
    // directions: 80 degrees pairs although {0, 1, 2} and {40} are disjoint, and 90 is refused
    // although the sets are equal.
    const Case cases[] = {
        {"ends of one segment", endAt(0, 0, false, {1, 0}, 0), true, false},
        {"same contour, shared direction", endAt(1, 0, true, {1, 0}, 0), true, true},
        {"same contour, disjoint sets", endAt(1, 0, true, {1, 0}, 0, {30, 31}), true, false},
        {"same contour under the cross rule", endAt(1, 0, true, {1, 0}, 0), false, false},
        {"cross contour, 80 degrees", endAt(1, 1, true, {1, 0}, 80, {40}), false, true},
        {"cross contour, 90 degrees", endAt(1, 1, true, {1, 0}, 90), false, false},
        {"cross contour, 120 degrees", endAt(1, 1, true, {1, 0}, 120), false, false},
        {"cross contour under the same rule", endAt(1, 1, true, {1, 0}, 0), true, false},
    };
    for (const Case& c : cases) {
        std::vector<ComponentEndpoint> ends = {endAt(0, 0, true, {0, 0}, 0)};
        ComponentEndpoint second = c.second;
        // A second end of component 0 is the other end of the same segment and goes to index 1.
        // Otherwise two filler ends complete both components and the tested end lands at index 2;
        // the fillers are not among the candidates.
        if (second.component == 0) {
            ends.push_back(second);
        } else {
            ends.push_back(endAt(0, 0, false, {0, 5}, 0));
            ends.push_back(second);
            ends.push_back(endAt(1, second.contour, false, {5, 5}, 0));
        }
        Matcher m(ends);
        const std::int32_t other = second.component == 0 ? 1 : 2;
        const std::vector<std::int32_t> partner = m.match({0, other}, c.sameContour);
        EXPECT_EQ(partner[0] == other, c.paired) << c.name;
        // A pair is recorded from both sides, so each end must name the other.
        EXPECT_EQ(partner[std::size_t(other)] == 0, c.paired) << c.name;
        EXPECT_EQ(m.state.matched[0], c.paired) << c.name;
    }
}

TEST(EndpointPairing, AnOffsetLineThroughAContourVertexCrosses)
{
    // Both ends' offset points (half a tip radius along +y) lie on y = 0.5;
    // an atom's piece of contour ends exactly on that line.
    std::vector<research::ComponentEndpoint> ends = {
        endAt(0, 0, true, {0, 0}, 0), endAt(0, 0, false, {0, 5}, 0), endAt(1, 0, true, {4, 0}, 0),
        endAt(1, 0, false, {4, 5}, 0)};
    for (research::ComponentEndpoint& e : ends)
        e.normal = {0.0f, 1.0f};
    // The wall runs down x = 2 from tipY to -3. At 0.5 it touches the offset line, which counts as
    // crossing, and the pair is refused. At 0.4 it ends 0.1 below and the ends pair, although it
    // still cuts y = 0 between the contact points: the offset line is what gets tested.
    for (const float tipY : {0.5f, 0.4f}) {
        Matcher m(ends);
        FourAxisContours::ContourAtom wall = atomAt({2, 3, 0}, 0, 1.0f);
        wall.startPoint = {2, tipY, 0};
        wall.endPoint = {2, -3, 0};
        m.layer.contours = {{wall}};
        const std::vector<std::int32_t> partner = m.match({0, 2}, true);
        EXPECT_EQ(partner[0], tipY == 0.5f ? -1 : 2) << tipY;
    }
}

TEST(EndpointPairing, CheapestPairsAreTakenFirst)
{
    // Candidates 1, 2 and 4 on three segments of one contour: (1, 2) costs
    // 1, (2, 4) 1.5, (1, 4) 2.5, so 4 is left for a later pass.
    std::vector<research::ComponentEndpoint> ends = {
        endAt(0, 0, true, {0, 9}, 0),    endAt(0, 0, false, {0, 0}, 0),
        endAt(1, 0, true, {1, 0}, 0),    endAt(1, 0, false, {1, 9}, 0),
        endAt(2, 0, true, {2.5f, 0}, 0), endAt(2, 0, false, {2.5f, 9}, 0)};
    // All mean directions and pose angles are 0, so the cost here is the distance alone. Once (1,
    // 2) is taken, both remaining pairs contain a matched end, and 4 keeps -1.
    Matcher m(ends);
    std::vector<std::int32_t> partner = m.match({1, 2, 4}, true);
    EXPECT_EQ(partner, (std::vector<std::int32_t>{-1, 2, 1, -1, -1, -1}));
    EXPECT_FALSE(m.state.matched[4]);
    // A later pass cannot reuse the matched ends.
    partner = m.match({1, 4}, true);
    EXPECT_EQ(partner[4], -1);

    // Equal costs keep the pair met first: (1, 2) before (1, 4).
    ends[4].point = {-1, 0};
    // With end 4 at x = -1, (1, 2) and (1, 4) both cost 1 and (2, 4) costs 2. A new Matcher is
    // needed because the first one still holds its matched ends; it was given a copy, so the list
    // could be edited here.
    Matcher tie(ends);
    EXPECT_EQ(tie.match({1, 2, 4}, true)[1], 2);
}

} // namespace
