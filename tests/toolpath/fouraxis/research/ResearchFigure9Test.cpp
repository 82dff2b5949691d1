// A research layer's segments joined by the Figure 9 endpoint tour: the
// strategies no connector serves, the closed circuit it builds over two segments
// of a round contour, forward on a tie, and a layer without a tour.

#include "toolpath/fouraxis/contours/CuttingDirection.h"
#include "toolpath/fouraxis/research/ResearchLayerConnection.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include "tests/toolpath/fouraxis/research/ResearchLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using namespace brenwick::test::fouraxis::research;
namespace research = FourAxisResearch;

// Checks how ConnectLayerSegments joins the cut segments of one layer into a single pose path. The
// tests share a circular contour of 36 atoms, 10 degrees apart, and pick segments from it by atom
// index, so the retract distance decides whether a move between two segments can clear the
// contour. Refusals are compared as message text, through a helper that turns the exception into a
// string. Successful paths are checked pose by pose.
FourAxisContours::LayerAtoms roundLayer()
{
    FourAxisContours::LayerAtoms layer;
    layer.layer = 7;
    layer.contours = {circleAtoms(36, 10.0f)};
    return layer;
}

// Gives back the text of the runtime_error, or an empty string when the layer connects, so a
// missing refusal shows up as a failed comparison. Other exception types pass through to the test.
std::string failureOf(const FourAxisContours::LayerAtoms& layer,
                      const std::vector<FourAxisContours::MdsSegment>& segments,
                      const FourAxisContours::PlannerParameters& p)
{
    try {
        research::ConnectLayerSegments(layer, segments, FourAxisContours::MiddlePlanner(p), true);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(ResearchFigure9, StrategiesNoConnectorServesAreRefused)
{
    const FourAxisContours::LayerAtoms layer = roundLayer();
    const std::vector<FourAxisContours::MdsSegment> segments = {segmentOf(layer, 0, 0, 10)};
    for (const std::int32_t strategy : {3, -1}) {
        FourAxisContours::PlannerParameters p = researchParameters();
        p.connection_strategy = strategy;
        EXPECT_EQ(failureOf(layer, segments, p), "Unknown layer connection strategy") << strategy;
        // The strategy is refused even with no segments to join, so an empty layer does not hide a
        // bad setting.
        EXPECT_EQ(failureOf(layer, {}, p), "Unknown layer connection strategy") << strategy;
    }
    // Every served strategy connects nothing to nothing.
    for (const std::int32_t strategy : {0, 1, 2}) {
        FourAxisContours::PlannerParameters p = researchParameters();
        p.connection_strategy = strategy;
        EXPECT_TRUE(
            research::ConnectLayerSegments(layer, {}, FourAxisContours::MiddlePlanner(p), true)
                .empty())
            << strategy;
    }
}

TEST(ResearchFigure9, TwoSegmentsBecomeOneClosedCircuit)
{
    const FourAxisContours::LayerAtoms layer = roundLayer();
    // Atoms 0 to 9 and 18 to 27 are cut, which leaves a 90 degree gap on each side for the tour to
    // cross.
    const std::vector<FourAxisContours::MdsSegment> segments = {segmentOf(layer, 0, 0, 10),
                                                                segmentOf(layer, 0, 18, 10)};
    // Lifted 10 mm the tool passes over the quarter between the segments.
    FourAxisContours::PlannerParameters p = researchParameters();
    // Tool points lie at radius 11; pulled straight out by 10 mm they reach 21, where a straight
    // move over 90 degrees stays 14.8 from the centre, outside the contour's 10.
    p.retract_distance_mm = 10.0f;
    const std::vector<FourAxisContours::MdsPose> path =
        research::ConnectLayerSegments(layer, segments, FourAxisContours::MiddlePlanner(p), true);
    ASSERT_GT(path.size(), 20u);
    std::size_t cuts = 0;
    for (std::size_t k = 0; k < path.size(); ++k) {
        cuts += path[k].motion == research::kCut ? 1 : 0;
        EXPECT_EQ(path[k].layer, 7);
        if (k > 0) {
            // Unwrapped angles must run on without a jump of half a turn or more, also across the
            // transfers.
            EXPECT_LT(std::fabs(path[k].unwrappedAngle - path[k - 1].unwrappedAngle), 3.1415927f)
                << k;
        }
    }
    // Ten atoms in each of two segments: every atom is cut once, and no connecting pose counts as
    // a cut.
    EXPECT_EQ(cuts, 20u);
    // It starts on segment 0 and comes back there with a transfer.
    EXPECT_EQ(path.front().toolPoint, layer.contours[0][0].toolPoint);
    EXPECT_EQ(path.back().toolPoint, path.front().toolPoint);
    EXPECT_EQ(path.back().angle, path.front().angle);
    EXPECT_EQ(path.back().motion, research::kTransfer);
}

TEST(ResearchFigure9, AWholeContourRunsForwardAndNeedsNoClosingMove)
{
    const FourAxisContours::LayerAtoms layer = roundLayer();
    const FourAxisContours::MdsSegment whole = segmentOf(layer, 0, 0, 36);
    const FourAxisContours::MiddlePlanner planner(researchParameters());
    std::vector<FourAxisContours::MdsPose> forward;
    FourAxisContours::CheckCuttingDirection(forward, layer, whole, false, planner, true);
    const std::vector<FourAxisContours::MdsPose> path =
        research::ConnectLayerSegments(layer, {whole}, planner, true);
    // Equal length shows that no closing pose was added, and it keeps the index into forward valid
    // below.
    ASSERT_EQ(path.size(), forward.size());
    for (std::size_t k = 0; k < path.size(); ++k) {
        EXPECT_EQ(path[k].toolPoint, forward[k].toolPoint) << k;
        EXPECT_EQ(path[k].angle, forward[k].angle) << k;
    }
}

TEST(ResearchFigure9, ALayerWithoutATourNamesItsSlice)
{
    // Lifted only 1 mm, the tool cannot pass between the two far segments.
    const FourAxisContours::LayerAtoms layer = roundLayer();
    FourAxisContours::PlannerParameters p = researchParameters();
    // At radius 12 the same straight move would pass 8.5 from the centre, inside the contour.
    p.retract_distance_mm = 1.0f;
    EXPECT_EQ(failureOf(layer, {segmentOf(layer, 0, 0, 10), segmentOf(layer, 0, 18, 10)}, p),
              "Unable to solve the Figure 9 endpoint TSP in layer 7");
}

} // namespace
