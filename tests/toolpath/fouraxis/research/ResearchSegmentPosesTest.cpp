// One MDS segment as cutting poses, through the one body both stages share:
// how a whole contour is closed, smoothing windows that cancel, A angles
// across the seam, the stage difference at a tapered ball, and segments
// that name atoms their layer does not hold.

#include "toolpath/fouraxis/contours/CuttingDirection.h"

#include "tests/toolpath/fouraxis/research/ResearchLayers.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace brenwick::test::fouraxis::research;

// A contour of n atoms on a circle whose every atom holds directions 0..5
// (0 to 25 degrees); the last atom's normal at lastDeg, the others at 0.
FourAxisContours::LayerAtoms fanContour(int n, float lastDeg)
{
    FourAxisContours::LayerAtoms layer;
    layer.layer = 7;
    layer.contours = {circleAtoms(n, 10.0f)};
    for (int i = 0; i < n; ++i)
        layer.contours[0][std::size_t(i)].normal = {1.0f, 0.0f, 0.0f};
    // Turning only the last normal sets the gap that decides the closing: the first pose stands at
    // 0 degrees, so the ends are lastDeg apart. Needs at least one atom.
    layer.contours[0].back().normal = {std::cos(degrees(lastDeg)), std::sin(degrees(lastDeg)),
                                       0.0f};
    return layer;
}

// Names the atoms of contour 0 once each, in order, with the same directions for all of them,
// which is what makes the segment a whole contour.
FourAxisContours::MdsSegment wholeContour(const FourAxisContours::LayerAtoms& layer,
                                          std::vector<int> arc)
{
    FourAxisContours::MdsSegment segment;
    segment.layer = layer.layer;
    for (std::size_t i = 0; i < layer.contours[0].size(); ++i) {
        segment.atoms.push_back(std::int32_t(i));
        segment.arcs.push_back(arcOf(arc));
    }
    return segment;
}

TEST(ResearchSegmentPoses, AWholeContourClosesOnItsFirstPoseOrWalksBack)
{
    struct Case
    {
        float lastDeg;
        std::size_t poses; // of a contour of 4 atoms
        const char* what;
    };
    // The two cases lie on either side of the limit for closing directly. Four atoms give four
    // poses; 10 degrees apart adds one copy, 4 + 1 = 5, and 15 degrees apart adds the three poses
    // of the way back, 4 + 3 = 7.
    const Case cases[] = {
        {10.0f, 5, "ends 10 degrees apart: a copy of the first pose"},
        {15.0f, 7, "ends 15 degrees apart: back over poses 2, 1, 0 (2n - 1)"},
    };
    const FourAxisContours::MiddlePlanner planner(researchParameters());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FourAxisContours::LayerAtoms layer = fanContour(4, c.lastDeg);
        // Directions are 5 degrees apart, so 10 and 15 degrees are directions 2 and 3 and both are
        // on offer. The last pose can therefore stand exactly on its normal.
        const FourAxisContours::MdsSegment segment = wholeContour(layer, {0, 1, 2, 3, 4, 5});
        std::vector<FourAxisContours::MdsPose> poses;
        FourAxisContours::CheckCuttingDirection(poses, layer, segment, false, planner, true);
        ASSERT_EQ(poses.size(), c.poses);
        // Both ways of closing must end on the first pose, whether it was copied or walked back
        // to.
        EXPECT_EQ(poses.back().toolPoint, poses.front().toolPoint);
        EXPECT_EQ(poses.back().angle, poses.front().angle);
        // Index 3 is the last atom's own pose, ahead of anything the closing appended.
        EXPECT_NEAR(poses[3].angle, degrees(c.lastDeg), 1e-5f);
        // Without the close flag nothing is added.
        FourAxisContours::CheckCuttingDirection(poses, layer, segment, false, planner, false);
        // The vector still held 5 or 7 poses from the call before; a count of 4 shows that the
        // call replaces its contents and does not add to them.
        EXPECT_EQ(poses.size(), 4u);
    }
}

