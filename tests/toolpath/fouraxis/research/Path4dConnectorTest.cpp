// The closed-contour connector of a research layer, stage by stage: the
// segment ends and the "pc" pairing, the fixed end directions and each
// segment's direction sequence, the walks into chains and their links, the
// joining of chains, and whole layers through the layer connection.

#include "toolpath/fouraxis/research/Path4dConnector.h"
#include "toolpath/fouraxis/contours/CuttingDirection.h"
#include "toolpath/fouraxis/research/ResearchAngles.h"
#include "toolpath/fouraxis/research/ResearchLayerConnection.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include "tests/toolpath/fouraxis/research/ResearchLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace brenwick::test::fouraxis::research;
namespace research = FourAxisResearch;
using research::ComponentEndpoint;
using Poses = std::vector<FourAxisContours::MdsPose>;

FourAxisContours::DirectionArc setOf(std::vector<int> indices, float start = 0.0f,
                                     float width = 0.5f)
{
    FourAxisContours::DirectionArc arc;
    for (int j : indices)
        arc.directions.Set(j);
    arc.start = start;
    arc.width = width;
    return arc;
}

float Wrap0Deg(float deg)
{
    return FourAxisResearch::Wrap0(degrees(deg));
}

std::vector<int> range(int from, int to)
{
    std::vector<int> out;
    for (int j = from; j <= to; ++j)
        out.push_back(j);
    return out;
}

ComponentEndpoint endOn(int component, int contour, bool atStart, int atom, glm::vec2 point,
                        std::vector<int> reachable, float meanDeg = 0.0f)
{
    ComponentEndpoint e;
    e.component = component;
    e.contour = contour;
    e.at_start = atStart;
    e.atom = atom;
    e.point = point;
    for (int j : reachable)
        e.reachable.Set(j);
    e.mean_direction = {std::cos(degrees(meanDeg)), std::sin(degrees(meanDeg))};
    return e;
}

FourAxisContours::MiddlePlanner plannerWith(std::int32_t strategy)
{
    FourAxisContours::PlannerParameters p = researchParameters();
    p.connection_strategy = strategy;
    return FourAxisContours::MiddlePlanner(p);
}

