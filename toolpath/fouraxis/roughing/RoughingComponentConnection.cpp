/*
 * Chains roughing components into one continuous program. Each new component is shifted by whole
 * turns to continue from the last pose, then a transfer is put in front of it: a swing on a safe
 * circle for the axial strategy, a planned lift otherwise. Components must come in program order,
 * because a join starts from the last appended pose and from the LayerPosition the previous call
 * left behind.
 */
#include "toolpath/fouraxis/roughing/RoughingComponentConnection.h"

#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/roughing/LoopTransfers.h"
#include "toolpath/fouraxis/roughing/PoseContact.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace CoarsePath4d {

namespace {

float planarRadius(const ToolPose& pose)
{
    return std::hypot(pose.ToolPosition.x, pose.ToolPosition.y);
}

// The pose takes slice and level from identity and is a Retract throughout, the swing included.
// The wrapped and unwrapped angles come separately because the second also carries the turns
// already made.
ToolPose onSafeCircle(float radius, float angle, float unwrapped, float z, const ToolPose& identity,
                      std::uint8_t endpoint)
{
    ToolPose pose;
    pose.Slice = identity.Slice;
    pose.OffsetLevel = identity.OffsetLevel;
    pose.Motion = PoseMotion::Retract;
    pose.Kind = ToolpathKind::Roughing;
    pose.ToolPosition = pose.ContactPoint =
        glm::vec3(radius * std::cos(angle), radius * std::sin(angle), z);
    pose.ToolDirection = glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
    pose.Angle = angle;
    pose.UnwrappedAngle = unwrapped;
    pose.EndpointConnection = endpoint;
    return pose;
}

// Retract onto the safe circle, swing round it the shorter way in steps the
// stock's chord allows, and come back in at the component's first point.
// That way in ends at the component's first cut, in stock the component
// itself is still to clear (a stepover below what any earlier layer left),
// so it is fed, as a plunge (through whatever layers it crosses, cut or
// not); the rapids are the retract out of cut material and the swing on
// the safe circle.
std::vector<ToolPose> arcTransfer(const RoughingAssembly& a, const ToolPose& last,
                                  const ToolPose& first)
{
    const float stock = a.StockRadius;
    // With stock 50, clearance 5 and an end at radius 52 the circle lies at 57, or at 55 when it
    // is tied to the stock alone.
    const float safe =
        a.Transfers->RoughingSafeClearance +
        (a.SafeCircleOnStock ? stock : std::max({stock, planarRadius(last), planarRadius(first)}));
    const float a0 = first.Angle;
    const float aL = Path4d::WrapAngle(last.Angle);
    // Brings the running angle into line with the last pose's actual direction by the shortest
    // turn. An angle of 0.1 with an unwrapped 12.5 gives about 12.67, not a jump back to 0.1.
    const float uL =
        last.UnwrappedAngle + Path4d::SignedTurn(aL - Path4d::WrapAngle(last.UnwrappedAngle));
    const float turn = Path4d::SignedTurn(a0 - Path4d::WrapAngle(uL));
    // A chord of the safe circle just touches the stock when it spans 2 acos(stock / safe); the
    // factor 1.8 keeps it outside. Stock 50 and safe 55 allow about 0.77 radians, so a half turn
    // takes 5 steps. The guarded divisor keeps the ratio from exceeding 1.
    const float chord =
        1.8f * std::acos(std::clamp(stock / std::max(stock + 1e-6f, safe), 0.0f, 1.0f));
    // With a circle barely outside the stock the chord shrinks towards zero; this floor keeps the
    // number of steps bounded.
    const float step = std::max(chord, Math::kRadPerDegF);
    const float steps = std::ceil(std::fabs(turn) / step);
    // A count that is huge or not a number fails the comparison and becomes a single step, so it
    // is never cast.
    const std::int64_t n = std::max<std::int64_t>(1, steps < 1.0e6f ? std::int64_t(steps) : 1);

    std::vector<ToolPose> poses{
        onSafeCircle(safe, aL, uL, last.ToolPosition.z, last, last.EndpointConnection)};
    // Z moves in proportion to the turn, so the last of these poses already stands at the height
    // and angle of the component's first point, and only the way inwards remains.
    for (std::int64_t k = 1; k <= n; ++k) {
        const float t = float(k) / float(n);
        const float u = uL + t * turn;
        const float z = last.ToolPosition.z + t * (first.ToolPosition.z - last.ToolPosition.z);
        poses.push_back(
            onSafeCircle(safe, Path4d::WrapAngle(u), u, z, first, last.EndpointConnection));
    }
    ToolPose approach = first;
    approach.Motion = a.ApproachAsTransfer ? PoseMotion::Transfer : PoseMotion::Cut;
    approach.Kind = ToolpathKind::Roughing;
    approach.Plunge = !a.ApproachAsTransfer;
    approach.UnwrappedAngle = uL + turn;
    poses.push_back(approach);
    return poses;
}

} // namespace

