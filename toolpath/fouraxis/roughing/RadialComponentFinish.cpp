/*
 * Reworks a finished list of poses in place, in two passes that each build a new list and swap it
 * in. Merging thins out straight axial stretches; the end turn pass then finds blocks of cutting
 * poses lying on the first or last slice and replaces a block by a shifted copy framed by its old
 * end poses. A shifted block is taken whole or not at all, after its moves have been tested
 * against the surface field.
 */
#include "toolpath/fouraxis/roughing/RadialComponentFinish.h"

#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <algorithm>
#include <cmath>

namespace CoarsePath4d {

void MergeCollinearRoughingPoses(std::vector<ToolPose>& poses)
{
    if (poses.size() < 3)
        return;
    std::vector<ToolPose> kept{poses.front()};
    for (std::size_t i = 1; i + 1 < poses.size(); ++i) {
        // The last pose kept, not the one just before q: small angle differences are measured from
        // there and cannot add up unnoticed over a long stretch.
        const ToolPose& p = kept.back();
        const ToolPose& q = poses[i];
        const ToolPose& n = poses[i + 1];
        const bool sameLevel = p.OffsetLevel == q.OffsetLevel && q.OffsetLevel == n.OffsetLevel;
        const bool sameAngle = std::fabs(Path4d::SignedTurn(q.Angle - p.Angle)) <= 1e-5f &&
                               std::fabs(Path4d::SignedTurn(n.Angle - q.Angle)) <= 1e-5f;
        // Angle is the same after a full turn, so the unwrapped angles are compared too; otherwise
        // a pose that marks a whole revolution could vanish.
        const bool sameTurn = std::fabs(p.UnwrappedAngle - q.UnwrappedAngle) <= 0.001f &&
                              std::fabs(q.UnwrappedAngle - n.UnwrappedAngle) <= 0.001f;
        // Negative when the tool turns back at q, so the tip of an out and back move is kept. A
        // step of zero counts as going on.
        const bool onward =
            (q.ToolPosition.z - p.ToolPosition.z) * (n.ToolPosition.z - q.ToolPosition.z) >= 0.0f;
        if (!(sameLevel && sameAngle && sameTurn && onward))
            kept.push_back(q);
    }
    kept.push_back(poses.back());
    poses = std::move(kept);
}

namespace {

bool extendedMoveBlocked(const ToolPose& a, const ToolPose& b, const RadialSurfaceField& field,
                         const RoughingPlannerParameters& p, float rho)
{
    const float columnStep = Math::kTwoPiF / float(field.Samples);
    const float dU = std::fabs(b.UnwrappedAngle - a.UnwrappedAngle);
    // Steps of at most one field column: a move over 2.5 columns gives n = 3 and four tested
    // angles, both ends included. A pure axial move still gets two tests.
    const std::int64_t n = std::max<std::int64_t>(
        1, dU / columnStep < 1.0e7f ? std::int64_t(std::ceil(dU / columnStep)) : 1);
    // The smaller radius and the full height span are used at all the angles, which tests more
    // than the move sweeps.
    const float radius = std::min(std::hypot(a.ToolPosition.x, a.ToolPosition.y),
                                  std::hypot(b.ToolPosition.x, b.ToolPosition.y));
    const float zmin = std::min(a.ToolPosition.z, b.ToolPosition.z);
    const float zmax = std::max(a.ToolPosition.z, b.ToolPosition.z);
    const float clearance = p.RoughingFinishAllowance + p.GeometryTolerance;
    for (std::int64_t k = 0; k <= n; ++k) {
        const float t = float(k) / float(n);
        const float angle = Path4d::WrapAngle((1.0f - t) * a.UnwrappedAngle + t * b.UnwrappedAngle);
        if (FieldBlocks(field, radius, zmin, zmax, std::lround(angle / columnStep), rho, clearance))
            return true;
    }
    return false;
}

} // namespace

void ExtendRoughingEndTurns(std::vector<ToolPose>& poses, const std::vector<RoughingLayer>& layers,
                            const RadialSurfaceField& field, const RoughingPlannerParameters& p,
                            float rho)
{
    if (layers.empty() || poses.empty())
        return;
    const float z0 = layers.front().Height, z1 = layers.back().Height;
    const float e = p.RoughingEndTurnExtension;
    std::vector<ToolPose> out;
    out.reserve(poses.size());
    for (std::size_t i = 0; i < poses.size();) {
        const ToolPose& pose = poses[i];
        float side = 0.0f;
        if (std::fabs(pose.ToolPosition.z - z0) <= 1e-5f)
            side = -1.0f;
        else if (std::fabs(pose.ToolPosition.z - z1) <= 1e-5f)
            side = 1.0f;
        if (side == 0.0f || pose.Motion != PoseMotion::Cut) {
            out.push_back(pose);
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < poses.size() && poses[end].Motion == PoseMotion::Cut &&
               std::fabs(poses[end].ToolPosition.z - pose.ToolPosition.z) <= 1e-5f)
            ++end;
        // The old first and last poses frame the shifted ones, so the moves before and after the
        // block stay as they were. Three poses at height 0 with an extension of 2 on the first
        // slice become five, at 0, -2, -2, -2 and 0.
        std::vector<ToolPose> candidate{pose};
        for (std::size_t k = i; k < end; ++k) {
            ToolPose moved = poses[k];
            moved.ContactPoint.z += side * e;
            moved.ToolPosition.z += side * e;
            candidate.push_back(moved);
        }
        candidate.push_back(poses[end - 1]);
        bool blocked = false;
        for (std::size_t k = 1; k < candidate.size() && !blocked; ++k)
            blocked = extendedMoveBlocked(candidate[k - 1], candidate[k], field, p, rho);
        if (blocked)
            out.insert(out.end(), poses.begin() + std::ptrdiff_t(i),
                       poses.begin() + std::ptrdiff_t(end));
        else
            out.insert(out.end(), candidate.begin(), candidate.end());
        i = end;
    }
    poses = std::move(out);
}

} // namespace CoarsePath4d
