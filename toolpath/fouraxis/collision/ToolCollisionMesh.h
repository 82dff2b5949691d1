#pragma once
// The workpiece as the four-axis engine tests cutters against it: its
// triangles moved into the planning frame and sorted into a bounding-box tree
// (leaves of at most 8), plus the workpiece's reach from the rotary axis.
// Immutable after construction: Collides and RadialExtentInSlab keep their
// state in locals and are called from many threads at once without a lock.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/MachineSweepResult.h"
#include "toolpath/fouraxis/collision/MeshSlicerTriangle.h"
#include "toolpath/fouraxis/collision/PlanningFrame.h"
#include "toolpath/fouraxis/collision/ToolCollisionPose.h"
#include "toolpath/fouraxis/collision/ToolCollisionTree.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace ToolCollision {

class Mesh
{
public:
    // Throws std::invalid_argument "Mesh collision geometry is empty" for no
    // triangles. Degenerate triangles are kept.
    Mesh(const std::vector<ToolCollision::MeshSlicerTriangle>& input, const PlanningFrame& frame);

    // The largest distance from the rotary axis of the triangles whose z
    // range meets the slab [z0, z1] (bounds in either order); 0 when none.
    double RadialExtentInSlab(double z0, double z1) const;

    // True when the cutter at the pose comes within about clearance - tolerance
    // of a triangle. A pose that cannot be judged (non-finite numbers, a zero
    // direction) collides.
    bool Collides(const ToolGeometry& tool, const Pose& pose, double clearance,
                  double tolerance) const;

    // Machine X, Y, Z (mm), A (degrees) as a planning pose: A turns the
    // workpiece about +X, the shank points +Z, X becomes planning z.
    static Pose MachinePose(const glm::dvec4& machine);

    // Whether the cutter turning in the planning (x, y) plane from a to b
    // (about the ball centre of a tapered ball when pivotAtBall) while its
    // pivot moves is proven clear within budget evaluations.
    bool PlanningSweepClear(const ToolGeometry& tool, const Pose& a, const Pose& b,
                            bool pivotAtBall, std::uint64_t budget) const;

    // Exact for a cutter that keeps a's direction while its tip moves from a
    // to b: every triangle's swept prism relative to the cutter is tested.
    bool TranslationSweepClear(const ToolGeometry& tool, const Pose& a, const Pose& b,
                               double clearance) const;

    // The move between two machine positions by bisection. Throws
    // std::invalid_argument "Invalid sweep clearance" for a negative or
    // non-finite clearance; a non-finite position gives status 2.
    MachineSweepResult CheckMachineSweep(const ToolGeometry& tool, const glm::dvec4& from,
                                         const glm::dvec4& to, std::uint64_t budget,
                                         double clearance) const;
    bool MachineSweepClear(const ToolGeometry& tool, const glm::dvec4& from, const glm::dvec4& to,
                           std::uint64_t budget) const;

    // The move tested at samples at most 0.5 mm and 1 degree apart (at most
    // 128), skipping samples beyond the workpiece's reach.
    MachineSweepResult SampleMachineSweep(const ToolGeometry& tool, const glm::dvec4& from,
                                          const glm::dvec4& to) const;

    std::vector<TriangleRecord> triangles; // reordered by the tree build
    std::vector<MeshNode> nodes;           // node 0 is the root, pre-order
    double maxRadius = 0.0;
};

} // namespace ToolCollision
