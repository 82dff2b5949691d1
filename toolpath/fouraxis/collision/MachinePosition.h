#pragma once
// Where the machine program puts a planning pose: X, Y, Z and A at the five
// decimals it writes, and A carried continuously along a route.

#include "toolpath/fouraxis/collision/ToolCollisionPose.h"

#include <glm/vec4.hpp>

#include <vector>

namespace ToolCollision {

// The machine position X, Y, Z, A of a planning pose, each rounded to five
// decimals as the machine program writes it (the inverse of ToolCollision::Mesh::MachinePose).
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

} // namespace ToolCollision