TEST(ResearchSegmentPoses, AWindowWhoseDirectionsCancelKeepsItsAngle)
{
    // Normals 120 degrees apart round a closed contour of three atoms: every
    // smoothing window sums to nothing, so every angle stays.
    FourAxisContours::LayerAtoms layer;
    // The unit normals stand at 0, 120 and 240 degrees: (1, 0), (-0.5, 0.866) and (-0.5, -0.866),
    // which add up to zero.
    layer.contours = {circleAtoms(3, 10.0f)};
    FourAxisContours::MdsSegment segment;
    for (int i = 0; i < 3; ++i) {
        segment.atoms.push_back(i);
        segment.arcs.push_back(arcOf());
    }
    FourAxisContours::PlannerParameters p = researchParameters();
    // Ten passes let even a small turn per pass build up. An angle taken from a sum that is zero
    // but for rounding would be arbitrary, so such a window has to leave its pose alone.
    p.direction_smoothing_iterations = 10;
    std::vector<FourAxisContours::MdsPose> poses;
    FourAxisContours::CheckCuttingDirection(poses, layer, segment, false,
                                            FourAxisContours::MiddlePlanner(p), false);
    ASSERT_EQ(poses.size(), 3u);
    EXPECT_FLOAT_EQ(poses[0].angle, 0.0f);
    // 24 steps of 5 degrees are 120 degrees, the atom's own normal; the next pose has 48 steps,
    // 240 degrees.
    EXPECT_FLOAT_EQ(poses[1].angle, 24.0f * kStep);
    EXPECT_FLOAT_EQ(poses[2].angle, 48.0f * kStep);
}

TEST(ResearchSegmentPoses, UnwrappedAnglesRiseAcrossTheSeam)
{
    // An open run of four atoms with one direction each: 350, 355, 0, 5 degrees.
    FourAxisContours::LayerAtoms layer;
    // The circle has twelve atoms and the segment names only four, so the run stays open.
    layer.contours = {circleAtoms(12, 10.0f)};
    const int directions[] = {70, 71, 0, 1};
    FourAxisContours::MdsSegment segment;
    for (int i = 0; i < 4; ++i) {
        auto& atom = layer.contours[0][std::size_t(i)];
        // The normal points along the one direction the atom offers, so the expected angle is the
        // same whether it is read from the normal or from the direction.
        atom.normal = {std::cos(float(directions[i]) * kStep),
                       std::sin(float(directions[i]) * kStep), 0.0f};
        segment.atoms.push_back(i);
        segment.arcs.push_back(arcOf({directions[i]}));
    }
    std::vector<FourAxisContours::MdsPose> poses;
    FourAxisContours::CheckCuttingDirection(
        poses, layer, segment, false, FourAxisContours::MiddlePlanner(researchParameters()), true);
    // The close flag was set, yet nothing is appended: closing applies to a segment that covers
    // its whole contour, not to an open run.
    ASSERT_EQ(poses.size(), 4u);
    const float expectedWrapped[] = {70 * kStep, 71 * kStep, 0.0f, kStep};
    // Past the seam the count goes on: direction 0 becomes step 72, 360 degrees, and direction 1
    // becomes step 73, 365 degrees. The A axis then moves 5 degrees there instead of turning back
    // 355.
    const float expectedUnwrapped[] = {70 * kStep, 71 * kStep, 72 * kStep, 73 * kStep};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(poses[i].angle, expectedWrapped[i], 1e-5f) << i;
        EXPECT_NEAR(poses[i].unwrappedAngle, expectedUnwrapped[i], 1e-4f) << i;
        EXPECT_EQ(poses[i].motion, 0);
        EXPECT_EQ(poses[i].toolPoint, layer.contours[0][i].toolPoint);
    }
}

