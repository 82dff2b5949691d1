// Continuous cutting motions of a research slice: how finely a motion is
// sampled, which atoms it must stay clear of (both end poses included), the
// candidate directions of an atom, and the repair of a chain by turning a
// pose or by a lifted transfer, on short straight contours beside a wall.

#include "toolpath/fouraxis/research/ContinuousCutCheck.h"
#include "toolpath/fouraxis/research/PoseMoves.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"
#include "toolpath/fouraxis/research/UnsafeMotionRepair.h"

#include "tests/toolpath/fouraxis/research/ResearchLayers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using namespace brenwick::test::fouraxis::research;
namespace research = FourAxisResearch;
using Poses = std::vector<FourAxisContours::MdsPose>;

// A 3 mm ball-end tool, so that a wall a little way off only meets the
// tool's own direction.
FourAxisContours::MiddlePlanner shortTool()
{
    FourAxisContours::PlannerParameters p = researchParameters();
    p.tool_length_mm = 3.0f;
    p.cutting_tool.overallLength = 3.0;
    p.cutting_tool.cuttingLength = 3.0;
    return FourAxisContours::MiddlePlanner(p);
}

// Contour 0: atoms 6 mm apart whose tool points are (0, 6k), their chords
// 1.2 mm behind at x = -1.2; the wall atoms, each a contour of its own,
// given by contact point, normal and chord length.
struct WallCase
{
    FourAxisContours::LayerAtoms layer;

    WallCase(int atoms, std::vector<std::pair<glm::vec3, float>> walls, float chord = 1.0f)
    {
        layer.layer = 7;
        std::vector<FourAxisContours::ContourAtom> line;
        for (int k = 0; k < atoms; ++k) {
            line.push_back(atomAt({-1.2f, 6.0f * float(k), 0.0f}, 0.0f));
            line.back().toolPoint = {0.0f, 6.0f * float(k), 0.0f};
            line.back().arcs = {arcOf()};
        }
        layer.contours.push_back(line);
        for (const auto& [contact, normalDeg] : walls)
            layer.contours.push_back({atomAt(contact, normalDeg, chord)});
    }
    // Pose k at atom k's tool point, its tool at angleDeg.
    FourAxisContours::MdsPose pose(int k, float angleDeg) const
    {
        return poseAt(layer.contours[0][std::size_t(k)].toolPoint, degrees(angleDeg));
    }
    Poses chain(std::vector<float> anglesDeg) const
    {
        Poses poses;
        for (std::size_t k = 0; k < anglesDeg.size(); ++k)
            poses.push_back(pose(int(k), anglesDeg[k]));
        poses.front().motion = research::kTransfer;
        return poses;
    }
    bool allTestedSafe(const Poses& poses, const FourAxisContours::MiddlePlanner& planner) const
    {
        for (std::size_t k = 1; k < poses.size(); ++k)
            if (poses[k].motion == research::kCut && !poses[k].flag &&
                !research::IsPosePairCutSafe(poses[k - 1], poses[k], layer, planner))
                return false;
        return true;
    }
};

TEST(ContinuousCutCheck, IntervalsFollowTheLongerOfDistanceAndTurn)
{
    struct Case
    {
        const char* name;
        glm::vec3 to;
        float turnDeg, spacing;
        int intervals;
    };
    const Case cases[] = {
        {"the same pose: both ends only", {0, 0, 0}, 0, 0.5f, 1},
        {"12 degrees over 0.5 mm", {0.5f, 0, 0}, 12, 1.0f, 5},
        {"4 mm at 0.5 mm", {0, 4, 0}, 0, 0.5f, 8},
        {"one step counts as one", {0.5f, 0, 0}, 0, 0.5f, 1},
        {"spacing 0 read as 0.001", {0.01f, 0, 0}, 0, 0.0f, 10},
    };
    for (const Case& c : cases) {
        const FourAxisContours::MdsPose from = poseAt({0, 0, 0}, 0.3f);
        FourAxisContours::MdsPose to = poseAt(c.to, 0.3f + degrees(c.turnDeg));
        EXPECT_EQ(research::ContinuousCutIntervals(from, to, c.spacing), c.intervals) << c.name;
    }
}

