// Moves between research poses: how many intermediate poses a move gets,
// how a reversed list carries its motions, which atoms of the move's own
// contour are no obstacle (at exactly the exclusion distance and across the
// contour's seam), and whether a sweep passes an obstacle.

#include "toolpath/fouraxis/research/PoseMoves.h"
#include "toolpath/fouraxis/research/ResearchMotion.h"

#include "tests/toolpath/fouraxis/research/ResearchLayers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace brenwick::test::fouraxis::research;
namespace research = FourAxisResearch;

TEST(ResearchMoveSweeps, TransitionPoseCounts)
{
    struct Case
    {
        const char* what;
        FourAxisContours::MdsPose end;
        bool includeEnd;
        std::size_t poses;
    };
    const FourAxisContours::MdsPose start = poseAt({0, 0, 0}, 0.0f);
    const Case cases[] = {
        {"same place, end included", start, true, 1},
        {"same place, end left out", start, false, 0},
        {"quarter turn in place, end included", poseAt({0, 0, 0}, degrees(90)), true, 18},
        {"quarter turn in place, end left out", poseAt({0, 0, 0}, degrees(90)), false, 17},
        {"2 mm at a 0.5 mm step", poseAt({2, 0, 0}, 0.0f), true, 4},
    };
    const FourAxisContours::MiddlePlanner planner(researchParameters());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FourAxisContours::MdsPose> poses;
        research::AppendTransitionPoses(poses, start, c.end, research::kRetract, c.includeEnd, 0.5f,
                                        planner);
        ASSERT_EQ(poses.size(), c.poses);
        for (const FourAxisContours::MdsPose& p : poses)
            EXPECT_EQ(p.motion, research::kRetract);
        if (c.includeEnd && !poses.empty()) {
            EXPECT_EQ(poses.back().toolPoint, c.end.toolPoint);
            EXPECT_NEAR(poses.back().unwrappedAngle, c.end.unwrappedAngle, 1e-6f);
        }
    }
}

TEST(ResearchMoveSweeps, ReversalMovesTheLabelsWithTheirMoves)
{
    FourAxisContours::MdsPose p0 = poseAt({0, 0, 0}, degrees(350), research::kCut);
    FourAxisContours::MdsPose p1 = poseAt({1, 0, 0}, degrees(10), research::kTransfer);
    FourAxisContours::MdsPose p2 = poseAt({2, 0, 0}, degrees(20), research::kRetract);
    p2.flag = true;
    const std::vector<FourAxisContours::MdsPose> reversed = research::ReversePoses({p0, p1, p2});
    ASSERT_EQ(reversed.size(), 3u);
    EXPECT_EQ(reversed[0].toolPoint, p2.toolPoint);
    EXPECT_EQ(reversed[0].motion, research::kTransfer);
    EXPECT_FALSE(reversed[0].flag);
    EXPECT_EQ(reversed[1].motion, research::kRetract); // the move p1 -> p2, run backwards
    EXPECT_TRUE(reversed[1].flag);
    EXPECT_EQ(reversed[2].motion, research::kTransfer);
    EXPECT_FALSE(reversed[2].flag);
    // Unwrapped again from p2: 20, 10, then -10 degrees (not 350).
    EXPECT_FLOAT_EQ(reversed[0].unwrappedAngle, degrees(20));
    EXPECT_NEAR(reversed[1].unwrappedAngle, degrees(10), 1e-6f);
    EXPECT_NEAR(reversed[2].unwrappedAngle, degrees(-10), 1e-6f);
}

// The exclusion distance made a power of two, so the arc lengths along the
// contour below are exact.
FourAxisContours::MiddlePlanner exactExclusionPlanner(float& h)
{
    FourAxisContours::PlannerParameters p = researchParameters();
    p.tool_tip_radius_mm = 0.001f;
    float spacing = 2.0f / 1.1f;
    for (int k = 0; k < 8 && 1.1f * spacing != 2.0f; ++k)
        spacing = std::nextafter(spacing, 1.1f * spacing < 2.0f ? 3.0f : 0.0f);
    p.atomic_spacing_mm = spacing;
    const FourAxisContours::MiddlePlanner planner(p);
    const auto& q = planner.Parameters();
    h = std::max(2.2f * q.tool_tip_radius_mm, 1.1f * q.atomic_spacing_mm);
    return planner;
}

