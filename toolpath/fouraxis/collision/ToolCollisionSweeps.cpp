/*
 * Decides whether a cutter stays out of the workpiece mesh while it moves between two poses, given
 * as planning poses or as machine positions of three lengths and a rotary angle in degrees.
 * Machine positions go through MachinePose first. A move without a turn is handed to
 * TranslationSweepClear; a turning one has both ends tested and then goes to SweepBisection with a
 * SweepMotion that bounds the motion and a function giving the pose at fraction s.
 * SampleMachineSweep tests discrete positions instead. Machine results carry status 0 for clear, 1
 * for a hit, 2 for undetermined and 3 when sampling found no hit, which proves less than 0.
 */
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/collision/SweepBisection.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/collision/ToolPoseTests.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ToolCollision {

namespace {

bool finiteMachine(const glm::dvec4& m)
{
    return std::isfinite(m.x) && std::isfinite(m.y) && std::isfinite(m.z) && std::isfinite(m.w);
}

// Whether the tip at machine position p is too far from the rotary axis for
// the grown cutter to reach the workpiece.
bool beyondReach(const Mesh& mesh, const ToolGeometry& tool, const glm::dvec4& p, double clearance)
{
    // With z >= 0 the shank leads away from the rotary axis, so the tip is the closest point of
    // the tool axis: a point h further up lies at hypot(y, z + h), never less than hypot(y, z).
    // With negative z the tool may reach across the rotary axis, so the shortcut is not taken.
    return p.z >= 0.0 && std::hypot(p.y, p.z) > tool.shankDiameter / 2.0 + mesh.maxRadius +
                                                    (1.0 + ToolTaperSlope(tool)) * clearance + 1e-6;
}

} // namespace

// Machine x becomes planning z, the axis of rotation, and machine z is measured along the tool. At
// w = 90, c = 0 and s = 1, so (x, y, z) gives the tip (z, -y, x) and the direction (1, 0, 0).
Pose Mesh::MachinePose(const glm::dvec4& machine)
{
    const double a = Math::radiansOf(std::remainder(machine.w, 360.0));
    const double c = std::cos(a), s = std::sin(a);
    return Pose{{machine.y * c + machine.z * s, -machine.y * s + machine.z * c, machine.x},
                {s, c, 0.0}};
}

bool Mesh::PlanningSweepClear(const ToolGeometry& tool, const Pose& a, const Pose& b,
                              bool pivotAtBall, std::uint64_t budget) const
{
    ToolFrame frameA, frameB;
    if (!MakeToolFrame(a, frameA) || !MakeToolFrame(b, frameB))
        return false;
    const double thetaA = std::atan2(a.direction.y, a.direction.x);
    const double thetaB = std::atan2(b.direction.y, b.direction.x);
    // Takes the shorter way round: from 170 to -170 degrees the difference of -340 becomes +20.
    const double turn = std::remainder(thetaB - thetaA, 2.0 * Math::kPi);
    if (std::fabs(turn) < 1e-12)
        return TranslationSweepClear(tool, a, b, 0.0);

    // For this tool the ball centre is interpolated instead of the tip, so the ball travels in a
    // straight line while the shank tilts around it; poseAt then steps back from the centre to the
    // tip.
    const double offset =
        pivotAtBall && tool.kind == 2 && tool.variant == 1 ? tool.tipDiameter / 2.0 : 0.0;
    const glm::dvec3 pivotA = a.position + a.direction * offset;
    const glm::dvec3 pivotB = b.position + b.direction * offset;
    const auto poseAt = [&](double s) {
        const double theta = thetaA + s * turn;
        const glm::dvec3 direction(std::cos(theta), std::sin(theta), 0.0);
        const glm::dvec3 pivot = (1.0 - s) * pivotA + s * pivotB;
        return Pose{pivot - offset * direction, direction};
    };
    if (Collides(tool, poseAt(0.0), 0.0, 1e-4) || Collides(tool, poseAt(1.0), 0.0, 1e-4))
        return false;
    SweepMotion motion;
    // Upper bound on the distance of any cutter point from the pivot, so a turn moves no point
    // further than this times the angle.
    motion.reach = std::hypot(tool.overallLength + offset, tool.shankDiameter / 2.0);
    motion.angle = turn;
    motion.shift = pivotB - pivotA;
    motion.budget = budget;
    SweepBisection bisection;
    return bisection.clear(*this, tool, motion, poseAt);
}

MachineSweepResult Mesh::CheckMachineSweep(const ToolGeometry& tool, const glm::dvec4& from,
                                           const glm::dvec4& to, std::uint64_t budget,
                                           double clearance) const
{
    if (!std::isfinite(clearance) || clearance < 0.0)
        throw std::invalid_argument("Invalid sweep clearance");
    // A position that cannot be judged is undetermined, never clear.
    if (!finiteMachine(from) || !finiteMachine(to))
        return {2, false, 0};
    const Pose start = MachinePose(from);
    const Pose end = MachinePose(to);
    // The turn is not wrapped here: w from 350 to 370 is 20 degrees, but 350 to 10 is -340, which
    // the half-turn limit below reports as undetermined.
    const double turn = Math::radiansOf(to.w - from.w);
    if (std::fabs(turn) < 1e-12) {
        if (Collides(tool, start, clearance, 1e-4) || Collides(tool, end, clearance, 1e-4))
            return {1, true, 0};
        return TranslationSweepClear(tool, start, end, clearance) ? MachineSweepResult{0, false, 0}
                                                                  : MachineSweepResult{1, false, 0};
    }
    if (std::fabs(turn) > Math::kPi)
        return {2, false, 0};

    const double slope = ToolTaperSlope(tool);
    SweepMotion motion;
    // The tip's distance from the rotary axis is convex along the straight move, so the larger end
    // value bounds it throughout; adding the far corner of the grown cutter bounds the rest of the
    // tool.
    motion.reach = std::max(std::hypot(from.y, from.z), std::hypot(to.y, to.z)) +
                   std::hypot(tool.overallLength + clearance,
                              tool.shankDiameter / 2.0 + (1.0 + slope) * clearance);
    motion.angle = turn;
    motion.shift = glm::dvec3(to) - glm::dvec3(from);
    motion.clearance = clearance;
    motion.budget = budget;
    const auto poseAt = [&](double s) { return MachinePose(from + s * (to - from)); };
    if (Collides(tool, poseAt(0.0), clearance, 1e-4) ||
        Collides(tool, poseAt(1.0), clearance, 1e-4))
        return {1, true, 0};
    SweepBisection bisection;
    const bool clear = bisection.clear(*this, tool, motion, poseAt);
    // An exhausted budget proves nothing either way and gives 2; a refusal with budget left gives
    // 1.
    return {clear ? 0 : (bisection.exhausted ? 2 : 1), false, bisection.evaluations};
}

bool Mesh::MachineSweepClear(const ToolGeometry& tool, const glm::dvec4& from, const glm::dvec4& to,
                             std::uint64_t budget) const
{
    return CheckMachineSweep(tool, from, to, budget, 0.0).status == 0;
}

MachineSweepResult Mesh::SampleMachineSweep(const ToolGeometry& tool, const glm::dvec4& from,
                                            const glm::dvec4& to) const
{
    if (!finiteMachine(from) || !finiteMachine(to))
        return {2, false, 0};
    for (const glm::dvec4& end : {from, to}) {
        if (!beyondReach(*this, tool, end, 0.0) && Collides(tool, MachinePose(end), 0.0, 1e-4))
            return {1, true, 0};
    }
    const double turnDegrees = std::fabs(to.w - from.w);
    const double travel = glm::length(glm::dvec3(to) - glm::dvec3(from));
    // Until the cap of 128, steps cover at most half a length unit and one degree. A travel of 3.2
    // with a 5 degree turn gives max(2, 7, 5) = 7, so k runs from 1 to 6. A short pure translation
    // gets no inner sample and ends with 3 after its two end tests.
    const double samples =
        std::max({turnDegrees > 1e-8 ? 2.0 : 1.0, std::ceil(2.0 * travel), std::ceil(turnDegrees)});
    const auto count = std::uint64_t(std::min(samples, 128.0));
    if (count <= 1)
        return {3, false, count};
    for (std::uint64_t k = 1; k < count; ++k) {
        const double s = double(k) / double(count);
        const glm::dvec4 p = from + s * (to - from);
        if (beyondReach(*this, tool, p, 2e-4) || !Collides(tool, MachinePose(p), 2e-4, 1e-4))
            continue;
        // The sample was tested with a clearance of 2e-4, so the hit may lie in that margin alone.
        // A check of the whole move without clearance can overrule it for a pure translation or a
        // tiny turning move; otherwise the hit stands. Either way the first sample that hits ends
        // the loop.
        if (turnDegrees < 1e-12 &&
            TranslationSweepClear(tool, MachinePose(from), MachinePose(to), 0.0))
            return {3, false, count};
        if (turnDegrees <= 0.001 && travel <= 0.002 &&
            CheckMachineSweep(tool, from, to, 64, 0.0).status == 0)
            return {3, false, count};
        return {1, false, k};
    }
    return {3, false, count};
}

} // namespace ToolCollision
