// A finishing circuit's cutting poses taken in the order of the layer's
// contour, as the rotary roughing offsets them: the endpoint tour's sweeps,
// visited out of order and reversed, give back the outline.

#include "toolpath/fouraxis/roughing/ContourOrderedPoses.h"
#include "toolpath/fouraxis/roughing/SliceLoopPlanning.h"

#include <gtest/gtest.h>

#include <vector>

namespace contourOrderedPoses {

using CoarsePath4d::AtomicSegment;
using CoarsePath4d::PoseMotion;
using CoarsePath4d::RoughingLayer;
using CoarsePath4d::ToolPose;

// Six pieces counter-clockwise round a 4 x 2 rectangle, their tool centres
// one millimetre outside it.
RoughingLayer rectangleLayer()
{
    const std::vector<glm::vec3> corners = {{0, -1, 0}, {2, -1, 0}, {2, 1, 0},
                                            {0, 1, 0},  {-2, 1, 0}, {-2, -1, 0}};
    const std::vector<glm::vec3> outward = {{0, -1, 0}, {1, 0, 0},  {0, 1, 0},
                                            {0, 1, 0},  {-1, 0, 0}, {0, -1, 0}};
    RoughingLayer layer;
    layer.Contours.emplace_back();
    for (std::size_t k = 0; k < corners.size(); ++k) {
        AtomicSegment piece;
        piece.Start = corners[k];
        piece.End = corners[(k + 1) % corners.size()];
        piece.SurfacePoint = 0.5f * (piece.Start + piece.End);
        piece.Normal = outward[k];
        piece.CentrePoint = piece.SurfacePoint + piece.Normal;
        layer.Contours.back().push_back(piece);
    }
    return layer;
}

ToolPose poseAt(const glm::vec3& position, PoseMotion motion = PoseMotion::Cut)
{
    ToolPose pose;
    pose.ToolPosition = position;
    pose.Motion = motion;
    return pose;
}

TEST(ContourOrderedPoses, AToursSweepsOutOfOrderAndReversedGiveTheOutline)
{
    const RoughingLayer layer = rectangleLayer();
    const auto& pieces = layer.Contours.front();
    auto centre = [&](std::size_t k) { return pieces[k].CentrePoint; };
    // Sweeps {0, 1}, {4, 3} reversed, {2}, {5}, joined by lifted moves, and
    // the closing copy of the start.
    const std::vector<ToolPose> circuit = {
        poseAt(centre(0)),
        poseAt(centre(1)),
        poseAt(centre(1) + glm::vec3(3, 0, 0), PoseMotion::Retract),
        poseAt(centre(4) + glm::vec3(-3, 0, 0), PoseMotion::Transfer),
        poseAt(centre(4)),
        poseAt(centre(3)),
        poseAt(centre(3) + glm::vec3(0, 3, 0), PoseMotion::Retract),
        poseAt(centre(2)),
        poseAt(centre(5), PoseMotion::Transfer),
        poseAt(centre(5)),
        poseAt(centre(0)),
    };

    // In circuit order the loop is not the outline.
    const auto toured = Path4d::SliceLoopFromPoses(circuit, Path4d::PlannerVariant::Roughing);
    ASSERT_EQ(toured.size(), 6u);
    EXPECT_DOUBLE_EQ(toured[2].x, centre(4).x);
    const std::vector<ToolPose> ordered = CoarsePath4d::CutPosesInContourOrder(layer, circuit);
    ASSERT_EQ(ordered.size(), 7u); // every Cut pose, and no other
    for (const ToolPose& pose : ordered)
        EXPECT_EQ(pose.Motion, PoseMotion::Cut);

    const auto loop = Path4d::SliceLoopFromPoses(ordered, Path4d::PlannerVariant::Roughing);
    ASSERT_EQ(loop.size(), pieces.size());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        EXPECT_DOUBLE_EQ(loop[k].x, centre(k).x) << k;
        EXPECT_DOUBLE_EQ(loop[k].y, centre(k).y) << k;
    }
}

TEST(ContourOrderedPoses, PosesAtOnePieceFollowItAndNoPiecesKeepTheCircuit)
{
    const RoughingLayer layer = rectangleLayer();
    // Piece 0 runs towards +x: two poses beside it, given backwards.
    const glm::vec3 c = layer.Contours.front()[0].CentrePoint;
    const std::vector<ToolPose> backwards = {poseAt(c + glm::vec3(0.3f, 0, 0)),
                                             poseAt(c - glm::vec3(0.3f, 0, 0))};
    const auto along = CoarsePath4d::CutPosesInContourOrder(layer, backwards);
    ASSERT_EQ(along.size(), 2u);
    EXPECT_LT(along[0].ToolPosition.x, along[1].ToolPosition.x);

    const auto kept = CoarsePath4d::CutPosesInContourOrder(RoughingLayer{}, backwards);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_GT(kept[0].ToolPosition.x, kept[1].ToolPosition.x);
}

} // namespace contourOrderedPoses