TEST(ContinuousCutCheck, BothEndPosesAreTestedAgainstOtherAtoms)
{
    const FourAxisContours::MiddlePlanner planner = shortTool();
    // A wall whose nearest point is 0.95 mm off pose 5's tool; the motion's
    // inner samples pass more than 1.4 mm from it.
    const WallCase wall(6, {{{1.5f, 30.95f, 0.0f}, 90.0f}}, 2.0f);
    const FourAxisContours::MdsPose from = wall.pose(0, 0), to = wall.pose(5, 0);
    EXPECT_FALSE(research::IsContinuousCutSafe(from, to, wall.layer, 0, 0, 5, planner));
    EXPECT_FALSE(research::IsContinuousCutSafe(to, from, wall.layer, 0, 5, 0, planner));
    EXPECT_TRUE(
        research::PoseMoveClear(from, to, research::FlattenLayerAtoms(wall.layer), planner, 0.5f));
    // Without the wall the same motion is clear.
    const WallCase open(6, {});
    EXPECT_TRUE(research::IsContinuousCutSafe(from, to, open.layer, 0, 0, 5, planner));
    EXPECT_TRUE(research::IsPosePairCutSafe(from, to, open.layer, planner));
}

TEST(ContinuousCutCheck, PosePairsNeedOneContour)
{
    const FourAxisContours::MiddlePlanner planner = shortTool();
    const WallCase layer(3, {{{-1.0f, 40.0f, 0.0f}, 0.0f}});
    const FourAxisContours::MdsPose onLine = layer.pose(0, 0);
    const FourAxisContours::MdsPose onOther = poseAt({0, 40, 0}, 0);
    EXPECT_FALSE(research::IsPosePairCutSafe(onLine, onOther, layer.layer, planner));
    EXPECT_TRUE(research::IsPosePairCutSafe(onLine, layer.pose(1, 0), layer.layer, planner));
    EXPECT_FALSE(research::IsPosePairCutSafe(onLine, layer.pose(1, 0),
                                             FourAxisContours::LayerAtoms{}, planner));
}

TEST(ContinuousCutCheck, CandidateDirectionsNearestTheReferenceFirst)
{
    EXPECT_TRUE(research::OrderedReachableDirections({}, 0.0f).empty());
    EXPECT_TRUE(
        research::OrderedReachableDirections({FourAxisContours::DirectionArc{}}, 0.0f).empty());
    // 1 and 71 lie 5 degrees either way of 0 and share a key.
    const std::vector<std::int32_t> ordered =
        research::OrderedReachableDirections({arcOf({70, 71}), arcOf({1, 2, 3})}, 0.0f);
    ASSERT_EQ(ordered.size(), 5u);
    EXPECT_EQ(std::vector<std::int32_t>(ordered.begin() + 2, ordered.end()),
              (std::vector<std::int32_t>{2, 70, 3}));
    EXPECT_TRUE((ordered[0] == 1 && ordered[1] == 71) || (ordered[0] == 71 && ordered[1] == 1));
    EXPECT_EQ(research::OrderedReachableDirections({arcOf({30, 31, 32})}, degrees(160)),
              (std::vector<std::int32_t>{32, 31, 30}));
}

TEST(UnsafeMotionRepair, ShortChainsPassUnchanged)
{
    const FourAxisContours::MiddlePlanner planner = shortTool();
    const WallCase wall(3, {{{2.5f, 0.0f, 0.0f}, 0.0f}});
    for (std::size_t n : {0u, 1u}) {
        Poses chain = n == 0 ? Poses{} : wall.chain({0});
        const Poses before = chain;
        research::ReorientUnsafeMotions(chain, wall.layer, planner);
        EXPECT_EQ(chain.size(), before.size());
        EXPECT_EQ(research::ReplaceUnsafeMotions(chain, wall.layer, planner).size(), n);
    }
}

TEST(UnsafeMotionRepair, TurningAPoseKeepsItsPoints)
{
    const FourAxisContours::MiddlePlanner planner = shortTool();
    // A small wall half a millimetre beyond pose 2's tool tip: a tool
    // turned far enough passes it on both motions.
    const WallCase wall(5, {{{3.5f, 12.0f, 0.0f}, 0.0f}}, 0.2f);
    Poses chain = wall.chain({0, 0, 0, 0, 0});
    ASSERT_FALSE(wall.allTestedSafe(chain, planner));
    const Poses before = chain;
    research::ReorientUnsafeMotions(chain, wall.layer, planner);
    ASSERT_EQ(chain.size(), before.size());
    EXPECT_TRUE(wall.allTestedSafe(chain, planner));
    EXPECT_NE(chain[2].angle, before[2].angle);
    for (std::size_t k = 0; k < chain.size(); ++k) {
        EXPECT_EQ(chain[k].toolPoint, before[k].toolPoint) << k;
        EXPECT_EQ(chain[k].contactPoint, before[k].contactPoint) << k;
        EXPECT_EQ(chain[k].motion, before[k].motion) << k;
        EXPECT_NEAR(chain[k].toolDirection.x, std::cos(chain[k].angle), 1e-6f) << k;
    }
    // Nothing is left for the final pass.
    EXPECT_EQ(research::ReplaceUnsafeMotions(chain, wall.layer, planner).size(), chain.size());
}

