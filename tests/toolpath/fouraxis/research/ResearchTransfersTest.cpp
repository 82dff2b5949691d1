// Joins between research poses: a direct move where nothing is in the way,
// the short way round the rotary axis, one lift over a wall, the growing
// lifts and the safe cylinder of the lifted planner, and the direct-join
// test that refuses lifted joins.

#include "toolpath/fouraxis/research/PoseTransfers.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include "tests/toolpath/fouraxis/research/ResearchLayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace brenwick::test::fouraxis::research;
namespace research = FourAxisResearch;

// A wall of atoms at x = 5 from y = 0.5 up to `top`, in 1 mm pieces.
std::vector<FourAxisContours::ContourAtom> wallUpTo(float top)
{
    std::vector<FourAxisContours::ContourAtom> wall;
    for (float y = 0.5f; y < top; y += 1.0f) {
        FourAxisContours::ContourAtom atom;
        atom.startPoint = {5.0f, y, 0.0f};
        atom.endPoint = {5.0f, std::min(y + 1.0f, top), 0.0f};
        atom.contactPoint = atom.startPoint;
        wall.push_back(atom);
    }
    return wall;
}

research::ObstacleList listOf(const std::vector<FourAxisContours::ContourAtom>& atoms)
{
    research::ObstacleList list;
    for (const auto& atom : atoms)
        list.push_back(&atom);
    return list;
}

float highestY(const std::vector<FourAxisContours::MdsPose>& poses)
{
    float y = -1e9f;
    for (const auto& p : poses)
        y = std::max(y, p.toolPoint.y);
    return y;
}

TEST(ResearchTransfers, ADirectJoinTurnsTheShortWay)
{
    const FourAxisContours::MiddlePlanner planner(researchParameters());
    const FourAxisContours::MdsPose start = poseAt({0, 0, 0}, 0.0f);
    const FourAxisContours::MdsPose end = poseAt({3, 4, 0}, degrees(350));
    const research::PoseJoin join = research::PlanPoseTransfer(start, end, {}, planner);
    ASSERT_TRUE(join.ok);
    EXPECT_EQ(join.kind, research::kDirectJoin);
    EXPECT_FLOAT_EQ(join.length_mm, 5.0f);
    ASSERT_FALSE(join.poses.empty());
    for (const FourAxisContours::MdsPose& p : join.poses) {
        EXPECT_EQ(p.motion, research::kTransfer);
        EXPECT_LE(p.unwrappedAngle, 0.0f);
        EXPECT_GT(p.unwrappedAngle, degrees(-10));
    }
    EXPECT_NE(join.poses.back().toolPoint, end.toolPoint); // the end pose is not part of it
    EXPECT_NEAR(research::MatchEndAngle(start, end).unwrappedAngle, degrees(-10), 1e-6f);
}

TEST(ResearchTransfers, AWallIsPassedByOneLift)
{
    const FourAxisContours::MiddlePlanner planner(researchParameters()); // retract 5
    const std::vector<FourAxisContours::ContourAtom> wall = wallUpTo(2.0f);
    const FourAxisContours::MdsPose start = poseAt({0, 0, 0}, degrees(90));
    const FourAxisContours::MdsPose end = poseAt({10, 0, 0}, degrees(90));
    const research::PoseJoin join = research::PlanPoseTransfer(start, end, listOf(wall), planner);
    ASSERT_TRUE(join.ok);
    EXPECT_EQ(join.kind, research::kLiftedJoin);
    EXPECT_FLOAT_EQ(join.length_mm, 2.0f * 5.0f + 10.0f);
    EXPECT_FLOAT_EQ(highestY(join.poses), 5.0f);
    // Up and across as retracts, then down as transfers.
    const auto firstTransfer =
        std::find_if(join.poses.begin(), join.poses.end(), [](const FourAxisContours::MdsPose& p) {
            return p.motion == research::kTransfer;
        });
    ASSERT_NE(firstTransfer, join.poses.end());
    EXPECT_TRUE(std::all_of(join.poses.begin(), firstTransfer,
                            [](const auto& p) { return p.motion == research::kRetract; }));
    EXPECT_TRUE(std::all_of(firstTransfer, join.poses.end(),
                            [](const auto& p) { return p.motion == research::kTransfer; }));
    EXPECT_FALSE(
        research::DirectJoinClear(0, false, 1, true, {{start}, {end}}, listOf(wall), planner));
    EXPECT_TRUE(research::DirectJoinClear(0, false, 1, true, {{start}, {end}}, {}, planner));
}

