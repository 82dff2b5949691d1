// MDS segments of a layer and the short-segment filter.

#include "toolpath/fouraxis/contours/MdsSegments.h"
#include "tests/support/fouraxis/ContourPlanners.h"
#include "toolpath/fouraxis/contours/MdsFilter.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

namespace mdsKit = brenwick::test::fouraxis;

// Both ends are inclusive and indices wrap at kToolDirectionCount, so arcOf(0, 71) sets 72
// directions, the full circle.
FourAxisContours::DirectionArc arcOf(int from, int to)
{
    FourAxisContours::DirectionArc arc;
    for (int i = from; i <= to; ++i)
        arc.directions.Set(i % FourAxisContours::kToolDirectionCount);
    // One direction step is 5 degrees, 0.08726647 rad, so arcOf(0, 5) is six steps or about 0.52
    // rad wide. The width comes from the arguments, not from the set, so the two agree only while
    // the range covers at most one turn.
    arc.width = float(to - from + 1) * 0.08726647f;
    return arc;
}

// Atoms of the given lengths laid end to end along x, with their arcs.
std::vector<FourAxisContours::ContourAtom>
atomsOf(const std::vector<float>& lengths,
        const std::vector<std::vector<FourAxisContours::DirectionArc>>& arcs)
{
    std::vector<FourAxisContours::ContourAtom> atoms;
    // x carries over from one atom to the next, so an end point and the following start point are
    // exactly equal. Lengths {1, 1.5} give atoms from 0 to 1 and from 1 to 2.5. The arcs list
    // needs at least as many entries as the lengths.
    float x = 0.0f;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        FourAxisContours::ContourAtom atom;
        atom.startPoint = glm::vec3(x, 0, 0);
        x += lengths[i];
        atom.endPoint = glm::vec3(x, 0, 0);
        atom.arcs = arcs[i];
        atoms.push_back(atom);
    }
    return atoms;
}

// With unit lengths, a chain's length equals its atom count, so length cannot separate chains that
// have equally many atoms.
std::vector<FourAxisContours::ContourAtom>
equalAtoms(const std::vector<std::vector<FourAxisContours::DirectionArc>>& arcs)
{
    return atomsOf(std::vector<float>(arcs.size(), 1.0f), arcs);
}

// Chains treat the contour as cyclic: atom 0 is the seed and the other three lead up to it round
// the loop. Covering the whole contour does not by itself set closed_loop.
TEST(MdsSegments, FullCircleAtomsGiveOneSegmentEndingAtTheSeed)
{
    FourAxisContours::LayerAtoms layer;
    layer.layer = 6;
    layer.contours = {
        equalAtoms(std::vector<std::vector<FourAxisContours::DirectionArc>>(4, {arcOf(0, 71)}))};
    std::vector<FourAxisContours::MdsSegment> segments;
    // A value that cannot be right shows that the count is overwritten even when it is 0.
    std::uint64_t unmachinable = 99;
    FourAxisContours::BuildMdsSegments(segments, layer, unmachinable);
    EXPECT_EQ(unmachinable, 0u);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].atoms, (std::vector<std::int32_t>{1, 2, 3, 0}));
    EXPECT_EQ(segments[0].layer, 6);
    EXPECT_EQ(segments[0].contour, 0);
    EXPECT_FALSE(segments[0].closed_loop);
    for (const auto& arc : segments[0].arcs)
        EXPECT_EQ(arc.directions.Count(), 72);
    // The builder marks the atoms in the layer it is given, so the layer carries state from one
    // call to the next.
    for (const auto& atom : layer.contours[0])
        EXPECT_TRUE(atom.assigned);

    // A second call finds every atom taken.
    FourAxisContours::BuildMdsSegments(segments, layer, unmachinable);
    // The previous segment is gone, so the output vector is replaced and not appended to.
    EXPECT_TRUE(segments.empty());
    EXPECT_EQ(unmachinable, 0u);
}