std::size_t FindLayerPosition(const std::vector<RoughingLayer>& layers, std::int32_t slice)
{
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].Slice == slice)
            return i;
    throw std::runtime_error("Unknown roughing slice index " + std::to_string(slice));
}

void ConnectRoughingComponent(RoughingAssembly& a, std::vector<ToolPose> component)
{
    if (component.empty())
        return;
    RoughingPlanningResult& result = *a.Result;
    // Looked up before anything is appended, so an unknown first slice leaves the poses unchanged.
    const std::size_t target = FindLayerPosition(result.Layers, component.front().Slice);
    const bool axial = a.Planner->RoughingStrategy == RoughingStrategyKind::Axial;
    if (axial) {
        // The first pose is doubled as a Transfer, so even the very first component, which gets no
        // arc, arrives at its start before it cuts.
        ToolPose approach = component.front();
        approach.Motion = PoseMotion::Transfer;
        component.insert(component.begin(), approach);
    }

    if (!result.Poses.empty()) {
        const ToolPose last = result.Poses.back();
        const float a0 = component.front().Angle;
        // One shift serves the whole component and keeps its own turns intact. If the last pose is
        // at 12.5 and the component starts at 0.1, start is about 12.67 and every pose moves by
        // two full turns.
        const float start =
            last.UnwrappedAngle + Path4d::SignedTurn(a0 - Path4d::WrapAngle(last.UnwrappedAngle));
        const float shift = start - component.front().UnwrappedAngle;
        for (ToolPose& pose : component)
            pose.UnwrappedAngle += shift;

        if (axial) {
            const std::vector<ToolPose> transfer = arcTransfer(a, last, component.front());
            result.Poses.insert(result.Poses.end(), transfer.begin(), transfer.end());
        } else {
            static const std::vector<const AtomicSegment*> kNoSegments;
            const std::size_t here = std::size_t(a.LayerPosition);
            const auto& segments = [&]() -> const std::vector<const AtomicSegment*>& {
                return here < a.LayerSegments.size() ? a.LayerSegments[here] : kNoSegments;
            }();
            // The obstacles at the start belong to the slice the tool leaves, those at the target
            // to the slice it enters. A position beyond the prepared lists yields an empty list
            // instead of an access out of range.
            const std::vector<const AtomicSegment*> nearStart =
                a.LocalRetractObstacles && here < result.Layers.size()
                    ? Path4d::ContactObstacles(result.Layers[here], last, *a.Transfers)
                    : segments;
            const auto& nearTarget =
                target < a.LayerSegments.size() ? a.LayerSegments[target] : kNoSegments;
            const Path4d::TransferPlan plan = Path4d::PlanLiftedTransfer(
                last, component.front(), nearStart, nearTarget,
                a.AllSegments ? *a.AllSegments : kNoSegments, a.LargestAtomRadius, *a.Transfers,
                a.Tree, Path4d::PlannerVariant::Roughing);
            if (!plan.Succeeded)
                throw std::runtime_error("Unable to connect roughing path components");
            result.Poses.insert(result.Poses.end(), plan.Poses.begin(), plan.Poses.end());
        }
        ++result.RoughingTransferCount;
    }
    result.Poses.insert(result.Poses.end(), component.begin(), component.end());
    // The next rotary join takes its starting obstacles from this position, so it follows the
    // component's last pose, which may lie on another slice than its first.
    a.LayerPosition = FindLayerPosition(result.Layers, component.back().Slice);
}

} // namespace CoarsePath4d