TEST(UnsafeMotionRepair, TheLastPoseIsMadeSafeByTurningTheOneBefore)
{
    const FourAxisContours::MiddlePlanner planner = shortTool();
    // Pose 3 at 0 degrees and pose 4 at 90 are clear; the half-way sample at
    // 45 degrees meets the wall, which a tool at 90 passes.
    const WallCase wall(5, {{{1.77f, 22.77f, 0.0f}, 45.0f}}, 0.2f);
    Poses chain = wall.chain({0, 0, 0, 0, 90});
    ASSERT_FALSE(wall.allTestedSafe(chain, planner));
    research::ReorientUnsafeMotions(chain, wall.layer, planner);
    EXPECT_TRUE(wall.allTestedSafe(chain, planner));
    EXPECT_NEAR(chain[4].angle, degrees(90), 1e-5f);
    EXPECT_NE(chain[3].angle, 0.0f);
}

TEST(UnsafeMotionRepair, AMotionIntoPoseOneIsReplacedByATransfer)
{
    const FourAxisContours::MiddlePlanner planner = shortTool();
    // Two poses only: no pose to turn on either side.
    const WallCase wall(2, {{{1.77f, 4.77f, 0.0f}, 45.0f}}, 0.2f);
    Poses chain = wall.chain({0, 90});
    ASSERT_FALSE(wall.allTestedSafe(chain, planner));
    const Poses before = chain;
    research::ReorientUnsafeMotions(chain, wall.layer, planner);
    EXPECT_EQ(chain[0].angle, before[0].angle);
    EXPECT_EQ(chain[1].angle, before[1].angle);
    const Poses out = research::ReplaceUnsafeMotions(chain, wall.layer, planner);
    ASSERT_GT(out.size(), 2u);
    EXPECT_EQ(out[1].motion, research::kRetract);
    EXPECT_EQ(out.back().toolPoint, before[1].toolPoint);
    EXPECT_EQ(out.back().motion, research::kTransfer);
    EXPECT_FALSE(out.back().flag);
}

TEST(UnsafeMotionRepair, LinksTransfersAndRetractsAreNeverTested)
{
    const FourAxisContours::MiddlePlanner planner = shortTool();
    const WallCase wall(5, {{{2.5f, 12.0f, 0.0f}, 0.0f}});
    struct Case
    {
        std::int32_t motion;
        bool flag;
    };
    for (const Case c : {Case{research::kCut, true}, Case{research::kTransfer, false},
                         Case{research::kRetract, false}}) {
        Poses chain = wall.chain({0, 0, 0});
        chain[2].motion = c.motion;
        chain[2].flag = c.flag;
        const Poses before = chain;
        research::ReorientUnsafeMotions(chain, wall.layer, planner);
        EXPECT_EQ(chain[2].angle, before[2].angle) << c.motion;
        const Poses out = research::ReplaceUnsafeMotions(chain, wall.layer, planner);
        ASSERT_EQ(out.size(), 3u) << c.motion;
        EXPECT_EQ(out[2].motion, c.motion);
        EXPECT_EQ(out[2].flag, c.flag);
    }
}

TEST(UnsafeMotionRepair, ACutAcrossContoursBecomesALiftedTransfer)
{
    const FourAxisContours::MiddlePlanner planner = shortTool();
    const WallCase layer(2, {{{-1.0f, 12.0f, 0.0f}, 0.0f}});
    Poses chain = layer.chain({0});
    chain.push_back(poseAt({0, 12, 0}, 0));
    const Poses out = research::ReplaceUnsafeMotions(chain, layer.layer, planner);
    ASSERT_GT(out.size(), 2u);
    EXPECT_EQ(out[1].motion, research::kRetract);
    EXPECT_EQ(out.back().motion, research::kTransfer);
    EXPECT_EQ(out.back().toolPoint, chain.back().toolPoint);
}

TEST(UnsafeMotionRepair, NoClearTransferFailsTheSlice)
{
    const FourAxisContours::MiddlePlanner planner = shortTool();
    // The wall runs through pose 1's own tool: no approach reaches it.
    const WallCase wall(2, {{{1.5f, 6.0f, 0.0f}, 0.0f}});
    const Poses chain = wall.chain({0, 0});
    try {
        research::ReplaceUnsafeMotions(chain, wall.layer, planner);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Unable to replace an unsafe continuous cutting motion in slice 7");
    }
}

} // namespace
