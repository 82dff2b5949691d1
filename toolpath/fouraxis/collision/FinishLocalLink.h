#pragma once
// A short link between two nearby finishing poses: straight, or lifted off the
// surface in a low arch, every pose tested at the machine's five decimals.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/collision/ToolCollisionPose.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

struct FinishLocalLink
{
    std::vector<ToolCollision::Pose> poses; // start and end included; empty: no link
    double lift = 0.0;                      // arch height used; 0 for a straight link
};

namespace FinishLocal {

// The link from a to b lifting towards liftStart / liftEnd (their x, y), no
// higher than maxLift and only for poses at most maxLength apart and 120
// degrees apart in direction. endpointsChecked: a and b are known clear.
// Returns an empty link when no safe one exists; throws nothing of its own.
FinishLocalLink Plan(const ToolCollision::Mesh& mesh, const ToolGeometry& tool,
                     const ToolCollision::Pose& a, const ToolCollision::Pose& b,
                     glm::dvec3 liftStart, glm::dvec3 liftEnd, double maxLift, double maxLength,
                     bool endpointsChecked);

// The arch's interval count: at most 0.1 mm and 1 degree per interval, 2 to 128.
int ArchIntervals(double distance, double turn);

// The cutter and the workpiece a chain of poses is validated against.
struct ChainContext
{
    const ToolGeometry& tool;
    const ToolCollision::Mesh& mesh;
};

// True when every step between consecutive poses, interpolated in machine
// coordinates at most 2 degrees apart with A continuous, stays clear.
bool ValidateChain(const ChainContext& context, const FinishLocalLink& link);

// The machine position X, Y, Z, A of a planning pose, each rounded to five
// decimals as the machine program writes it (the inverse of MachinePose).
// A lies in [-90, 270): for a pose on its own, never for a route through
// the wrap (use the overload below or RoundedMachineRoute).
glm::dvec4 RoundedMachinePosition(const ToolCollision::Pose& pose);

// The same with A the turn nearest previousA (degrees): the position that
// follows a neighbouring pose along a route.
glm::dvec4 RoundedMachinePosition(const ToolCollision::Pose& pose, double previousA);

// A route's machine positions with A continuous: each pose's A the shortest
// turn from the one before, the first as RoundedMachinePosition gives it.
std::vector<glm::dvec4> RoundedMachineRoute(const std::vector<ToolCollision::Pose>& route);

// Halfway between two machine positions, A halfway along the shorter turn.
glm::dvec4 MachineMidpoint(const glm::dvec4& a, const glm::dvec4& b);

} // namespace FinishLocal