TEST(MdsSegments, UnreachableAtomsAndDisjointNeighbours)
{
    FourAxisContours::LayerAtoms layer;
    layer.contours = {equalAtoms({{}, {}, {}}),
                      {},
                      equalAtoms({{arcOf(0, 3)}, {arcOf(10, 12)}}),
                      equalAtoms({{}, {arcOf(5, 9)}, {}})};
    std::vector<FourAxisContours::MdsSegment> segments;
    std::uint64_t unmachinable = 0;
    FourAxisContours::BuildMdsSegments(segments, layer, unmachinable);
    // Three atoms of contour 0 and two of contour 3 have no arcs. The empty contour 1 adds
    // nothing.
    EXPECT_EQ(unmachinable, 5u);
    ASSERT_EQ(segments.size(), 3u);
    // Directions 0-3 and 10-12 share nothing, so the two neighbours cannot join and each forms its
    // own segment.
    EXPECT_EQ(segments[0].contour, 2);
    EXPECT_EQ(segments[1].contour, 2);
    EXPECT_EQ(segments[0].atoms.size() + segments[1].atoms.size(), 2u);
    // The contour number is the position in layer.contours, so the skipped contours still count.
    EXPECT_EQ(segments[2].contour, 3);
    EXPECT_EQ(segments[2].atoms, (std::vector<std::int32_t>{1}));
    // Atoms without arcs are marked as well, although no segment holds them.
    for (const auto& contour : layer.contours)
        for (const auto& atom : contour)
            EXPECT_TRUE(atom.assigned);
}

TEST(MdsSegments, CandidateTiesAndTheFinishingTwin)
{
    struct Case
    {
        // The expected values identify the chosen arc by its number of directions and its lowest
        // direction index.
        std::vector<FourAxisContours::DirectionArc> arcs;
        int expectedCount;
        int expectedLowest;
    };
    // One atom: the arc with more directions wins (narrowest); equal ones
    // keep the first.
    const Case cases[] = {{{arcOf(0, 2), arcOf(10, 16)}, 7, 10},
                          {{arcOf(20, 24), arcOf(0, 4)}, 5, 20},
                          {{arcOf(30, 30)}, 1, 30}};
    for (const Case& c : cases) {
        FourAxisContours::LayerAtoms layer;
        layer.contours = {equalAtoms({c.arcs})};
        std::vector<FourAxisContours::MdsSegment> segments;
        std::uint64_t unmachinable = 0;
        FourAxisContours::BuildMdsSegments(segments, layer, unmachinable);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0].arcs[0].directions.Count(), c.expectedCount);
        EXPECT_EQ(segments[0].arcs[0].directions.Lowest(), c.expectedLowest);
        EXPECT_FALSE(segments[0].closed_loop || segments[0].mesh_verified ||
                     segments[0].fast_verified);
    }
    // Two seeds give chains of equal count and length: the wider narrowest
    // arc wins, then the larger mean.
    FourAxisContours::LayerAtoms layer;
    // The chain through the low directions has arcs of 2 and 6 steps, narrowest 2. The one through
    // 40-49 has 10 and 10, so it wins although both cover two atoms. Arcs 0-1 and 40-49 are
    // disjoint, so no chain mixes them except through equal sides.
    layer.contours = {equalAtoms({{arcOf(0, 1), arcOf(40, 49)}, {arcOf(0, 5), arcOf(40, 49)}})};
    std::vector<FourAxisContours::MdsSegment> segments;
    std::uint64_t unmachinable = 0;
    FourAxisContours::BuildMdsSegments(segments, layer, unmachinable);
    ASSERT_EQ(segments.size(), 1u);
    for (const auto& arc : segments[0].arcs)
        EXPECT_EQ(arc.directions.Lowest(), 40);
}

