/*
 * Adds one loop at a time to a slice's path, keeping the unwrapped angle continuous from loop to
 * loop outside middle mode. It first asks for a lifted or swung transfer, and when none is clear
 * it crosses above the workpiece's end with the help of the global tree. The path is extended only
 * once a complete link is known, so a throw leaves it as it was.
 */
#include "toolpath/fouraxis/roughing/LoopConnection.h"

#include "toolpath/fouraxis/roughing/LoopTransfers.h"
#include "toolpath/fouraxis/roughing/PoseContact.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Path4d {

namespace {

void appendLoop(LoopConnectionContext& context, const std::vector<ToolPose>& prefix,
                const std::vector<ToolPose>& loop)
{
    context.Path.insert(context.Path.end(), prefix.begin(), prefix.end());
    context.Path.insert(context.Path.end(), loop.begin(), loop.end());
    // Path must hold a pose by now; callers pass a loop that is not empty.
    context.LastUnwrappedAngle = context.Path.back().UnwrappedAngle;
}

ToolPose atSafeHeight(const ToolPose& pose, float z)
{
    ToolPose out = pose;
    out.ToolPosition.z = z;
    out.ContactPoint = out.ToolPosition;
    return out;
}

// Backs both poses off near their radial directions, climbs above the
// workpiece's end and crosses there; empty when no lift works.
std::vector<ToolPose> endTurnTransfer(const LoopConnectionContext& context, const ToolPose& from,
                                      const ToolPose& to)
{
    const LoopToolParameters& p = context.Parameters;
    const SegmentBvh& tree = *context.GlobalTree;
    // With TopZ 40, a shank radius of 3 and a tip radius of 2, the crossing height is 40 + 3 + 1 =
    // 44.
    const float zs = context.TopZ + std::max(p.ToolShankRadius, p.ToolTipRadius) + 1.0f;
    for (const float lift : TransferLifts(p)) {
        const RadialRetract a = RetractNearRadial(lift, tree, p, from);
        const RadialRetract b = RetractNearRadial(lift, tree, p, to);
        if (!a.Succeeded || !b.Succeeded)
            continue;
        const ToolPose a3 = atSafeHeight(a.Lifted, zs);
        const ToolPose b3 = atSafeHeight(b.Lifted, zs);
        // RetractNearRadial has already tested the way out from both ends. The way down to the
        // target is sampled again in the direction of travel, along with the climb and the
        // crossing.
        if (MoveClearInBvh(a.Lifted, a3, tree, p) && MoveClearInBvh(a3, b3, tree, p) &&
            MoveClearInBvh(b3, b.Lifted, tree, p) &&
            MoveClearInBvh(b.Lifted, b.Reoriented, tree, p) &&
            MoveClearInBvh(b.Reoriented, to, tree, p))
            return {a.Reoriented, a.Lifted, a3, b3, b.Lifted, b.Reoriented};
    }
    return {};
}

} // namespace

void ConnectLoop(LoopConnectionContext& context, std::vector<ToolPose> loop, bool contactMode,
                 PlannerVariant variant)
{
    if (loop.empty())
        return;
    if (context.MiddleMode && variant != PlannerVariant::Roughing) {
        loop.front().Motion = PoseMotion::Transfer;
        loop.front().EndpointConnection = 0;
        appendLoop(context, {}, loop);
        return;
    }
    if (context.Path.empty()) {
        appendLoop(context, {}, loop);
        return;
    }

    const ToolPose last = context.Path.back();
    // In degrees: a path ending at 725 and a loop starting at 350 differ by a wrapped -15, so the
    // loop starts at 710 and its poses move by 360.
    const float shift = SignedTurn(loop.front().Angle - WrapAngle(last.UnwrappedAngle)) +
                        last.UnwrappedAngle - loop.front().UnwrappedAngle;
    for (ToolPose& pose : loop)
        pose.UnwrappedAngle += shift;
    const ToolPose& first = loop.front();

    const std::vector<const AtomicSegment*> nearTarget =
        contactMode && context.Layer ? ContactObstacles(*context.Layer, first, context.Parameters)
                                     : context.LayerSegments;
    // A named empty list lets the conditional below pass a reference, so the list of all pieces is
    // not copied for each loop.
    static const std::vector<const AtomicSegment*> kNoSegments;
    const TransferPlan plan =
        PlanLiftedTransfer(last, first, context.LayerSegments, nearTarget,
                           context.AllSegments ? *context.AllSegments : kNoSegments,
                           context.TransferRadius, context.Parameters, context.GlobalTree, variant);
    if (plan.Succeeded) {
        appendLoop(context, plan.Poses, loop);
        return;
    }
    // endTurnTransfer dereferences the tree without a test of its own, so this check must stay
    // ahead of it.
    if (!context.GlobalTree)
        throw std::runtime_error("Missing roughing collision index");
    const std::vector<ToolPose> turn = endTurnTransfer(context, last, first);
    if (turn.empty())
        throw std::runtime_error("Unable to connect roughing loops in slice " +
                                 std::to_string(context.Layer ? context.Layer->Slice : 0));
    appendLoop(context, turn, loop);
}

} // namespace Path4d