std::string failure(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(Path4dConnector, EndpointsTakeTheirEndAtomsAndSharedDirections)
{
    FourAxisContours::LayerAtoms layer;
    layer.contours = {circleAtoms(12, 5.0f)};
    FourAxisContours::MdsSegment segment;
    segment.atoms = {2, 3, 4};
    segment.arcs = {setOf(range(0, 5)), setOf(range(3, 8)), setOf(range(20, 22))};
    const std::vector<ComponentEndpoint> ends = research::BuildComponentEndpoints(
        layer, std::vector<FourAxisContours::MdsSegment>{segment});
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_TRUE(ends[0].at_start);
    EXPECT_EQ(ends[0].atom, 2);
    EXPECT_EQ(ends[1].atom, 4);
    EXPECT_FLOAT_EQ(ends[0].point.x, layer.contours[0][2].contactPoint.x);
    EXPECT_FLOAT_EQ(ends[1].normal.y, layer.contours[0][4].normal.y);
    // The start shares 3..5 with its neighbour; the end shares nothing and
    // keeps its own set.
    EXPECT_EQ(ends[0].reachable.Count(), 3);
    EXPECT_TRUE(ends[0].reachable.Test(4));
    EXPECT_EQ(ends[1].reachable, segment.arcs[2].directions);
    EXPECT_NEAR(std::atan2(ends[0].mean_direction.y, ends[0].mean_direction.x), 4 * kStep, 1e-5f);
    EXPECT_NEAR(std::atan2(ends[1].mean_direction.y, ends[1].mean_direction.x), 21 * kStep, 1e-5f);

    // A cancelling set takes its arc's centre, a whole circle direction 0.
    segment.atoms = {0};
    segment.arcs = {setOf({0, 36}, 1.0f, 0.5f)};
    std::vector<ComponentEndpoint> one = research::BuildComponentEndpoints(
        layer, std::vector<FourAxisContours::MdsSegment>{segment});
    EXPECT_NEAR(one[0].mean_direction.x, std::cos(1.25f), 1e-5f);
    EXPECT_NEAR(one[1].mean_direction.y, std::sin(1.25f), 1e-5f);
    segment.arcs = {arcOf()};
    one = research::BuildComponentEndpoints(layer,
                                            std::vector<FourAxisContours::MdsSegment>{segment});
    EXPECT_EQ(one[0].mean_direction, glm::vec2(1.0f, 0.0f));
    // A one-atom segment's two ends are alike.
    EXPECT_EQ(one[0].atom, one[1].atom);
    EXPECT_EQ(one[0].reachable, one[1].reachable);
}

TEST(Path4dConnector, PcPairingRingsAlongAContourThenTakesNearestFreeEnds)
{
    struct Case
    {
        const char* name;
        std::vector<ComponentEndpoint> ends;
        std::vector<std::int32_t> partner;
    };
    const std::vector<Case> cases = {
        {"one segment",
         {endOn(0, 0, true, 0, {0, 0}, {1}), endOn(0, 0, false, 5, {1, 0}, {1})},
         {-1, -1}},
        {"one-atom segment",
         {endOn(0, 0, true, 3, {0, 0}, {1}), endOn(0, 0, false, 3, {0, 0}, {1})},
         {-1, -1}},
        {"two segments both ways: a ring",
         // B comes first in the list but second along the contour.
         {endOn(0, 0, true, 10, {0, 0}, {1}), endOn(0, 0, false, 14, {1, 0}, {1}),
          endOn(1, 0, true, 2, {2, 0}, {1}), endOn(1, 0, false, 6, {3, 0}, {1})},
         {3, 2, 1, 0}},
        {"one couple shares, the others go to the nearest free end",
         {endOn(0, 0, true, 0, {0, 0}, {1}), endOn(0, 0, false, 4, {1, 0}, {1}),
          endOn(1, 0, true, 6, {2, 0}, {1}), endOn(1, 0, false, 9, {3, 0}, {5}),
          endOn(2, 1, true, 0, {0, 1}, {1}), endOn(2, 1, false, 3, {3, 2}, {1})},
         {4, 2, 1, 5, 0, 3}},
        {"an opposite free end is skipped for a farther one",
         {endOn(0, 0, true, 0, {0, 0}, {1}), endOn(0, 0, false, 4, {9, 9}, {1}),
          endOn(1, 1, true, 0, {0, 1}, {1}, 180), endOn(1, 1, false, 3, {9, 9}, {1}, 180),
          endOn(2, 2, true, 0, {0, 3}, {1}), endOn(2, 2, false, 3, {9, 9}, {1})},
         {4, 5, -1, -1, 0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(research::PairAlongContours(c.ends, 3), c.partner) << c.name;
}

TEST(Path4dConnector, EndDirectionsAgreeAcrossEachPair)
{
    struct Case
    {
        const char* name;
        ComponentEndpoint a, b;
        int da, db; // -1: no admissible couple
    };
    const Case cases[] = {
        {"one contour shares only 10", endOn(0, 0, false, 0, {}, {3, 10}, 15),
         endOn(1, 0, true, 0, {}, {10, 30}, 150), 10, 10},
        {"one contour never takes two directions", endOn(0, 0, false, 0, {}, {0}),
         endOn(1, 0, true, 0, {}, {1}), -1, -1},
        {"across, a quarter turn is refused", endOn(0, 0, false, 0, {}, {0}),
         endOn(1, 1, true, 0, {}, {18}), -1, -1},
        {"across, 85 degrees are admitted", endOn(0, 0, false, 0, {}, {0}),
         endOn(1, 1, true, 0, {}, {17}, 85), 0, 17},
        {"across, each nearest its mean", endOn(0, 0, false, 0, {}, range(0, 10), 20),
         endOn(1, 1, true, 0, {}, range(0, 10), 40), 4, 8},
    };
    for (const Case& c : cases) {
        const std::vector<ComponentEndpoint> ends = {endOn(0, 0, true, 0, {}, {0}), c.a, c.b,
                                                     endOn(1, 0, false, 0, {}, {0})};
        const std::vector<std::int32_t> partner = {-1, 2, 1, -1};
        if (c.da < 0) {
            EXPECT_EQ(failure([&] { research::ChooseEndDirections(ends, partner); }),
                      "Unable to choose Path4d connector directions")
                << c.name;
            continue;
        }
        EXPECT_EQ(research::ChooseEndDirections(ends, partner),
                  (std::vector<std::int32_t>{-1, c.da, c.db, -1}))
            << c.name;
    }
}

Poses posesAt(const std::vector<float>& anglesDeg, glm::vec3 from = {0, 0, 0},
              glm::vec3 step = {1, 0, 0})
{
    Poses poses;
    for (std::size_t k = 0; k < anglesDeg.size(); ++k)
        poses.push_back(poseAt(from + float(k) * step, Wrap0Deg(anglesDeg[k])));
    return poses;
}

TEST(Path4dConnector, SegmentDirectionsTurnLeastAndMeetTheFixedEnds)
{
    // Unpaired, proposed directions all 30 degrees and reachable: kept.
    const std::vector<FourAxisContours::DirectionArc> wide(4, setOf(range(0, 20)));
    research::OrientedPoses both =
        research::ChooseSegmentDirections(wide, posesAt({30, 30, 30, 30}), -1, -1);
    for (const FourAxisContours::MdsPose& pose : both.forward)
        EXPECT_NEAR(pose.angle, 6 * kStep, 1e-6f);

    // Fixed at both ends, the sequence starts on 2 and ends on 12.
    both = research::ChooseSegmentDirections(wide, posesAt({30, 30, 30, 30}), 2, 12);
    EXPECT_NEAR(both.forward.front().angle, 2 * kStep, 1e-6f);
    EXPECT_NEAR(both.forward.back().angle, 12 * kStep, 1e-6f);

    // One atom fixed to 0 and 10 over 0..10: every choice costs 50 degrees,
    // the first wins.
    both = research::ChooseSegmentDirections({setOf(range(0, 10))}, posesAt({25}), 0, 10);
    ASSERT_EQ(both.forward.size(), 1u);
    EXPECT_EQ(both.forward[0].angle, 0.0f);

    // Across the seam 71 to 0 is one step, not 71.
    both = research::ChooseSegmentDirections({setOf({70, 71}), setOf({0, 1})}, posesAt({350, 5}),
                                             71, 0);
    EXPECT_NEAR(both.forward[1].unwrappedAngle - both.forward[0].unwrappedAngle, kStep, 1e-5f);

    // The reversed list: the same poses backwards, all Cut, its own
    // continuous angles.
    Poses proposed = posesAt({350, 355, 5, 10});
    proposed[0].motion = research::kTransfer;
    const std::vector<FourAxisContours::DirectionArc> seam(4, setOf({68, 69, 70, 71, 0, 1, 2, 3}));
    both = research::ChooseSegmentDirections(seam, proposed, -1, -1);
    ASSERT_EQ(both.reversed.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(both.reversed[k].toolPoint, both.forward[3 - k].toolPoint);
        EXPECT_EQ(both.reversed[k].angle, both.forward[3 - k].angle);
        EXPECT_EQ(both.reversed[k].motion, research::kCut);
        if (k > 0) {
            EXPECT_LT(
                std::fabs(both.reversed[k].unwrappedAngle - both.reversed[k - 1].unwrappedAngle),
                0.2f);
        }
    }
    EXPECT_EQ(both.reversed[0].unwrappedAngle, both.reversed[0].angle);

    EXPECT_EQ(failure([&] {
                  research::ChooseSegmentDirections({setOf({0}), setOf({}), setOf({0})},
                                                    posesAt({0, 0, 0}), -1, -1);
              }),
              "Unable to satisfy Path4d endpoint direction constraints");
}

// Two straight segments side by side along x, each with its both
// orientations, tools pointing +y.
struct TwoSegments
{
    std::vector<ComponentEndpoint> ends;
    std::vector<research::OrientedPoses> poses;

    TwoSegments(float secondAngleDeg = 90.0f)
    {
        for (int c = 0; c < 2; ++c) {
            Poses forward = posesAt({90, 90, 90}, {float(4 * c), 0, 0});
            if (c == 1)
                for (FourAxisContours::MdsPose& pose : forward)
                    pose = poseAt(pose.toolPoint, Wrap0Deg(secondAngleDeg));
            research::OrientedPoses both;
            both.forward = forward;
            both.reversed.assign(forward.rbegin(), forward.rend());
            poses.push_back(both);
            ends.push_back(endOn(c, 0, true, 3 * c, {float(4 * c), 0}, {18}, 90));
            ends.push_back(endOn(c, 0, false, 3 * c + 2, {float(4 * c + 2), 0}, {18}, 90));
        }
    }
    std::vector<Poses> walk(const std::vector<std::int32_t>& partner, std::int32_t strategy,
                            const research::ObstacleList& obstacles = {}) const
    {
        return research::WalkPoseChains(ends, partner, poses, obstacles, plannerWith(strategy));
    }
};

TEST(Path4dConnector, APcRingReturnsToItsFirstPose)
{
    const TwoSegments two;
    const std::vector<Poses> chains = two.walk({3, 2, 1, 0}, 2);
    ASSERT_EQ(chains.size(), 1u);
    const Poses& chain = chains[0];
    EXPECT_EQ(chain.front().motion, research::kTransfer);
    EXPECT_FALSE(chain.front().flag);
    // Every later pose is cut; the links and the second piece's entry are
    // link cuts, and the ring closes on a copy of the first pose.
    std::size_t linkCuts = 0;
    for (std::size_t k = 1; k < chain.size(); ++k) {
        EXPECT_EQ(chain[k].motion, research::kCut) << k;
        linkCuts += chain[k].flag ? 1 : 0;
    }
    EXPECT_GT(linkCuts, 3u);
    EXPECT_TRUE(chain.back().flag);
    EXPECT_EQ(chain.back().toolPoint, chain.front().toolPoint);
    EXPECT_FLOAT_EQ(chain.back().unwrappedAngle, chain.front().unwrappedAngle);
}

TEST(Path4dConnector, WalksStartAtFreeEndsAndLinkByThePairsKind)
{
    const TwoSegments two;
    // Segment 0's start is paired with segment 1's end, its own end is free:
    // the walk cuts segment 0 backwards, then segment 1 backwards.
    std::vector<Poses> chains = two.walk({3, -1, -1, 0}, 2);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_EQ(chains[0].front().toolPoint, two.poses[0].forward.back().toolPoint);
    EXPECT_EQ(chains[0].back().toolPoint, two.poses[1].forward.front().toolPoint);

    // A pair of kind 1 links by transfers and enters the next piece with one.
    TwoSegments blocked;
    blocked.ends[1].link_kind = blocked.ends[2].link_kind = 1;
    chains = blocked.walk({-1, 2, 1, -1}, 2);
    ASSERT_EQ(chains.size(), 1u);
    const Poses& chain = chains[0];
    ASSERT_EQ(chain.size(), 6u + 3u); // three link poses over the 2 mm gap
    for (std::size_t k = 3; k < 7; ++k) {
        EXPECT_EQ(chain[k].motion, research::kTransfer) << k;
        EXPECT_FALSE(chain[k].flag) << k;
    }
    EXPECT_EQ(chain[6].toolPoint, blocked.poses[1].forward.front().toolPoint);

    // One unpaired segment: its forward list with a transfer first.
    chains = two.walk({-1, -1, -1, -1}, 2);
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains[1].size(), 3u);
    EXPECT_EQ(chains[1][0].motion, research::kTransfer);
    EXPECT_EQ(chains[1][1].motion, research::kCut);
}

TEST(Path4dConnector, APieceIsRebasedTheShortWay)
{
    // The second segment's tools point at 80 degrees = 90 - 10; shifted by
    // whole turns it still follows by -10 degrees.
    TwoSegments two(80.0f);
    for (FourAxisContours::MdsPose& pose : two.poses[1].forward)
        pose.unwrappedAngle += 4.0f * 3.14159265f;
    const std::vector<Poses> chains = two.walk({-1, 2, 1, -1}, 2);
    ASSERT_EQ(chains.size(), 1u);
    EXPECT_NEAR(chains[0].back().unwrappedAngle, degrees(80.0f), 1e-4f);
}

TEST(Path4dConnector, ACollidingDirectLinkSplitsTheWalk)
{
    const TwoSegments two;
    // A wall across the gap between the segments.
    FourAxisContours::ContourAtom wall = atomAt({3, 2, 0}, 0, 8.0f);
    const research::ObstacleList obstacles = {&wall};
    std::vector<Poses> chains = two.walk({-1, 2, 1, -1}, 1, obstacles);
    // The partner's segment starts the second walk, from its free end.
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_EQ(chains[0].size(), 3u);
    EXPECT_EQ(chains[1].front().toolPoint, two.poses[1].forward.back().toolPoint);
    EXPECT_EQ(chains[1].back().toolPoint, two.poses[1].forward.front().toolPoint);
    EXPECT_EQ(chains[1].front().motion, research::kTransfer);
    // Without the wall strategy 1 links them as one.
    chains = two.walk({-1, 2, 1, -1}, 1);
    EXPECT_EQ(chains.size(), 1u);
}

TEST(Path4dConnector, ChainsJoinInWalkOrderTheCheaperWayRound)
{
    FourAxisContours::LayerAtoms layer;
    layer.layer = 7;
    const FourAxisContours::MiddlePlanner planner = plannerWith(1);
    const Poses first = posesAt({0, 0}, {0, 0, 0}, {0, 1, 0});

    // The second chain's ends are equally far: kept as walked. Its far
    // end nearer: reversed, and its labels move one pose along.
    Poses even = posesAt({0, 0}, {0, 5, 0}, {0, -8, 0});
    Poses nearer = posesAt({0, 0, 0, 0}, {0, 10, 0}, {0, -2, 0});
    nearer[0].motion = research::kTransfer;
    nearer[1].flag = true;
    nearer[3].motion = research::kTransfer;
    Poses joined = research::JoinPoseChains(layer, {first, even}, {}, false, planner);
    EXPECT_EQ(joined.back().toolPoint, even.back().toolPoint);
    joined = research::JoinPoseChains(layer, {first, nearer}, {}, false, planner);
    ASSERT_GT(joined.size(), 4u);
    const std::size_t n = joined.size();
    EXPECT_EQ(joined[n - 4].toolPoint, nearer[3].toolPoint);
    EXPECT_EQ(joined[n - 4].motion, research::kTransfer);
    EXPECT_FALSE(joined[n - 4].flag);
    EXPECT_EQ(joined[n - 3].motion, research::kTransfer); // L3
    EXPECT_EQ(joined[n - 2].motion, research::kCut);      // L2
    EXPECT_FALSE(joined[n - 2].flag);
    EXPECT_TRUE(joined[n - 1].flag); // L1
    // The join lifts out and comes back as a transfer.
    bool lifted = false;
    for (std::size_t k = first.size(); k < n - 4; ++k)
        lifted = lifted || joined[k].motion == research::kRetract;
    EXPECT_TRUE(lifted);

    // No chain, one chain.
    EXPECT_TRUE(research::JoinPoseChains(layer, {}, {}, false, planner).empty());
    EXPECT_EQ(research::JoinPoseChains(layer, {nearer}, {}, false, planner).size(), 4u);
}

TEST(Path4dConnector, SearchedOrderTakesTheCheapestStart)
{
    FourAxisContours::LayerAtoms layer;
    layer.layer = 7;
    const FourAxisContours::MiddlePlanner planner = plannerWith(1);
    // Chains at x = 5, 10 and 0 on one line: from the first walked chain
    // the tour doubles back; from either outer one it runs straight, and the
    // earlier of those equal tours wins.
    const std::vector<Poses> chains = {posesAt({90}, {5, 0, 0}), posesAt({90}, {10, 0, 0}),
                                       posesAt({90}, {0, 0, 0})};
    const Poses order = research::JoinPoseChains(layer, chains, {}, true, planner);
    EXPECT_EQ(order.front().toolPoint, chains[1].front().toolPoint);
    EXPECT_EQ(order.back().toolPoint, chains[2].front().toolPoint);
    // Kept order starts where the walks did.
    EXPECT_EQ(research::JoinPoseChains(layer, chains, {}, false, planner).front().toolPoint,
              chains[0].front().toolPoint);
}

TEST(Path4dConnector, AnUnreachableChainFailsTheLayer)
{
    // The second chain's tool runs through another contour's atom, so no
    // approach reaches it and no retract leaves it.
    FourAxisContours::LayerAtoms layer;
    layer.layer = 7;
    layer.contours = {
        {atomAt({0, -1, 0}, 0)}, {atomAt({0, 5, 0}, 180)}, {atomAt({3, 5, 0}, 90, 0.6f)}};
    const research::ObstacleList obstacles = research::FlattenLayerAtoms(layer);
    const std::vector<Poses> chains = {posesAt({0}, {0, 0, 0}), posesAt({0}, {0, 5, 0})};
    const FourAxisContours::MiddlePlanner planner = plannerWith(1);
    EXPECT_EQ(failure([&] { research::JoinPoseChains(layer, chains, obstacles, false, planner); }),
              "Unable to safely transfer between intra-contour toolpath components in layer 7");
    EXPECT_EQ(failure([&] { research::JoinPoseChains(layer, chains, obstacles, true, planner); }),
              "Unable to connect Path4d components safely in layer 7");
}

FourAxisContours::LayerAtoms connectorRoundLayer()
{
    FourAxisContours::LayerAtoms layer;
    layer.layer = 7;
    layer.contours = {circleAtoms(36, 10.0f)};
    return layer;
}

TEST(Path4dConnector, WholeLayersThroughTheLayerConnection)
{
    const FourAxisContours::LayerAtoms layer = connectorRoundLayer();
    for (const std::int32_t strategy : {1, 2}) {
        // One segment: its poses with a transfer first.
        const FourAxisContours::MdsSegment one = segmentOf(layer, 0, 0, 10);
        Poses forward;
        FourAxisContours::CheckCuttingDirection(forward, layer, one, false, plannerWith(strategy),
                                                false);
        const Poses path =
            research::ConnectLayerSegments(layer, {one}, plannerWith(strategy), true);
        ASSERT_EQ(path.size(), forward.size()) << strategy;
        EXPECT_EQ(path.front().motion, research::kTransfer);
        for (std::size_t k = 0; k < path.size(); ++k)
            EXPECT_EQ(path[k].toolPoint, forward[k].toolPoint) << strategy << " " << k;

        // Two neighbouring segments of one contour cut in one go.
        const Poses two = research::ConnectLayerSegments(
            layer, {segmentOf(layer, 0, 0, 8), segmentOf(layer, 0, 9, 8)}, plannerWith(strategy),
            false);
        std::size_t cuts = 0;
        for (const FourAxisContours::MdsPose& pose : two)
            cuts += pose.motion == research::kCut && !pose.flag ? 1 : 0;
        EXPECT_EQ(cuts, 14u) << strategy;
        EXPECT_EQ(two.front().toolPoint, layer.contours[0][0].toolPoint) << strategy;
        for (std::size_t k = 1; k < two.size(); ++k)
            EXPECT_LT(std::fabs(two[k].unwrappedAngle - two[k - 1].unwrappedAngle), 3.1415927f);

        // Arcs and atoms of different counts are refused before any pose.
        FourAxisContours::MdsSegment uneven = segmentOf(layer, 0, 20, 4);
        uneven.arcs.pop_back();
        try {
            research::ConnectLayerSegments(layer, {one, uneven}, plannerWith(strategy), true);
            ADD_FAILURE() << "connected";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()),
                      "MDS segment has a different number of direction sets and atoms");
        }

        FourAxisContours::MdsSegment empty;
        empty.contour = 0;
        EXPECT_EQ(
            failure([&] {
                research::ConnectLayerSegments(layer, {one, empty}, plannerWith(strategy), true);
            }),
            "Path4d connector received an empty path segment");
    }
}

} // namespace