TEST(MdsSegments, RebalancingMovesTheBoundaryToEqualLengths)
{
    const FourAxisContours::DirectionArc x = arcOf(0, 5), y = arcOf(30, 35);
    FourAxisContours::LayerAtoms layer;
    // Direction set x reaches atoms 0-7 and y reaches atoms 5-9, so the boundary can lie anywhere
    // from before atom 5 to after atom 7. Splitting before atom 5 gives lengths 5 and 5. Atoms 9
    // and 0 share no direction, so the chains do not join round the loop.
    layer.contours = {equalAtoms({{x}, {x}, {x}, {x}, {x}, {x, y}, {x, y}, {x, y}, {y}, {y}})};
    std::vector<FourAxisContours::MdsSegment> segments;
    std::uint64_t unmachinable = 0;
    FourAxisContours::BuildMdsSegments(segments, layer, unmachinable);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].atoms, (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(segments[1].atoms, (std::vector<std::int32_t>{5, 6, 7, 8, 9}));
    for (const auto& arc : segments[0].arcs)
        EXPECT_EQ(arc.directions, x.directions);
    // Atoms 5 to 7 could use either arc. An atom on the second side must hold y there, or the
    // segment would no longer be continuous in direction.
    for (const auto& arc : segments[1].arcs)
        EXPECT_EQ(arc.directions, y.directions);

    // A boundary moves only when the imbalance drops: lengths 1, 1, 1 and
    // 1.5, 1.5 are balanced already.
    FourAxisContours::LayerAtoms uneven;
    uneven.contours = {atomsOf({1, 1, 1, 1.5f, 1.5f}, {{x}, {x}, {x}, {y}, {y}})};
    FourAxisContours::BuildMdsSegments(segments, uneven, unmachinable);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].atoms, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(segments[1].atoms, (std::vector<std::int32_t>{3, 4}));
}

