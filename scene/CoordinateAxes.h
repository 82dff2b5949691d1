#pragma once
// Checks and read-back of the axis vectors of a user coordinate system.

#include <glm/vec3.hpp>

class AxisNodeMesh;

namespace CoordinateAxes {

// Finite and not of zero length.
bool usable(const glm::vec3& v);
// Both usable and not parallel: together they span a plane.
bool independent(const glm::vec3& u, const glm::vec3& v);
// Sets the node's axes from its local matrix as they were written: a
// user-defined system ("userdefined_coordinate...") keeps a, b, c as the
// columns (x = c, y = a, z = b); any other system keeps x, y, z as the rows.
void readBack(AxisNodeMesh& node);

} // namespace CoordinateAxes
