#pragma once
// Proves a moving cutter clear by bisection: the pose in the middle of an
// interval is tested plainly and with the clearance grown by how far any point
// of the cutter can move within the interval; a clear grown test clears the
// whole interval, otherwise the interval is halved (at most 24 levels deep).

#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <cstdint>

namespace ToolCollision {

struct SweepMotion
{
    double reach = 0.0;       // farthest a cutter point gets from the turning centre
    double angle = 0.0;       // total turn, radians
    glm::dvec3 shift{0.0};    // total translation
    double clearance = 0.0;   // base clearance of every test
    std::uint64_t budget = 0; // evaluations allowed
};

struct SweepBisection
{
    std::uint64_t evaluations = 0;
    bool exhausted = false;

    // poseAt(s) gives the cutter pose at s in [0, 1].
    template <typename PoseAt>
    bool clear(const Mesh& mesh, const ToolGeometry& tool, const SweepMotion& motion,
               const PoseAt& poseAt, double s0 = 0.0, double s1 = 1.0, int depth = 0)
    {
        if (evaluations >= motion.budget) {
            exhausted = true;
            return false;
        }
        ++evaluations;
        const double s = (s0 + s1) / 2.0;
        const Pose pose = poseAt(s);
        if (mesh.Collides(tool, pose, motion.clearance, 1e-4))
            return false;
        const double grown =
            2.0 * motion.reach * std::sin(std::fabs(motion.angle) * (s1 - s0) * 0.25) +
            glm::length(motion.shift) * 0.5 * (s1 - s0) + motion.clearance;
        if (!mesh.Collides(tool, pose, grown, 1e-4))
            return true;
        if (depth < 24)
            return clear(mesh, tool, motion, poseAt, s0, s, depth + 1) &&
                   clear(mesh, tool, motion, poseAt, s, s1, depth + 1);
        exhausted = true;
        return false;
    }
};

} // namespace ToolCollision