TEST(MdsSegments, ChainHelpers)
{
    // xy is a single arc that overlaps x in 3-5 and y in 30-32. It can therefore link the two,
    // although x and y themselves are disjoint.
    const FourAxisContours::DirectionArc x = arcOf(0, 5), y = arcOf(30, 35), xy = arcOf(3, 32);
    const std::vector<FourAxisContours::ContourAtom> contour = equalAtoms({{x}, {xy}, {y}, {x}});
    // The last entry is false because the step from y to x has no common direction. Flags run
    // along the chain, not along the contour.
    EXPECT_EQ(FourAxisContours::ChainReachablePrefix(contour, {0, 1, 2, 3}),
              (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(FourAxisContours::ChainReachablePrefix(contour, {}).empty());
    std::vector<FourAxisContours::DirectionArc> arcs;
    EXPECT_TRUE(FourAxisContours::ChooseChainArcs(contour, {0, 1, 2}, arcs));
    ASSERT_EQ(arcs.size(), 3u);
    EXPECT_EQ(arcs[1].directions, xy.directions);
    // Atoms 1 and 2 connect, but 2 and 3 do not, and one broken link fails the whole chain. An
    // empty chain fails too.
    EXPECT_FALSE(FourAxisContours::ChooseChainArcs(contour, {1, 2, 3}, arcs));
    EXPECT_FALSE(FourAxisContours::ChooseChainArcs(contour, {}, arcs));

    std::vector<FourAxisContours::ChainStep> chain;
    // Growth starts beside atom 1 and does not list the start itself. The last argument holds one
    // blocked flag per atom of the contour.
    FourAxisContours::GrowMdsChain(chain, contour, 1, xy, +1, std::vector<bool>(4, false));
    ASSERT_EQ(chain.size(), 1u); // 2 (y), then 3 (x) shares nothing with y
    EXPECT_EQ(chain[0].atom, 2);
    // Going backwards from atom 0 wraps to atom 3, which has the same arc x and would join if it
    // were not blocked. The earlier content of the chain is replaced.
    FourAxisContours::GrowMdsChain(chain, contour, 1, xy, -1, {false, false, false, true});
    ASSERT_EQ(chain.size(), 1u); // 0, then 3 is blocked
    EXPECT_EQ(chain[0].atom, 0);
}

FourAxisContours::MdsSegment segmentOf(std::int32_t contour, std::vector<std::int32_t> atoms)
{
    FourAxisContours::MdsSegment s;
    s.contour = contour;
    s.atoms = std::move(atoms);
    // The size has to come from s.atoms, since the parameter has been moved from by now. Arcs run
    // parallel to atoms, one for each.
    s.arcs.assign(s.atoms.size(), arcOf(0, 0));
    return s;
}

TEST(ShortMdsFilter, DropsShortSegmentsBesideALongOnePerContour)
{
    // The atoms get empty arc lists, so their lengths are what the filter has to go by.
    const auto nothing = std::vector<std::vector<FourAxisContours::DirectionArc>>(3);
    FourAxisContours::LayerAtoms layer;
    layer.contours = {atomsOf({10, 1, 1.5f}, nothing), atomsOf({1, 1.5f, 2}, nothing),
                      atomsOf({2, 1, 1}, nothing)};
    // The segment lengths are 10, 1 and 1.5 on contour 0, then 1, 1.5 and 2 on contour 1, and 2
    // and 1 + 1 = 2 on contour 2.
    const std::vector<FourAxisContours::MdsSegment> segments = {
        segmentOf(0, {0}), segmentOf(0, {1}), segmentOf(0, {2}), segmentOf(1, {0}),
        segmentOf(1, {1}), segmentOf(1, {2}), segmentOf(2, {0}), segmentOf(2, {1, 2})};
    FourAxisContours::PlannerParameters p = mdsKit::middleParameters(1.0f, 0.5f, 0.5f, 10.0f);
    p.min_mds_segment_length_mm = 2.0f;
    FourAxisContours::MdsFilterResult result;
    FourAxisContours::FilterShortMdsSegments(result, layer, segments,
                                             FourAxisContours::MiddlePlanner(p));
    // Contour 0 loses 1 and 1.5; contour 1 has none longer than 2; on
    // contour 2 exactly 2 is not long, so nothing goes.
    EXPECT_EQ(result.droppedCount, 2u);
    EXPECT_FLOAT_EQ(result.droppedLength, 2.5f);
    ASSERT_EQ(result.kept.size(), 6u);
    EXPECT_EQ(result.kept[0].atoms, segments[0].atoms);
    EXPECT_FALSE(layer.contours[0][0].filteredShort);
    // The filter records its decision on the atoms of the layer as well as in the result.
    EXPECT_TRUE(layer.contours[0][1].filteredShort);
    EXPECT_TRUE(layer.contours[0][2].filteredShort);
    for (std::size_t c = 1; c < 3; ++c)
        for (const auto& atom : layer.contours[c])
            EXPECT_FALSE(atom.filteredShort);

    // A minimum of 0 (any negative setting) keeps everything.
    p.min_mds_segment_length_mm = -3.0f;
    FourAxisContours::FilterShortMdsSegments(result, layer, segments,
                                             FourAxisContours::MiddlePlanner(p));
    EXPECT_EQ(result.kept.size(), segments.size());
    EXPECT_EQ(result.droppedCount, 0u);
    EXPECT_EQ(result.droppedLength, 0.0f);
    // The six or more segments kept by earlier calls do not survive a call with no input.
    FourAxisContours::FilterShortMdsSegments(result, layer, {}, FourAxisContours::MiddlePlanner(p));
    EXPECT_TRUE(result.kept.empty());
}

TEST(ShortMdsFilter, InvalidContourStopsBeforeAnyMark)
{
    FourAxisContours::LayerAtoms layer;
    layer.contours = {
        atomsOf({10, 1}, std::vector<std::vector<FourAxisContours::DirectionArc>>(2))};
    FourAxisContours::PlannerParameters p = mdsKit::middleParameters(1.0f, 0.5f, 0.5f, 10.0f);
    p.min_mds_segment_length_mm = 2.0f;
    // The layer has one contour, so -1 is below the range and 1 is just past its end.
    for (const std::int32_t bad : {-1, 1}) {
        FourAxisContours::MdsFilterResult result;
        // A leftover count shows that the result is reset even when the call ends in an exception.
        result.droppedCount = 5;
        try {
            // The bad segment comes last, after one on atom 1 that is short enough to drop. The
            // mark on that atom stays false only if all contour numbers are checked before marking
            // starts.
            FourAxisContours::FilterShortMdsSegments(
                result, layer, {segmentOf(0, {0}), segmentOf(0, {1}), segmentOf(bad, {0})},
                FourAxisContours::MiddlePlanner(p));
            FAIL() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "MDS segment references an invalid contour");
        }
        EXPECT_TRUE(result.kept.empty());
        EXPECT_EQ(result.droppedCount, 0u);
        EXPECT_FALSE(layer.contours[0][1].filteredShort);
    }
}

} // namespace
