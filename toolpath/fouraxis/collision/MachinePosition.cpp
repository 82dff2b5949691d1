/*
 * Rotates a planning pose about the rotary axis until its direction points up machine Z, then
 * rounds the result. The route and midpoint functions work on such positions and keep A from
 * jumping by a whole turn.
 */
#include "toolpath/fouraxis/collision/MachinePosition.h"
#include "geometry/MathConstants.h"
#include "toolpath/fouraxis/collision/MachineRounding.h"

#include <cmath>

namespace ToolCollision {

glm::dvec4 RoundedMachinePosition(const ToolCollision::Pose& pose)
{
    const double beta = Math::kPi / 2.0 - std::atan2(pose.direction.y, pose.direction.x);
    const double c = std::cos(beta), s = std::sin(beta);
    const glm::dvec3& p = pose.position;
    return {RoundMachineCoordinate(p.z), RoundMachineCoordinate(c * p.x - s * p.y),
            RoundMachineCoordinate(s * p.x + c * p.y),
            RoundMachineCoordinate(beta * 180.0 / Math::kPi)};
}

glm::dvec4 RoundedMachinePosition(const ToolCollision::Pose& pose, double previousA)
{
    glm::dvec4 machine = RoundedMachinePosition(pose);
    // After 268, a raw A of -88 differs by -356, which wraps to +4, so A becomes 272.
    machine.w = UnwrapMachineAngle(machine.w, previousA);
    return machine;
}

std::vector<glm::dvec4> RoundedMachineRoute(const std::vector<ToolCollision::Pose>& route)
{
    std::vector<glm::dvec4> machine;
    machine.reserve(route.size());
    for (const ToolCollision::Pose& pose : route)
        machine.push_back(machine.empty() ? RoundedMachinePosition(pose)
                                          : RoundedMachinePosition(pose, machine.back().w));
    return machine;
}

glm::dvec4 MachineMidpoint(const glm::dvec4& a, const glm::dvec4& b)
{
    glm::dvec4 to = b;
    // Without this, 268 and -88 would average to 90 instead of 270, on the opposite side.
    to.w = UnwrapMachineAngle(b.w, a.w);
    return (a + to) * 0.5;
}

} // namespace ToolCollision