TEST(ResearchSegmentPoses, OnlyTheFinishingStageShiftsATaperedBall)
{
    // A tapered ball of variant 1 whose chosen direction is 10 degrees off
    // the normal: the finishing stage moves the tool point so the ball
    // centre sits on the normal, the middle stage keeps the atom's point.
    FourAxisContours::LayerAtoms layer;
    layer.contours = {circleAtoms(12, 10.0f)};
    FourAxisContours::MdsSegment segment;
    segment.atoms = {0};
    // Direction 2 is 10 degrees and the only one on offer, so neither stage can choose the normal
    // itself.
    segment.arcs = {arcOf({2})};
    ToolGeometry taper = brenwick::test::fouraxis::contourTool(1.0, 3.0, 2);
    FourAxisContours::PlannerParameters m = researchParameters();
    m.cutting_tool = taper;
    FourAxisContours::PlannerParameters f = finishResearchParameters();
    f.cutting_tool = taper;
    // The finishing parameters carry a second tool for collisions, which is set to the same taper
    // so that both stages work with one shape.
    f.collision_tool = taper;
    FourAxisContours::MdsSegment finishSegment;
    finishSegment.atoms = segment.atoms;
    finishSegment.arcs = segment.arcs;

    std::vector<FourAxisContours::MdsPose> middle, finish;
    FourAxisContours::CheckCuttingDirection(middle, layer, segment, false,
                                            FourAxisContours::MiddlePlanner(m), false);
    FourAxisContours::CheckCuttingDirection(finish, layer, finishSegment, false,
                                            FourAxisContours::FinishPlanner(f), false);
    ASSERT_EQ(middle.size(), 1u);
    ASSERT_EQ(finish.size(), 1u);
    // With equal angles, the tool point is the only thing in which the stages can differ.
    EXPECT_EQ(middle[0].angle, finish[0].angle);
    EXPECT_EQ(middle[0].toolPoint, layer.contours[0][0].toolPoint);
    // The ball centre lies a length of 1 along the tool direction. The atom's point plus its
    // normal is where the centre would be with the tool standing on the normal. Unit vectors 10
    // degrees apart differ by 2 sin(5 degrees) = 0.174, so an unshifted point would miss the 1e-5
    // tolerance by far.
    const glm::vec3 centre = finish[0].toolPoint + finish[0].toolDirection;
    EXPECT_NEAR(
        glm::length(centre - (layer.contours[0][0].toolPoint + layer.contours[0][0].normal)), 0.0f,
        1e-5f);
}

TEST(ResearchSegmentPoses, SegmentsNamingWhatTheLayerLacksAreRefused)
{
    FourAxisContours::LayerAtoms layer;
    layer.contours = {circleAtoms(4, 10.0f)};
    struct Case
    {
        const char* what;
        std::int32_t contour;
        std::vector<std::int32_t> atoms;
        std::size_t arcs;
        std::string message;
    };
    // The layer holds one contour of four atoms, so atoms 0 to 3 and contour 0 exist. In the first
    // case only the last atom, 4, is out of range, so checking the first one would not be enough.
    const Case cases[] = {
        {"atom past the contour", 0, {2, 3, 4}, 3, "MDS segment references an invalid atom"},
        {"negative atom", 0, {-1, 0}, 2, "MDS segment references an invalid atom"},
        {"contour past the layer", 1, {0}, 1, "MDS segment references an invalid contour"},
        {"fewer arcs than atoms",
         0,
         {0, 1},
         1,
         "MDS segment has a different number of direction sets and atoms"},
    };
    const FourAxisContours::MiddlePlanner middle(researchParameters());
    const FourAxisContours::FinishPlanner finish(finishResearchParameters());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FourAxisContours::MdsSegment segment;
        segment.contour = c.contour;
        segment.atoms = c.atoms;
        // The number of direction sets is given apart from the atoms, which lets the last case
        // disagree with its two atoms.
        segment.arcs.assign(c.arcs, arcOf());
        FourAxisContours::MdsSegment finishSegment;
        finishSegment.contour = c.contour;
        finishSegment.atoms = c.atoms;
        finishSegment.arcs = segment.arcs;
        for (int stage = 0; stage < 2; ++stage) {
            // Starts with two poses so that the check for an empty vector shows the call discards
            // old contents even when it refuses the segment.
            std::vector<FourAxisContours::MdsPose> poses(2);
            try {
                if (stage == 0)
                    FourAxisContours::CheckCuttingDirection(poses, layer, segment, true, middle,
                                                            true);
                else
                    FourAxisContours::CheckCuttingDirection(poses, layer, finishSegment, true,
                                                            finish, true);
                // Reached only when nothing was thrown. It records the failure and carries on, so
                // the pose check below still runs.
                ADD_FAILURE() << "accepted";
            } catch (const std::exception& e) {
                EXPECT_EQ(std::string(e.what()), c.message);
                // The exception type is checked both ways: one direction set for two atoms must
                // give std::invalid_argument, while the cases with matching counts must give some
                // other type.
                EXPECT_EQ(c.arcs != c.atoms.size(),
                          dynamic_cast<const std::invalid_argument*>(&e) != nullptr);
            }
            EXPECT_TRUE(poses.empty());
        }
    }
}

} // namespace
