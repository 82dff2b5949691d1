/*
 * Turns a move between two finishing poses into a chain of rounded machine positions and asks the
 * collision mesh to prove the stretch between each neighbouring pair. The step count comes first,
 * since a count of zero ends the check with false. The interpolation then gives the end of each
 * step, which is reused as the start of the next, so the chain has no gaps. Angles stay in radians
 * until the interpolation writes A in degrees.
 */
#include "toolpath/fouraxis/collision/FinishPoseTransition.h"
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/collision/MachineRounding.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMaxTurnPerStep = Math::radiansOf(2.0);
// Beyond this many steps a move is refused rather than checked for hours.
constexpr double kMaxTransitionSteps = 1e6;

// Distance from the tip to the ball centre along the cutter; 0 makes the interpolation move the
// tip itself.
double ballCentreRadius(const ToolGeometry& tool)
{
    return tool.kind == 2 && tool.variant == 1 ? tool.tipDiameter / 2.0 : 0.0;
}

// Inverse of RotaryAngleOf in the x, y plane: angle 0 gives (0, 1), a quarter turn gives (1, 0).
glm::dvec2 unitAt(double angle)
{
    const glm::dvec2 e(std::sin(angle), std::cos(angle));
    return e / glm::length(e);
}

bool judgeable(const ToolCollision::FinishLayerPose& pose)
{
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(pose.position[i]) || !std::isfinite(pose.direction[i]))
            return false;
    }
    // A direction along the rotary axis has no angle about it, so z alone is not enough.
    return pose.direction.x != 0.0f || pose.direction.y != 0.0f;
}

} // namespace

namespace ToolCollision {

double RotaryAngleOf(const glm::dvec3& direction)
{
    return Math::kPi / 2.0 - std::atan2(direction.y, direction.x);
}

void InterpolateMachinePosition(glm::dvec4& out, const ToolGeometry& tool, bool rapid, double a0,
                                double turn, double aOut0, double t, const glm::dvec3& p1,
                                const glm::dvec3& p2)
{
    const double angle = a0 + t * turn;
    const double r = ballCentreRadius(tool);
    glm::dvec3 q;
    if (rapid || (t > 0.0 && t < 1.0 && r == 0.0)) {
        q = (1.0 - t) * p1 + t * p2;
    } else if (t <= 0.0) {
        q = p1;
    } else if (t >= 1.0) {
        q = p2;
    } else {
        // The radius is added at the two end angles and taken off at the current one, so the
        // centre runs straight while the tip swings around it.
        const glm::dvec2 c1 = glm::dvec2(p1) + r * unitAt(a0);
        const glm::dvec2 c2 = glm::dvec2(p2) + r * unitAt(a0 + turn);
        const glm::dvec2 xy = (1.0 - t) * c1 + t * c2 - r * unitAt(angle);
        q = glm::dvec3(xy, (1.0 - t) * p1.z + t * p2.z);
    }
    const double c = std::cos(angle), s = std::sin(angle);
    out = {ToolCollision::RoundMachineCoordinate(q.z),
           ToolCollision::RoundMachineCoordinate(c * q.x - s * q.y),
           ToolCollision::RoundMachineCoordinate(s * q.x + c * q.y),
           ToolCollision::RoundMachineCoordinate((aOut0 + t * turn) * Math::kDegPerRad)};
}

std::int64_t TransitionStepCount(const ToolCollision::FinishLayerPose& a,
                                 const ToolCollision::FinishLayerPose& b, double tolerance)
{
    if (!judgeable(a) || !judgeable(b))
        return 0;
    const glm::dvec3 pa(a.position), pb(b.position);
    // The shorter way round: from 260 to -80 degrees the raw difference of -340 becomes +20.
    const double turn = std::remainder(RotaryAngleOf(glm::dvec3(b.direction)) -
                                           RotaryAngleOf(glm::dvec3(a.direction)),
                                       2.0 * Math::kPi);
    const double reach = std::max(std::hypot(pa.x, pa.y), std::hypot(pb.x, pb.y));
    const double travel = std::hypot(pb.x - pa.x, pb.y - pa.y);
    const double divisor = b.rapid ? 0.072 : 8.0 * tolerance;
    const double absTurn = std::fabs(turn);
    // A rapid turning 9 degrees with 10 mm of x, y travel at reach 50 gives 3.14 + 1.23 = 4.38;
    // the root of 4.38 / 0.072 is 7.8, so 8 steps, more than the 5 the angle limit needs.
    const double deviation = travel * 2.0 * absTurn + turn * turn * reach;
    double chordSteps = 0.0;
    if (deviation > 0.0) {
        if (!(divisor > 0.0))
            return 0;
        chordSteps = std::ceil(std::sqrt(deviation / divisor));
    }
    const double steps = std::max(std::ceil(absTurn / kMaxTurnPerStep), chordSteps);
    // Written negated so that NaN is refused along with counts that are too large.
    if (!(steps <= kMaxTransitionSteps))
        return 0;
    return steps < 2.0 ? 1 : std::int64_t(steps);
}

bool FinishPoseTransitionClear(const ToolCollision::Mesh& mesh, const ToolGeometry& tool,
                               const ToolCollision::FinishLayerPose& a,
                               const ToolCollision::FinishLayerPose& b, double& length,
                               bool checkPoses, double tolerance, double clearance)
{
    const std::int64_t n = TransitionStepCount(a, b, tolerance);
    if (n == 0)
        return false;
    const glm::dvec3 pa(a.position), pb(b.position);
    const double angleA = RotaryAngleOf(glm::dvec3(a.direction));
    const double turn =
        std::remainder(RotaryAngleOf(glm::dvec3(b.direction)) - angleA, 2.0 * Math::kPi);

    glm::dvec4 previous;
    InterpolateMachinePosition(previous, tool, b.rapid, angleA, turn, angleA, 0.0, pa, pb);
    if (checkPoses && mesh.Collides(tool, ToolCollision::Mesh::MachinePose(previous), 1e-4, 1e-4))
        return false;
    for (std::int64_t i = 1; i <= n; ++i) {
        glm::dvec4 current;
        InterpolateMachinePosition(current, tool, b.rapid, angleA, turn, angleA,
                                   double(i) / double(n), pa, pb);
        if (checkPoses &&
            mesh.Collides(tool, ToolCollision::Mesh::MachinePose(current), 1e-4, 1e-4))
            return false;
        // Only a proof counts: undetermined (2) and clear at every sample (3) are refused just
        // like a collision.
        if (mesh.CheckMachineSweep(tool, previous, current, 256, clearance).status != 0)
            return false;
        // The turn of A adds nothing here, and steps passed before a failure stay in length.
        length += glm::length(glm::dvec3(current) - glm::dvec3(previous));
        previous = current;
    }
    return true;
}

} // namespace ToolCollision