TEST(ResearchTransfers, LiftHeightsGrowUpToThreeRetractDistances)
{
    struct Case
    {
        const char* what;
        float retract;
        float wallTop;
        float lift; // 0: no lift clears, the safe cylinder is taken
    };
    // The tool's radius is 1, so a lift h clears a wall whose top is below h - 1.
    const Case cases[] = {
        {"retract 20: the first height", 20.0f, 15.0f, 20.0f},
        {"retract 20: the second height", 20.0f, 22.0f, 25.0f},
        {"retract 20: the ninth height", 20.0f, 58.5f, 60.0f},
        {"retract 20: nothing past 60", 20.0f, 61.5f, 0.0f},
        {"retract 2: one height only", 2.0f, 3.5f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FourAxisContours::PlannerParameters p = researchParameters();
        p.retract_distance_mm = c.retract;
        const FourAxisContours::MiddlePlanner planner(p);
        const std::vector<FourAxisContours::ContourAtom> wall = wallUpTo(c.wallTop);
        const FourAxisContours::MdsPose start = poseAt({0, 0, 0}, degrees(90));
        const FourAxisContours::MdsPose end = poseAt({10, 0, 0}, degrees(90));
        const research::PoseJoin join =
            research::PlanLiftedTransfer(start, end, {}, {}, listOf(wall), planner);
        ASSERT_TRUE(join.ok);
        EXPECT_EQ(join.kind, research::kLiftedJoin);
        if (c.lift > 0.0f) {
            EXPECT_FLOAT_EQ(highestY(join.poses), c.lift);
            EXPECT_NEAR(join.length_mm, 2.0f * c.lift + 10.0f, 1e-3f);
        } else {
            // Round the axis at the wall's reach (its farthest contact
            // point) + tool length + shank + 5.
            float reach = 0.0f;
            for (const auto& a : wall)
                reach = std::max(reach, glm::length(glm::vec2(a.contactPoint)));
            const float radius = reach + 40.0f + 1.0f + 5.0f;
            float farthest = 0.0f;
            for (const auto& q : join.poses)
                farthest = std::max(farthest, glm::length(glm::vec2(q.toolPoint)));
            EXPECT_NEAR(farthest, radius, 1e-3f);
        }
    }
}

TEST(ResearchTransfers, AStartOnTheAxisLeavesAlongItsTool)
{
    const FourAxisContours::MiddlePlanner planner(researchParameters());
    // Retract 5 straight up from the axis at 90 degrees: the lifted start is
    // off the axis; from a start 5 mm below the axis it is on it.
    const FourAxisContours::MdsPose start = poseAt({0, -5, 0}, degrees(90));
    const FourAxisContours::MdsPose end = poseAt({10, -5, 0}, degrees(90));
    const std::vector<FourAxisContours::ContourAtom> wall = wallUpTo(100.0f);
    std::vector<FourAxisContours::ContourAtom> shifted = wall;
    for (auto& a : shifted) {
        a.startPoint.y -= 5.0f;
        a.endPoint.y -= 5.0f;
    }
    const research::PoseJoin join =
        research::PlanLiftedTransfer(start, end, {}, {}, listOf(shifted), planner);
    ASSERT_TRUE(join.ok);
    // Its first pose past the lift heads out along +y, the start's tool.
    bool outward = false;
    for (const auto& q : join.poses)
        outward = outward || (q.toolPoint.y > 20.0f && std::fabs(q.toolPoint.x) < 1e-4f);
    EXPECT_TRUE(outward);
}

} // namespace
