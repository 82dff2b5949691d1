#pragma once
// Moves between two finishing poses as the machine makes them: X, Y, Z and the
// rotary axis A interpolated together, so a move that turns A sweeps the tool
// along an arc about the rotary axis. Every machine coordinate is rounded to
// the program's five decimals before it is checked.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/FinishLayerPose.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace ToolCollision {

// The machine position X, Y, Z (mm), A (degrees) at t of the move from p1
// seen at rotary angle a0 (radians) to p2 seen at a0 + turn. A cutting move of
// a tapered ball moves its ball centre straight; a rapid move, or a cutter
// without a ball centre, moves its tip straight. aOut0 is the angle written
// into A at t = 0.
void InterpolateMachinePosition(glm::dvec4& out, const ToolGeometry& tool, bool rapid, double a0,
                                double turn, double aOut0, double t, const glm::dvec3& p1,
                                const glm::dvec3& p2);

// The rotary angle A (radians) at which a planning direction points up the
// machine's Z axis.
double RotaryAngleOf(const glm::dvec3& direction);

// The number of steps the move from a to b is checked in: the smallest that
// keeps every step within 2 degrees of A and the chord estimate within the
// tolerance's divisor. 0 when the poses cannot be judged or the count is
// not finite (a tolerance that is not positive on a move that deviates).
std::int64_t TransitionStepCount(const ToolCollision::FinishLayerPose& a,
                                 const ToolCollision::FinishLayerPose& b, double tolerance);

// True when the machine motion from a to b, cut into steps of at most 2
// degrees and within the chord tolerance (0.072 mm into a rapid pose, else
// eight times tolerance), is proven clear step by step; with checkPoses every
// step pose must also be clear on its own. Adds the machine X, Y, Z path
// length of the steps to length. Poses that cannot be judged (non-finite,
// zero direction, no finite step count) give false. Exceptions of the
// collision model pass through. A positive clearance keeps the cutter that
// far off the model: the allowance that stock still standing carries over
// the part.
bool FinishPoseTransitionClear(const ToolCollision::Mesh& mesh, const ToolGeometry& tool,
                               const ToolCollision::FinishLayerPose& a,
                               const ToolCollision::FinishLayerPose& b, double& length,
                               bool checkPoses, double tolerance, double clearance = 0.0);

} // namespace ToolCollision