TEST(ResearchMoveSweeps, OwnContourExclusionAtExactlyHAndAcrossTheSeam)
{
    float h = 0.0f;
    const FourAxisContours::MiddlePlanner planner = exactExclusionPlanner(h);
    ASSERT_EQ(h, 2.0f);
    // A square of side 2h with an atom every h: arc lengths 0, h, ..., 7h, perimeter 8h.
    const glm::vec2 corners[] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    FourAxisContours::LayerAtoms layer;
    layer.contours.resize(2);
    for (const glm::vec2& c : corners) {
        FourAxisContours::ContourAtom atom;
        atom.toolPoint = glm::vec3(h * c.x, h * c.y, 0.0f);
        layer.contours[0].push_back(atom);
    }
    layer.contours[1] = circleAtoms(3, 50.0f);

    const auto indicesOf = [&](const research::ObstacleList& list) {
        std::vector<int> out;
        for (const FourAxisContours::ContourAtom* atom : list)
            out.push_back(atom >= &layer.contours[1][0] && atom <= &layer.contours[1][2]
                              ? 100 + int(atom - &layer.contours[1][0])
                              : int(atom - &layer.contours[0][0]));
        return out;
    };
    // Atom 1 lies h along from atom 0, atom 7 h across the seam: neither is
    // an obstacle; the other contour always is.
    EXPECT_EQ(indicesOf(research::CollectObstacleAtoms(layer, 0, 0, 0, planner)),
              (std::vector<int>{2, 3, 4, 5, 6, 100, 101, 102}));
    EXPECT_EQ(indicesOf(research::CollectObstacleAtoms(layer, 0, 0, 4, planner)),
              (std::vector<int>{2, 6, 100, 101, 102}));
    // The pose nearest atom 3 (4h, h): excluded about that atom alone.
    EXPECT_EQ(indicesOf(research::ObstacleAtomsNearPose(layer, poseAt({2.1f * h, 0.9f * h, 0}, 0),
                                                        planner)),
              (std::vector<int>{0, 1, 5, 6, 7, 100, 101, 102}));
    EXPECT_TRUE(research::ObstacleAtomsNearPose(FourAxisContours::LayerAtoms{},
                                                poseAt({0, 0, 0}, 0), planner)
                    .empty());
}

TEST(ResearchMoveSweeps, ASweepIsBlockedOnlyByWhatItPasses)
{
    // The tool points along +y; a wall atom at x = 5 across y 0..2.
    FourAxisContours::ContourAtom wall;
    wall.startPoint = {5.0f, 0.5f, 0.0f};
    wall.endPoint = {5.0f, 2.0f, 0.0f};
    const research::ObstacleList obstacles{&wall};
    const FourAxisContours::MiddlePlanner planner(researchParameters());
    const FourAxisContours::MdsPose a = poseAt({0, 0, 0}, degrees(90));
    struct Case
    {
        const char* what;
        FourAxisContours::MdsPose end;
        bool clear;
    };
    const Case cases[] = {
        {"across the wall", poseAt({10, 0, 0}, degrees(90)), false},
        {"stopping short of it", poseAt({3, 0, 0}, degrees(90)), true},
        {"above it", poseAt({0, 10, 0}, degrees(90)), true},
        {"turning away from it in place", poseAt({0, 0, 0}, degrees(200)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(research::PoseMoveClear(a, c.end, obstacles, planner, 0.5f), c.clear);
        EXPECT_TRUE(research::PoseMoveClear(a, c.end, {}, planner, 0.5f));
    }
    // A tool whose radii are within the allowance never collides.
    FourAxisContours::PlannerParameters thin = researchParameters();
    thin.collision_allowance_mm = 2.0f;
    EXPECT_TRUE(research::PoseMoveClear(a, cases[0].end, obstacles,
                                        FourAxisContours::MiddlePlanner(thin), 0.5f));
}

} // namespace
