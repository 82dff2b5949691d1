#pragma once
// The workpiece as the four-axis engine tests cutters against it: its
// triangles moved into the planning frame and sorted into a bounding-box tree
// (leaves of at most 8), plus the workpiece's reach from the rotary axis.
// Immutable after construction: Collides and RadialExtentInSlab keep their
// state in locals and are called from many threads at once without a lock.

#include "MeshSlicerTriangle.h"
#include "PlanningFrame.h"
#include "ToolCollisionPose.h"
#include "ToolCollisionTree.h"
#include "ToolGeometry.h"

#include <cstdint>
#include <vector>

namespace ToolCollision {

class Mesh
{
public:
    // Throws std::invalid_argument "Mesh collision geometry is empty" for no
    // triangles. Degenerate triangles are kept.
    Mesh(const std::vector<GeometryProcess::MeshSlicer::Triangle>& input,
         const PlanningFrame& frame);

    // The largest distance from the rotary axis of the triangles whose z
    // range meets the slab [z0, z1] (bounds in either order); 0 when none.
    double RadialExtentInSlab(double z0, double z1) const;

    // True when the cutter at the pose comes within about clearance - tolerance
    // of a triangle. A pose that cannot be judged (non-finite numbers, a zero
    // direction) collides.
    bool Collides(const ToolGeometry& tool, const Pose& pose, double clearance,
                  double tolerance) const;

    std::vector<TriangleRecord> triangles; // reordered by the tree build
    std::vector<MeshNode> nodes;           // node 0 is the root, pre-order
    double maxRadius = 0.0;

private:
    std::int32_t Build(std::uint64_t first, std::uint64_t end);
};

} // namespace ToolCollision
