#pragma once
// A short link between two nearby contour poses: straight, or lifted off the
// surface in a low arch, every pose tested at the machine's five decimals.
// The contour stage links its segments with it, the finishing stage its
// connections and export route.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/collision/ToolCollisionPose.h"

#include <glm/vec3.hpp>

#include <vector>

namespace FourAxisContours {

struct LocalLink
{
    std::vector<ToolCollision::Pose> poses; // start and end included; empty: no link
    double lift = 0.0;                      // arch height used; 0 for a straight link
};

// The link from a to b lifting towards liftStart / liftEnd (their x, y), no
// higher than maxLift and only for poses at most maxLength apart and 120
// degrees apart in direction. endpointsChecked: a and b are known clear.
// Returns an empty link when no safe one exists; throws nothing of its own.
LocalLink PlanLocalLink(const ToolCollision::Mesh& mesh, const ToolGeometry& tool,
                        const ToolCollision::Pose& a, const ToolCollision::Pose& b,
                        glm::dvec3 liftStart, glm::dvec3 liftEnd, double maxLift, double maxLength,
                        bool endpointsChecked);

// The arch's interval count: at most 0.1 mm and 1 degree per interval, 2 to 128.
int ArchIntervals(double distance, double turn);

// The cutter and the workpiece a chain of poses is validated against.
struct LinkChainContext
{
    const ToolGeometry& tool;
    const ToolCollision::Mesh& mesh;
};

// True when every step between consecutive poses, interpolated in machine
// coordinates at most 2 degrees apart with A continuous, stays clear.
bool ValidateLinkChain(const LinkChainContext& context, const LocalLink& link);

} // namespace FourAxisContours
